# A simulate report against its golden copy: every line but the wall-time
# ones must be as it was, so that no change of speed changes an outcome unseen.
execute_process(COMMAND ${CLI} simulate --games 20000 --seed ${SEED} --strategy ${STRATEGY} ${FORMAT}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simulate ended with status ${rc}")
endif()
string(REGEX REPLACE "(Wall time|Games per second)[^\n]*\n" "" out "${out}")
string(REGEX REPLACE "  \"(wall_seconds|games_per_second)\"[^\n]*\n" "" out "${out}")
# A new version changes no outcome.
string(REGEX REPLACE "\"version\": \"[^\"]*\"" "\"version\": \"\"" out "${out}")
file(READ ${GOLDEN} golden)
if(NOT out STREQUAL golden)
  file(WRITE ${GOLDEN}.got "${out}")
  message(FATAL_ERROR "the report differs from ${GOLDEN} (what came is in ${GOLDEN}.got)")
endif()
