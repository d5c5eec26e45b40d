# The browser build's libraries, under the same target names as the native ones. SDL2, FreeType and
# Bullet come built for wasm from Debian's source packages (scripts/web-setup.sh passes their
# folders); OpenGL ES, OpenAL and the browser's storage and fetch are emscripten's own JS libraries;
# the header-only ones come from the host's Debian packages, each folder on its own so no host
# header reaches the wasm compile.
set(TD_WEB_SDL2 "" CACHE PATH "SDL2 built for wasm")
set(TD_WEB_FREETYPE "" CACHE PATH "FreeType built for wasm")
set(TD_WEB_BULLET "" CACHE PATH "Bullet built for wasm")
foreach(_dep TD_WEB_SDL2 TD_WEB_FREETYPE TD_WEB_BULLET)
  if(NOT EXISTS "${${_dep}}/.built")
    message(FATAL_ERROR "${_dep} ('${${_dep}}') holds no wasm build: run scripts/web --build-only")
  endif()
endforeach()

add_library(Threads::Threads INTERFACE IMPORTED)
# The linker runs Node tools that need Debian's acorn.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs CACHE STRING "" FORCE)

# Host header-only packages, one symlinked folder each.
set(_hdr "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_hdr}")
foreach(_h glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${_h}")
    message(FATAL_ERROR "/usr/include/${_h} is missing: install libglm-dev, nlohmann-json3-dev and libstb-dev")
  endif()
  file(CREATE_LINK "/usr/include/${_h}" "${_hdr}/${_h}" SYMBOLIC)
endforeach()
if(NOT EXISTS "/usr/include/tiny_gltf.h")
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing: install libtinygltf-dev")
endif()
file(CREATE_LINK "/usr/include/tiny_gltf.h" "${_hdr}/tiny_gltf.h" SYMBOLIC)
add_library(td_host_headers INTERFACE IMPORTED)
target_include_directories(td_host_headers INTERFACE "${_hdr}" "${_hdr}/stb")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE td_host_headers)
add_library(td_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb_impl.c")
target_link_libraries(td_web_stb PRIVATE td_host_headers)
target_compile_options(td_web_stb PRIVATE -Wno-unused-function)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE td_host_headers td_web_stb)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${TD_WEB_SDL2}/lib/libSDL2.a")
target_include_directories(SDL2::SDL2 INTERFACE "${TD_WEB_SDL2}/include/SDL2" "${TD_WEB_SDL2}/include")

add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION "${TD_WEB_FREETYPE}/lib/libfreetype.a")
target_include_directories(Freetype::Freetype INTERFACE "${TD_WEB_FREETYPE}/include/freetype2")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${TD_WEB_BULLET}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${TD_WEB_BULLET}/lib/libBulletDynamics.a"
                      "${TD_WEB_BULLET}/lib/libBulletCollision.a" "${TD_WEB_BULLET}/lib/libLinearMath.a")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
target_link_libraries(td_options INTERFACE td_host_headers)
