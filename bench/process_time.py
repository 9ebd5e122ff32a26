#!/usr/bin/env python3
"""CPU time of whole processes, compared in the same run.

Starts each command in turn, round after round, on one core, with its
output thrown away, and takes the CPU time (user plus system) that the kernel
accounts to the process. Prints for each command the minimum and the median
over the rounds, and both as ratios to the first command's.

Usage: process_time.py [--items=N] ROUNDS LABEL=COMMAND [LABEL=COMMAND ...]
  e.g. process_time.py 200 "main=/tmp/main/psr-calc design" "branch=build/bin/psr-calc design"
A command is split at blanks; standard input is /dev/null unless the command
ends in "< FILE". With --items=N, each process handles N items (say, the
lines of its input), and the items per second of the minimum and the median
are printed as well.
"""
import os
import statistics
import subprocess
import sys


def run_once(argv, stdin_path):
    with open(stdin_path, "rb") as stdin:
        proc = subprocess.Popen(argv, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        sys.exit(f"{' '.join(argv)}: exit status {status}")
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def main():
    arguments = sys.argv[1:]
    items = None
    if arguments and arguments[0].startswith("--items="):
        items = int(arguments.pop(0).partition("=")[2])
    if len(arguments) < 2:
        sys.exit(__doc__)
    rounds = int(arguments[0])
    # The children inherit the core; setting it here keeps their start cheap.
    os.sched_setaffinity(0, {int(os.environ.get("PSR_BENCH_CPU", "1"))})
    commands = []
    for argument in arguments[1:]:
        label, _, command = argument.partition("=")
        stdin_path = "/dev/null"
        if "<" in command:
            command, _, stdin_path = command.partition("<")
            stdin_path = stdin_path.strip()
        commands.append((label, command.split(), stdin_path))
    times = {label: [] for label, _, _ in commands}
    for label, argv, stdin_path in commands:  # one round to warm the page cache
        run_once(argv, stdin_path)
    for _ in range(rounds):
        for label, argv, stdin_path in commands:
            times[label].append(run_once(argv, stdin_path))
    first = commands[0][0]
    rates = " items/s at min | items/s at median |" if items else ""
    print(f"| command | min ms | median ms | min / {first} | median / {first} |{rates}")
    print("|---|---:|---:|---:|---:|" + ("---:|---:|" if items else ""))
    for label, _, _ in commands:
        t = times[label]
        row = (f"| {label} | {min(t):.2f} | {statistics.median(t):.2f} | {min(t) / min(times[first]):.2f} "
               f"| {statistics.median(t) / statistics.median(times[first]):.2f} |")
        if items:
            row += f" {items / (min(t) / 1000):.0f} | {items / (statistics.median(t) / 1000):.0f} |"
        print(row)


if __name__ == "__main__":
    main()
