#!/usr/bin/env python3
"""Speed as a user meets it, as ratios from one run.

    tools/bench/speed_ratios.py [--build DIR] [--items FILE] [--starts N]
        [--rounds N] [--paused N] [--user-words N]

(defaults: build/release, build/devset/heldout.tsv, 15, 2, 30, 10000).
It prints
  start     the wall and processor time of a one-shot `quib convert あ`
            against the bare program (`quib --help`), medians of N runs of
            each, taken in turn;
  user      the processor time of a whole item (every key, the conversion
            and the commit) back to back with an empty user dictionary and
            with one of --user-words words, each against none
            (tools/bench/convert_bench, medians);
  pace      the processor time of a whole item typed with 30 ms between
            keys against the same items back to back, for each of the three
            (convert_bench's paused state against its twins: each paced
            item is timed right beside the same item typed back to back,
            so that a slow stretch of the machine falls on both; the
            analysis run in the pauses counts, the bench's own sleeping
            does not).
Every figure is the process's own processor time but `start`'s wall, which
a loaded machine stretches: take that one on a quiet machine. The starts
run with HOME and the XDG folders in a fresh temporary folder of their own,
so that no other run of the program changes their user files between
starts: one start unmeasured makes the user's files, and the measured ones
begin once those have been left alone for longer than the settings' check
for a change in the same clock tick (two seconds), as a user's files are. Registering
the words of the large user dictionary, one change of the file each,
takes a few minutes; the temporary user folders go to /dev/shm when
TMPDIR is not set.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(argv, env=None):
    """Wall seconds and processor seconds (user + system) of one run."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("speed_ratios: %s failed" % " ".join(argv))
    return wall, usage.ru_utime + usage.ru_stime


def private_home(folder):
    """The environment of a user whose home and XDG folders are `folder`'s."""
    env = dict(os.environ)
    env["HOME"] = folder
    for name, sub in (("XDG_DATA_HOME", ".local/share"), ("XDG_CONFIG_HOME", ".config"),
                      ("XDG_CACHE_HOME", ".cache")):
        env[name] = os.path.join(folder, sub)
    return env


def starts(quib, n):
    bare = {"wall": [], "cpu": []}
    once = {"wall": [], "cpu": []}
    with tempfile.TemporaryDirectory(prefix="speed_ratios-home.") as home:
        env = private_home(home)
        timed([quib, "convert", "あ"], env)
        time.sleep(2.5)
        for _ in range(n):
            for figures, argv in ((bare, [quib, "--help"]), (once, [quib, "convert", "あ"])):
                wall, cpu = timed(argv, env)
                figures["wall"].append(wall * 1e3)
                figures["cpu"].append(cpu * 1e3)
    return {k: (statistics.median(once[k]), statistics.median(bare[k])) for k in once}


def convert_bench(binary, items, rounds, paused, user_words):
    argv = [binary]
    if user_words is not None:
        argv += ["--user-words", str(user_words)]
    argv += [items, str(rounds), str(paused)]
    env = dict(os.environ)
    if "TMPDIR" not in env and os.path.isdir("/dev/shm"):
        env["TMPDIR"] = "/dev/shm"
    out = subprocess.run(argv, check=True, capture_output=True, text=True, env=env).stdout
    cpu = re.findall(r"^cpu\s+median\s+([\d.]+) ms", out, re.M)
    pace = re.search(r"^cpu paused / back to back, the same items: ([\d.]+) \(median ([\d.]+) / ([\d.]+) ms\)", out, re.M)
    if not cpu or not pace:
        sys.exit("speed_ratios: convert_bench printed no cpu figures:\n" + out)
    return float(cpu[0]), float(pace.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--items", default=os.path.join(SOURCE, "build", "devset", "heldout.tsv"))
    parser.add_argument("--starts", type=int, default=15)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--paused", type=int, default=30)
    parser.add_argument("--user-words", type=int, default=10000)
    args = parser.parse_args()
    quib = os.path.join(args.build, "bin", "quib")
    bench = os.path.join(args.build, "bin", "convert_bench")
    for path in (quib, bench, args.items):
        if not os.path.exists(path):
            sys.exit("speed_ratios: no %s (./run.sh builds the release build; tools/devset the items)" % path)

    figures = starts(quib, args.starts)
    print("start (median of %d, `quib convert あ` / `quib --help`):" % args.starts)
    for what in ("wall", "cpu"):
        once, bare = figures[what]
        print("  %-4s %8.1f / %6.1f ms = %5.2f" % (what, once, bare, once / bare))

    runs = [("none", None), ("empty", 0), ("%d words" % args.user_words, args.user_words)]
    results = {}
    for name, words in runs:
        results[name] = convert_bench(bench, args.items, args.rounds, args.paused, words)
    none_cpu = results["none"][0]
    print("user dictionary (cpu of a whole item back to back, median):")
    for name, _ in runs:
        cpu = results[name][0]
        print("  %-12s %7.3f ms = %5.2f of none" % (name, cpu, cpu / none_cpu))
    print("pace (cpu of a whole item with 30 ms between keys / back to back, the same items):")
    for name, _ in runs:
        print("  %-12s %5.2f" % (name, results[name][1]))


if __name__ == "__main__":
    main()
