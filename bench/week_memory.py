#!/usr/bin/env python3
"""Peak memory of each song over a long evening of free play.

    bench/week_memory.py [--rounds N] [--weeks 1-3] [--difficulty normal] [--build DIR]
                         [--max-growth MB] [--wrap "CMD"] [--env "VAR=value ..."]

The real program runs headless on the frame clock (PIX_FIXED_CLOCK=1,
PIX_DRAW_READ_FRAMES_ONLY=1, offscreen video, dummy audio) from a folder of
its own (its assets as hard links, empty replay and save folders). A key
script goes from the title to free play and plays every song of the weeks
given, in list order, `rounds` times over, hitting every note on time so no
miss ends a song early. While it runs, the resident set's high-water mark is
read and reset (/proc/<pid>/clear_refs) every few milliseconds, and the frame
times (PIX_FRAME_TIMES) place each reading on a frame, so every song gets the
peak of its own stretch: from its row's ENTER to the next song's.

Prints one line per song with its peak in each round and the growth from the
first round to the last, then the largest growth. With --max-growth the exit
code is 1 when a song grew by more than that many MB between the first round
and any later one. --wrap runs the program under a tool (e.g. "heaptrack -o
/tmp/weeks"); --env adds to its environment (e.g. "MALLOC_ARENA_MAX=2").
"""
import argparse
import json
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time

FRAME_MS = 1000.0 / 120
LANES = ["LEFT", "DOWN", "UP", "RIGHT"]
# The free play rows of the weeks, after the song list's own (the tutorial).
WEEKS = {
    1: ["Skiddle", "Zesty", "Dudivadaz"],
    2: ["Creepers", "Hollow", "Beast"],
    3: ["Jet", "Metro", "Blasted"],
    4: ["Silk-Ribbons", "Skyward", "Glamour"],
    5: ["Cider", "Mulled", "Frost-Fearland"],
    6: ["Idol", "Lilies", "Brambles"],
    7: ["Stronger", "Grandiose", "Reality-Check"],
}
DIFFICULTIES = {"easy": 0, "normal": 1, "hard": 2}
# From the title: ENTER skips the intro, ENTER confirms; the main menu's
# "freeplay" is one row down. The free play menu is up by the first song's keys.
TO_FREE_PLAY = [(200, "ENTER"), (260, "ENTER"), (720, "DOWN"), (750, "ENTER")]
FIRST_ROW_KEYS = 1200
# The play state is made this many frames after its row's ENTER.
MADE_AFTER_ENTER = 87
# After the instrumental ends: back in free play, its menu settled.
BACK_IN_FREE_PLAY = 360


def ogg_length_ms(path):
    """The length of an OGG Vorbis file from its last granule position."""
    data = open(path, "rb").read()
    rate = struct.unpack_from("<I", data, data.index(b"\x01vorbis") + 12)[0]
    last = data.rindex(b"OggS")
    granule = struct.unpack_from("<q", data, last + 6)[0]
    return granule * 1000.0 / rate


def note_keys(song, made_at):
    """Key events (frame, key, down) that hit every note of the player's lanes."""
    count_in = 5 * 60000.0 / song["bpm"]
    events = []
    for section in song["notes"]:
        for note in section["sectionNotes"]:
            t, data, sustain = note[0], int(note[1]), note[2]
            if section["mustHitSection"] != (data < 4):
                continue  # the opponent's note
            down = round(made_at + (t + count_in) / FRAME_MS)
            up = down + 2 + round(sustain / FRAME_MS)
            events.append((down, LANES[data % 4], True))
            events.append((up, LANES[data % 4], False))
    return events, count_in


def press(events, frame, key):
    events.append((frame, key, True))
    events.append((frame + 2, key, False))


