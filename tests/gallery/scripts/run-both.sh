#!/bin/sh
# Two runs of the game on one data folder: save, reopen, change, save again, delete; then restart
# and find the second save in both galleries. The preferences are printed before and after.
# Usage: run-both.sh <tailorbird> <folder of the scripts> <settings> [<folder to keep captures and prefs in>]
set -eu
game=$1
scripts=$2
settings=$(realpath "$3")
work=${4:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/caps"
cd "$work"
rm -rf data
"$game" --data-dir data --settings "$settings" --prefs > prefs-before.txt
if [ -s prefs-before.txt ]; then echo "a fresh data folder has preferences"; exit 1; fi
"$game" --headless --data-dir data --settings "$settings" --script "$scripts/first-run.txt" > first-run.log 2>&1 || { tail -5 first-run.log; exit 1; }
"$game" --headless --data-dir data --settings "$settings" --script "$scripts/second-run.txt" > second-run.log 2>&1 || { tail -5 second-run.log; exit 1; }
"$game" --data-dir data --settings "$settings" --prefs > prefs-after.txt
tab=$(printf '\t')
grep -q "^GirlNum${tab}int${tab}2\$" prefs-after.txt
grep -q "^GirlPath2${tab}string${tab}TailorbirdGirl2?Anna 2\$" prefs-after.txt
if grep -q "^GirlPath1${tab}" prefs-after.txt; then echo "the deleted record is still listed"; exit 1; fi
grep -q "^Girl1P${tab}int${tab}-1\$" prefs-after.txt
grep -q "^Girl2S${tab}int${tab}3\$" prefs-after.txt
grep -q "^Girl2H${tab}int${tab}7\$" prefs-after.txt
test -f "data/TailorbirdGirl2?Anna 2"
test ! -e "data/TailorbirdGirl1?Anna"
echo "both runs passed"
