#!/bin/sh
# Runs every end-to-end script headless, each in fresh data and XDG folders with loopback-only
# settings, and keeps what they produce: captures, state dumps and --prefs. A refactor that should
# change nothing a player sees must leave the manifest identical.
#   tools/script-outputs.sh GAME OUTDIR          record into OUTDIR (OUTDIR/MANIFEST lists hashes)
#   tools/script-outputs.sh --compare OLD NEW    compare two recorded folders, exit 1 on a difference
set -eu

if [ "${1:-}" = "--compare" ]; then
    if diff -u "$2/MANIFEST" "$3/MANIFEST"; then
        echo "script-outputs: identical ($(wc -l < "$2/MANIFEST") files)"
        exit 0
    fi
    echo "script-outputs: the outputs differ"
    exit 1
fi

game=$(realpath "$1")
out=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# run NAME SETTINGS-OR-EMPTY SCRIPT... : the scripts of one NAME share a data folder, in order.
run() {
    name=$1; settings=$2; shift 2
    dir="$out/$name"
    mkdir -p "$dir/caps" "$dir/xdg/data" "$dir/xdg/config" "$dir/xdg/pictures"
    if [ -z "$settings" ]; then
        settings="$dir/settings.json"
        printf '{ "connectivityProbeUrl": "", "versionFileUrl": "" }\n' > "$settings"
    fi
    for script in "$@"; do
        (cd "$dir" && XDG_DATA_HOME="$dir/xdg/data" XDG_CONFIG_HOME="$dir/xdg/config" \
            XDG_PICTURES_DIR="$dir/xdg/pictures" \
            "$game" --headless --data-dir data --settings "$settings" --script "$script" \
            > "$dir/$(basename "$script").log" 2>&1) || {
            echo "script-outputs: $name/$(basename "$script") failed:"
            tail -5 "$dir/$(basename "$script").log"
            exit 1
        }
    done
    # The daily reward's claim moment is the wall clock's; keep the keys, drop their values.
    XDG_DATA_HOME="$dir/xdg/data" "$game" --data-dir "$dir/data" --prefs |
        sed -E 's/^((dealyRew_|DaliyReward)(Time|Date|Hour|hour|min|AmPm)\t[a-z]+\t).*/\1(clock)/' > "$dir/prefs.txt"
}

run main "" "$root/tests/scenes/MainSceneScript.txt"
run screens "" "$root/tests/scenes/EditorScreensScript.txt"
run picker "" "$root/tests/colorpicker/scripts/picker_on_hair.txt" "$root/tests/colorpicker/scripts/picker_after_restart.txt"
run gallery "" "$root/tests/gallery/scripts/first-run.txt" "$root/tests/gallery/scripts/second-run.txt"
rs="$root/tests/rewards/scripts"
run lock "$rs/full_fill.json" "$rs/hair_lock_video.txt"
run nofill "$rs/no_fill.json" "$rs/hair_lock_no_fill.txt"
run daily "$rs/full_fill.json" "$rs/daily_reward_claim.txt" "$rs/daily_reward_after_restart.txt"

# Pictures in the data folder are saved characters; their names hold the record, so list them too.
cd "$out"
find . -path '*/xdg' -prune -o -type f \( -name '*.png' -o -name '*.json' -o -name 'prefs.txt' \
    -o -path '*/data/Tailorbird*' \) -print | grep -v '/settings.json$' |
    # The daily reward's countdowns read the wall clock (a second boundary can fall between runs).
    grep -v -e '/daily_after_restart.png$' -e '/daily_large_timer.png$' -e '/daily_countdown.png$' \
        -e '/daily_claimed.json$' | LC_ALL=C sort |
    while read -r f; do printf '%s  %s\n' "$(sha256sum < "$f" | cut -c1-16)" "$f"; done > MANIFEST
echo "script-outputs: $(wc -l < MANIFEST) files in $out"
