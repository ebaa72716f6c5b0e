#!/usr/bin/env bash
# Peak memory and frame gaps of the real program through a whole song of the
# densest hard chart (notes per second), played back as a replay of a run
# that hits every note on time, so no miss ends it early.
#
#   bench/song_memory.sh [real|fixed] [build dir]
#
# "real" (the default) runs on the wall clock, "fixed" on the frame clock
# (PIX_FIXED_CLOCK). The program runs in a folder of its own (its assets as
# hard links, an empty replay folder), from the title through the main menu,
# options and the replay menu into the song and back to free play. Prints the
# peak RSS from /usr/bin/time -v, the longest gaps between frames, how many
# are over 100 ms and 1 s, and the machine's load. SONG_MEMORY_FRAMES=<n> stops
# after n frames; SONG_MEMORY_WRAP="<command>" runs the program under a tool
# (e.g. "heaptrack -o /tmp/song"), inside /usr/bin/time; SONG_MEMORY_ENV="<VAR=value ...>"
# adds to its environment (e.g. "LP_NUM_THREADS=2").
set -euo pipefail
clock=${1:-real}
build=$(cd "${2:-$(dirname "$0")/../build}" && pwd)
bin=$build/bin
[ -x "$bin/PixRhythm" ] && [ -f "$bin/manifest/default.json" ] || {
    echo "build PixRhythm and game_assets first" >&2
    exit 1
}
work=$(mktemp -d /tmp/song-memory.XXXXXX)
# The program's output and frame times stay in the build folder to look at.
trap 'cp "$work/out.txt" "$build/song-memory-$clock.log" 2>/dev/null; cp "$work/frames.txt" "$build/song-memory-$clock.frames" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/data"
cp -al "$bin/manifest" "$bin/assets" "$work/game/"
[ -d "$bin/pix" ] && cp -al "$bin/pix" "$work/game/"
rm -rf "$work/game/assets/replays"
mkdir -p "$work/game/assets/replays"

# The densest hard chart, a replay of it and the frame count that covers it.
frames=$(python3 - "$work/game" <<'EOF'
import glob, json, os, sys
game = sys.argv[1]
best = None
for f in sorted(glob.glob(os.path.join(game, "assets/data/*/*-hard.json"))):
    song = json.load(open(f))["song"]
    notes = [n for s in song["notes"] for n in s["sectionNotes"]]
    last = max((n[0] for n in notes), default=0)
    if last > 0 and (best is None or len(notes) / last > best[0]):
        best = (len(notes) / last, f, song)
_, chart, song = best
name = os.path.basename(os.path.dirname(chart))
lanes = ["left", "down", "up", "right"]
presses, releases, end = [], [], 0
for s in song["notes"]:
    for n in s["sectionNotes"]:
        time, data, sustain = n[0], int(n[1]), n[2]
        if s["mustHitSection"] != (data < 4):
            continue  # the opponent's note
        presses.append({"key": lanes[data % 4], "time": time})
        releases.append({"key": lanes[data % 4], "time": time + max(sustain, 30)})
        end = max(end, time + sustain)
presses.sort(key=lambda e: e["time"])
releases.sort(key=lambda e: e["time"])
replay = {"timestamp": "2026-01-01 00:00:00", "keyPresses": presses, "keyReleases": releases,
          "replayGameVer": "1.0", "songDiff": 2, "songName": name}
with open(os.path.join(game, "assets/replays", "replay-%s-time1.velkReplay" % name), "w") as out:
    json.dump(replay, out)
print("song: %s (hard), %d notes, %.1f notes/s, %d player notes" %
      (name, sum(len(s["sectionNotes"]) for s in song["notes"]), best[0] * 1000, len(presses)),
      file=sys.stderr)
# The menus take 1,600 frames; the count-in, the song and the way back at
# 120 frames a second (slower frames only move the song on faster).
print(1600 + int((end + 12000) / 1000 * 120))
EOF
)

# Title, main menu, up to "options", up to "Load replays", the first replay.
cat >"$work/keys.txt" <<'EOF'
200 ENTER down
202 ENTER up
260 ENTER down
262 ENTER up
720 UP down
722 UP up
750 ENTER down
752 ENTER up
1250 UP down
1252 UP up
1270 ENTER down
1272 ENTER up
1600 ENTER down
1602 ENTER up
EOF

env=(${SONG_MEMORY_ENV:-} SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"
     PIX_UPDATE_HOST=127.0.0.1:9 PIX_INPUT_SCRIPT="$work/keys.txt"
     PIX_EXIT_AFTER_FRAMES="${SONG_MEMORY_FRAMES:-$frames}" PIX_FRAME_TIMES="$work/frames.txt")
[ "$clock" = fixed ] && env+=(PIX_FIXED_CLOCK=1)
echo "clock: $clock, $frames frames; load: $(uptime | sed 's/.*load average: //')"
(cd "$work/game" && env "${env[@]}" /usr/bin/time -v ${SONG_MEMORY_WRAP:-} "$bin/PixRhythm" >"$work/out.txt" 2>&1) || {
    tail -20 "$work/out.txt"
    exit 1
}
grep -q "loading replay-" "$work/out.txt" || { echo "the replay did not start" >&2; exit 1; }
grep -q "WENT BACK TO FREEPLAY" "$work/out.txt" || echo "warning: the song did not reach its end" >&2
grep -E "Maximum resident set size|Elapsed \(wall" "$work/out.txt" | sed 's/^\s*//'
sort -k2 -g -r "$work/frames.txt" >"$work/gaps.txt"
head -5 "$work/gaps.txt" | awk '{printf "gap before frame %d: %.0f ms\n", $1, $2}'
awk '$2 > 100 { a++ } $2 > 1000 { b++ } END { printf "gaps over 100 ms: %d, over 1 s: %d\n", a, b }' \
    "$work/frames.txt"
echo "load after: $(uptime | sed 's/.*load average: //')"
