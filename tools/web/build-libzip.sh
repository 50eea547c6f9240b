#!/usr/bin/env bash
# Adds libzip (the saved-characters backup archives) to the web libraries in PREFIX, built from
# Debian's source package with Debian's emscripten; once per libzip version (a stamp in PREFIX).
#   tools/web/build-libzip.sh PREFIX      Env: JOBS (default 4).
set -euo pipefail
prefix=$1
jobs=${JOBS:-4}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
dsc=$(apt-get source --print-uris libzip 2>/dev/null | awk '/\.dsc /{print $2}')
[ -n "$dsc" ] || { echo "build-libzip: apt knows no source package libzip; deb-src entries are needed" >&2; exit 1; }
key=$( { echo "$dsc"; emcc --version | head -1; cat "$0"; } | sha256sum | cut -c1-16)
stamp=$prefix/.libzip-$key
[ -f "$stamp" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "build-libzip: building libzip into $prefix (once per version)" >&2
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
(cd "$work" && { apt-get source --download-only libzip || apt-get source --download-only "libzip/$release"; } &&
  dpkg-source --no-check -x ./*.dsc src) >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
# Its size checks do not run under emscripten; off_t has 64 bits there.
if ! emcmake cmake -G Ninja -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-O2 -pthread" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" >>"$work/log" 2>&1 ||
   ! cmake --build "$work/build" --parallel "$jobs" >>"$work/log" 2>&1 ||
   ! cmake --install "$work/build" >>"$work/log" 2>&1; then
  echo "build-libzip: failed; the end of its log:" >&2
  tail -30 "$work/log" >&2
  exit 1
fi
touch "$stamp"
