#!/bin/sh
# Plays packaging/screenshots.txt headless and keeps its captures: the software-centre
# screenshots, and proof that a game (built or installed) starts, reaches the editor and draws.
# Each run starts in a fresh temporary current directory with its own XDG folders and settings
# that reach nothing past this machine.
#   packaging/screenshots.sh GAME OUTDIR     GAME: a path, or a name found on PATH
set -eu
here=$(cd "$(dirname "$0")" && pwd)
case $1 in */*) game=$(realpath "$1") ;; *) game=$(command -v "$1") ;; esac
out=$(realpath -m "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg/data" "$work/xdg/config" "$work/xdg/pictures" "$out"
printf '{"connectivityProbeUrl": "", "versionFileUrl": ""}\n' > "$work/settings.json"
if ! (cd "$work" && XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config" \
        XDG_PICTURES_DIR="$work/xdg/pictures" \
        "$game" --headless --settings settings.json --script "$here/screenshots.txt" > game.log 2>&1); then
    echo "screenshots: $game failed:"
    tail -20 "$work/game.log"
    exit 1
fi
for shot in home editor colours; do
    if [ ! -s "$work/$shot.png" ]; then
        echo "screenshots: $game did not capture $shot.png"
        exit 1
    fi
    cp "$work/$shot.png" "$out/"
done
echo "screenshots: home, editor and colours from $game in $out"
