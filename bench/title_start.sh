#!/usr/bin/env bash
# Time from exec to the title's first frame with its content, on the real
# clock, a few runs:
#
#   bench/title_start.sh [runs] [build dir]
#
# The title builds its screen from its 1 s timer, counted from the title's
# create in the first frame: the frame that runs it is the longest of those
# that start 0.9 to 3 s after the first (every other frame of that time only
# draws the black screen). For each run:
# exec to the first frame, exec to that content frame, and the content frame's
# own length (the intro's set-up and its first draw). Frame ends come from
# PIX_FRAME_TIMES, exec from the monotonic clock just before the program starts.
set -euo pipefail
source "$(dirname "$0")/program_runs.sh"
work=$(mktemp -d /tmp/title-start.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "load: $(uptime | sed 's/.*load average: //')"
python3 - "$bin" "$work" "$runs" <<'EOF'
import os, subprocess, sys, time
bin_dir, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
results = []
for run in range(runs):
    frames = os.path.join(work, "frames%d.txt" % run)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=os.path.join(work, "data%d" % run), PIX_UPDATE_HOST="127.0.0.1:9",
               PIX_EXIT_AFTER_FRAMES="200", PIX_FRAME_TIMES=frames)
    env.pop("PIX_FIXED_CLOCK", None)
    start = time.monotonic() * 1000
    subprocess.run([os.path.join(bin_dir, "PixRhythm")], cwd=bin_dir, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    ends = [(int(f), float(g), float(e)) for f, g, e, *_ in (l.split() for l in open(frames))]
    first = ends[0][2]
    # The intro's frame: the longest of those starting 0.9 to 3 s after the first.
    content = max((f for f in ends if first + 900 <= f[2] - f[1] <= first + 3000), key=lambda f: f[1])
    results.append(content[2] - start)
    print("run %d: first frame %.0f ms, title content at frame %d, %.0f ms from exec (that frame %.0f ms)" %
          (run + 1, first - start, content[0], content[2] - start, content[1]))
results.sort()
print("median exec to title content: %.0f ms" % results[len(results) // 2])
EOF
echo "load after: $(uptime | sed 's/.*load average: //')"
