#!/usr/bin/env python3
"""Writes the surface textures of the game's world (grass, the base's concrete yard, block walls,
asphalt, crate planks, the range targets' rings, camouflage, painted metal, the landing target)
as small PNG files under content/textures/. Everything is drawn from hashed noise and simple
shapes. Run from the repository root; the files are committed, so this is only needed when a
texture is added or changed."""
import math
import os
import struct
import zlib

OUT = os.path.join("content", "textures")
SIZE = 64


def png(name, pixel, size=SIZE):
    """Writes the pattern `pixel` (drawn on a SIZE x SIZE grid) at `size` pixels a side; a larger
    size gives the round patterns of the big surfaces smooth edges."""
    rows = bytearray()
    k = SIZE / size
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(max(0, min(255, int(c))) for c in pixel(x * k, y * k))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    data = (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)


def hash01(x, y, seed):
    """A repeatable value in [0, 1) for a lattice point; wraps at the texture size so tiles join."""
    x = int(x) % SIZE
    y = int(y) % SIZE
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0


def smooth(x, y, cell, seed):
    """Value noise on a lattice of `cell` pixels, wrapping at the texture size."""
    x, y = int(x), int(y)
    gx, gy = x // cell, y // cell
    fx, fy = (x % cell) / cell, (y % cell) / cell
    n = SIZE // cell

    def at(i, j):
        return hash01((i % n) * 7, (j % n) * 13, seed)

    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = at(gx, gy) * (1 - fx) + at(gx + 1, gy) * fx
    bottom = at(gx, gy + 1) * (1 - fx) + at(gx + 1, gy + 1) * fx
    return top * (1 - fy) + bottom * fy


def tint(rgb, k):
    return tuple(c * k for c in rgb)


def grass(x, y):
    k = 0.8 + 0.25 * smooth(x, y, 16, 1) + 0.15 * hash01(x, y, 2)
    return tint((78, 112, 52), k)


def concrete(x, y):
    k = 0.85 + 0.1 * smooth(x, y, 8, 3) + 0.08 * hash01(x, y, 4)
    if x % 32 == 0 or y % 32 == 0:  # expansion joints between the slabs
        k *= 0.75
    return tint((150, 146, 136), k)


def blocks(x, y):
    row = y // 8
    shift = 8 if row % 2 else 0
    mortar = y % 8 == 0 or (x + shift) % 16 == 0
    k = 0.7 if mortar else 0.9 + 0.1 * hash01((x + shift) // 16, row, 5)
    return tint((176, 170, 152), k * (0.95 + 0.05 * hash01(x, y, 6)))


def asphalt(x, y):
    k = 0.8 + 0.2 * hash01(x, y, 7) + 0.1 * smooth(x, y, 16, 8)
    return tint((58, 58, 60), k)


def planks(x, y):
    if x < 3 or x >= SIZE - 3 or y < 3 or y >= SIZE - 3:  # the crate's frame
        return tint((110, 78, 40), 0.8)
    grain = 0.85 + 0.1 * math.sin(x * 0.9 + 3 * smooth(x, y, 8, 9)) + 0.05 * hash01(x, y, 10)
    if y % 16 == 0:
        grain *= 0.7
    return tint((168, 124, 70), grain)


def rings(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    band = int(d // 6)
    if d > 31:
        return (235, 235, 230)
    return (200, 30, 30) if band % 2 == 0 else (240, 240, 235)


def camo(x, y):
    a = smooth(x, y, 16, 11)
    b = smooth(x, y, 8, 12)
    if a > 0.62:
        return (52, 60, 38)
    if b > 0.6:
        return (120, 110, 76)
    return (86, 98, 58)


def metal(x, y):
    k = 0.9 + 0.06 * hash01(x, y, 13)
    if x % 32 == 0 or y % 32 == 0:  # panel seams
        k *= 0.7
    if (x % 32 in (4, 28)) and (y % 32 in (4, 28)):  # rivets
        k *= 1.3
    return tint((72, 84, 66), k)


def landing(x, y):
    d = math.hypot(x - 31.5, y - 31.5)
    if d < 6:
        return (240, 120, 20)
    if d < 30 and int(d // 8) % 2 == 0:
        return (240, 240, 235)
    if d < 30:
        return (240, 120, 20)
    return tint((120, 118, 100), 0.9 + 0.1 * hash01(x, y, 14))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in [("grass", grass), ("concrete", concrete), ("blocks", blocks),
                        ("asphalt", asphalt), ("planks", planks), ("camo", camo),
                        ("metal", metal)]:
        png(name, pixel)
    for name, pixel in [("rings", rings), ("landing", landing)]:
        png(name, pixel, 256)


if __name__ == "__main__":
    main()
