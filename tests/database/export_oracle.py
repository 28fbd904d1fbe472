#!/usr/bin/env python3
"""The records of a database decoded from `tavdb dump`, beside the CSV that
Export Data wrote (read with the csv module): prints "ok N" when the header
and every row agree, else each difference.

    export_oracle.py FORM.json DUMP.txt EXPORT.csv

FORM.json lists the form's fields in form order: label, type, width,
decimals, choices, bufsize (memos), masked. The record layout is worked out
here from the field types alone, the 6-byte reals decoded by their format,
dates and times written as the 12-hour, month-first screens show them.
"""
import csv
import datetime
import json
import re
import struct
import sys


def unescape(text):
    return re.sub(rb"\\x([0-9A-F]{2})", lambda m: bytes([int(m.group(1), 16)]), text.encode("latin-1"))


def real48(b):
    if b[0] == 0:
        return 0.0
    mantissa = int.from_bytes(b[1:6], "little")
    sign = -1 if mantissa & (1 << 39) else 1
    fraction = mantissa & ((1 << 39) - 1)
    return sign * (1 + fraction / 2.0**39) * 2.0 ** (b[0] - 129)


BLANK = -1000000.0


def size_of(f):
    t = f["type"]
    if t in (1, 7, 13, 14, 17):
        return f["width"] + 1
    if t in (6, 16, 18):
        return 6
    if t in (5, 15, 9, 19):
        return 2
    if t == 10:
        return 4
    if t == 12:
        return f["bufsize"] + 2
    return 1


def text_of(f, v):
    t = f["type"]
    if t in (1, 7, 13):
        return v[1:1 + v[0]].decode("latin-1").strip()
    if t in (14, 17):
        s = v[1:1 + v[0]].decode("latin-1")
        return "" if s.strip(" ()-") == "" else s.strip()
    if t == 2:
        return str(v[0])
    if t == 3:
        return "T" if v[0] else "F"
    if t == 4:
        return "" if v[0] in (0, 32) else chr(v[0])
    if t == 5:
        return f["choices"][struct.unpack("<H", v)[0]]
    if t == 6:
        n = real48(v)
        if n == BLANK:
            return ""
        d = datetime.date(1980, 1, 1) + datetime.timedelta(days=int(n) - 1)
        return "%d/%02d/%04d" % (d.month, d.day, d.year)
    if t == 8:
        return "%02X" % v[0]
    if t == 9:
        return str(struct.unpack("<h", v)[0])
    if t == 10:
        return str(struct.unpack("<i", v)[0])
    if t == 11:
        return "On" if v[0] else "Off"
    if t == 12:
        n = min(struct.unpack("<H", v[:2])[0], len(v) - 2)
        return v[2:2 + n].decode("latin-1")
    if t == 15:
        word = struct.unpack("<H", v)[0]
        return ", ".join(c for i, c in enumerate(f["choices"]) if word & (1 << i))
    if t == 16:
        return "%.*f" % (f["decimals"], real48(v))
    if t == 18:
        s = real48(v)
        if s == BLANK:
            return ""
        s = int(s)
        h, m, sec = s // 3600, s // 60 % 60, s % 60
        return "%d:%02d:%02d%s" % (h % 12 or 12, m, sec, "pm" if h > 11 else "am")
    if t == 19:
        return str(struct.unpack("<H", v)[0])
    if t == 20:
        return "Y" if v[0] else "N"
    raise ValueError("type %d" % t)


def main():
    form = json.load(open(sys.argv[1]))
    records = []
    for line in open(sys.argv[2], encoding="latin-1"):
        m = re.match(r"  record (\d+) (.*)$", line.rstrip("\n"))
        if m and m.group(2) != "free":
            records.append(unescape(m.group(2)))
    expected = [[f["label"] for f in form if not f["masked"]]]
    for r in records:
        if r[:4] != b"\0\0\0\0":
            continue
        row, at = [], 4
        for f in form:
            n = size_of(f)
            if not f["masked"]:
                row.append(text_of(f, r[at:at + n]))
            at += n
        expected.append(row)
    with open(sys.argv[3], newline="", encoding="latin-1") as fh:
        got = list(csv.reader(fh, strict=True))
    bad = 0
    for i in range(max(len(got), len(expected))):
        e = expected[i] if i < len(expected) else None
        g = got[i] if i < len(got) else None
        if e != g:
            bad += 1
            print("row %d: expected %r, got %r" % (i, e, g))
    if not bad:
        print("ok %d" % (len(expected) - 1))


main()
