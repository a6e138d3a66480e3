# The Debian package (`make package`, scripts/make-package): CPack's DEB
# generator over the project's install rules, with a manual page for each
# program, the copyright file and the changelog. Included from the top
# CMakeLists.txt once the programs and their install rules exist.

# The manual pages (section 6, games) carry the project's version; they and
# the changelog are installed gzipped without a name or time stamp (gzip -n),
# so that the package is the same on every build.
set(plindle_gzipped)
foreach(page plindle.6 plindle-cli.6)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  list(APPEND plindle_gzipped man/${page})
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
list(APPEND plindle_gzipped doc/changelog)
set(plindle_gz_files)
foreach(file ${plindle_gzipped})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/${file} VERBATIM)
  list(APPEND plindle_gz_files ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${plindle_gz_files})

install(FILES ${CMAKE_BINARY_DIR}/man/plindle.6.gz ${CMAKE_BINARY_DIR}/man/plindle-cli.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plindle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Plindle maintainers <maintainers@plindle.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-reel British arcade fruit machine")
set(CPACK_PACKAGE_DESCRIPTION
  "Plindle is a desktop simulation of a three-reel British pub and arcade fruit\n\
machine. Play on credits, spin the reels, hold and nudge them, light the\n\
streak grid and chase the £25 jackpot, while the machine keeps its own\n\
books and steers its payout toward 80%.\n\
.\n\
It comes with the machine's sounds, a player's guide (F1) and keys that the\n\
player can change. No real money is staked, won or paid out.\n\
.\n\
The package also holds plindle-cli, which plays the machine without a window:\n\
scripts of button presses, and fast simulations of many games with a report\n\
of what the machine paid.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The artwork's three Liberation faces are compiled into the program; the
# help page asks for Liberation Sans and Liberation Mono by name, which a
# browser finds only when the fonts are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
include(CPack)
