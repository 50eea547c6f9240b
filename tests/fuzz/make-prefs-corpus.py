#!/usr/bin/env python3
"""Writes preference files into OUTDIR/prefsfile.

A small healthy store, one whose rows hold types the store does not expect, one whose keys are out
of order, two damaged the ways the fuzzer once found, and a file that is only the start of a
header. Made here rather than committed, so no binary file is kept in the sources.
"""
import os
import sqlite3
import sys
import tempfile

TABLE = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"
PAGE = 512  # two pages: the schema and the rows' leaf


def store(rows):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prefs.sqlite")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=%d" % PAGE)
        db.execute(TABLE)
        db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return bytearray(f.read())


def rename(data, old, new):
    """Overwrites a key in place (same length), so the row stays readable but its order breaks."""
    assert len(old) == len(new)
    at = data.index(old)
    data[at:at + len(old)] = new
    return data


def leaf_free(data):
    """The first and one-past-last offsets of the unused space in the rows' leaf page."""
    head = PAGE
    cells = int.from_bytes(data[head + 3:head + 5], "big")
    content = int.from_bytes(data[head + 5:head + 7], "big")
    return head + 8 + 2 * cells, head + content


def swap_cells(data, a, b):
    """Swaps two entries of the leaf's cell pointer array: the rows are listed out of order."""
    pa, pb = PAGE + 8 + 2 * a, PAGE + 8 + 2 * b
    data[pa:pa + 2], data[pb:pb + 2] = data[pb:pb + 2], data[pa:pa + 2]
    return data


SMALL = [("Girl1PC", 1, "062191255255"), ("GirlNum", 0, 2), ("GirlPath1", 1, "TailorbirdGirl1?Anna"),
         ("Tutorial", 0, 1)]


def small():
    return store(SMALL)


def out_of_order():
    return rename(rename(small(), b"GirlPath1T", b"FuzzCheckT"), b"Girl1PC0", b"Glrl1PC0")


def damaged_1():
    data = rename(rename(small(), b"GirlPath1T", b"FuzzCheckT"), b"Tutorial", b"FuzzChec")
    data[353] = 0xFE  # stray bytes in the schema page's free space
    data[392] = 0x01
    start, end = leaf_free(data)
    data[(start + end) // 2] = 0x01  # and in the leaf's
    swap_cells(data, 2, 3)
    row = data.index(b"Girl1PC0")
    data[row:row + 14] = bytes(14)  # a row's key and most of its value wiped
    value = data.index(b"255", row + 14)
    data[value:value + 3] = b"525"
    data += b"5"  # one byte past the last page
    return data


def damaged_2():
    data = rename(rename(small(), b"GirlPath1T", b"FuzzCheckT"), b"GirlNum", b"lGarNum")
    start, end = leaf_free(data)
    data[(start + end) // 2] = 0x10  # a stray byte in the leaf's free space
    return data


def mixed_types():
    return store([("", 0, -1), ("A", 0, "text in an int"), ("B", 1, 42), ("C", 7, None)])


def main():
    out = os.path.join(sys.argv[1], "prefsfile")
    os.makedirs(out, exist_ok=True)
    files = {
        "small-store.sqlite": small(),
        "out-of-order-keys.sqlite": out_of_order(),
        "damaged-1.sqlite": damaged_1(),
        "damaged-2.sqlite": damaged_2(),
        "mixed-types.sqlite": mixed_types(),
        "header-only.bin": small()[:24],
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