def plan(game, weeks, rounds, difficulty):
    """The key script, each song's stretch (name, round, first frame, last frame),
    each song's number of player notes and the frames the run takes."""
    events = []
    for f, k in TO_FREE_PLAY:
        press(events, f, k)
    rows = [s for w in weeks for s in WEEKS[w]]
    stretches = []
    notes = {}
    frame = FIRST_ROW_KEYS
    for r in range(rounds):
        for name in rows:
            row = 1 + [s for w in sorted(WEEKS) for s in WEEKS[w]].index(name)
            start = frame
            for _ in range(row):
                press(events, frame, "DOWN")
                frame += 8
            if difficulty == 2:
                press(events, frame, "RIGHT")
                frame += 8
            if difficulty == 0:
                press(events, frame, "LEFT")
                frame += 8
            frame += 20
            enter = frame
            press(events, enter, "ENTER")
            suffix = {0: "-easy", 1: "", 2: "-hard"}[difficulty]
            folder = name.lower()
            chart = json.load(open(os.path.join(game, "assets/data", folder, folder + suffix + ".json")))["song"]
            made_at = enter + MADE_AFTER_ENTER
            keys, count_in = note_keys(chart, made_at)
            events += keys
            notes[name] = sum(1 for e in keys if e[2])
            inst = ogg_length_ms(os.path.join(game, "assets/songs", folder, "Inst.ogg"))
            frame = round(made_at + (count_in + inst) / FRAME_MS) + BACK_IN_FREE_PLAY
            stretches.append((name, r, start, frame))
    events.sort(key=lambda e: (e[0], not e[2]))
    lines = ["%d %s %s" % (f, k, "down" if d else "up") for f, k, d in events]
    return lines, stretches, notes, frame + 60


