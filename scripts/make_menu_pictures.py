#!/usr/bin/env python3
"""Writes the main menu's placeholder pictures (backgrounds, level pictures, lock, guns, gun
skins and skin textures) as small PNG files under content/ui/menu/. Run from the repository root; the files are
committed, so this is only needed when a picture is added or changed."""
import os
import struct
import zlib

OUT = os.path.join("content", "ui", "menu")


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    data = (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(os.path.join(OUT, path + ".png"), "wb") as f:
        f.write(data)


def gradient(top, bottom):
    def pixel(x, y):
        t = y / 15.0
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def solid(rgb):
    return lambda x, y: tuple(rgb) + (255,)


def stripes(a, b):
    return lambda x, y: (tuple(a) if (x + y) // 4 % 2 == 0 else tuple(b)) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    png("background_0", 16, 16, gradient((40, 52, 36), (12, 16, 10)))
    png("background_1", 16, 16, gradient((70, 64, 44), (20, 18, 12)))
    png("background_2", 16, 16, gradient((30, 40, 60), (8, 10, 18)))
    png("level_mission", 16, 16, gradient((90, 110, 70), (40, 50, 30)))
    png("level_skydive", 16, 16, gradient((120, 170, 220), (60, 90, 60)))
    png("level_locked", 16, 16, solid((50, 50, 50)))
    png("lock", 8, 8, lambda x, y: (220, 200, 60, 255 if 1 <= x <= 6 and y >= 3 else 0))
    guns = {"m1911": (90, 90, 95), "ak47": (120, 80, 40), "m4": (50, 50, 50),
            "mp5": (70, 70, 80), "shotgun": (100, 70, 50), "sniper": (60, 70, 50)}
    skins = [None, (200, 160, 40), (60, 110, 60)]
    for gun, base in guns.items():
        for i, skin in enumerate(skins):
            pixel = solid(base) if skin is None else stripes(base, skin)
            png("gun_%s_%d" % (gun, i), 16, 8, pixel)   # the skin's picture in the menu
            png("skin_%s_%d" % (gun, i), 8, 8, pixel)   # the skin's texture on the gun model


if __name__ == "__main__":
    main()
