# Project-wide helpers for components, their tests and benchmarks.

set(TESSEL_WARNINGS -Wall -Wextra)
# `make test` turns warnings into errors, so that no new one lands.
option(TESSEL_WERROR "Treat compiler warnings as errors" OFF)
if(TESSEL_WERROR)
  list(APPEND TESSEL_WARNINGS -Werror)
endif()

# A build means that changes no result: a target's sources compiled in batches, one compiler run
# a batch, so the headers they share are read, and the inline code they share is compiled, once a
# batch rather than once a file. TESSEL_UNITY is the size of a test program's batches,
# TESSEL_UNITY_LIBS a library's or program's; 0 compiles every source on its own, the quickest
# rebuild of one file. The batches are grouped when CMake runs: an edit that gives a file a
# file-local name its batch already has shows as a redefinition in that batch until CMake runs
# again (`cmake build/test`). A source that cannot share a unit for another reason is marked with
# the source property TESSEL_UNITY_ALONE.
set(TESSEL_UNITY 0 CACHE STRING "Sources a test program compiles together in one unit (0: one unit a source)")
set(TESSEL_UNITY_LIBS 0 CACHE STRING "Sources a library or program compiles together in one unit (0: one unit a source)")

# Qt's meta-object compiler runs only for the targets that need it. Left on everywhere, each of
# the two hundred targets spends a step scanning its sources and compiling an empty file, on every
# build, the cache's hits included. A target keeps AUTOMOC when one of its sources, or a header
# beside one of them with the same name, declares Q_OBJECT, Q_GADGET or Q_NAMESPACE; a generated
# source keeps it too, since it cannot be read yet.
function(tessel_targets_in dir out)
  get_property(_list DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    tessel_targets_in(${_sub} _more)
    list(APPEND _list ${_more})
  endforeach()
  set(${out} ${_list} PARENT_SCOPE)
endfunction()

function(tessel_trim_automoc)
  tessel_targets_in(${CMAKE_SOURCE_DIR} _targets)
  foreach(_t ${_targets})
    get_target_property(_automoc ${_t} AUTOMOC)
    if(NOT _automoc)
      continue()
    endif()
    get_target_property(_dir ${_t} SOURCE_DIR)
    get_target_property(_sources ${_t} SOURCES)
    set(_needs OFF)
    foreach(_s ${_sources})
      if(_s MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _path)
      if(NOT EXISTS ${_path})
        set(_needs ON)
        break()
      endif()
      cmake_path(REMOVE_EXTENSION _path LAST_ONLY OUTPUT_VARIABLE _stem)
      foreach(_f ${_path} ${_stem}.h ${_stem}.hpp)
        if(EXISTS ${_f} AND NOT IS_DIRECTORY ${_f})
          file(STRINGS ${_f} _hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
          if(_hit)
            set(_needs ON)
            break()
          endif()
        endif()
      endforeach()
      if(_needs)
        break()
      endif()
    endforeach()
    if(NOT _needs)
      set_property(TARGET ${_t} PROPERTY AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessel_trim_automoc)

# Writes the batches of every target marked for them, once all targets are made
# (cmake/unity-batches.py: sources that declare a file-local name alike go into different
# batches). The batch files include their sources by paths relative to the build folder's place
# in the checkout, so ccache finds them again in another checkout (CMake's own batch files name
# absolute paths).
find_program(TESSEL_PYTHON python3)
function(tessel_apply_unity)
  get_property(_targets GLOBAL PROPERTY TESSEL_UNITY_TARGETS)
  # A static library linked into one of the shared libraries keeps one object a source: a
  # program that loads the shared library and links the static one too takes only the objects
  # it needs, and a batch would bring a second copy of globals the shared library holds.
  set(_into_shared "")
  set(_todo "")
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY")
      get_target_property(_libs ${_t} LINK_LIBRARIES)
      list(APPEND _todo ${_libs})
    endif()
  endforeach()
  while(_todo)
    list(POP_FRONT _todo _l)
    if(NOT TARGET ${_l} OR _l IN_LIST _into_shared)
      continue()
    endif()
    get_target_property(_imported ${_l} IMPORTED)
    if(_imported)
      continue()
    endif()
    list(APPEND _into_shared ${_l})
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_libs ${_l} ${_prop})
      if(_libs)
        list(APPEND _todo ${_libs})
      endif()
    endforeach()
  endwhile()
  set(_plan "")
  set(_planned "")
  foreach(_t IN LISTS _targets)
    if(_t IN_LIST _into_shared)
      continue()
    endif()
    get_target_property(_size ${_t} TESSEL_UNITY_SIZE)
    get_target_property(_srcdir ${_t} SOURCE_DIR)
    get_target_property(_bindir ${_t} BINARY_DIR)
    get_target_property(_sources ${_t} SOURCES)
    set(_batched "")
    foreach(_s IN LISTS _sources)
      if(_s MATCHES "\\$<" OR NOT _s MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_srcdir} NORMALIZE)
      get_source_file_property(_alone ${_s} TARGET_DIRECTORY ${_t} TESSEL_UNITY_ALONE)
      get_source_file_property(_generated ${_s} TARGET_DIRECTORY ${_t} GENERATED)
      if(NOT _alone AND NOT _generated)
        list(APPEND _batched ${_s})
      endif()
    endforeach()
    list(LENGTH _batched _n)
    if(_n LESS 2)
      continue()
    endif()
    set_property(TARGET ${_t} PROPERTY TESSEL_UNITY_SOURCES ${_batched})
    list(JOIN _batched "\t" _list)
    get_target_property(_imports ${_t} TESSEL_UNITY_IMPORTS)
    string(APPEND _plan "${_size}\t${_imports}\t${_bindir}/${_t}_batches\t${_list}\n")
    list(APPEND _planned ${_t})
  endforeach()
  # One run for every target: the grouping reads each source once.
  file(WRITE ${CMAKE_BINARY_DIR}/unity-plan.txt "${_plan}")
  execute_process(COMMAND ${TESSEL_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/unity-batches.py ${CMAKE_BINARY_DIR}/unity-plan.txt
    OUTPUT_VARIABLE _answer RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cmake/unity-batches.py could not group the sources into batches")
  endif()
  string(STRIP "${_answer}" _answer)
  string(REPLACE "\n" ";" _answer "${_answer}")
  foreach(_t _files IN ZIP_LISTS _planned _answer)
    string(REPLACE "\t" ";" _files "${_files}")
    get_target_property(_batched ${_t} TESSEL_UNITY_SOURCES)
    set_source_files_properties(${_batched} TARGET_DIRECTORY ${_t} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${_t} PRIVATE ${_files})
    # A batch includes its sources, so GCC takes them for headers and warns that a class derives
    # from a type in that source's unnamed namespace: true of the batch, not of the code.
    target_compile_options(${_t} PRIVATE -Wno-subobject-linkage)
  endforeach()
endfunction()

if(TESSEL_PYTHON)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessel_apply_unity)
endif()

# tessel_component(<target> [TEST]): warnings, include root and build means for a project
# target; TEST for a test program.
function(tessel_component target)
  target_compile_options(${target} PRIVATE ${TESSEL_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  get_target_property(_type ${target} TYPE)
  set(_unity ${TESSEL_UNITY_LIBS})
  set(_imports strict)
  if(ARGV1 STREQUAL "TEST")
    set(_unity ${TESSEL_UNITY})
    set(_imports loose)
  endif()
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(_unity GREATER 0)
    set_property(TARGET ${target} PROPERTY TESSEL_UNITY_SIZE ${_unity})
    set_property(TARGET ${target} PROPERTY TESSEL_UNITY_IMPORTS ${_imports})
    set_property(GLOBAL APPEND PROPERTY TESSEL_UNITY_TARGETS ${target})
  endif()
endfunction()

# The address sanitizer's options in every test process. Freed memory waits in a quarantine of
# 64 MB, not the default 256 MB, before it is used again: a use after free is still caught while
# the last 64 MB freed are held back, and the test processes no longer fill a quarter of a
# gigabyte each with fresh pages (the whole suite used 10 % less processor time, 171 s against
# 183 s on eight cores).
set(TESSEL_TEST_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:quarantine_size_mb=64")

# tessel_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#             [SHARDS <n>] [COST <s>] [ENV <VAR=value...>])
# One GoogleTest binary, registered with CTest as one test, or as SHARDS tests that each run
# every n-th of its cases (GoogleTest's sharding), so that ctest spreads a long program over the
# cores. Each test process runs offscreen, in a scratch folder of its own, with the user's data,
# config and runtime folders moved into it (the runtime folder holds the program's single-instance
# lock, so two processes of one program never meet there), sees only the fonts of
# src/platform/tests/test-fonts.conf, and has the leaks of src/platform/tests/lsan.supp (in system
# libraries) left out of the leak checker's report. COST, about the seconds one process takes
# alone, lets ctest start the long ones first. ENV entries come last and so override the defaults.
function(tessel_test name)
  if(NOT TESSEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT;SHARDS;COST" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(TESSEL_SANITIZE)
    # The leak check at exit waits for Qt's threads to have ended (see the file).
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/tests/leak_check_at_exit.cpp)
  endif()
  tessel_component(${name} TEST)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  # The runtime folders sit under one short path made here (the lock's socket path has a bound
  # of 108 bytes); the program makes its own folder in it, with the rights it asks for.
  set(runtime ${CMAKE_BINARY_DIR}/xdg-run)
  file(MAKE_DIRECTORY ${runtime})
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
    set(sharding "")
    if(T_SHARDS GREATER 1)
      set(test ${name}.${shard})
      set(scratch ${scratch}.${shard})
      set(sharding "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard};")
    endif()
    get_property(serial GLOBAL PROPERTY TESSEL_TEST_PROCESSES)
    if(NOT serial)
      set(serial 0)
    endif()
    math(EXPR serial "${serial} + 1")
    set_property(GLOBAL PROPERTY TESSEL_TEST_PROCESSES ${serial})
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${test} PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      LABELS "${T_LABELS}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${sharding}TESSEL_TEST_SCRATCH=${scratch};XDG_DATA_HOME=${scratch}/data;XDG_CONFIG_HOME=${scratch}/config;XDG_RUNTIME_DIR=${runtime}/${serial};TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/src/platform/tests/test-fonts.conf;ASAN_OPTIONS=${TESSEL_TEST_ASAN_OPTIONS};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/src/platform/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;${T_ENV}")
    if(T_COST)
      set_tests_properties(${test} PROPERTIES COST ${T_COST})
    endif()
  endforeach()
endfunction()

# The environment of a test program that runs the real page engine (pass as ENV). The engine
# runs as root only without its sandbox (such tests load only local files and loopback pages).
# The system's engine library deletes with a mismatched size inside its own code and leaves
# allocations it never frees: there the size check is off and that library's leaks are
# suppressed (src/platform/webengine/lsan.supp); everything else stays checked.
set(TESSEL_WEBENGINE_TEST_ENV
  "QTWEBENGINE_DISABLE_SANDBOX=1"
  "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-proxy-server"
  "ASAN_OPTIONS=${TESSEL_TEST_ASAN_OPTIONS}:new_delete_type_mismatch=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/src/platform/webengine/lsan.supp:print_suppressions=0")

# The environment of a test program whose windows are sized for a trader's screen (pass as ENV):
# a 1920 x 1080 screen in place of the offscreen platform's own, 800 pixels wide, on which every
# window is fitted and a wide one would be cut.
set(TESSEL_FULL_HD_SCREEN_ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/src/tessel/views/tests/full_hd_screen.json")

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
