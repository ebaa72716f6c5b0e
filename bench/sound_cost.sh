#!/usr/bin/env bash
# What the sound costs while the title plays its music: the program and a
# private PulseAudio daemon (a float null sink, as the sound-server test runs
# one), their CPU in % of one core (utime + stime from /proc/<pid>/stat and
# /proc/<pid>/task/*/stat) and their wakeups a second (voluntary + involuntary
# context switches of every thread, /proc/<pid>/task/*/status), over a window
# after a settling time. The program's figures are given whole and for its
# sound threads: every thread but the main one (which draws), the GL
# driver's (llvmpipe-*) and SDL's timer; the idle workers among them add
# next to nothing.
#
#   bench/sound_cost.sh [runs] [build dir] [seconds]
#
# SOUND_COST_DRIVER names SDL_AUDIODRIVER for the program (unset: the
# program's own choice). Each run prints its figures; the last line gives the
# medians of the sound threads and the daemon together.
set -euo pipefail
source "$(dirname "$0")/program_runs.sh"
seconds=${3:-20}
command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed (scripts/setup.sh)" >&2; exit 1; }
work=$(mktemp -d /tmp/sound-cost.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "load: $(uptime | sed 's/.*load average: //')"
python3 - "$bin" "$work" "$runs" "$seconds" <<'EOF'
import os, signal, socket, subprocess, sys, time
bin_dir, work, runs, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
hz = os.sysconf("SC_CLK_TCK")

def threads(pid):
    """(cpu ticks, context switches, is a sound thread) of each thread."""
    rows = []
    for task in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, task)
        try:
            with open(base + "stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(base + "comm") as f:
                name = f.read().strip()
            switches = 0
            with open(base + "status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue  # a thread that ended between the listing and the read
        sound = int(task) != pid and not name.startswith("llvmpipe") and name != "SDLTimer"
        rows.append((int(task), int(fields[11]) + int(fields[12]), switches, sound))
    return rows

def sample(pids):
    """Per name: (cpu ticks, switches) of the whole process, and of its sound threads."""
    out = {}
    for name, pid in pids.items():
        rows = threads(pid)
        out[name] = {t: (c, w, snd) for t, c, w, snd in rows}
    return out

def delta(a, b, sound_only):
    cpu = wake = 0
    for tid, (c, w, snd) in b.items():
        if sound_only and not snd:
            continue
        c0, w0, _ = a.get(tid, (0, 0, snd))
        cpu += c - c0
        wake += w - w0
    return cpu, wake

totals = []
for run in range(runs):
    folder = os.path.join(work, "run%d" % run)
    os.makedirs(os.path.join(folder, "runtime"))
    sock = os.path.join(folder, "socket")
    with open(os.path.join(folder, "daemon.pa"), "w") as f:
        f.write("load-module module-null-sink sink_name=pix format=float32le rate=44100 channels=2\n"
                "load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n" % sock)
    with open(os.path.join(folder, "client.conf"), "w") as f:
        f.write("autospawn = no\n")
    client = {"PULSE_CLIENTCONFIG": os.path.join(folder, "client.conf"), "PULSE_SERVER": "unix:" + sock}
    denv = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
                PULSE_RUNTIME_PATH=os.path.join(folder, "runtime"), HOME=folder, **client)
    daemon = subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                               "--log-target=stderr", "-F", os.path.join(folder, "daemon.pa")],
                              env=denv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            s = socket.socket(socket.AF_UNIX)
            s.connect(sock)
            s.close()
            break
        except OSError:
            time.sleep(0.05)
    penv = dict(os.environ, SDL_VIDEODRIVER="offscreen", XDG_DATA_HOME=os.path.join(folder, "data"),
                PIX_UPDATE_HOST="127.0.0.1:9", **client)
    penv.pop("PIX_FIXED_CLOCK", None)
    penv.pop("PIX_EXIT_AFTER_FRAMES", None)
    if os.environ.get("SOUND_COST_DRIVER"):
        penv["SDL_AUDIODRIVER"] = os.environ["SOUND_COST_DRIVER"]
    else:
        penv.pop("SDL_AUDIODRIVER", None)
    game = subprocess.Popen([os.path.join(bin_dir, "PixRhythm")], cwd=bin_dir, env=penv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(6)  # the title's start and its music
        pids = {"program": game.pid, "daemon": daemon.pid}
        t0, a = time.monotonic(), sample(pids)
        time.sleep(seconds)
        t1, b = time.monotonic(), sample(pids)
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
        daemon.kill()
        daemon.wait()
    span = t1 - t0
    prog = delta(a["program"], b["program"], False)
    snd = delta(a["program"], b["program"], True)
    dmn = delta(a["daemon"], b["daemon"], False)
    pct = lambda ticks: 100.0 * ticks / hz / span
    cpu = pct(snd[0]) + pct(dmn[0])
    wake = (snd[1] + dmn[1]) / span
    totals.append((cpu, wake))
    print("run %d (%.0f s): program %.2f %% of a core, %.0f wakeups/s, of which its sound threads %.2f %%, %.0f/s; "
          "daemon %.2f %%, %.0f/s; sound threads and daemon %.2f %%, %.0f/s" %
          (run + 1, span, pct(prog[0]), prog[1] / span, pct(snd[0]), snd[1] / span, pct(dmn[0]), dmn[1] / span,
           cpu, wake))
cpus = sorted(t[0] for t in totals)
wakes = sorted(t[1] for t in totals)
print("median, sound threads and daemon: %.2f %% of a core, %.0f wakeups a second" % (cpus[len(cpus) // 2], wakes[len(wakes) // 2]))
EOF
echo "load after: $(uptime | sed 's/.*load average: //')"
