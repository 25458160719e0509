#!/usr/bin/env python3
"""Draws the frames of the mission intro as PNG pictures: a night over the enemy base, a
helicopter crossing it with its rotor turning, a blinking beacon on the radio mast and a
searchlight sweeping the sky, fading in from and out to black. Length, frame rate and size come
from the clip description (content/videos/intro.json); frame n is written as
<folder>/<sourceFile>/<n, 4 digits>.png. The build runs it: `make_intro.py CLIP.json`."""
import json
import math
import os
import struct
import sys
import zlib


def png(width, height, rgb):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 3
    raw = b"".join(b"\0" + bytes(rgb[y * stride:(y + 1) * stride]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, pixels):
        self.w, self.h, self.px = width, height, pixels

    def rect(self, x0, y0, x1, y1, color):
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        y0, y1 = max(0, int(y0)), min(self.h, int(y1))
        if x0 >= x1 or y0 >= y1:
            return
        row = bytes(color) * (x1 - x0)
        for y in range(y0, y1):
            at = (y * self.w + x0) * 3
            self.px[at:at + len(row)] = row


def backdrop(w, h):
    """The still part: the sky's gradient, the ground and the base's buildings."""
    c = Canvas(w, h, bytearray(w * h * 3))
    horizon = int(h * 0.72)
    for y in range(horizon):
        t = y / horizon
        c.rect(0, y, w, y + 1, (int(8 + 20 * t), int(12 + 30 * t), int(30 + 50 * t)))
    c.rect(0, horizon, w, h, (22, 30, 18))
    for x0, width, height in ((0.05, 0.12, 0.10), (0.2, 0.08, 0.16), (0.34, 0.18, 0.08),
                              (0.58, 0.1, 0.13), (0.74, 0.2, 0.09)):
        c.rect(x0 * w, horizon - height * h, (x0 + width) * w, horizon, (12, 16, 12))
    c.rect(0.66 * w, horizon - 0.34 * h, 0.67 * w, horizon, (30, 30, 30))  # the radio mast
    return c.px


def frame(base, w, h, t, length):
    c = Canvas(w, h, bytearray(base))
    horizon = int(h * 0.72)
    # The searchlight: a pale beam rising from the base, swinging from side to side.
    angle = math.sin(t * 0.9) * 0.6
    for step in range(60):
        d = step / 60 * h * 0.7
        x = 0.45 * w + math.sin(angle) * d
        y = horizon - math.cos(angle) * d
        half = 2 + step * 0.25
        c.rect(x - half, y - 3, x + half, y + 3, (70, 72, 60))
    # The beacon on the mast: on for half of every second.
    if (t % 1.0) < 0.5:
        c.rect(0.66 * w - 3, horizon - 0.34 * h - 6, 0.67 * w + 3, horizon - 0.34 * h, (230, 30, 20))
    # The helicopter: crosses from the left edge to the right over the clip.
    x = -0.15 * w + (t / length) * 1.3 * w
    y = 0.3 * h + math.sin(t * 1.7) * 0.02 * h
    body = (0.12 * w, 0.05 * h)
    dark = (4, 6, 4)
    c.rect(x, y, x + body[0], y + body[1], dark)
    c.rect(x - 0.08 * w, y + 0.01 * h, x, y + 0.025 * h, dark)  # the tail
    c.rect(x + 0.05 * w, y - 0.02 * h, x + 0.07 * w, y, dark)  # the rotor mast
    blade = (0.09 + 0.07 * math.cos(t * 40)) * w  # the rotor seen turning
    c.rect(x + 0.06 * w - blade, y - 0.025 * h, x + 0.06 * w + blade, y - 0.018 * h, dark)
    # Fade in over the first half second and out over the last.
    fade = min(1.0, t / 0.5, (length - t) / 0.5)
    if fade < 1.0:
        table = bytes(int(v * max(fade, 0.0)) for v in range(256))
        c.px = c.px.translate(table)
    return c.px


def main():
    clip_file = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "videos", "intro.json")
    with open(clip_file) as f:
        clip = json.load(f)
    w, h = int(clip.get("width", 640)), int(clip.get("height", 360))
    rate, length = float(clip.get("frameRate", 30)), float(clip["length"])
    name = clip.get("sourceFile", "")
    if not name or "/" in name or "\\" in name or name.startswith("."):
        sys.exit("%s: sourceFile must name a folder next to the clip" % clip_file)
    folder = os.path.join(os.path.dirname(clip_file), name)
    os.makedirs(folder, exist_ok=True)
    base = backdrop(w, h)
    count = int(round(length * rate))
    # The first frame is written last: the build waits for it, so a stopped run starts over.
    for n in list(range(1, count)) + [0]:
        path = os.path.join(folder, "%04d.png" % n)
        temp = "%s.%d.tmp" % (path, os.getpid())  # builds of several presets may run at once
        with open(temp, "wb") as f:
            f.write(png(w, h, frame(base, w, h, n / rate, length)))
        os.replace(temp, path)


if __name__ == "__main__":
    main()
