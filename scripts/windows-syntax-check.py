#!/usr/bin/env python3
"""Compiles every source file under src/ for Windows, syntax only, with Debian's mingw-w64 cross compiler
against the Qt headers, so the Windows branches (ANSI code page, launcher, icon resource) are compiled
somewhere even though no Windows build can run here.

    scripts/windows-syntax-check.py BUILD_DIR

Each file's include folders and definitions come from BUILD_DIR/compile_commands.json, so the generated
moc files and the build's definitions are found. A Windows-only file, which the Linux build does not
compile, borrows the flags of a file in the same folder."""

import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

COMPILER = "x86_64-w64-mingw32-g++-posix"
RESOURCE_COMPILER = "x86_64-w64-mingw32-windres"


def flags_of(command):
    """The include folders and definitions of one compile command, Qt's mkspec swapped for Windows'."""
    args = iter(shlex.split(command)[1:])
    kept = []
    for arg in args:
        if arg == "-isystem":
            kept += [arg, next(args).replace("/mkspecs/linux-g++", "/mkspecs/win32-g++")]
        elif arg in ("-I", "-D"):
            kept += [arg, next(args)]
        elif arg.startswith(("-I", "-D")):
            kept.append(arg)
    return kept


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1])
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = {os.path.realpath(e["file"]): e for e in json.load(f)}

    sources = subprocess.run(["git", "ls-files", "src/*.cpp"], cwd=root, check=True, capture_output=True,
                             text=True).stdout.split()
    jobs = []
    for source in sources:
        path = os.path.realpath(os.path.join(root, source))
        entry = commands.get(path) or next(
            (e for p, e in commands.items() if os.path.dirname(p) == os.path.dirname(path)), None)
        if entry is None:
            sys.exit(f"{source}: no compile command in its folder; is {build} configured?")
        cmd = [COMPILER, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra"] + flags_of(entry["command"]) + [path]
        jobs.append((source, cmd, entry["directory"]))
    jobs.append(("assets/dovetide.rc",
                 [RESOURCE_COMPILER, "-O", "coff", "-o", os.devnull, os.path.join(root, "assets/dovetide.rc")],
                 os.path.join(root, "assets")))

    def run(job):
        name, cmd, cwd = job
        return name, subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for name, result in pool.map(run, jobs):
            if result.returncode != 0 or result.stderr:
                failed += 1
                print(f"FAIL {name}\n{result.stderr}", end="")
    print(f"Windows syntax check: {len(jobs) - failed} of {len(jobs)} files pass")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
