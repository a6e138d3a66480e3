# Started without any display, the window program says what is missing in one
# line and leaves with status 1: no abort, no core dump.
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${PROGRAM}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${err}" err)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "exit status ${rc}, expected 1\n${err}")
endif()
if(err MATCHES "\n" OR NOT err MATCHES "no display" OR NOT err MATCHES "QT_QPA_PLATFORM=offscreen")
  message(FATAL_ERROR "expected one clear line, got:\n${err}")
endif()
