#!/usr/bin/env python3
"""Checks the state dumps of undo_randomise.txt: each undo and redo lands exactly on an earlier
outfit, the kept categories never moved, and the picker drag was one step."""
import json
import sys
from pathlib import Path

# Fields that follow the taps or the category on screen rather than the outfit.
SKIP = {"AdTimeStamp", "trackAd", "trackAdTop", "checker", "OptionNum", "SelectButon", "valuePicker",
        "mainReLoad"}


def load(folder, name):
    return json.loads((Path(folder) / f"{name}.json").read_text())


def outfit(state):
    return {k: v for k, v in state["GameManager"].items() if k not in SKIP}


def main(folder):
    names = ["01_dressed", "02_random1", "03_random2", "04_random3", "05_undo1", "06_undo2", "07_redo",
             "08_saved"]
    s = {n: load(folder, n) for n in names}
    o = {n: outfit(v) for n, v in s.items()}
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    # Three items and one drag of the picker: four steps.
    check(s["01_dressed"]["undo"] == {"length": 4, "position": 4}, f"dressed: {s['01_dressed']['undo']}")
    check(o["01_dressed"]["OptionNumShirtC"] != "255255255", "the drag coloured the top")
    for a, b in [("02_random1", "03_random2"), ("03_random2", "04_random3")]:
        check(o[a] != o[b], f"{b} is a new outfit")
    check(o["05_undo1"] == o["03_random2"], "the first undo is the second outfit")
    check(o["06_undo2"] == o["02_random1"], "the second undo is the first outfit")
    check(o["07_redo"] == o["03_random2"], "the redo is the second outfit again")
    check(s["07_redo"]["undo"] == {"length": 7, "position": 6}, f"redo: {s['07_redo']['undo']}")
    check(o["08_saved"] == o["07_redo"], "saving changes no item")
    for n in names:
        back = o[n]["OptionNumBack"]
        check(back < 0 or len(o[n]["shown"]["BGs"]) == 1, f"{n}: background {back} shown")
    kept = ["OptionNumHairs", "OptionNumHairsC", "OptionNumPent", "OptionNumPentC"]
    for n in names:
        for k in kept:
            check(o[n][k] == o["01_dressed"][k], f"{n}: {k} kept")
        check(o[n]["shown"]["HairsChar1"] == [30], f"{n}: hair shown {o[n]['shown']['HairsChar1']}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
