#!/usr/bin/env python3
"""Writes the small PNGs of the gallery-picture corpus into OUTDIR/gallerypicture.

Each one holds a shape the decoder has to take or refuse: every colour type and a 16-bit depth,
a palette with transparency, interlacing, and a header far larger than its data. They are made
here rather than committed, like every picture of the game.
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, interlace, scanlines, extra=()):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    body = b"".join(chunk(kind, data) for kind, data in extra)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + body +
            chunk(b"IDAT", zlib.compress(bytes.fromhex(scanlines))) + chunk(b"IEND", b""))


# name: width, height, bit depth, colour type, interlace, filtered scanlines (hex), other chunks
PICTURES = {
    "gray16-1x2.png": (1, 2, 16, 0, 0, "00123400abcd", ()),
    "huge-header.png": (8192, 8192, 8, 6, 0, "0000000000", ()),
    "interlaced-3x3.png": (3, 3, 8, 4, 1, "0080ff0040800020200010100011223344", ()),
    "palette-2x1.png": (2, 1, 4, 3, 0, "0010",
                        ((b"PLTE", bytes.fromhex("ff000000ff00")), (b"tRNS", bytes.fromhex("80")))),
    "rgb-3x1.png": (3, 1, 8, 2, 0, "01000102030405060708", ()),
    "rgba-2x2.png": (2, 2, 8, 6, 0, "00ff0000ffff0000ff0000ff008000ff0080", ()),
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-png-corpus.py OUTDIR")
    folder = os.path.join(sys.argv[1], "gallerypicture")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, depth, colour, interlace, lines, extra) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png(w, h, depth, colour, interlace, lines, extra))


if __name__ == "__main__":
    main()
