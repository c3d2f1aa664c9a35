#!/usr/bin/env python3
"""Makes assets/Click7.wav: the soft click the game's buttons make.

A 40 ms, 16-bit mono PCM click: a short knock (a falling tone with a quick decay) over a
tiny burst of noise for the attack. Only the standard library is used, and the noise is
seeded, so the file comes out the same every time.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
LENGTH_MS = 40


def samples():
    rng = random.Random(7)
    count = RATE * LENGTH_MS // 1000
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        # The knock: a tone that slides from 2.4 kHz down to 900 Hz as it dies away.
        freq = 900 + 1500 * math.exp(-t * 220)
        phase += 2 * math.pi * freq / RATE
        knock = math.sin(phase) * math.exp(-t * 160)
        # The attack: a millisecond or two of noise, so the click sounds crisp.
        noise = (rng.random() * 2 - 1) * math.exp(-t * 1400)
        # A short fade-in and fade-out keep the ends from popping.
        edge = min(1.0, i / 12, (count - 1 - i) / 60)
        value = (0.62 * knock + 0.3 * noise) * edge
        out.append(int(max(-1.0, min(1.0, value)) * 32000))
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Click7.wav")
    data = samples()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(data), *data))
    print("wrote", path)


if __name__ == "__main__":
    main()
