# qorv_library(NAME SOURCES... [LINK libs...])
# A folder's library; while a folder has no sources yet it is an interface library,
# so that callers can already link it.
function(qorv_library name)
  cmake_parse_arguments(Q "" "" "SOURCES;LINK" ${ARGN})
  if(Q_SOURCES)
    add_library(${name} STATIC ${Q_SOURCES})
    target_link_libraries(${name} PUBLIC ${Q_LINK})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${Q_LINK})
  endif()
endfunction()

# qorv_test(NAME [NO_FIXTURES] [SHARDS n] SOURCES... LINK libs...)
# One GoogleTest program. ctest runs each test in a process of its own, which proves that it
# passes alone (the sanitizer build), or, with QORV_WHOLE_TEST_PROGRAMS (the release build), the
# whole program in QORV_TEST_SHARDS processes whose tests run shuffled by the seed QORV_TEST_SEED,
# which proves that each test's set-up resets what an earlier test left and spares a process start
# per test. NO_FIXTURES leaves the data kit (and with it the game logic) out, for tests of the
# layers below it that a reduced build (the thread sanitizer's) makes alone. The programs labelled
# `process` run whole in either mode, with the time limit QORV_PROCESS_TEST_TIMEOUT instead of the
# run's: SHARDS 1 keeps a program whose tests share one costly set-up (a whole play of the sample
# game) in one process; more shards split a long program of independent plays.
function(qorv_test name)
  cmake_parse_arguments(Q "NO_FIXTURES" "SHARDS" "SOURCES;LINK" ${ARGN})
  # Run by hand outside ctest, a test program still picks the headless backend and its own folder;
  # both files compile alone: in a batch their start-up code would mix with a test file's.
  add_executable(${name} ${Q_SOURCES} ${PROJECT_SOURCE_DIR}/tests/headless_default.cpp
    ${PROJECT_SOURCE_DIR}/tests/own_folder.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/headless_default.cpp ${PROJECT_SOURCE_DIR}/tests/own_folder.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  # A test program's files compile in unity batches too (files whose local names clash are marked
  # SKIP_UNITY_BUILD_INCLUSION in the folder's list).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QORV_UNITY})
  if(NOT Q_NO_FIXTURES)
    target_link_libraries(${name} PRIVATE qorv_fixtures)
  endif()
  target_link_libraries(${name} PRIVATE ${Q_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${QORV_GENERATED_DIR})
  # The test's own code needs no more than -O1: the libraries it tests keep the build's level.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  # Definitions the folder adds after this call decide which precompiled header fits, so the
  # choice waits for the end of the folder.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qorv_test_precompile [[${name}]])")
  # The programs that start the game and play the sample game through input scripts carry the
  # label `process` (scripts/test leaves them out of the sanitizer run).
  set(labels "")
  if(name MATCHES "_process_tests$" OR name STREQUAL "frame_tests")
    set(labels process)
    # The sanitizer build does not make them by default, since its run leaves them out:
    # `cmake --build build/asan --target NAME` makes one to run under the sanitizers, and the
    # target process_programs makes them all, so that clang compiles their code too.
    if(QORV_SANITIZE)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      set_property(GLOBAL APPEND PROPERTY QORV_PROCESS_PROGRAMS ${name})
    endif()
  endif()
  # A process program runs whole in either mode: each of its tests already plays the game in a
  # process of its own, and some share one costly play among their checks.
  if(QORV_WHOLE_TEST_PROGRAMS OR labels)
    set(shards ${QORV_TEST_SHARDS})
    if(Q_SHARDS)
      set(shards ${Q_SHARDS})
    endif()
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QORV_TEST_SEED}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}" LABELS "${labels}")
      if(labels)
        set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT ${QORV_PROCESS_TEST_TIMEOUT})
      endif()
    endforeach()
  else()
    # One ctest test per test, each in a process of its own, listed when ctest starts (a program
    # built again is listed again).
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES NO_PRETTY_TYPES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# GoogleTest and the standard headers the tests include are a third of a test file's compile
# time; test programs share one precompiled copy (target qorv_test_headers, tests/). A precompiled
# header only serves files compiled with the same definitions, so a program with definitions of
# its own (the process tests name the program they run) precompiles its own copy when it has
# enough files to gain by it.
set(QORV_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <cstdint> <cstring> <filesystem>
  <fstream> <map> <memory> <string> <vector>)
function(qorv_test_precompile name)
  get_target_property(definitions ${name} COMPILE_DEFINITIONS)
  get_target_property(sources ${name} SOURCES)
  list(LENGTH sources count)
  if(NOT definitions)
    target_precompile_headers(${name} REUSE_FROM qorv_test_headers)
  elseif(count GREATER_EQUAL 3)
    target_precompile_headers(${name} PRIVATE ${QORV_TEST_HEADERS})
  endif()
endfunction()
