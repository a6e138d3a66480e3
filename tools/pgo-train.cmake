# Plays the training games of profile-guided optimisation (see pgo.cmake):
#   cmake -DCLI=... -DPROFILE_DIR=... -DSTAMP=... -P pgo-train.cmake
# The counts of a former training are removed first: counters add up.
file(REMOVE_RECURSE ${PROFILE_DIR})
foreach(play "basic;1" "none;2")
  list(GET play 0 strategy)
  list(GET play 1 seed)
  execute_process(
    COMMAND ${CLI} simulate --games 200000 --seed ${seed} --jobs 1 --strategy ${strategy}
    OUTPUT_QUIET RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the training simulation (${strategy}) failed: ${result}\n${errors}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${PROFILE_DIR})
file(TOUCH ${STAMP})
