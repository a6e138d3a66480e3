# The cue synthesiser: writes the seventeen cue files into sounds/ of the build.
add_executable(plindle-cue-synth ${CMAKE_CURRENT_LIST_DIR}/cue_synth.cpp)

# Where the cue files are made; the window program and the tests take them from here.
set(PLINDLE_SOUNDS_DIR ${CMAKE_BINARY_DIR}/sounds)
set(PLINDLE_CUE_FILES
  start like-it reelstop hold cancel okeydoke badhold addnudge nudgenow ping winner win
  win2bank bonuswin repeat yesno norepeat)
list(TRANSFORM PLINDLE_CUE_FILES PREPEND ${PLINDLE_SOUNDS_DIR}/ OUTPUT_VARIABLE PLINDLE_CUE_OUTPUTS)
list(TRANSFORM PLINDLE_CUE_OUTPUTS APPEND .wav)

add_custom_command(OUTPUT ${PLINDLE_CUE_OUTPUTS}
  COMMAND plindle-cue-synth ${PLINDLE_SOUNDS_DIR}
  DEPENDS plindle-cue-synth
  COMMENT "Synthesising the sound cues"
  VERBATIM)
add_custom_target(cues ALL DEPENDS ${PLINDLE_CUE_OUTPUTS})
