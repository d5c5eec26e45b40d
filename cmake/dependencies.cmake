if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
endif()

add_library(td_options INTERFACE)
target_compile_options(td_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# A precompiled header the compiler cannot use is skipped silently otherwise.
if(TD_PCH)
  target_compile_options(td_options INTERFACE -Winvalid-pch)
endif()
# In a unity unit GCC takes each included source for a header and warns on every anonymous-namespace
# type it uses; the sources compiled alone do not warn.
if(TD_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(td_options INTERFACE -Wno-subobject-linkage)
endif()
# GCC 12 reports impossible overlaps and overflows inside the standard library's own inlined copies
# of strings and vectors (GCC bugs 105329, 105651 among others): every -O2 build showed some.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(td_options INTERFACE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread)
endif()
if(EMSCRIPTEN)
  # The site's packed file system holds the content folder at its root.
  target_compile_definitions(td_options INTERFACE TD_CONTENT_DIR="/content")
else()
  target_compile_definitions(td_options INTERFACE TD_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
endif()
if(TD_SANITIZE)
  target_compile_options(td_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(td_options INTERFACE -fsanitize=address,undefined)
endif()

if(EMSCRIPTEN)
  # The engine reports bad data by exceptions: the browser build must catch them too.
  target_compile_options(td_options INTERFACE -fexceptions)
  target_link_options(td_options INTERFACE -fexceptions)
  include(cmake/web_dependencies.cmake)
  return()
endif()

find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

if(TD_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
