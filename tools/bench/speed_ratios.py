#!/usr/bin/env python3
"""Speed as a user meets it, as ratios from one run.

    tools/bench/speed_ratios.py [--build DIR] [--items FILE] [--starts N]
        [--rounds N] [--turn-items N] [--paused N] [--user-words N]
        [--bench FILE]

(defaults: build/release, build/devset/heldout.tsv, 15, 2, 20, 30, 10000).
It prints
  start     the wall and processor time of a one-shot `quib convert あ`
            against the bare program (`quib --help`), medians of N runs of
            each, taken in turn;
  user      the processor time of the same items typed back to back (every
            key, the conversion and the commit) with an empty user
            dictionary and with one of --user-words words, each against
            none: the median and quartiles of the ratios of turns, and the
            median item of each;
  pace      the processor time of a whole item typed with 30 ms between
            keys against the same item typed back to back right beside it,
            for each of the three: the median and quartiles of the items'
            ratios, and the ratio of the medians (the analysis run in the
            pauses counts, the bench's own sleeping does not).
The three conditions are three processes of tools/bench/convert_bench
(--serve), each of which makes its dictionaries first (the words of the
large user dictionary are registered then, one change of the file each,
a minute or more, untimed) and then types what it is told. They take turns:
each turn gives the same --turn-items items to the three, one after
another, in an order that goes through every order of them from turn to
turn, and the paced items and their twins go round the same way. The
machine's pace drifts from minute to minute by more than the user
dictionary costs; a ratio taken between the twins of one turn leaves that
drift out, where medians of runs made one after another did not (the same
build gave 0.8 to 2.0 for the empty user dictionary that way). Its
quartiles say how far one turn's ratio may stray; a change is a finding
when the medians of runs of two builds differ by more than their
quartiles' spread does between runs of one.
Every figure is the process's own processor time but `start`'s wall, which
a loaded machine stretches: take that one on a quiet machine. The starts
run with HOME and the XDG folders in a fresh temporary folder of their own,
so that no other run of the program changes their user files between
starts: one start unmeasured makes the user's files, and the measured ones
begin once those have been left alone for longer than the settings' check
for a change in the same clock tick (two seconds), as a user's files are.
The user folders of the benches go to /dev/shm when TMPDIR is not set.
A build whose convert_bench does not serve yet is measured with another
build's (--bench): the bench then runs the --build's libraries and
dictionaries, as its quib.conf names them.
"""
import argparse
import itertools
import os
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


class Bench:
    """One convert_bench process serving a condition (tools/bench/convert_bench --serve)."""

    def __init__(self, binary, items, user_words, env):
        argv = [binary]
        if user_words is not None:
            argv += ["--user-words", str(user_words)]
        argv += ["--serve", items]
        self.argv = argv
        self.child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      text=True, bufsize=1, env=env)

    def ready(self):
        """The number of items, once the process made its dictionaries."""
        line = self.child.stdout.readline()
        if not line.startswith("ready "):
            sys.exit("speed_ratios: %s did not start: %r" % (" ".join(self.argv), line))
        return int(line.split()[1])

    def ask(self, command):
        """The cpu figure of each item the command typed, in ms."""
        self.child.stdin.write(command + "\n")
        self.child.stdin.flush()
        line = self.child.stdout.readline()
        if not line.startswith("cpu"):
            sys.exit("speed_ratios: %s answered %r to %r" % (" ".join(self.argv), line, command))
        return [float(x) for x in line.split()[1:]]

    def close(self):
        self.child.stdin.close()
        if self.child.wait() != 0:
            sys.exit("speed_ratios: %s failed" % " ".join(self.argv))


def quartiles(values):
    """The median and the first and third quartiles."""
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q2, q1, q3


def in_turns(benches, count, rounds, turn_items):
    """Each bench's cpu of every turn, summed over the turn's items.

    A turn gives the same run of items to every bench, one after another
    (the order changes from turn to turn through every order of them, so
    that none is always the first to wake or the last), and each bench
    types them back to back. A slow stretch of the machine is then shared
    by the turn's benches, and each ratio is taken between twins timed
    side by side.
    """
    orders = list(itertools.permutations(range(len(benches))))
    sums = [[] for _ in benches]
    items = [[] for _ in benches]
    turn = 0
    for _ in range(rounds):
        for first in range(0, count, turn_items):
            length = min(turn_items, count - first)
            for b in orders[turn % len(orders)]:
                cpu = benches[b].ask("b %d %d" % (first, length))
                sums[b].append(sum(cpu))
                items[b].extend(cpu)
            turn += 1
    return sums, items


