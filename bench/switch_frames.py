#!/usr/bin/env python3
"""The frames that switch screens, this build against an older tree's and
against itself with the allocator's trim made a no-op.

    bench/switch_frames.py [--pairs 5] [--core N] [--build DIR] [--old TREE]
                           [--old-rev REV] [--jobs N]

The real program runs headless on the frame clock (PIX_FIXED_CLOCK=1,
PIX_DRAW_READ_FRAMES_ONLY=1, offscreen video, dummy audio), pinned to one core
with taskset (the least busy one unless --core is given), from a folder of its own (its assets as hard links, a replay of
the shortest song that hits every note). Two key scripts: title, main menu,
free play; and title, main menu, options, "Load replays", the replay watched
to its end and back in free play. From PIX_FRAME_TIMES (each frame's number
and its time) it takes the longest frame of each stretch in which a screen
is switched to, which is the frame that builds the new screen and draws it
first: free play, the options menu, the replay menu, and free play after the
song; and the longest of the 30 frames after it, where work left to later
frames would show.

Three programs run in turn, one run of each per pair, the order turning
from pair to pair: this build; this build with malloc_trim made a no-op by
an LD_PRELOAD shim (compiled here with cc); the older tree's build. The
older tree is --old (default /work/old-63a7d8b, built in its own build/ when
it has no program yet); with --old-rev it is first added there as a git
worktree at that revision. Prints every run, then the medians and the ratios
of this build's medians to the other two.
"""
import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from week_memory import FRAME_MS, ogg_length_ms  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TO_FREE_PLAY = ["200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up",
                "720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up"]
# Options is the main menu's last row, "Load replays" the options' last row;
# the replay menu shows the one replay by frame 1600.
TO_REPLAY = ["200 ENTER down", "202 ENTER up", "260 ENTER down", "262 ENTER up",
             "720 UP down", "722 UP up", "750 ENTER down", "752 ENTER up",
             "1250 UP down", "1252 UP up", "1270 ENTER down", "1272 ENTER up",
             "1600 ENTER down", "1602 ENTER up"]
# The replay's play state is made this many frames in.
REPLAY_MADE_AT = 1707
AFTER = 30
SCREENS = ["free play", "options", "replay menu", "back in free play"]
SHIM = "#include <stddef.h>\nint malloc_trim(size_t pad) { (void)pad; return 0; }\n"


def quietest_core():
    """The core least busy over a second (the machine may be shared)."""
    def busy():
        cores = {}
        with open("/proc/stat") as f:
            for line in f:
                name, *values = line.split()
                if name.startswith("cpu") and name != "cpu":
                    v = [int(x) for x in values]
                    cores[int(name[3:])] = (sum(v), v[3] + v[4])
        return cores
    a = busy()
    time.sleep(1)
    b = busy()
    allowed = os.sched_getaffinity(0)
    return min((c for c in b if c in allowed and c in a),
               key=lambda c: 1 - (b[c][1] - a[c][1]) / max(1, b[c][0] - a[c][0]))


def build_old(tree, rev, jobs):
    if rev and not os.path.isdir(tree):
        subprocess.run(["git", "-C", HERE, "worktree", "add", "--detach", tree, rev], check=True)
    build = os.path.join(tree, "build")
    if not os.access(os.path.join(build, "bin", "PixRhythm"), os.X_OK):
        if not os.path.isfile(os.path.join(build, "build.ninja")):
            subprocess.run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DPIX_BUILD_BENCH=OFF"], check=True)
        subprocess.run(["cmake", "--build", build, "-j", str(jobs), "--target", "PixRhythm", "game_assets"],
                       check=True)
    return build


def game_folder(bin_dir, work):
    game = os.path.join(work, "game")
    os.makedirs(game)
    for top in ("manifest", "assets", "pix"):
        if os.path.isdir(os.path.join(bin_dir, top)):
            subprocess.run(["cp", "-al", os.path.join(bin_dir, top), game + "/"], check=True)
    shutil.rmtree(os.path.join(game, "assets/replays"), ignore_errors=True)
    os.makedirs(os.path.join(game, "assets/replays"))
    return game


def shortest_song(game):
    """The song of the shortest instrumental that has a normal chart: (name, chart, ms)."""
    best = None
    for inst in sorted(glob.glob(os.path.join(game, "assets/songs/*/Inst.ogg"))):
        folder = os.path.basename(os.path.dirname(inst))
        chart = os.path.join(game, "assets/data", folder, folder + ".json")
        if not os.path.isfile(chart):
            continue
        length = ogg_length_ms(inst)
        if best is None or length < best[2]:
            best = (folder, json.load(open(chart))["song"], length)
    return best


def write_replay(game, name, chart):
    """A replay that presses every player note on time; the song's count-in in ms."""
    lanes = ["left", "down", "up", "right"]
    presses, releases = [], []
    for section in chart["notes"]:
        for note in section["sectionNotes"]:
            t, data, sustain = note[0], int(note[1]), note[2]
            if section["mustHitSection"] != (data < 4):
                continue  # the opponent's note
            presses.append({"key": lanes[data % 4], "time": t})
            releases.append({"key": lanes[data % 4], "time": t + max(sustain, 30)})
    presses.sort(key=lambda e: e["time"])
    releases.sort(key=lambda e: e["time"])
    replay = {"timestamp": "2026-01-01 00:00:00", "keyPresses": presses, "keyReleases": releases,
              "replayGameVer": "1.0", "songDiff": 1, "songName": name}
    with open(os.path.join(game, "assets/replays", "replay-%s-time1.velkReplay" % name), "w") as out:
        json.dump(replay, out)
    return 5 * 60000.0 / chart["bpm"]


