# Project-wide helpers for components, their tests and benchmarks.

set(TESSEL_WARNINGS -Wall -Wextra)
# `make test` turns warnings into errors, so that no new one lands.
option(TESSEL_WERROR "Treat compiler warnings as errors" OFF)
if(TESSEL_WERROR)
  list(APPEND TESSEL_WARNINGS -Werror)
endif()

# A build means that changes no result: precompiled headers shared by every target. Off by
# default: a precompiled header differs from build to build, so with ccache it would make every
# source that uses it a cache miss; it pays on a build without a cache.
option(TESSEL_PCH "Precompile the standard and Qt headers most sources include, once for all targets" OFF)

# The two precompiled headers: one for the libraries and programs, one with GoogleTest for the
# test programs. Each is compiled once, by a target of its own, and reused by every other
# target. The compiler takes a precompiled header only where the code model and the macros it
# was made with match: so both are made without the Qt module macros (which Qt's headers don't
# read; a target may define more), and every target compiles position-independent code.
function(tessel_pch_target name header)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/pch.cpp)
  foreach(qt Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Platform)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_options(${name} PRIVATE ${TESSEL_WARNINGS})
  target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/${header}>")
endfunction()

# Whether <target> links Qt, directly or through the project's libraries.
function(tessel_links_qt target out)
  set(_todo ${target})
  set(_seen "")
  set(_qt FALSE)
  while(_todo AND NOT _qt)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_imported ${_t} IMPORTED)
    set(_libs "")
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_l ${_t} ${_prop})
      if(_l AND NOT _imported)
        list(APPEND _libs ${_l})
      endif()
    endforeach()
    foreach(_l IN LISTS _libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _l "${_l}")
      if(_l MATCHES "^Qt6::")
        set(_qt TRUE)
      else()
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_qt} PARENT_SCOPE)
endfunction()

# Run once every target is made: the precompiled headers hold Qt's headers, so a target that
# does not link Qt (a plain C-export library, a wire test) compiles without them.
function(tessel_apply_pch)
  get_property(_targets GLOBAL PROPERTY TESSEL_PCH_TARGETS)
  foreach(_t IN LISTS _targets)
    tessel_links_qt(${_t} _qt)
    if(NOT _qt)
      continue()
    endif()
    get_target_property(_pch ${_t} TESSEL_PCH_FROM)
    target_precompile_headers(${_t} REUSE_FROM ${_pch})
    # Says so when the compiler cannot take the shared header (and -Werror makes that an error).
    target_compile_options(${_t} PRIVATE -Winvalid-pch)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_compile_options(${_t} PRIVATE -fPIC)
    endif()
  endforeach()
endfunction()

if(TESSEL_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessel_apply_pch)
  tessel_pch_target(tessel_pch tessel_pch.h)
  if(TESSEL_TESTS)
    tessel_pch_target(tessel_test_pch tessel_test_pch.h)
    target_link_libraries(tessel_test_pch PRIVATE GTest::gtest)
  endif()
endif()

# A build means that changes no result: a test program's sources compiled in batches of this
# many, one compiler run a batch, so the Qt, standard and GoogleTest headers (two thirds of the
# build's time goes to the tests) are read once a batch rather than once a file. 0 compiles every
# source on its own, the quickest rebuild of one file.
set(TESSEL_UNITY 0 CACHE STRING "Sources a test program compiles together in one unit (0: one unit a source)")

# tessel_component(<target> [<pch target>]): warnings, include root and build means for a
# project target.
function(tessel_component target)
  target_compile_options(${target} PRIVATE ${TESSEL_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  get_target_property(_type ${target} TYPE)
  set(_pch tessel_pch)
  if(ARGC GREATER 1)
    set(_pch ${ARGV1})
  endif()
  if(TESSEL_PCH AND NOT _type STREQUAL "INTERFACE_LIBRARY")
    set_property(TARGET ${target} PROPERTY TESSEL_PCH_FROM ${_pch})
    set_property(GLOBAL APPEND PROPERTY TESSEL_PCH_TARGETS ${target})
  endif()
endfunction()

# tessel_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#             [ENV <VAR=value...>])
# One GoogleTest binary, registered with CTest as one test. Tests run offscreen, in their
# own scratch folder, with the user's data and config folders moved into it, and see only the
# fonts of src/platform/tests/test-fonts.conf. ENV entries come last and so override the defaults.
function(tessel_test name)
  if(NOT TESSEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tessel_component(${name} tessel_test_pch)
  if(TESSEL_UNITY GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSEL_UNITY})
    # A batch includes its sources, so GCC takes them for headers and warns that a test's class
    # derives from a fixture in that source's unnamed namespace: true of the batch, not of the code.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSEL_TEST_SCRATCH=${scratch};XDG_DATA_HOME=${scratch}/data;XDG_CONFIG_HOME=${scratch}/config;TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/src/platform/tests/test-fonts.conf;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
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
