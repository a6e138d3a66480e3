# The help page's pictures stand beside it: in the build's help/ folder, as
# the page itself does, and in the help folder of an installed copy.
# Included after PLINDLE_DATA is set.
if(NOT DEFINED PLINDLE_DATA)
  message(FATAL_ERROR "help.cmake needs PLINDLE_DATA, the installed data folder")
endif()
file(GLOB PLINDLE_HELP_PICTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.png)
foreach(picture ${PLINDLE_HELP_PICTURES})
  get_filename_component(name ${picture} NAME)
  configure_file(${picture} ${CMAKE_BINARY_DIR}/help/${name} COPYONLY)
endforeach()
install(FILES ${PLINDLE_HELP_PICTURES} DESTINATION ${PLINDLE_DATA}/help)
