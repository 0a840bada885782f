# Every program of the suite, so that `cmake --build <dir> --target suite_programs`
# builds what runs and no test.
if(NOT TARGET suite_programs)
  add_custom_target(suite_programs)
endif()

# Test code (the *_test.cpp files and the helpers only tests use) is built for a quick
# build rather than quick code: without optimisation and with line tables only, and with
# GoogleTest and the common standard headers precompiled once per build directory. The
# code under test keeps the build type's flags. TOKA_TEST_OPTIMISE=ON builds test code
# like the rest.
option(TOKA_TEST_OPTIMISE "Compile test code with the build type's optimisation" OFF)
option(TOKA_TEST_PCH "Precompile GoogleTest for the test code" ON)

# suite_test_code(<target>): the flags every piece of test code shares (the precompiled
# header is only valid for code compiled exactly alike).
function(suite_test_code target)
  if(NOT TOKA_TEST_OPTIMISE)
    target_compile_options(${target} PRIVATE -O0 -g1)
  endif()
  target_compile_definitions(${target} PRIVATE
    TOKA_BIN="${CMAKE_BINARY_DIR}/bin" TOKA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# suite_test_pch(<target>): the one precompiled header of the test code, made by an object
# library of its own and reused by every test target.
function(suite_test_pch target)
  if(NOT TOKA_TEST_PCH)
    return()
  endif()
  if(NOT TARGET suite_test_pch)
    add_library(suite_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/test_pch.cpp)
    target_link_libraries(suite_test_pch PRIVATE GTest::gtest)
    suite_test_code(suite_test_pch)
    target_precompile_headers(suite_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <chrono> <cstdint> <cstring> <filesystem> <functional>
      <map> <memory> <optional> <set> <span> <string> <string_view> <utility> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM suite_test_pch)
endfunction()

# The programs' code may share one precompiled header of the standard headers most of
# it includes (TOKA_PROGRAM_PCH=ON, as scripts/demo builds): parsed once per build
# directory instead of once per file. Off by default, so that the tests' builds keep
# checking that every file includes what it uses.
option(TOKA_PROGRAM_PCH "Precompile the common standard headers for the programs' code" OFF)

# suite_program_pch(<target>): the programs' precompiled header, made by an object library
# of its own and reused by every library and program of the suite.
function(suite_program_pch target)
  if(NOT TOKA_PROGRAM_PCH)
    return()
  endif()
  if(NOT TARGET suite_program_pch)
    add_library(suite_program_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/program_pch.cpp)
    target_precompile_headers(suite_program_pch PRIVATE
      <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory>
      <optional> <span> <string> <string_view> <thread> <utility> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM suite_program_pch)
endfunction()

# add_suite_program(<name> [SOURCES ...] [LIBS ...])
# One of the suite's programs: the sources in the calling folder, linked with the frame
# (which brings the platform layer) and the records layer.
function(add_suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} records frame platform)
  suite_program_pch(${name})
  add_dependencies(suite_programs ${name})
endfunction()

# add_suite_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# A GoogleTest executable registered with CTest, each test with the LABELS given (ctest
# -L / -LE). Tests can find the built programs in TOKA_BIN (the bin/ folder) and their
# fixtures under TOKA_SOURCE_DIR.
function(add_suite_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  suite_test_code(${name})
  suite_test_pch(${name})
  if(T_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
  endif()
endfunction()

# add_recovery_ways(<test target> FILTER <GoogleTest filter>)
# The crash tests of <test target> that FILTER selects, registered once more for each way
# the start after a crash may reach what the crash left (tests/e2e/harness.h,
# RecoveryWay): <test>/copied, <test>/second_root and <test>/name_inodes, with the way in
# TOKA_E2E_RECOVERY and the label recovery_ways (ctest -L / -LE recovery_ways).
# SECOND_ROOT_FILTER, where given, selects the tests for second_root instead.
function(add_recovery_ways target)
  cmake_parse_arguments(W "" "FILTER;SECOND_ROOT_FILTER" "" ${ARGN})
  foreach(way copied second_root name_inodes)
    set(filter "${W_FILTER}")
    if(way STREQUAL "second_root" AND W_SECOND_ROOT_FILTER)
      set(filter "${W_SECOND_ROOT_FILTER}")
    endif()
    gtest_discover_tests(${target} TEST_FILTER "${filter}" TEST_SUFFIX "/${way}"
                         DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 900 ENVIRONMENT "TOKA_E2E_RECOVERY=${way}"
                                    LABELS recovery_ways)
  endforeach()
endfunction()

# add_suite_library(<name> [LIBS ...])
# A library of every .cpp in the calling folder except *_test.cpp; the *_test.cpp
# files there become the test executable <name>_tests.
function(add_suite_library name)
  cmake_parse_arguments(L "" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB all_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB test_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(lib_src ${all_src})
  if(test_src)
    list(REMOVE_ITEM lib_src ${test_src})
  endif()
  add_library(${name} STATIC ${lib_src})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  suite_program_pch(${name})
  if(test_src)
    add_suite_test(${name}_tests SOURCES ${test_src} LIBS ${name} ${L_TEST_LIBS})
  endif()
endfunction()

# add_suite_program_here(<name> [LIBS ...])
# The program <name> from every .cpp in the calling folder except *_test.cpp; the tests
# there become <name>_tests, linked with the program's sources (all but main.cpp).
function(add_suite_program_here name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  file(GLOB all_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB test_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(prog_src ${all_src})
  if(test_src)
    list(REMOVE_ITEM prog_src ${test_src})
  endif()
  set(body_src ${prog_src})
  list(REMOVE_ITEM body_src ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  if(body_src)
    add_library(${name}_body STATIC ${body_src})
    target_link_libraries(${name}_body PUBLIC ${P_LIBS} records frame platform)
    suite_program_pch(${name}_body)
    add_suite_program(${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp LIBS ${name}_body)
    if(test_src)
      add_suite_test(${name}_tests SOURCES ${test_src} LIBS ${name}_body)
    endif()
  else()
    add_suite_program(${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp LIBS ${P_LIBS})
  endif()
endfunction()
