# The artwork's SVG sources and the lettering fonts, as Qt resources of plindle_windows.
# Included from src/windows/CMakeLists.txt once the plindle_windows target exists.
#
# The fonts are not kept in the repository: they come from Debian's fonts-liberation package
# and are compiled into the program, so that the lettering never depends on the desktop's fonts.
set(PLINDLE_FONT_DIR /usr/share/fonts/truetype/liberation)
set(PLINDLE_FONTS LiberationSansNarrow-Bold.ttf LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
set(plindle_font_files)
foreach(font ${PLINDLE_FONTS})
  set(path ${PLINDLE_FONT_DIR}/${font})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The lettering font ${path} is missing: install the Debian package "
                        "fonts-liberation (scripts/install-deps does) and configure again.")
  endif()
  set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS fonts/${font})
  list(APPEND plindle_font_files ${path})
endforeach()

file(GLOB plindle_svg_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/*.svg ${PROJECT_SOURCE_DIR}/assets/symbols/*.svg)

# Resource paths: ":/symbols/cherry.svg", ":/lamp.svg", ":/fonts/LiberationSans-Bold.ttf".
# On a static library Qt compiles the resources into an object library that every program
# linking plindle_windows takes in, so they are registered at start-up without Q_INIT_RESOURCE.
qt_add_resources(plindle_windows "plindle_assets"
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}/assets
  FILES ${plindle_svg_files} ${plindle_font_files})
