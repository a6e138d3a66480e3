# Installs the build into a scratch prefix and checks that the installed
# program finds its sounds and help page there, with its desktop entry and icon.
string(RANDOM LENGTH 8 tag)
set(prefix "${BUILD}/install-case-${tag}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/plindle bin/plindle-cli share/plindle/help/help.htm
          share/plindle/sounds/reelstop.wav share/plindle/sounds/norepeat.wav
          share/plindle/factory/game.dat share/plindle/help/first-game.png
          share/applications/plindle.desktop share/icons/hicolor/256x256/apps/plindle.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB cues ${prefix}/share/plindle/sounds/*.wav)
list(LENGTH cues n)
if(NOT n EQUAL 17)
  message(FATAL_ERROR "${n} cue files installed, not 17")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
unset(ENV{PLINDLE_DATA_DIR})
unset(ENV{PLINDLE_SOUNDS_DIR})
execute_process(COMMAND ${prefix}/bin/plindle --paths OUTPUT_VARIABLE out RESULT_VARIABLE rc)
# With no home (cron, a service, env -i) the installed copies have no data
# folder: they say so and start no machine, never writing beside their programs.
foreach(program plindle plindle-cli)
  if(program STREQUAL "plindle")
    set(args --no-splash)
  else()
    set(args script /dev/null)
  endif()
  execute_process(COMMAND env -u HOME -u XDG_DATA_HOME ${prefix}/bin/${program} ${args}
    RESULT_VARIABLE no_home_rc ERROR_VARIABLE no_home_err OUTPUT_QUIET TIMEOUT 60)
  file(GLOB beside ${prefix}/bin/game.dat*)
  if(NOT no_home_rc EQUAL 1 OR NOT no_home_err MATCHES "HOME" OR beside)
    file(REMOVE_RECURSE ${prefix})
    message(FATAL_ERROR "${program} with no home (${no_home_rc}): ${no_home_err} ${beside}")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
string(REPLACE "//" "/" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "sounds [^\n]*install-case-${tag}/share/plindle/sounds\n"
   OR NOT out MATCHES "help [^\n]*install-case-${tag}/share/plindle/help/help.htm")
  message(FATAL_ERROR "the installed program looks elsewhere (${rc}):\n${out}")
endif()
