# Project-wide helpers for components, their tests and benchmarks.

set(TESSEL_WARNINGS -Wall -Wextra)

# tessel_component(<target>): warnings and include root for a project target.
function(tessel_component target)
  target_compile_options(${target} PRIVATE ${TESSEL_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# tessel_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#             [ENV <VAR=value...>])
# One GoogleTest binary, registered with CTest as one test. Tests run offscreen, in their
# own scratch folder, with the user's data and config folders moved into it. ENV entries
# come last and so override the defaults.
function(tessel_test name)
  if(NOT TESSEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tessel_component(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSEL_TEST_SCRATCH=${scratch};XDG_DATA_HOME=${scratch}/data;XDG_CONFIG_HOME=${scratch}/config;TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
endfunction()

# The environment of a test program that runs the real page engine (pass as ENV). The engine
# runs as root only without its sandbox (such tests load only local files and loopback pages).
# The system's engine library deletes with a mismatched size inside its own code and leaves
# allocations it never frees: there the size check is off and that library's leaks are
# suppressed (src/platform/webengine/lsan.supp); everything else stays checked.
set(TESSEL_WEBENGINE_TEST_ENV
  "QTWEBENGINE_DISABLE_SANDBOX=1"
  "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-proxy-server"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:new_delete_type_mismatch=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/src/platform/webengine/lsan.supp:print_suppressions=0")

# tessel_bench(<name> SOURCES <files...> LIBS <targets...>): a Google Benchmark program.
function(tessel_bench name)
  if(NOT TESSEL_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  tessel_component(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
