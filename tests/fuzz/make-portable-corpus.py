#!/usr/bin/env python3
"""Writes pictures with recipes into OUTDIR/recipe and backups into OUTDIR/archive.

Each one is a shape the readers must take or refuse: a good female and male recipe, one of a
newer format, an option past the end, a broken colour code, bytes after the end, a chunk longer than the file; a good backup, one whose entry leaves
its folder, a link, a duplicate name, a picture missing, a manifest that does not parse. Made here
rather than committed, like every picture of the game.
"""
import io
import json
import os
import struct
import sys
import warnings
import zipfile
import zlib

FEMALE = ["P", "PC", "S", "SC", "H", "HC", "SH", "SHC", "E", "EC", "G", "GC", "BR", "N", "B", "M", "FL", "FLC",
          "BC", "SCAR", "SCARC", "WINGS", "WINGSC", "ACCS", "ACCSC", "GLO", "GLOC", "BaseColor", "BackGColor"]
COLOURS = {"PC", "SC", "HC", "SHC", "EC", "GC", "FLC", "SCARC", "WINGSC", "ACCSC", "GLOC", "BaseColor", "BackGColor"}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(text=None):
    raw = b"\0" + b"\xc8\x78\x50\xff" * 2
    raw = raw * 2
    body = chunk(b"iTXt", b"tailorbird-recipe\0\0\0\0\0" + text.encode()) if text is not None else b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0)) + body +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def huge_chunk(data):
    """The recipe's chunk claims far more bytes than the file has."""
    at = 8 + 25
    return data[:at] + struct.pack(">I", 0x57000001) + data[at + 4:]


def record(character, **changes):
    rec = {k: ("255255255" if k in COLOURS else (1 if k in ("S", "H") else -1))
           for k in FEMALE if character == 1 or k not in ("FL", "FLC")}
    rec.update(changes)
    return rec


def recipe(character=1, fmt=1, name="Anna", **changes):
    return json.dumps({"format": fmt, "character": character, "name": name, "record": record(character, **changes)})


def backup(records, extra=(), manifest=None):
    out = io.BytesIO()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with zipfile.ZipFile(out, "w") as z:
            entries = []
            for i, (character, rec) in enumerate(records):
                tag = ("Girl" if character == 1 else "Boy") + str(i + 1)
                entries.append({"character": character, "number": i + 1, "name": "N%d" % i,
                                "picture": "pictures/%s.png" % tag,
                                "keys": {tag + k: v for k, v in rec.items()}})
                z.writestr("pictures/%s.png" % tag, png())
            z.writestr("manifest.json", manifest if manifest is not None else
                       json.dumps({"format": 1, "records": entries}))
            for name, data, attr in extra:
                info = zipfile.ZipInfo(name)
                if attr:
                    info.create_system = 3
                    info.external_attr = attr << 16
                z.writestr(info, data)
    return out.getvalue()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-portable-corpus.py OUTDIR")
    pictures = {
        "female.png": png(recipe(1)),
        "male.png": png(recipe(2, name="Ben")),
        "newer.png": png(recipe(fmt=2)),
        "past-end.png": png(recipe(S=999)),
        "bad-colour.png": png(recipe(PC="25x255255")),
        "no-recipe.png": png(),
        "trailing-bytes.png": png(recipe(1)) + b"after the end",
        "huge-chunk.png": huge_chunk(png(recipe(1))),
    }
    archives = {
        "one-record.zip": backup([(1, record(1))]),
        "two-records.zip": backup([(1, record(1)), (2, record(2))]),
        "dots.zip": backup([(1, record(1))], [("../up.png", png(), 0)]),
        "link.zip": backup([(1, record(1))], [("pictures/link.png", b"/etc/passwd", 0o120777)]),
        "twice.zip": backup([(1, record(1))], [("pictures/Girl1.png", png(), 0)]),
        "broken-manifest.zip": backup([(1, record(1))], manifest="{\"format\": 1, \"records\": [}"),
    }
    for folder, files in (("recipe", pictures), ("archive", archives)):
        os.makedirs(os.path.join(sys.argv[1], folder), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(sys.argv[1], folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
