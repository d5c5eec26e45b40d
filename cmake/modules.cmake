# The standard and GLM headers nearly every source includes, precompiled once and reused by every
# library and program: they made up most of each source's parse.
function(td_shared_pch_target)
  if(NOT TD_PCH)
    return()
  endif()
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/shared_pch.cpp" CONTENT "// Holds the shared precompiled header.\n")
  add_library(td_shared_pch OBJECT "${CMAKE_BINARY_DIR}/shared_pch.cpp")
  target_link_libraries(td_shared_pch PRIVATE td_options)
  target_precompile_headers(td_shared_pch PRIVATE
    <glm/glm.hpp>
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <deque> <functional> <map> <memory>
    <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <vector>)
endfunction()

function(td_use_shared_pch target)
  if(TD_PCH)
    target_precompile_headers(${target} REUSE_FROM td_shared_pch)
  endif()
endfunction()

# Compiles a target's sources a few to a unit: the same inline code and templates are then compiled
# once per unit instead of once per source. File-local names must differ within a target.
function(td_unity target)
  if(TD_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TD_UNITY_BATCH})
  endif()
endfunction()

# One library per folder: every .cpp in it is a source, so adding a file needs no CMake edit.
function(td_module target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(_sources)
    add_library(${target} STATIC ${_sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} td_options)
    td_use_shared_pch(${target})
    td_unity(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} td_options)
  endif()
endfunction()

# One test executable per test folder, each case registered with CTest. The tests were most of the
# build: they share one precompiled GoogleTest and are compiled a few to a unit.
function(td_tests target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${target} ${_sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} td_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  td_unity(${target})
  if(TD_PCH)
    target_precompile_headers(${target} REUSE_FROM td_test_pch)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()
