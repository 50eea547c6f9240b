#!/bin/sh
# Installs the build into a prefix, moves the prefix and starts the moved game from another
# directory: it finds its art and sounds beside its binary. Then a partly copied and a missing
# asset folder each give one message naming the folder, and --assets still overrides.
#   install-and-move.sh BUILDDIR WORKDIR SETTINGS
set -eu
build=$(realpath "$1")
work=$(realpath -m "$2")
settings=$(realpath "$3")
rm -rf "$work"
mkdir -p "$work/elsewhere" "$work/xdg/data" "$work/xdg/config"
export XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config"

fail() { echo "install-and-move: $*"; exit 1; }

cmake --install "$build" --prefix "$work/first" > "$work/install.log"
for f in bin/tailorbird share/tailorbird/MANIFEST share/applications/tailorbird.desktop \
         share/metainfo/io.github.tailorbird.Tailorbird.metainfo.xml \
         share/icons/hicolor/48x48/apps/tailorbird.png share/icons/hicolor/scalable/apps/tailorbird.svg \
         share/man/man6/tailorbird.6.gz share/doc/tailorbird/copyright; do
    [ -f "$work/first/$f" ] || fail "the install has no $f"
done
mv "$work/first" "$work/moved"
assets="$work/moved/share/tailorbird"
cd "$work/elsewhere"

run() {  # run NAME ARGS...: the game headless for a second; its output in $work/NAME.log
    name=$1; shift
    "$work/moved/bin/tailorbird" --headless --frames 60 --data-dir "$work/data-$name" \
        --settings "$settings" "$@" > "$work/$name.log" 2>&1
}

run moved || { cat "$work/moved.log"; fail "the moved install did not start"; }

# One picture gone: the game names the folder and the file, and does not start.
first=$(grep -v '^#' "$assets/MANIFEST" | head -1)
rm "$assets/$first"
if run partial; then fail "the game started with $first missing"; fi
grep -q "$assets are incomplete: 1 of .* missing, the first $first" "$work/partial.log" ||
    { cat "$work/partial.log"; fail "no message naming the incomplete folder"; }
[ "$(grep -c tailorbird: "$work/partial.log")" -eq 1 ] || fail "more than one message for the incomplete folder"

# Another folder given on the command line wins over the broken one beside the binary.
run override --assets "$build/assets" || { cat "$work/override.log"; fail "--assets did not override"; }

rm -rf "$assets"
if run missing; then fail "the game started without its asset folder"; fi
grep -q "there is no folder $assets" "$work/missing.log" ||
    { cat "$work/missing.log"; fail "no message naming the missing folder"; }
echo "install-and-move: the moved install runs and names a broken asset folder"
