#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType, SDL2_mixer for WAV,
# libpng, zlib, SQLite) from Debian's own source packages with Debian's emscripten, into a cache
# folder outside the clone named after their versions. A second run with the same versions only
# prints the folder.
#   tools/web/build-deps.sh            prints the prefix (include/, lib/) on its last line
# Env: TB_WEB_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/tailorbird-web), JOBS (default 4).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
cache=${TB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tailorbird-web}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
sources=(libsdl2 libsdl2-ttf freetype libpng1.6 zlib sqlite3 libsdl2-mixer)

# The key: the exact source versions apt would fetch, the compiler, and this script.
dscs=$(apt-get source --print-uris "${sources[@]}" 2>/dev/null | awk '/\.dsc /{print $2}' | sort)
[ "$(echo "$dscs" | grep -c dsc)" -eq ${#sources[@]} ] || {
  echo "build-deps: apt knows no source packages for ${sources[*]}; deb-src entries are needed" >&2; exit 1; }
key=$( { echo "$dscs"; emcc --version | head -1; cat "$0"; } | sha256sum | cut -c1-16)
root=$cache/$key
prefix=$root/prefix
if [ -f "$root/done" ]; then echo "$prefix"; exit 0; fi

echo "build-deps: building the web libraries into $root (once per version set)" >&2
rm -rf "$root"
mkdir -p "$root/debsrc" "$root/src" "$root/build" "$prefix/lib" "$prefix/include"
log=$root/build.log
: >"$log"
step() {  # step NAME CMD...: quiet unless it fails
  local name=$1; shift
  local t0=$SECONDS
  if ! "$@" >>"$log" 2>&1; then echo "build-deps: $name failed; the end of $log:" >&2; tail -40 "$log" >&2; exit 1; fi
  echo "build-deps: $name ($((SECONDS - t0)) s)" >&2
}

# A mirror may lack the sources of a security update; the release's own version is the fallback.
# versions.txt in the cache folder says what was built.
fetch() {
  local release p
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  for p in "${sources[@]}"; do
    (cd "$root/debsrc" && { apt-get source --download-only "$p" || apt-get source --download-only "$p/$release"; }) ||
      return 1
  done
  for d in "$root"/debsrc/*.dsc; do (cd "$root/src" && dpkg-source --no-check -x "$d"); done
  (cd "$root/debsrc" && ls ./*.dsc) >"$root/versions.txt"
}
step sources fetch
src() { ls -d "$root"/src/"$1"-[0-9]* | head -1; }

flags="-O2 -pthread"
cm() {  # cm SOURCE NAME CMAKE-ARGS...
  local s=$1 b=$root/build/$2; shift 2
  emcmake cmake -G Ninja -S "$s" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" &&
  cmake --build "$b" --parallel "$jobs" && cmake --install "$b"
}

# zlib: the Debian tarball lacks the Windows resource its CMake file wants; a handful of files.
zlib() {
  local z b=$root/build/zlib
  z=$(src zlib); mkdir -p "$b"
  [ -f "$z/zconf.h" ] || cp "$z/zconf.h.included" "$z/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$z/$f.c" -o "$b/$f.o" || return 1
  done
  emar rcs "$prefix/lib/libz.a" "$b"/*.o && cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
}
step zlib zlib
z=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
step libpng cm "$(src libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
  -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF "${z[@]}"
step freetype cm "$(src freetype)" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${z[@]}"
step sdl2 cm "$(src libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
  -DSDL_PTHREADS=ON
step sdl2_ttf cm "$(src libsdl2-ttf)" sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
# Only WAV: the game's sounds are generated as WAV files.
step sdl2_mixer cm "$(src libsdl2-mixer)" sdl2_mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# SQLite: Debian ships the full tree; its amalgamation is made natively (tclsh), then compiled once.
sqlite() {
  local a=$root/build/sqlite
  mkdir -p "$a" && (cd "$a" && "$(src sqlite3)"/configure >/dev/null && make -j"$jobs" sqlite3.c sqlite3.h) &&
  emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$a/sqlite3.c" -o "$a/sqlite3.o" &&
  emar rcs "$prefix/lib/libsqlite3.a" "$a/sqlite3.o" && cp "$a/sqlite3.h" "$prefix/include/"
}
step sqlite sqlite

# Header-only libraries come from the machine's Debian packages (never -I/usr/include with emcc).
step headers cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/fmt /usr/include/fast_float "$prefix/include/"
# libc++ 13 has C++20 coroutines only as <experimental/coroutine>; the same code in namespace std.
coroutine() {
  mkdir -p "$prefix/include/cxx20"
  sed -e 's/_LIBCPP_EXPERIMENTAL_COROUTINE\b/TB_CXX20_COROUTINE/g' \
      -e 's/_LIBCPP_BEGIN_NAMESPACE_EXPERIMENTAL_COROUTINES/_LIBCPP_BEGIN_NAMESPACE_STD/' \
      -e 's/_LIBCPP_END_NAMESPACE_EXPERIMENTAL_COROUTINES/_LIBCPP_END_NAMESPACE_STD/' \
      -e 's/_VSTD_CORO::/_VSTD::/g' \
      -e 's/^#ifdef _LIBCPP_HAS_NO_COROUTINES/#if 0/' \
      -e 's/^#ifndef _LIBCPP_HAS_NO_COROUTINES/#if 1/' \
      -e 's@#include <experimental/__config>@#include <__config>@' \
      /usr/share/emscripten/system/lib/libcxx/include/experimental/coroutine >"$prefix/include/cxx20/coroutine"
}
step coroutine coroutine
rm -rf "$root/build" "$root/src" "$root/debsrc"
touch "$root/done"
echo "$prefix"