def program_below(pid):
    """The first process named PixRhythm among the descendants of pid, or None."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as c:
            kids = [int(k) for k in c.read().split()]
    except OSError:
        return None
    for kid in kids:
        try:
            if os.path.basename(os.readlink("/proc/%d/exe" % kid)) == "PixRhythm":
                return kid
        except OSError:
            continue
        below = program_below(kid)
        if below:
            return below
    return None


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as s:
        for line in s:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=2)
    ap.add_argument("--weeks", default="1-3")
    ap.add_argument("--difficulty", default="normal", choices=sorted(DIFFICULTIES))
    ap.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    ap.add_argument("--max-growth", type=float, default=None)
    ap.add_argument("--wrap", default="")
    ap.add_argument("--env", default="")
    ap.add_argument("--keep", action="store_true", help="keep the run's folder and print where it is")
    args = ap.parse_args()

    lo, _, hi = args.weeks.partition("-")
    weeks = list(range(int(lo), int(hi or lo) + 1))
    bin_dir = os.path.join(os.path.abspath(args.build), "bin")
    program = os.path.join(bin_dir, "PixRhythm")
    if not os.access(program, os.X_OK) or not os.path.isfile(os.path.join(bin_dir, "manifest/default.json")):
        sys.exit("build PixRhythm and game_assets first")

    work = tempfile.mkdtemp(prefix="week-memory.")
    game = os.path.join(work, "game")
    os.makedirs(game)
    for top in ("manifest", "assets", "pix"):
        if os.path.isdir(os.path.join(bin_dir, top)):
            subprocess.run(["cp", "-al", os.path.join(bin_dir, top), game + "/"], check=True)
    shutil.rmtree(os.path.join(game, "assets/replays"), ignore_errors=True)
    os.makedirs(os.path.join(game, "assets/replays"))
    os.makedirs(os.path.join(work, "data"))

    lines, stretches, player_notes, frames = plan(game, weeks, args.rounds, DIFFICULTIES[args.difficulty])
    with open(os.path.join(work, "keys.txt"), "w") as k:
        k.write("\n".join(lines) + "\n")
    env = dict(os.environ)
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "PIX_FIXED_CLOCK": "1",
                "PIX_DRAW_READ_FRAMES_ONLY": "1", "PIX_UPDATE_HOST": "127.0.0.1:9",
                "XDG_DATA_HOME": os.path.join(work, "data"), "PIX_INPUT_SCRIPT": os.path.join(work, "keys.txt"),
                "PIX_EXIT_AFTER_FRAMES": str(frames), "PIX_FRAME_TIMES": os.path.join(work, "frames.txt")})
    for pair in shlex.split(args.env):
        name, _, value = pair.partition("=")
        env[name] = value
    print("weeks %s, %d rounds, %s: %d songs, %d frames; load %s" %
          (args.weeks, args.rounds, args.difficulty, len(stretches), frames, os.getloadavg()[0]), flush=True)

    out = open(os.path.join(work, "out.txt"), "w")
    proc = subprocess.Popen(shlex.split(args.wrap) + [program], cwd=game, env=env, stdout=out,
                            stderr=subprocess.STDOUT)
    # The program itself: under a wrapping tool, the tool's descendant of that name.
    pid = proc.pid
    if args.wrap:
        for _ in range(1000):
            found = program_below(proc.pid)
            if found:
                pid = found
                break
            time.sleep(0.01)
    readings = []  # (monotonic ms, peak kB since the previous reading, rss kB)
    while proc.poll() is None:
        try:
            hwm = status_kb(pid, "VmHWM")
            rss = status_kb(pid, "VmRSS")
            with open("/proc/%d/clear_refs" % pid, "w") as c:
                c.write("5")
            if rss > 0:
                readings.append((time.monotonic() * 1000.0, hwm, rss))
        except (OSError, ValueError):
            pass
        time.sleep(0.005)
    out.close()
    log = open(os.path.join(work, "out.txt")).read()
    if proc.returncode != 0:
        print(log[-3000:])
        sys.exit("the program ended with %d" % proc.returncode)

    ends = []  # frame end times, by frame number
    with open(os.path.join(work, "frames.txt")) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3:
                ends.append((int(parts[0]), float(parts[2])))
    # Every song played to its end, every note of it hit (a sick hit scores 350).
    ended = log.count("WENT BACK TO FREEPLAY")
    if ended != len(stretches):
        sys.exit("%d of %d songs were played to their end; see %s" % (ended, len(stretches), work))
    save = json.load(open(os.path.join(work, "data/pixgame/corvo17/quaverly.json")))
    suffix = {"easy": "-easy", "normal": "", "hard": "-hard"}[args.difficulty]
    for name, notes in sorted(player_notes.items()):
        score = save["songScores"].get(name + suffix, 0)
        if score < 350 * notes:
            print("warning: %s scored %d of %d" % (name, score, 350 * notes), file=sys.stderr)

    def frame_at(ms):
        lo, hi = 0, len(ends)
        while lo < hi:
            mid = (lo + hi) // 2
            if ends[mid][1] < ms:
                lo = mid + 1
            else:
                hi = mid
        return ends[min(lo, len(ends) - 1)][0]

    peaks = {}
    for ms, hwm, _ in readings:
        f = frame_at(ms)
        for name, r, first, last in stretches:
            if first <= f < last:
                peaks[(name, r)] = max(peaks.get((name, r), 0), hwm)
    rows = []
    for name, r, _, _ in stretches:
        if r == 0:
            rows.append(name)
    worst = 0.0
    print("%-12s %s  growth" % ("song", " ".join("round %d" % (r + 1) for r in range(args.rounds))))
    for name in rows:
        mb = [peaks.get((name, r), 0) / 1024.0 for r in range(args.rounds)]
        growth = max(mb[1:]) - mb[0] if len(mb) > 1 else 0.0
        worst = max(worst, growth)
        print("%-12s %s  %+.0f MB" % (name, " ".join("%5.0f MB" % m for m in mb), growth))
    final = readings[-1][2] / 1024.0 if readings else 0
    print("largest growth %+.0f MB; %.0f MB at the end; peak %.0f MB" %
          (worst, final, max(h for _, h, _ in readings) / 1024.0 if readings else 0))
    if args.keep:
        print("run folder:", work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    if args.max_growth is not None and worst > args.max_growth:
        sys.exit(1)


if __name__ == "__main__":
    main()
