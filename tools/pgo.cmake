# Profile-guided optimisation of the engine and the simulator (PLINDLE_PGO).
#
# A build of its own in pgo-train/ compiles plindle-cli with counters
# (-fprofile-generate) and plays simulated games with both strategies; the
# counts, in pgo/, then guide the compiler's inlining and the layout of the
# hot paths in this build. The programs do the same work either way: only
# the machine code differs. The window's code is not played in training and
# is optimised as usual (-fprofile-partial-training).
#
# The counts are named by each object's path below its build folder, so that
# the two builds' objects find each other's (-fprofile-prefix-path). Training
# plays fixed seeds: the same sources give the same counts and the same programs.
include(ExternalProject)

set(PLINDLE_PGO_TRAIN_DIR ${CMAKE_BINARY_DIR}/pgo-train)
set(PLINDLE_PGO_DIR ${CMAKE_BINARY_DIR}/pgo)
set(PLINDLE_PGO_STAMP ${PLINDLE_PGO_DIR}/trained)
set(PLINDLE_PGO_TRAIN_CLI ${PLINDLE_PGO_TRAIN_DIR}/plindle-cli)

ExternalProject_Add(pgo-train-build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PLINDLE_PGO_TRAIN_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=-fprofile-generate=${PLINDLE_PGO_DIR} -fprofile-prefix-path=${PLINDLE_PGO_TRAIN_DIR}"
    -DPLINDLE_HARDEN=${PLINDLE_HARDEN}
    -DPLINDLE_WINDOWS=OFF -DPLINDLE_TESTS=OFF -DPLINDLE_BENCH=OFF -DPLINDLE_PGO=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${PLINDLE_PGO_TRAIN_DIR} --target plindle-cli
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PLINDLE_PGO_TRAIN_CLI}
  INSTALL_COMMAND "")

add_custom_command(OUTPUT ${PLINDLE_PGO_STAMP}
  COMMAND ${CMAKE_COMMAND} -DCLI=${PLINDLE_PGO_TRAIN_CLI} -DPROFILE_DIR=${PLINDLE_PGO_DIR}
    -DSTAMP=${PLINDLE_PGO_STAMP} -P ${CMAKE_CURRENT_LIST_DIR}/pgo-train.cmake
  DEPENDS pgo-train-build ${PLINDLE_PGO_TRAIN_CLI} ${CMAKE_CURRENT_LIST_DIR}/pgo-train.cmake
  COMMENT "Training the simulator for profile-guided optimisation"
  VERBATIM)
add_custom_target(pgo-train DEPENDS ${PLINDLE_PGO_STAMP})

foreach(target plindle_ground plindle_engine plindle_console plindle-cli)
  add_dependencies(${target} pgo-train)
  target_compile_options(${target} PRIVATE -fprofile-use=${PLINDLE_PGO_DIR}
    -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-partial-training
    -Wno-missing-profile)  # a file the training never runs has no counts
  # A new training compiles them again.
  get_target_property(sources ${target} SOURCES)
  set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY
    OBJECT_DEPENDS ${PLINDLE_PGO_STAMP})
endforeach()
