#!/usr/bin/env bash
# Time from exec to the program's first frame with a mods folder whose mod
# holds 0 and then 20,000 files the game does not read (all in
# mods/introMod/assets/images), a few runs each, on the real clock:
#
#   bench/mod_start.sh [runs] [build dir]
#
# Each run starts in a program folder of its own, the built manifests and
# assets as hard links, beside the build's bin/ (so on its file system).
# Frame ends come from PIX_FRAME_TIMES, exec from the monotonic clock just
# before the program starts.
set -euo pipefail
source "$(dirname "$0")/program_runs.sh"
work=$(mktemp -d "$build/mod-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "load: $(uptime | sed 's/.*load average: //')"
python3 - "$bin" "$work" "$runs" <<'PYEOF'
import os, subprocess, sys, time
bin_dir, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
game = os.path.join(work, "game")
for top in ("manifest", "assets"):
    for root, dirs, files in os.walk(os.path.join(bin_dir, top)):
        rel = os.path.relpath(root, bin_dir)
        os.makedirs(os.path.join(game, rel), exist_ok=True)
        for f in files:
            os.link(os.path.join(root, f), os.path.join(game, rel, f))
images = os.path.join(game, "mods", "introMod", "assets", "images")
os.makedirs(images)
for files in (0, 20000):
    for i in range(files):
        open(os.path.join(images, "extra%d.png" % i), "w").close()
    firsts = []
    for run in range(runs):
        frames = os.path.join(work, "frames.txt")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(work, "data"), PIX_UPDATE_HOST="127.0.0.1:9",
                   PIX_EXIT_AFTER_FRAMES="30", PIX_FRAME_TIMES=frames)
        env.pop("PIX_FIXED_CLOCK", None)
        start = time.monotonic() * 1000
        subprocess.run([os.path.join(bin_dir, "PixRhythm")], cwd=game, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        first = float(open(frames).readline().split()[2])
        firsts.append(first - start)
    firsts.sort()
    print("%5d unread files: first frame %s ms from exec, median %.0f ms" %
          (files, " ".join("%.0f" % f for f in firsts), firsts[len(firsts) // 2]))
PYEOF
echo "load after: $(uptime | sed 's/.*load average: //')"