def frame_times(path):
    """{frame: ms} from a PIX_FRAME_TIMES file (older trees write no start time)."""
    times = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3:
                times[int(parts[0])] = float(parts[1])
    return times


def longest(times, first, last):
    """The longest frame of [first, last) and the longest of the AFTER frames after it."""
    frame = max((f for f in times if first <= f < last), key=lambda f: times[f])
    after = max(times.get(f, 0.0) for f in range(frame + 1, frame + 1 + AFTER))
    return frame, times[frame], after


def run(program, game, work, script, frames, core, preload, tag):
    keys = os.path.join(work, "keys-%s.txt" % tag)
    with open(keys, "w") as k:
        k.write("\n".join(script) + "\n")
    data = os.path.join(work, "data-%s" % tag)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    times = os.path.join(work, "frames-%s.txt" % tag)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", PIX_FIXED_CLOCK="1",
               PIX_DRAW_READ_FRAMES_ONLY="1", PIX_UPDATE_HOST="127.0.0.1:9", XDG_DATA_HOME=data,
               PIX_INPUT_SCRIPT=keys, PIX_EXIT_AFTER_FRAMES=str(frames), PIX_FRAME_TIMES=times)
    env.pop("LD_PRELOAD", None)
    if preload:
        env["LD_PRELOAD"] = preload
    out = subprocess.run(["taskset", "-c", str(core), program], cwd=game, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, errors="replace")
    if out.returncode != 0:
        sys.exit("%s ended with %d:\n%s" % (program, out.returncode, out.stdout[-3000:]))
    return frame_times(times), out.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pairs", type=int, default=5)
    ap.add_argument("--core", type=int, default=None, help="the core to pin to (default: the least busy one)")
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--old", default="/work/old-63a7d8b")
    ap.add_argument("--old-rev", default=None)
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("PIX_JOBS", "4")))
    ap.add_argument("--keep", action="store_true", help="keep the runs' folder (frame times, keys) and say where")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="switch-frames.")
    try:
        shim = os.path.join(work, "no-trim.so")
        with open(os.path.join(work, "no-trim.c"), "w") as c:
            c.write(SHIM)
        subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", shim, os.path.join(work, "no-trim.c")], check=True)
        old_build = build_old(os.path.abspath(args.old), args.old_rev, args.jobs)
        programs = [("this", os.path.abspath(args.build), None), ("no trim", os.path.abspath(args.build), shim),
                    ("old", old_build, None)]
        games = {}
        for label, build, _ in programs:
            if build not in games:
                bin_dir = os.path.join(build, "bin")
                if not os.path.isfile(os.path.join(bin_dir, "manifest/default.json")):
                    sys.exit("build PixRhythm and game_assets in %s first" % build)
                games[build] = game_folder(bin_dir, os.path.join(work, "game%d" % len(games)))
        name, chart, inst = shortest_song(next(iter(games.values())))
        core = args.core if args.core is not None else quietest_core()
        for game in games.values():
            count_in = write_replay(game, name, chart)
        song_end = REPLAY_MADE_AT + round((count_in + inst) / FRAME_MS)
        replay_frames = song_end + 400
        print("song %s (%.0f s); pinned to core %d; %d pairs; load %.1f" %
              (name, inst / 1000, core, args.pairs, os.getloadavg()[0]), flush=True)

        results = {label: {s: [] for s in SCREENS} for label, _, _ in programs}
        for pair in range(args.pairs):
            order = programs[pair % 3:] + programs[:pair % 3]
            for label, build, preload in order:
                program = os.path.join(build, "bin", "PixRhythm")
                game = games[build]
                tag = "%s-%d" % (label.replace(" ", "-"), pair)
                times, _ = run(program, game, work, TO_FREE_PLAY, 1100, core, preload, tag + "-f")
                got = {"free play": longest(times, 760, 1100)}
                times, out = run(program, game, work, TO_REPLAY, replay_frames, core, preload, tag + "-r")
                if "WENT BACK TO FREEPLAY" not in out:
                    sys.exit("%s: the replay did not play to its end" % program)
                got["options"] = longest(times, 760, 1250)
                got["replay menu"] = longest(times, 1275, 1600)
                got["back in free play"] = longest(times, song_end - 60, song_end + 360)
                for s in SCREENS:
                    results[label][s].append(got[s])
                print("pair %d %-8s %s" % (pair + 1, label, "  ".join(
                    "%s %.1f ms (frame %d, next %.1f)" % (s, got[s][1], got[s][0], got[s][2]) for s in SCREENS)),
                    flush=True)

        print("\nmedians (ms), first frame / longest of the %d after it:" % AFTER)
        print("%-18s %s" % ("", "".join("%-22s" % label for label, _, _ in programs)))
        worst = 0.0
        for s in SCREENS:
            med = {label: (statistics.median(r[1] for r in results[label][s]),
                           statistics.median(r[2] for r in results[label][s])) for label, _, _ in programs}
            ratios = [med["this"][0] / med[other][0] for other in ("no trim", "old")]
            worst = max(worst, *ratios)
            print("%-18s %s  this/no trim %.2f  this/old %.2f" % (s, "".join(
                "%-22s" % ("%.1f / %.1f" % med[label]) for label, _, _ in programs), ratios[0], ratios[1]))
        print("largest ratio %.2f; load %.1f" % (worst, os.getloadavg()[0]))
    finally:
        if args.keep:
            print("runs' folder:", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
