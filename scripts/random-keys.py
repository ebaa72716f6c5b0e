#!/usr/bin/env python3
"""Writes a key script of random presses for the program's PIX_INPUT_SCRIPT.

Usage: scripts/random-keys.py SEED [FRAMES, 20000 by default] > keys.txt

Every key the game reads is pressed and released at random frames, several at
once at times, weighted towards the menu and lane keys; one seed always gives
the same script, and on the frame clock (PIX_FIXED_CLOCK=1) the same run. All
keys are up for the last 600 frames, so the last frame shows a settled screen:
run it with PIX_EXIT_AFTER_FRAMES=FRAMES and PIX_SCREENSHOT to look at it."""
import random
import sys

seed = int(sys.argv[1])
frames = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
rng = random.Random(seed)
# The lanes in both schemes, accept, back, pause, reset, the play state's
# editor and icon keys, the editor's modifiers and tab keys, the sound tray's keys.
keys = [("ENTER", 12), ("ESCAPE", 3), ("BACKSPACE", 3), ("UP", 10), ("DOWN", 10), ("LEFT", 10),
        ("RIGHT", 10), ("D", 8), ("F", 8), ("J", 8), ("K", 8), ("W", 3), ("A", 3), ("S", 3),
        ("Z", 2), ("SPACE", 3), ("G", 1), ("O", 1), ("P", 2), ("R", 2), ("SEVEN", 2), ("NINE", 1),
        ("SHIFT", 1), ("CONTROL", 1), ("ALT", 1), ("TAB", 1), ("Q", 1), ("E", 1),
        ("ZERO", 1), ("MINUS", 1), ("PLUS", 1)]
names = [k for k, _ in keys]
weights = [w for _, w in keys]
last = frames - 600
events = []
held = {}  # key -> the frame it goes up
f = 30
while f < last:
    for k, up in list(held.items()):
        if up <= f:
            events.append((up, k, "up"))
            del held[k]
    k = rng.choices(names, weights)[0]
    if k not in held:
        events.append((f, k, "down"))
        held[k] = min(last, f + rng.choice([1, 2, 3, 5, 8, 12, 20, 40, 90]))
    f += rng.choice([1, 2, 4, 8, 15, 30, 60, 120])
for k, up in held.items():
    events.append((min(up, last), k, "up"))
events.sort(key=lambda e: e[0])
print("# random keys, seed %d, %d frames" % (seed, frames))
for frame, key, action in events:
    print(frame, key, action)
