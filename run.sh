#!/usr/bin/env bash
# Tailorbird: set up, build and run on Debian 12.
#   ./run.sh [GAME OPTIONS]   install what is missing, build a release build, start the game
#   ./run.sh test             install what is missing, build, run every test with CTest
#   ./run.sh asan             the same tests built with AddressSanitizer and UBSan
#   ./run.sh package          the Debian package build-package/tailorbird_*.deb, validated and checked
#   ./run.sh web              the browser build in build-web/ (its libraries from Debian sources, cached)
#   ./run.sh web-serve [PORT] serve build-web/ on 127.0.0.1 with the headers it needs
#   ./run.sh web-test         build it, then play it end to end in Chromium (tests/web)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev libcli11-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core libfontconfig-dev
  libsqlite3-dev libpng-dev libzip-dev libcairo2-dev libcurl4-openssl-dev xdg-utils python3 help2man
)
# Only the package step checks its output with these.
package_tools=(lintian desktop-file-utils appstream)
# The browser build: Debian's emscripten, the tools to unpack source packages and make SQLite's
# single-file source (tcl), fast_float for the C++ library's gaps; Chromium and npm for its test.
web_tools=(emscripten dpkg-dev tcl libfast-float-dev fonts-dejavu-core)
web_test_tools=(chromium)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "run.sh: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR CMAKE-ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
}

# The web libraries are built from Debian's source packages: apt needs the deb-src twin of the
# machine's own Debian entry to find them.
enable_sources() {
  apt-get source --print-uris libsdl2 2>/dev/null | grep -q '\.dsc' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$list" | "${sudo[@]}" tee /etc/apt/sources.list.d/tailorbird-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${sudo[@]}" tee /etc/apt/sources.list.d/tailorbird-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
}

web_jobs=$(( $(nproc 2>/dev/null || echo 2) < 4 ? $(nproc 2>/dev/null || echo 2) : 4 ))

[ "${1:-}" = package ] && packages+=("${package_tools[@]}")
case "${1:-}" in
  web) packages+=("${web_tools[@]}") ;;
  web-test) packages+=("${web_tools[@]}" "${web_test_tools[@]}") ;;
esac
install_missing
# npm comes with Debian's npm package, or with a nodejs from elsewhere that bundles it.
if [ "${1:-}" = web-test ] && ! command -v npm >/dev/null; then packages=(npm); install_missing; fi
case "${1:-}" in web | web-test) enable_sources ;; esac
case "${1:-}" in
  test)
    build build -DCMAKE_BUILD_TYPE=Release -DTB_WERROR=ON
    ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300
    ;;
  asan)
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DTB_SANITIZE=ON -DTB_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 600
    ;;
  package)
    # Its own build: Debian's layout for games (/usr/games, /usr/share/games) and Debian's
    # hardening flags, as its own packages are built.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    build build-package -DCMAKE_BUILD_TYPE=Release -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF \
      -DTB_DEBIAN_GAMES_LAYOUT=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build build-package --target tb_screenshots
    desktop-file-validate packaging/tailorbird.desktop
    appstreamcli validate --no-net build-package/packaging/io.github.tailorbird.Tailorbird.metainfo.xml
    rm -f build-package/tailorbird_*.deb
    (cd build-package && cpack -G DEB)
    # Errors fail the step; the warnings kept are explained in the README.
    lintian --fail-on error build-package/tailorbird_*.deb
    echo "run.sh: $(ls build-package/tailorbird_*.deb), screenshots in build-package/screenshots"
    ;;
  web)
    JOBS=$web_jobs tools/web/build.sh
    ;;
  web-serve)
    [ -f build-web/index.html ] || { echo "run.sh: no build-web/ yet; run ./run.sh web first"; exit 1; }
    exec python3 tools/web/serve.py --dir build-web --port "${2:-8080}"
    ;;
  web-test)
    JOBS=$web_jobs tools/web/build.sh
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    node tests/web/play.mjs build-web
    ;;
  *)
    build build -DCMAKE_BUILD_TYPE=Release
    exec build/src/app/tailorbird "$@"
    ;;
esac
