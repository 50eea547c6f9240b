#!/usr/bin/env python3
"""make-saved-folder.py SOURCE OUT [COUNT]: a data folder with COUNT saved characters (half girls,
half boys) for the gallery figures, made from SOURCE, a data folder with one saved girl (as the
gallery script run leaves). Every character gets its own copy of the picture and of the record."""
import os
import shutil
import sqlite3
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, out = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    src = sqlite3.connect(os.path.join(source, "prefs.sqlite"))
    paths = src.execute("SELECT key, value FROM prefs WHERE key LIKE 'GirlPath%'").fetchall()
    if not paths:
        sys.exit(f"{source}: no saved girl")
    key, value = paths[0]
    number = key[len("GirlPath"):]
    prefix = "Girl" + number
    fields = [(k[len(prefix):], t, v) for k, t, v in src.execute(
        "SELECT key, type, value FROM prefs WHERE key LIKE ? AND key NOT LIKE 'GirlPath%'", (prefix + "%",))
        if k[len(prefix):] and not k[len(prefix)].isdigit()]
    picture = os.path.join(source, value)
    product = value.split("Girl")[0]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    dst = sqlite3.connect(os.path.join(out, "prefs.sqlite"))
    dst.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                "WITHOUT ROWID")
    dst.executemany("INSERT INTO prefs VALUES (?, ?, ?)", src.execute(
        "SELECT key, type, value FROM prefs WHERE key NOT LIKE 'Girl%' AND key NOT LIKE 'Boy%'"))
    per = {"Girl": (count + 1) // 2, "Boy": count // 2}
    for tag, n in per.items():
        dst.execute("INSERT INTO prefs VALUES (?, 0, ?)", (tag + "Num", n))
        for i in range(1, n + 1):
            name = f"{tag}{i}?Saved {tag} {i}"
            dst.execute("INSERT INTO prefs VALUES (?, 1, ?)", (f"{tag}Path{i}", product + name))
            for suffix, t, v in fields:
                dst.execute("INSERT INTO prefs VALUES (?, ?, ?)", (f"{tag}{i}{suffix}", t, v))
            shutil.copyfile(picture, os.path.join(out, product + name))
    dst.commit()


if __name__ == "__main__":
    main()