def paced(benches, count):
    """Each bench's ratios of a paced item to its twin typed back to back.

    The item typed second finds the first one's dictionary reads and
    learning: every other pair the twin goes second. The benches take the
    pairs in turns, as in in_turns.
    """
    orders = list(itertools.permutations(range(len(benches))))
    ratios = [[] for _ in benches]
    cpu = [([], []) for _ in benches]
    for i in range(count):
        for b in orders[i % len(orders)]:
            if i % 2 == 0:
                twin = benches[b].ask("b %d 1" % i)[0]
                pace = benches[b].ask("p %d" % i)[0]
            else:
                pace = benches[b].ask("p %d" % i)[0]
                twin = benches[b].ask("b %d 1" % i)[0]
            cpu[b][0].append(pace)
            cpu[b][1].append(twin)
            if twin > 0:
                ratios[b].append(pace / twin)
    return ratios, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--items", default=os.path.join(SOURCE, "build", "devset", "heldout.tsv"))
    parser.add_argument("--starts", type=int, default=15)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--turn-items", type=int, default=20)
    parser.add_argument("--paused", type=int, default=30)
    parser.add_argument("--user-words", type=int, default=10000)
    parser.add_argument("--bench", help="a convert_bench that serves, for a build whose own "
                        "does not (it runs the --build's libraries and dictionaries)")
    args = parser.parse_args()
    args.turn_items = max(1, args.turn_items)
    quib = os.path.join(args.build, "bin", "quib")
    bench = args.bench or os.path.join(args.build, "bin", "convert_bench")
    for path in (quib, bench, args.items):
        if not os.path.exists(path):
            sys.exit("speed_ratios: no %s (./run.sh builds the release build; tools/devset the items)" % path)

    figures = starts(quib, args.starts)
    print("start (median of %d, `quib convert あ` / `quib --help`):" % args.starts)
    for what in ("wall", "cpu"):
        once, bare = figures[what]
        print("  %-4s %8.1f / %6.1f ms = %5.2f" % (what, once, bare, once / bare))

    env = dict(os.environ)
    # The bench loads the libraries and dictionaries its configuration
    # names: the build's, whichever build the bench itself comes from.
    config = os.path.join(args.build, "quib.conf")
    if os.path.exists(config):
        env["QUIB_CONFIG"] = config
    if "TMPDIR" not in env and os.path.isdir("/dev/shm"):
        env["TMPDIR"] = "/dev/shm"
    names = ["none", "empty", "%d words" % args.user_words]
    # The three make their dictionaries at once, untimed; they wait for
    # their commands once ready.
    benches = [Bench(bench, args.items, words, env) for words in (None, 0, args.user_words)]
    count = min(b.ready() for b in benches)
    sums, items = in_turns(benches, count, args.rounds, args.turn_items)
    turns = len(sums[0])
    print("user dictionary (cpu of the same items back to back against none, taken in turns:")
    print("  the median and quartiles of %d turns' ratios, %d items a turn; an item's median):"
          % (turns, args.turn_items))
    for b, name in enumerate(names):
        median = statistics.median(items[b])
        if b == 0:
            print("  %-12s %39s %7.3f ms" % (name, "", median))
            continue
        ratio, q1, q3 = quartiles([x / y for x, y in zip(sums[b], sums[0]) if y > 0])
        print("  %-12s %5.2f of none (quartiles %5.2f-%5.2f) %7.3f ms"
              % (name, ratio, q1, q3, median))
    if args.paused > 0:
        ratios, cpu = paced(benches, min(args.paused, count))
        print("pace (cpu of a whole item with 30 ms between keys / the same item back to back"
              " beside it:")
        print("  the median and quartiles of %d items' ratios; the ratio of the medians):"
              % len(ratios[0]))
        for b, name in enumerate(names):
            ratio, q1, q3 = quartiles(ratios[b])
            print("  %-12s %5.2f (quartiles %5.2f-%5.2f); %5.2f (%.3f / %.3f ms)"
                  % (name, ratio, q1, q3,
                     statistics.median(cpu[b][0]) / statistics.median(cpu[b][1]),
                     statistics.median(cpu[b][0]), statistics.median(cpu[b][1])))
    for b in benches:
        b.close()


if __name__ == "__main__":
    main()
