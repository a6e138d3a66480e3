# The long soak of the engine: `make soak`, or plindle-soak --help.
# Its player, invariants and start books are built once, for the program and the tests.
add_library(plindle_soak STATIC ${PROJECT_SOURCE_DIR}/tools/soak_library.cpp)
target_include_directories(plindle_soak PUBLIC ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(plindle_soak PUBLIC plindle_engine)
add_executable(plindle-soak ${PROJECT_SOURCE_DIR}/tools/soak.cpp)
target_link_libraries(plindle-soak PRIVATE plindle_soak)
set_target_properties(plindle-soak PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
