#!/usr/bin/env python3
"""Writes the game's sound clips as 16-bit mono WAV files: the menu click, the menu music loop, a
shot, an alarm, helicopter rotors, the beeping of a security machine being hacked, a sliding
door's motor and the objective chime, all made from sine waves and noise (no recorded sounds).
The build runs it: `make_sounds.py OUTDIR`."""
import math
import os
import random
import struct
import sys

RATE = 22050


def write(folder, name, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" +
              struct.pack("<I", len(data)))
    path = os.path.join(folder, name + ".wav")
    temp = "%s.%d.tmp" % (path, os.getpid())  # builds of several presets may run at once
    with open(temp, "wb") as f:
        f.write(header + data)
    os.replace(temp, path)


def seconds(s):
    return range(int(s * RATE))


def click():
    return [math.sin(2 * math.pi * 1800 * i / RATE) * math.exp(-i / (RATE * 0.01)) * 0.6
            for i in seconds(0.05)]


def music():
    # Four bars of a low minor arpeggio, looping cleanly (whole periods of the bar length).
    notes = [110.0, 130.81, 164.81, 196.0, 164.81, 130.81, 110.0, 98.0]
    step = 0.25
    out = []
    for n in range(32):
        f = notes[n % len(notes)]
        for i in seconds(step):
            env = min(1.0, i / 200) * math.exp(-i / (RATE * 0.18))
            out.append(0.25 * env * (math.sin(2 * math.pi * f * i / RATE) +
                                     0.3 * math.sin(4 * math.pi * f * i / RATE)))
    return out


def shot():
    rnd = random.Random(7)
    return [(rnd.uniform(-1, 1) * 0.8 + 0.4 * math.sin(2 * math.pi * 90 * i / RATE)) *
            math.exp(-i / (RATE * 0.06)) for i in seconds(0.4)]


def alarm():
    return [0.4 * math.copysign(1.0, math.sin(2 * math.pi * (700 if (i // (RATE // 4)) % 2 else 950)
                                              * i / RATE)) for i in seconds(1.0)]


def rotor():
    rnd = random.Random(11)
    return [0.5 * rnd.uniform(-1, 1) * (0.35 + 0.65 * abs(math.sin(math.pi * 5 * i / RATE)))
            for i in seconds(1.0)]


def unlock():
    # A short high beep four times a second; loops cleanly (a whole number of beeps).
    beat = RATE // 4
    return [0.35 * math.sin(2 * math.pi * 1320 * i / RATE) if i % beat < beat // 3 else 0.0
            for i in seconds(1.0)]


def door():
    rnd = random.Random(5)
    n = int(1.5 * RATE)
    out = []
    for i in range(n):
        env = min(1.0, i / (0.1 * RATE)) * min(1.0, (n - i) / (0.3 * RATE))
        hum = ((i * 55.0 / RATE) % 1.0) * 2 - 1  # a low saw: the motor
        out.append(env * (0.35 * hum + 0.15 * rnd.uniform(-1, 1)))
    return out


def objective():
    # Two rising notes with a soft decay.
    out = []
    for f, length in ((660.0, 0.18), (990.0, 0.45)):
        for i in seconds(length):
            env = min(1.0, i / 100) * math.exp(-i / (RATE * 0.15))
            out.append(0.4 * env * math.sin(2 * math.pi * f * i / RATE))
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("Click", click), ("BG", music), ("Shot", shot), ("Alarm", alarm),
                       ("Rotor", rotor), ("Unlock", unlock), ("Door", door),
                       ("Objective", objective)):
        write(folder, name, make())


if __name__ == "__main__":
    main()
