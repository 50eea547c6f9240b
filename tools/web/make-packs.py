#!/usr/bin/env python3
"""Packs the generated art and sounds for the browser build.

The page fetches packs, not single files: the few the loading and home screens need before the
game starts ("boot"), the others in the background in the order a player is likely to want
them, and any one at once when the game asks for a picture it holds. Only the trimmed pictures
under packed/ are shipped (the game draws nothing else), with the sounds, the font and a
MANIFEST naming the files present at the start, which the game checks as it does on the desktop.

Usage: make-packs.py ASSETS FONT OUT   (writes OUT/packs/*.pack and OUT/packs/index.json)
"""
import hashlib
import json
import os
import sys

# Sounds above this size (the music) wait for their own pack after the start.
BIG_SOUND = 300 * 1024
# What a player most likely wants next after the home screen: the female character's editor.
FIRST = ["body", "eyes", "eyebrows", "mouth", "nose", "hair", "tops", "bottoms", "shoes"]


def files_under(root, rel):
    out = []
    for dirpath, _, names in os.walk(os.path.join(root, rel)):
        for n in sorted(names):
            if n.startswith("."):
                continue
            out.append(os.path.relpath(os.path.join(dirpath, n), root))
    return sorted(out)


def main():
    assets, font, out = sys.argv[1:4]
    packed = os.path.join(assets, "packed")
    if not os.path.isfile(os.path.join(packed, "index.tsv")):
        sys.exit(f"make-packs: {packed}/index.tsv is missing; build the native game first")
    groups = {}  # pack name -> (folder the game is told about, [(file inside assets, source path)])

    def add(name, folder, rel, source=None):
        groups.setdefault(name, (folder, []))[1].append((rel, source or os.path.join(assets, rel)))

    boot_files = ["packed/index.tsv"] + files_under(assets, "packed/ui")
    for rel in boot_files:
        add("boot", "packed", rel)
    add("boot", "fonts", "fonts/DejaVuSans.ttf", font)
    for rel in files_under(assets, "sound"):
        if os.path.getsize(os.path.join(assets, rel)) > BIG_SOUND:
            add("music", "sound", rel)
        else:
            add("boot", "sound", rel)
    art = os.path.join(packed, "art")
    for who in sorted(os.listdir(art)):
        base = os.path.join("packed/art", who)
        if not os.path.isdir(os.path.join(assets, base)):
            continue
        subs = sorted(d for d in os.listdir(os.path.join(assets, base))
                      if os.path.isdir(os.path.join(assets, base, d)))
        if not subs:
            for rel in files_under(assets, base):
                add(who, "packed", rel)
        for sub in subs:
            for rel in files_under(assets, os.path.join(base, sub)):
                add(f"{who}-{sub}", "packed", rel)
        for rel in files_under(assets, base):
            if os.path.dirname(rel) == base:
                add(who, "packed", rel)

    # The MANIFEST lists what is there when the game starts: the boot pack's files.
    manifest = "# The files the browser build has at its start; the rest arrives in packs.\n"
    manifest += "".join(rel + "\n" for rel, _ in groups["boot"][1])
    os.makedirs(os.path.join(out, "packs"), exist_ok=True)
    mpath = os.path.join(out, "packs", "MANIFEST")
    with open(mpath, "w") as f:
        f.write(manifest)
    add("boot", "", "MANIFEST", mpath)

    def rank(name):
        who, _, sub = name.partition("-")
        if name == "boot":
            return (0, 0, name)
        if name == "music":
            return (9, 0, name)
        order = FIRST.index(sub) if sub in FIRST else len(FIRST)
        return ({"female": 1, "backgrounds": 2, "male": 3}.get(who, 4), order, name)

    index = {"packs": {}, "boot": ["boot"], "order": sorted(groups, key=rank)}
    for name in index["order"]:
        folder, members = groups[name]
        data = bytearray()
        listed = []
        for rel, source in members:
            with open(source, "rb") as f:
                b = f.read()
            listed.append([rel, len(data), len(b)])
            data += b
        # The content in the name: a changed pack is never taken from a stale cache.
        digest = hashlib.sha256(data).hexdigest()[:12]
        file = f"{name}.{digest}.pack"
        with open(os.path.join(out, "packs", file), "wb") as f:
            f.write(data)
        index["packs"][name] = {"file": file, "folder": folder, "bytes": len(data), "files": listed}
    os.remove(mpath)
    with open(os.path.join(out, "packs", "index.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    for name in index["order"]:
        p = index["packs"][name]
        print(f"make-packs: {name:24} {len(p['files']):4} files {p['bytes'] / 1048576:6.2f} MB")


if __name__ == "__main__":
    main()
