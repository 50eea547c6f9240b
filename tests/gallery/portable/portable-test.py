#!/usr/bin/env python3
"""Characters carried in pictures and backups, through the game's own command line.

Usage: portable-test.py MODE GAME SCRIPTS SETTINGS
  roundtrip  save in the game, import the picture into a fresh folder: same keys, same state
  backup     20 characters backed up and restored into a fresh folder; restoring again adds
             nothing; a restore stops at the gallery's limit and says how many were left out
  refused    a table of bad pictures and bad archives: each refused with its reason, and the
             data folder's listing and preferences unchanged
  gallery    the gallery's Import, Backup and Restore buttons
  tidy       a picture no record names is moved to lost+found when the game starts
Each run of the game has data, configuration and pictures folders of its own under a scratch
folder, and the offline SETTINGS.
"""
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import warnings
import zlib

MODE, GAME, SCRIPTS, SETTINGS = sys.argv[1], sys.argv[2], sys.argv[3], os.path.abspath(sys.argv[4])
WORK = tempfile.mkdtemp(prefix="tb-portable-")
ENV = dict(os.environ, XDG_DATA_HOME=os.path.join(WORK, "share"), XDG_CONFIG_HOME=os.path.join(WORK, "config"),
           XDG_PICTURES_DIR=os.path.join(WORK, "pictures"), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
FAILURES = []
# The duplicate-name archive is made on purpose.
warnings.filterwarnings("ignore", "Duplicate name")

# Record key suffixes in the writer's order, with the category each option is counted in.
FIELDS = [("P", 1), ("PC", None), ("S", 2), ("SC", None), ("H", 4), ("HC", None), ("SH", 3), ("SHC", None),
          ("E", 5), ("EC", None), ("G", 10), ("GC", None), ("BR", 7), ("N", 9), ("B", 0), ("M", 8),
          ("FL", 16), ("FLC", None), ("BC", 6), ("SCAR", 11), ("SCARC", None), ("WINGS", 12), ("WINGSC", None),
          ("ACCS", 13), ("ACCSC", None), ("GLO", 14), ("GLOC", None), ("BaseColor", None), ("BackGColor", None)]


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAILED:", what)


def game(*args, data=None, quiet=False):
    cmd = [GAME] + (["--data-dir", data] if data else []) + ["--settings", SETTINGS] + list(args)
    r = subprocess.run(cmd, env=ENV, cwd=WORK, capture_output=True, text=True, timeout=240)
    if not quiet and r.returncode not in (0, 2):
        print(r.stdout[-2000:], r.stderr[-2000:])
    return r


def prefs(data):
    return game("--prefs", data=data).stdout


def record_lines(data):
    return [l for l in prefs(data).splitlines() if l.startswith(("Girl", "Boy"))]


def listing(data):
    """Every file below the folder with what it holds; the store by its preferences."""
    out = []
    for root, dirs, files in os.walk(data):
        for f in sorted(files):
            p = os.path.join(root, f)
            rel = os.path.relpath(p, data)
            # The lock names the last game that held it.
            if rel.startswith("prefs.sqlite") or rel == ".lock":
                continue
            with open(p, "rb") as fh:
                out.append((rel, hashlib.sha256(fh.read()).hexdigest()))
    return sorted(out), prefs(data)


def catalogue():
    counts = {}
    for c in json.loads(game("--catalogue").stdout)["characters"]:
        counts[c["character"]] = {cat["index"]: cat["count"] for cat in c["categories"]}
    return counts


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width=4, height=4, texts=(), colour=(200, 120, 80)):
    raw = b"".join(b"\0" + bytes(colour + (255,)) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    body = b"".join(chunk(b"iTXt", k.encode() + b"\0\0\0\0\0" + t.encode()) for k, t in texts)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + body + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def record(counts, character, seed):
    rec = {}
    for i, (suffix, category) in enumerate(FIELDS):
        if suffix in ("FL", "FLC") and character != 1:
            continue
        if category is None:
            v = (seed * 37 + i * 11) % 256
            rec[suffix] = "%03d%03d%03d255" % (v, 255 - v, (v * 3) % 256)
        else:
            n = counts[character][category]
            rec[suffix] = (seed * 7 + i) % (n + 1) - 1 if n else -1
    return rec


def recipe(counts, character, seed, name, **changes):
    doc = {"format": 1, "character": character, "name": name, "record": record(counts, character, seed)}
    doc["record"].update(changes.pop("record", {}))
    doc.update(changes)
    return json.dumps(doc)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def pictures_for(counts, prefix, n, folder):
    files = []
    for i in range(n):
        text = recipe(counts, 1 + i % 2, i, "%s %d" % (prefix, i))
        files.append(write(os.path.join(WORK, folder, "%s-%d.png" % (prefix, i)),
                           png(texts=[("tailorbird-recipe", text)], colour=(i * 9 % 256, 90, 200))))
    return files


def fill(data, files):
    args = []
    for f in files:
        args += ["--import", f]
    r = game(*args, data=data)
    check(r.returncode == 0, "importing %d pictures: %s" % (len(files), r.stderr[-500:]))


def folder_files(data):
    return {f: open(os.path.join(data, f), "rb").read() for f in os.listdir(data) if "?" in f and f[0] != "."}


def roundtrip():
    a, b = os.path.join(WORK, "a"), os.path.join(WORK, "b")
    r = game("--headless", "--script", os.path.join(SCRIPTS, "save.txt"), data=a)
    check(r.returncode == 0, "the save script ran: " + r.stderr[-500:])
    saved = [f for f in os.listdir(a) if "?" in f and not f.startswith(".")]
    check(saved == ["TailorbirdGirl1?Anna"], "one saved picture: %s" % saved)
    r = game("--import", os.path.join(a, saved[0]), data=b)
    check(r.returncode == 0 and "Anna" in r.stdout, "the import was taken: " + r.stdout + r.stderr)
    check(record_lines(a) == record_lines(b), "the same record keys:\n%s\n%s" % (record_lines(a), record_lines(b)))
    states = []
    for d in (a, b):
        r = game("--headless", "--script", os.path.join(SCRIPTS, "open.txt"), data=d)
        check(r.returncode == 0, "the open script ran: " + r.stderr[-500:])
        with open(os.path.join(WORK, "opened.json")) as f:
            states.append(json.load(f))
    check(states[0] == states[1], "the same state once opened")
    check(states[0]["GameManager"]["OptionNumShirt"] == 3, "the state is the saved character's")


def backup():
    counts = catalogue()
    a, b, c = (os.path.join(WORK, x) for x in "abc")
    fill(a, pictures_for(counts, "Kid", 20, "in"))
    zipped = os.path.join(WORK, "kids.zip")
    r = game("--backup", zipped, data=a)
    check(r.returncode == 0 and "20 characters backed up" in r.stdout, "backup: " + r.stdout + r.stderr)
    r = game("--backup", zipped, data=a)
    check(r.returncode == 2 and "already exists" in r.stderr, "a backup never overwrites: " + r.stderr)
    r = game("--restore", zipped, data=b)
    check(r.returncode == 0 and "20 characters restored" in r.stdout, "restore: " + r.stdout + r.stderr)
    check(record_lines(a) == record_lines(b), "20 identical records")
    check(len([l for l in record_lines(b) if "Path" in l]) == 20, "20 records listed")
    check(folder_files(a) == folder_files(b), "the same pictures")
    before = listing(b)
    r = game("--restore", zipped, data=b)
    check(r.returncode == 0 and "0 characters restored, 20 already in your gallery" in r.stdout,
          "restoring again: " + r.stdout + r.stderr)
    check(listing(b) == before, "restoring again changes nothing")
    # 35 others first: 15 more fit, 5 are left out, and the notice says so.
    fill(c, pictures_for(counts, "Other", 35, "others"))
    r = game("--restore", zipped, data=c)
    check(r.returncode == 2 and "15 characters restored" in r.stderr and "5 left out" in r.stderr,
          "restore stops at the limit: " + r.stdout + r.stderr)
    check(len([l for l in record_lines(c) if "Path" in l]) == 50, "50 records after the limit")


def zip_of(path, entries, manifest=None):
    with zipfile.ZipFile(path, "w") as z:
        if manifest is not None:
            z.writestr("manifest.json", manifest)
        for e in entries:
            e(z)
    return path


def refused():
    counts = catalogue()
    good = recipe(counts, 1, 3, "Bea")
    data = os.path.join(WORK, "data")
    fill(data, [write(os.path.join(WORK, "bea.png"), png(texts=[("tailorbird-recipe", good)]))])
    full = os.path.join(WORK, "full")
    fill(full, pictures_for(counts, "Full", 50, "full"))

    def pic(name, data_bytes):
        return write(os.path.join(WORK, "bad", name), data_bytes)

    def with_recipe(name, text):
        return pic(name, png(texts=[("tailorbird-recipe", text)]))

    big = pic("big.png", png(texts=[("tailorbird-recipe", good)]))
    with open(big, "r+b") as f:
        f.truncate(21 << 20)
    wide = png(texts=[("tailorbird-recipe", good)])
    wide = wide[:16] + struct.pack(">II", 9000, 4) + wide[24:]
    imports = [
        ("not a PNG", pic("text.png", b"hello, not a picture\n"), data, "not a PNG picture"),
        ("no recipe", pic("plain.png", png()), data, "no Tailorbird recipe"),
        ("damaged", pic("damaged.png", png(texts=[("tailorbird-recipe", good)])[:-20] + b"\0" * 20), data,
         "damaged"),
        ("newer format", with_recipe("newer.png", recipe(counts, 1, 3, "Cy", format=2)), data, "newer Tailorbird"),
        ("option past the end", with_recipe("past.png", recipe(counts, 1, 3, "Di", record={"S": counts[1][2]})),
         data, "outside the"),
        ("malformed colour", with_recipe("colour.png", recipe(counts, 1, 3, "Ed", record={"PC": "12ab"})), data,
         "colour code PC"),
        ("missing key", pic("missing.png", png(texts=[("tailorbird-recipe", json.dumps(
            {"format": 1, "character": 1, "name": "Fi", "record": {"P": 1}}))])), data, "no value for"),
        ("unsafe name", with_recipe("unsafe.png", recipe(counts, 1, 3, "../../evil")), data, "can't contain /"),
        ("gallery full", with_recipe("one-more.png", recipe(counts, 2, 9, "Gus")), full, "gallery is full"),
        ("over 20 MB", big, data, "larger than 20 MB"),
        ("over 8192 a side", pic("wide.png", wide), data, "8192 pixels a side"),
    ]

    picture = png(texts=[("tailorbird-recipe", good)])
    keys = {"Girl1" + k: v for k, v in json.loads(good)["record"].items()}

    def manifest(**changes):
        rec = {"character": 1, "number": 1, "name": "Bea", "picture": "pictures/Girl1.png", "keys": dict(keys)}
        rec.update(changes)
        return json.dumps({"format": 1, "records": [rec]})

    def entry(name, data_bytes, **info):
        def add(z):
            zi = zipfile.ZipInfo(name)
            for k, v in info.items():
                setattr(zi, k, v)
            z.writestr(zi, data_bytes)
        return add

    def arch(name, entries, man):
        return zip_of(os.path.join(WORK, "bad", name), entries, man)

    ok_pic = entry("pictures/Girl1.png", picture)
    archives = [
        ("not a zip", pic("text.zip", b"not an archive"), data, "not a zip archive"),
        ("no manifest", arch("bare.zip", [ok_pic], None), data, "no manifest"),
        ("parent folder", arch("dots.zip", [ok_pic, entry("../evil.png", picture)],
                               manifest()), data, "leads out of its folder"),
        ("absolute path", arch("abs.zip", [ok_pic, entry("/tmp/evil.png", picture)], manifest()), data,
         "absolute path"),
        ("link", arch("link.zip", [entry("pictures/Girl1.png", b"/etc/passwd", create_system=3,
                                         external_attr=0o120777 << 16)], manifest()), data, "holds a link"),
        ("duplicate names", arch("twice.zip", [ok_pic, ok_pic], manifest()), data, "names an entry twice"),
        ("oversized entry", arch("huge.zip", [ok_pic, entry("pictures/Huge.png", b"\0" * (21 << 20))],
                                 manifest()), data, "too large"),
        ("highly compressed", arch("bomb.zip", [ok_pic, entry("pictures/Bomb.png", b"\0" * (8 << 20),
                                                              compress_type=zipfile.ZIP_DEFLATED)],
                                   manifest()), data, "compressed far more"),
        ("newer format", arch("newer.zip", [ok_pic], json.dumps({"format": 2, "records": []})), data,
         "newer Tailorbird"),
        ("value out of range", arch("range.zip", [ok_pic], manifest(keys=dict(keys, Girl1S=999))), data,
         "outside the"),
        ("picture missing", arch("lost.zip", [], manifest()), data, "missing from the archive"),
        ("picture not a PNG", arch("notpng.zip", [entry("pictures/Girl1.png", b"text")], manifest()), data,
         "not a PNG"),
        ("unsafe name", arch("name.zip", [ok_pic], manifest(name="a/b")), data, "can't contain /"),
        ("gallery full", arch("full.zip", [ok_pic], manifest(name="Extra")), full, "left out"),
    ]
    for label, path, folder, reason in [(l, ["--import", p], f, r) for l, p, f, r in imports] + \
            [(l, ["--restore", p], f, r) for l, p, f, r in archives]:
        before = listing(folder)
        r = game(*path, data=folder)
        check(r.returncode == 2, "%s: exit status %d" % (label, r.returncode))
        notice = r.stderr.partition("refused: ")[2]
        check(reason in notice, "%s: the notice says '%s': %s" % (label, reason, r.stderr.strip()[-300:]))
        check(listing(folder) == before, "%s: the data folder is unchanged" % label)
    print("%d refused inputs checked" % (len(imports) + len(archives)))


def gallery():
    counts = catalogue()
    write(os.path.join(WORK, "pictures", "anna.png"),
          png(texts=[("tailorbird-recipe", recipe(counts, 1, 5, "Anna"))]))
    data = os.path.join(WORK, "data")
    r = game("--headless", "--script", os.path.join(SCRIPTS, "ui.txt"), data=data)
    check(r.returncode == 0, "the gallery script ran: " + r.stderr[-800:])
    zips = os.listdir(os.path.join(WORK, "pictures", "Tailorbird"))
    check(len(zips) == 1 and zips[0].endswith(".zip"), "Backup wrote one zip: %s" % zips)


def tidy():
    data = os.path.join(WORK, "data")
    stray = "TailorbirdGirl7?Stray"
    write(os.path.join(data, stray), png())
    r = game("--headless", "--frames", "3", data=data)
    check(r.returncode == 0, "the game started: " + r.stderr[-800:])
    check(not os.path.exists(os.path.join(data, stray)), "the unlisted picture left the data folder")
    check(os.path.exists(os.path.join(data, "lost+found", stray)), "the unlisted picture is in lost+found")


try:
    {"roundtrip": roundtrip, "backup": backup, "refused": refused, "gallery": gallery, "tidy": tidy}[MODE]()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
if FAILURES:
    sys.exit("%d checks failed" % len(FAILURES))
print(MODE, "passed")
