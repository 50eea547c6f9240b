#!/usr/bin/env bash
# The browser build: the web libraries (cached, tools/web/build-deps.sh), the art and icon from a
# native build in build/, the game compiled with emscripten in build-web-obj/, and the page
# assembled in build-web/: index.html, tailorbird.js/.wasm/.worker.js, icon.png, packs/.
# Env: JOBS (default 4).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${JOBS:-4}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

prefix=$(JOBS=$jobs tools/web/build-deps.sh | tail -1)
JOBS=$jobs tools/web/build-libzip.sh "$prefix"

# The art, sounds and icon are generated natively (cairo), as for the desktop game.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$jobs" --target tb_assets tb_icons

emcmake cmake -S . -B build-web-obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTB_WEB_PREFIX="$prefix" -DTB_WEB_ASSETS="$PWD/build/assets" >/dev/null
cmake --build build-web-obj --parallel "$jobs" --target tailorbird

out=build-web
rm -rf "$out.new" && mkdir -p "$out.new"
# The page shows the program's download against its real size.
sed "s/@WASM_BYTES@/$(stat -c %s build-web-obj/src/app/tailorbird.wasm)/" packaging/web/index.html >"$out.new/index.html"
cp build/icons/hicolor/512x512/apps/tailorbird.png "$out.new/icon.png"
for f in tailorbird.js tailorbird.wasm tailorbird.worker.js; do cp "build-web-obj/src/app/$f" "$out.new/"; done
python3 tools/web/make-packs.py build/assets /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$out.new"
rm -rf "$out" && mv "$out.new" "$out"

# What a first visit downloads before the home screen, compressed as a server would.
boot=$(python3 -c 'import json,sys; i=json.load(open(sys.argv[1])); print(i["packs"]["boot"]["file"])' \
  "$out/packs/index.json")
total=0
for f in index.html tailorbird.js tailorbird.wasm tailorbird.worker.js icon.png packs/index.json "packs/$boot"; do
  n=$(gzip -9c "$out/$f" | wc -c)
  total=$((total + n))
  printf 'build-web: %-34s %8.2f MB gzip\n' "$f" "$(awk "BEGIN { print $n / 1048576 }")"
done
printf 'build-web: first download for the home screen %.2f MB gzip; everything %s\n' \
  "$(awk "BEGIN { print $total / 1048576 }")" "$(du -sh "$out" | cut -f1)"
