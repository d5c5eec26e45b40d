#!/usr/bin/env bash
# The browser build's set-up, shared by scripts/web, scripts/test and scripts/bench: emscripten and
# headless Chromium from Debian, the browser-test driver from npm, and SDL2, FreeType and Bullet built
# for WebAssembly from Debian's source packages (the versions the native build links), cached by
# version outside the work tree so a clean clone reuses them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

WEB_PACKAGES=(emscripten node-acorn chromium dpkg-dev xz-utils python3 fonttools fonts-dejavu-core)
# Source package name, version (as apt knows it) and the CMake flags that build only what we link.
WEB_DEPS=(bullet libsdl2 freetype)
WEB_CACHE="${TIMBER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/timber-dash/web-deps}"
export NODE_PATH=/usr/share/nodejs

td_web_install() {
  local missing=()
  for p in "${WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Debian's node is replaced by another build on some machines; any node >= 18 with npm will do.
  command -v npm >/dev/null || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    td_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    td_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  td_web_sources_enabled
  if [ ! -d "$ROOT/tests/web/node_modules/puppeteer-core" ]; then
    echo "Installing the browser-test driver (npm: puppeteer-core)"
    (cd "$ROOT/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

td_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs the archive's source side; add it beside the binary one once.
td_web_sources_enabled() {
  local list=/etc/apt/sources.list.d/timber-dash-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null &&
     ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | td_sudo tee "$list" >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | td_sudo tee /etc/apt/sources.list.d/timber-dash-src.list >/dev/null
    fi
    td_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  fi
}

td_web_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# td_web_dep NAME: builds one source package for wasm into $WEB_CACHE/NAME-VERSION (once).
td_web_dep() {
  local name="$1" version prefix
  version="$(td_web_version "$name")"
  [ -n "$version" ] || { echo "web: apt knows no source package '$name'" >&2; return 1; }
  prefix="$WEB_CACHE/$name-$version"
  [ -f "$prefix/.built" ] && { echo "$prefix"; return 0; }
  local work; work="$(mktemp -d)"
  (
    cd "$work"
    apt-get source --download-only "$name=$version" >/dev/null 2>&1
    local tarball; tarball="$(ls ./*.orig.tar.* | grep -v -- '-ft2' | head -1)"
    mkdir src && tar -xf "$tarball" -C src --strip-components=1
    local flags=()
    case "$name" in
      bullet) flags=(-DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF
                     -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF
                     -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON) ;;
      freetype) flags=(-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
                       -DFT_DISABLE_ZLIB=ON) ;;
      libsdl2) flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) ;;
    esac
    emcmake cmake -S src -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix.tmp" \
      "${flags[@]}" >"$work/configure.log" 2>&1 || { tail -30 "$work/configure.log" >&2; exit 1; }
    if [ "$name" = bullet ]; then
      cmake --build build -j "$(nproc)" --target BulletCollision BulletDynamics LinearMath >"$work/build.log" 2>&1
      mkdir -p "$prefix.tmp/lib" "$prefix.tmp/include/bullet"
      find build -name '*.a' -exec cp {} "$prefix.tmp/lib/" \;
      (cd src/src && find . -name '*.h' -exec cp --parents {} "$prefix.tmp/include/bullet/" \;)
    else
      cmake --build build -j "$(nproc)" >"$work/build.log" 2>&1 && cmake --install build >>"$work/build.log" 2>&1
    fi || { tail -30 "$work/build.log" >&2; exit 1; }
  ) || { rm -rf "$work"; return 1; }
  rm -rf "$work" "$prefix"
  mv "$prefix.tmp" "$prefix"
  touch "$prefix/.built"
  echo "$prefix"
}

# Builds every source package (in parallel) and prints the CMake cache flags that point at them.
td_web_deps() {
  mkdir -p "$WEB_CACHE"
  local name pids=() logs=()
  for name in "${WEB_DEPS[@]}"; do
    local log="$WEB_CACHE/$name.log"
    logs+=("$log")
    td_web_dep "$name" >"$log" 2>&1 &
    pids+=($!)
  done
  local i failed=0
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { echo "web: building ${WEB_DEPS[$i]} for wasm failed:" >&2; cat "${logs[$i]}" >&2; failed=1; }
  done
  [ $failed -eq 0 ]
  WEB_BULLET="$(tail -1 "$WEB_CACHE/bullet.log")"
  WEB_SDL2="$(tail -1 "$WEB_CACHE/libsdl2.log")"
  WEB_FREETYPE="$(tail -1 "$WEB_CACHE/freetype.log")"
}

# td_web_build: configures and builds the web preset into build/web (site in build/web/site).
td_web_build() {
  td_web_deps
  cmake --preset web -S "$ROOT" -DTD_WEB_BULLET="$WEB_BULLET" -DTD_WEB_SDL2="$WEB_SDL2" \
    -DTD_WEB_FREETYPE="$WEB_FREETYPE" >/dev/null
  cmake --build "$ROOT/build/web" -j "$(nproc)" --target web_site
}
