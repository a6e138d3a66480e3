# The long soak of the engine: `make soak`, or plindle-soak --help.
add_executable(plindle-soak ${PROJECT_SOURCE_DIR}/tools/soak.cpp)
target_link_libraries(plindle-soak PRIVATE plindle_engine)
set_target_properties(plindle-soak PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
