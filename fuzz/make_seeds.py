#!/usr/bin/env python3
"""Writes the binary seed files of the fuzz corpus (fonts, PNG pictures, sounds, colour
records). Run from the repository root; the files are committed, so this is only needed to
change them. The JSON and script seeds are small copies of the game's own files."""

import base64
import os
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(folder, name, data):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "wb") as f:
        f.write(data)


# Colour records: a tag byte and little-endian floats, as Base64 text.
def record(tag, *floats):
    return base64.b64encode(bytes([tag]) + b"".join(struct.pack("<f", x) for x in floats))


put("colour", "rgba", record(0, 1.0, 0.5, 0.25, 1.0))
put("colour", "three", record(0, 0.1, 0.2, 0.3))
put("colour", "five", record(0, 0.1, 0.2, 0.3, 0.4, 0.5))
put("colour", "tag7", record(7, 1.0, 1.0, 1.0, 1.0))
put("colour", "not-base64", b"this is not base64!")


# A tiny TrueType font: an empty .notdef, a triangle, a square with a hole, and a compound glyph
# made of the triangle twice (one moved, one scaled); a format 4 character map.
def glyph_simple(contours):
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([1] * len(points))  # all on-curve, long coordinates
    x = y = 0
    xs_b = b""
    ys_b = b""
    for px, py, *_ in points:
        xs_b += struct.pack(">h", px - x)
        ys_b += struct.pack(">h", py - y)
        x, y = px, py
    return out + xs_b + ys_b


def glyph_compound(parts, box):
    out = struct.pack(">hhhhh", -1, *box)
    for i, (index, dx, dy, scale) in enumerate(parts):
        flags = 0x0001 | 0x0002  # words, xy values
        if scale is not None:
            flags |= 0x0008
        if i + 1 < len(parts):
            flags |= 0x0020
        out += struct.pack(">HHhh", flags, index, dx, dy)
        if scale is not None:
            out += struct.pack(">h", int(scale * 16384))
    return out


def pad(b):
    return b + b"\0" * (-len(b) % 4)


glyphs = [
    b"",
    glyph_simple([[(100, 0), (500, 0), (300, 600)]]),
    glyph_simple([[(50, 0), (550, 0), (550, 500), (50, 500)], [(150, 100), (150, 400), (450, 400), (450, 100)]]),
    glyph_compound([(1, 0, 0, None), (1, 100, 300, 0.5)], (50, 0, 500, 600)),
]
glyf = b""
loca = []
for g in glyphs:
    loca.append(len(glyf))
    glyf += pad(g)
loca.append(len(glyf))

# Code points: 'A' -> triangle, 'B' -> square, 'C' -> compound, the rest of 32..255 -> 0.
segments = [(65, 67, -64), (0xFFFF, 0xFFFF, 1)]
seg = len(segments)
cmap4 = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, 2 * seg, 2, 0, 0)
cmap4 += b"".join(struct.pack(">H", s[1]) for s in segments) + struct.pack(">H", 0)
cmap4 += b"".join(struct.pack(">H", s[0]) for s in segments)
cmap4 += b"".join(struct.pack(">h", s[2]) for s in segments)
cmap4 += b"".join(struct.pack(">H", 0) for s in segments)
cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4

tables = {
    b"cmap": cmap,
    b"glyf": glyf,
    b"head": struct.pack(">IIIIHHQQhhhhHHhhh", 0x10000, 0, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 600, 700, 0, 8, 2, 1, 0),
    b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs)),
    b"hmtx": b"".join(struct.pack(">Hh", 600, 0) for _ in glyphs),
    b"loca": b"".join(struct.pack(">I", o) for o in loca),
    b"maxp": struct.pack(">IH", 0x5000, len(glyphs)),
}
names = sorted(tables)
offset = 12 + 16 * len(names)
directory = b""
body = b""
for n in names:
    data = tables[n]
    directory += n + struct.pack(">III", 0, offset + len(body), len(data))
    body += pad(data)
font = struct.pack(">IHHHH", 0x10000, len(names), 64, 2, 0) + directory + body
put("font", "tiny.ttf", font)


# PNG pictures of a few kinds: RGBA, grey, palette with transparency, 16-bit, interlaced.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)) +
            extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


put("png", "rgba.png", png(2, 2, 8, 6, [bytes([255, 0, 0, 255, 0, 255, 0, 128])] * 2))
put("png", "grey.png", png(3, 1, 8, 0, [bytes([0, 128, 255])]))
put("png", "palette.png", png(2, 1, 8, 3, [bytes([0, 1])], chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([0]))))
put("png", "deep.png", png(1, 1, 16, 2, [bytes([1, 2, 3, 4, 5, 6])]))
put("png", "interlaced.png", png(1, 1, 8, 6, [bytes([9, 9, 9, 9])], interlace=1))


# Sounds: 16-bit mono and 8-bit stereo WAV.
def wav(name, channels, width, frames):
    path = os.path.join(ROOT, "sound", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(8000)
        w.writeframes(bytes((i * 37) % 256 for i in range(frames * channels * width)))


wav("mono16.wav", 1, 2, 64)
wav("stereo8.wav", 2, 1, 32)
