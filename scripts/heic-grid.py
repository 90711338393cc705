#!/usr/bin/env python3
"""Writes a HEIC as phones write theirs: the picture as a grid of 512x512 HEVC tiles (ISO/IEC 23008-12, 6.6.2.3,
the 'grid' derived image), which no Debian tool writes (heif-enc makes one HEVC image of the whole picture).
  heic-grid.py IN.png OUT.heic [QUALITY]
ImageMagick cuts the picture into tiles, heif-enc encodes each, and this script takes each tile's coded data and
decoder configuration (hvcC) and writes the boxes of one file around them: the tiles as hidden items, the grid
as the primary item, its output size the picture's."""
import os
import struct
import subprocess
import sys
import tempfile

TILE = 512


def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", version << 24 | flags) + payload)


def children(data, start, end):
    """The boxes between start and end, as (type, payload start, box end)."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        yield kind, at + header, at + size
        at += size


def tile_parts(path):
    """A heif-enc file's hvcC box and its primary image's coded data."""
    data = open(path, "rb").read()
    meta = next((s, e) for k, s, e in children(data, 0, len(data)) if k == b"meta")
    boxes = {k: (s, e) for k, s, e in children(data, meta[0] + 4, meta[1])}
    s, e = boxes[b"iprp"]
    ipco = next((s2, e2) for k, s2, e2 in children(data, s, e) if k == b"ipco")
    hvcc = next(data[s2 - 8:e2] for k, s2, e2 in children(data, *ipco) if k == b"hvcC")
    s, e = boxes[b"pitm"]
    primary = struct.unpack(">H", data[s + 4:s + 6])[0]
    s, e = boxes[b"iloc"]
    version = data[s]
    sizes = struct.unpack(">H", data[s + 4:s + 6])[0]
    offset_size, length_size, base_size = sizes >> 12, sizes >> 8 & 15, sizes >> 4 & 15
    index_size = sizes & 15 if version >= 1 else 0
    at = s + 6
    count = struct.unpack(">H", data[at:at + 2])[0]
    at += 2

    def number(size):
        nonlocal at
        value = int.from_bytes(data[at:at + size], "big") if size else 0
        at += size
        return value

    for _ in range(count):
        item = number(2)
        if version >= 1:
            number(2)  # construction method
        number(2)  # data reference index
        base = number(base_size)
        extents = number(2)
        coded = b""
        for _ in range(extents):
            number(index_size)
            offset, length = number(offset_size), number(length_size)
            coded += data[base + offset:base + offset + length]
        if item == primary:
            return hvcc, coded
    raise SystemExit(f"{path}: no primary item")


def main():
    source, output = sys.argv[1], sys.argv[2]
    quality = sys.argv[3] if len(sys.argv) > 3 else "90"
    width, height = map(int, subprocess.check_output(["identify", "-format", "%w %h", source]).split())
    columns, rows = -(-width // TILE), -(-height // TILE)
    with tempfile.TemporaryDirectory() as work:
        subprocess.check_call(["convert", source, "-background", "black", "-extent",
                               f"{columns * TILE}x{rows * TILE}", "-crop", f"{TILE}x{TILE}", "+repage",
                               os.path.join(work, "tile-%04d.png")])
        tiles = []
        for index in range(columns * rows):
            png = os.path.join(work, f"tile-{index:04d}.png")
            heic = png[:-3] + "heic"
            subprocess.check_call(["heif-enc", "-q", quality, png, "-o", heic], stdout=subprocess.DEVNULL)
            tiles.append(tile_parts(heic))
    hvcc = tiles[0][0]
    grid_id = len(tiles) + 1
    # The grid's own data: version, flags (16-bit sizes), rows and columns less one, the output size.
    grid = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)
    items = [coded for _, coded in tiles] + [grid]

    def meta(offsets):
        infe = b"".join(full_box(b"infe", 2, 1, struct.pack(">HH4s", i + 1, 0, b"hvc1") + b"\0")
                        for i in range(len(tiles)))
        infe += full_box(b"infe", 2, 0, struct.pack(">HH4s", grid_id, 0, b"grid") + b"\0")
        iinf = full_box(b"iinf", 0, 0, struct.pack(">H", len(items)) + infe)
        iloc = full_box(b"iloc", 0, 0, struct.pack(">HH", 0x4400, len(items)) + b"".join(
            struct.pack(">HHHII", i + 1, 0, 1, offset, len(item)) for i, (offset, item) in enumerate(zip(offsets, items))))
        iref = full_box(b"iref", 0, 0, box(b"dimg", struct.pack(">HH", grid_id, len(tiles)) +
                                             b"".join(struct.pack(">H", i + 1) for i in range(len(tiles)))))
        ipco = box(b"ipco", hvcc + full_box(b"ispe", 0, 0, struct.pack(">II", TILE, TILE)) +
                   full_box(b"ispe", 0, 0, struct.pack(">II", width, height)))
        # Each tile: the decoder configuration (essential) and its size; the grid: its size.
        ipma = full_box(b"ipma", 0, 0, struct.pack(">I", len(items)) + b"".join(
            struct.pack(">HBBB", i + 1, 2, 0x81, 0x02) for i in range(len(tiles))) +
            struct.pack(">HBB", grid_id, 1, 0x03))
        hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"pict") + b"\0")
        pitm = full_box(b"pitm", 0, 0, struct.pack(">H", grid_id))
        return full_box(b"meta", 0, 0, hdlr + pitm + iloc + iinf + iref + box(b"iprp", ipco + ipma))

    ftyp = box(b"ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic")
    # The offsets change no size: the first pass only measures.
    head = len(ftyp) + len(meta([0] * len(items))) + 8
    offsets, at = [], head
    for item in items:
        offsets.append(at)
        at += len(item)
    with open(output, "wb") as out:
        out.write(ftyp + meta(offsets) + box(b"mdat", b"".join(items)))


if __name__ == "__main__":
    main()
