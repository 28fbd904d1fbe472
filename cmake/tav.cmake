# Helpers that keep each folder's CMakeLists.txt to a line or two.
include_guard(GLOBAL)

# tav_module(NAME [DEPS target...]): a static library tav_NAME from the *.cpp of
# the calling folder. Headers are included as "folder/file.h" from src/.
function(tav_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(tav_${name} STATIC ${srcs})
    target_include_directories(tav_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tav_${name} PUBLIC ${M_DEPS})
  else()
    add_library(tav_${name} INTERFACE)
    target_include_directories(tav_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tav_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# tav_program(NAME [DEPS target...]): the executable NAME from main.cpp of the
# calling folder (a program's main stays thin; its work is in the modules).
function(tav_program name)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(tav_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tav_test(NAME [DEPS target...]): one GoogleTest executable test_NAME from the
# *.cpp of the calling folder (with tests/support), its cases registered with CTest. Tests run with
# TAV_SOURCE_DIR and TAV_BINARY_DIR in the environment, for fixtures and tools.
function(tav_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/fuzz_[^/]*\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} tav_test_support GTest::gtest GTest::gtest_main)
  # GoogleTest's checks are built to sit safely after an unbraced if; gcc
  # still warns about the else inside them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(test_${name} PRIVATE -Wno-dangling-else)
  endif()
  target_compile_definitions(test_${name} PRIVATE
    TAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "TAV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAV_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# tav_skipped_test(NAME REASON): a test that CTest reports skipped (exit code 77),
# its output the reason, where a test cannot be built or run here.
function(tav_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo '${name}: ${reason}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# tav_tmux_test(NAME SCRIPT [ARGS...]): the real tav in tmux, driven by the
# python SCRIPT with tav, TAV.OVR and ARGS; the script exits 77 (skipped) where
# tmux cannot run, and without python the test is reported skipped as well.
function(tav_tmux_test name script)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    tav_skipped_test(${name} "needs python3, which was not found")
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${script} $<TARGET_FILE:tav> ${PROJECT_BINARY_DIR}/TAV.OVR ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endfunction()

# tav_fuzz(NAME SOURCE [DEPS target...] [RUNS n]): a libFuzzer target fuzz_NAME,
# built only with TAV_FUZZ; CTest runs it for RUNS inputs from the seed corpus
# in corpus/NAME beside the source, when there is one. Without TAV_FUZZ the
# test is still there, and CTest reports it skipped with the reason. The runs
# start from TAV_FUZZ_SEED (1: every run of the suite tries the same inputs, so
# a red run is one anybody can repeat; 0 draws a new seed each time, for
# fuzzing by hand).
function(tav_fuzz name source)
  if(NOT TAV_FUZZ)
    tav_skipped_test(fuzz_${name}
      "not built: configure with -DTAV_FUZZ=ON, which needs clang and its libFuzzer runtime")
    return()
  endif()
  cmake_parse_arguments(F "" "RUNS" "DEPS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${F_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  if(EXISTS ${corpus})
    add_test(NAME fuzz_${name}
      COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:fuzz_${name}>' -runs=${F_RUNS} -seed=${TAV_FUZZ_SEED} -max_len=65536 '${work}' '${corpus}'")
  else()
    add_test(NAME fuzz_${name}
      COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:fuzz_${name}>' -runs=${F_RUNS} -seed=${TAV_FUZZ_SEED} -max_len=65536 '${work}'")
  endif()
endfunction()

# tav_bench(NAME SOURCE... [DEPS target...]): a Google Benchmark program bench_NAME.
function(tav_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(bench_${name} PRIVATE
    TAV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAV_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()
