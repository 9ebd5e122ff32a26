#!/usr/bin/env python3
"""The sessions that the manual page and the README show, run again: every
"$ COMMAND" line that is followed by its output (a command ending in "|"
goes on on the next line) is run with the given psr-calc, as `psr-calc` and
as `build/bin/psr-calc`, in a scratch folder, and its standard output must
be the lines shown, where a line "..." stands for any lines left out.
Commands shown without output are not run.

Usage: scripts/documented-sessions.py PSR_CALC FILE...   (FILE: *.1 or *.md)
Prints one line per file; exits 1 when a shown output differs."""
import os
import pathlib
import re
import subprocess
import sys
import tempfile


def manual_text(path):
    """The manual page as man shows it, without formatting."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200", MAN_KEEP_FORMATTING="")
    return subprocess.run(["man", "-E", "UTF-8", "-l", str(path)], capture_output=True, text=True, check=True,
                          env=env).stdout


def blocks(path):
    """The example blocks of the file: its lines that may hold sessions."""
    if path.suffix == ".md":
        return re.findall(r"^```sh\n(.*?)^```", path.read_text(), flags=re.S | re.M)
    return re.split(r"\n\s*\n", manual_text(path))


def sessions(block):
    """(command, the output lines shown) for each command that shows output."""
    lines = [line.strip() for line in block.splitlines()]
    found = []
    k = 0
    while k < len(lines):
        if not lines[k].startswith("$ "):
            k += 1
            continue
        command = lines[k][2:]
        k += 1
        while command.endswith("|") and k < len(lines):
            command += " " + lines[k]
            k += 1
        output = []
        while k < len(lines) and not lines[k].startswith("$ "):
            output.append(lines[k])
            k += 1
        if output:
            found.append((command, output))
    return found


def matches(shown, printed):
    """Whether the printed lines are the shown ones, "..." standing for any run of lines."""
    if not shown:
        return not printed
    if shown[0] == "...":
        return any(matches(shown[1:], printed[k:]) for k in range(len(printed) + 1))
    return bool(printed) and shown[0] == printed[0] and matches(shown[1:], printed[1:])


def main():
    calc = pathlib.Path(sys.argv[1]).resolve()
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        bin_dir = pathlib.Path(scratch, "build", "bin")
        bin_dir.mkdir(parents=True)
        (bin_dir / "psr-calc").symlink_to(calc)
        env = dict(os.environ, LC_ALL="C", PATH=f"{bin_dir}:{os.environ['PATH']}")
        for name in sys.argv[2:]:
            path = pathlib.Path(name)
            shown = [s for block in blocks(path) for s in sessions(block)]
            differ = 0
            for command, output in shown:
                run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=scratch, env=env,
                                     capture_output=True, text=True, timeout=60)
                if not matches(output, run.stdout.splitlines()):
                    differ += 1
                    print(f"{path}: $ {command}\n  shown:   {output}\n  printed: {run.stdout.splitlines()}")
            print(f"{path}: {len(shown) - differ} of {len(shown)} shown sessions print what they show")
            failures += differ
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
