#!/usr/bin/env python3
"""Start-up time and peak memory of psr-designer against a minimal Qt 6 Widgets
program with as many plain widgets (startup_baseline), measured side by side.

Each run starts the program, waits for the toolkit to flush the first painted
frame of its window to the X server, then ends it. Time: from just before the
process is started to that first flush, taken from the toolkit's own log line
(qt.widgets.painting, stamped with the monotonic clock). Memory: the peak
resident set size of the process (ru_maxrss). The two programs alternate, run
after run, so that both see the same machine state; the medians are compared.

Usage: startup_vs_baseline.py [BUILD_DIR] [RUNS]   (defaults: build 15); run.sh beside
this script installs what it needs, builds, and runs it on build/.
Needs an X display; without DISPLAY it starts its own Xvfb.
"""
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

FLUSH_MARK = "Flushing top level"
TIMEOUT_S = 30.0  # far beyond any start-up on a healthy machine


def measure(program, env):
    """One start: (milliseconds to the first flushed frame, peak RSS in KiB)."""
    start = time.monotonic()
    proc = subprocess.Popen([program], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            env=env, text=True)
    painted_at = None
    watchdog = threading.Timer(TIMEOUT_S, proc.kill)  # a program that never paints
    watchdog.start()
    for line in proc.stderr:
        # Lines look like "   730.474|Flushing top level ...": seconds since
        # boot on the monotonic clock, as time.monotonic() counts them.
        stamp, _, message = line.partition("|")
        if message.startswith(FLUSH_MARK):
            painted_at = float(stamp)
            break
    watchdog.cancel()
    proc.send_signal(signal.SIGTERM)
    proc.stderr.close()
    _, _, usage = os.wait4(proc.pid, 0)
    if painted_at is None:
        sys.exit(f"{program}: no painted window within {TIMEOUT_S:.0f} s")
    return (painted_at - start) * 1000.0, usage.ru_maxrss


def start_xvfb():
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)  # Xvfb has no readiness signal short of a client probe
    return xvfb, display


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs = {
        "psr-designer": os.path.join(build, "bin", "psr-designer"),
        "baseline": os.path.join(build, "bin", "startup_baseline"),
    }
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: build first (scripts/build.sh)")

    xvfb = None
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = start_xvfb()
    env.pop("QT_QPA_PLATFORM", None)
    env["QT_LOGGING_RULES"] = "qt.widgets.painting=true"
    env["QT_MESSAGE_PATTERN"] = "%{time boot}|%{message}"
    try:
        times = {name: [] for name in programs}
        peaks = {name: [] for name in programs}
        for name, path in programs.items():  # one unrecorded start each: font caches, page cache
            measure(path, env)
        for _ in range(runs):
            for name, path in programs.items():
                ms, kib = measure(path, env)
                times[name].append(ms)
                peaks[name].append(kib)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print(f"{runs} runs each, medians (min..max)")
    for name in programs:
        t, m = times[name], peaks[name]
        print(f"  {name:13s} start to first painted window {statistics.median(t):7.1f} ms "
              f"({min(t):.1f}..{max(t):.1f}), peak RSS {statistics.median(m) / 1024:6.1f} MiB "
              f"({min(m) / 1024:.1f}..{max(m) / 1024:.1f})")
    t_ratio = statistics.median(times["psr-designer"]) / statistics.median(times["baseline"])
    m_ratio = statistics.median(peaks["psr-designer"]) / statistics.median(peaks["baseline"])
    print(f"  ratio psr-designer / baseline: time {t_ratio:.2f}, peak memory {m_ratio:.2f}")


if __name__ == "__main__":
    main()
