#!/usr/bin/env python3
"""tools/bench/speed_ratios.py's turns: every condition types the same items
side by side, in every order, so that a slow stretch of the machine falls on
the twins of a ratio and not on one condition; and convert_bench --serve
answers the commands the turns are made of (when SPEED_RATIOS_BENCH names
it, with QUIB_CONFIG naming its build's configuration)."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools',
                    'bench', 'speed_ratios.py')
spec = importlib.util.spec_from_file_location('speed_ratios', TOOL)
speed_ratios = importlib.util.module_from_spec(spec)
spec.loader.exec_module(speed_ratios)


class Machine:
    """A clock that moves an item at a time, and the machine's pace at each
    item: `pace(n)` is how many times slower than usual the n-th item typed
    goes."""

    def __init__(self, pace=lambda n: 1.0):
        self.now = 0
        self.pace = pace
        self.log = []


class FakeBench:
    """Answers as convert_bench --serve does: an item costs its base time
    times the condition's factor times the machine's pace at the moment."""

    def __init__(self, machine, name, factor, paced_factor=1.0):
        self.machine, self.name = machine, name
        self.factor, self.paced_factor = factor, paced_factor
        self.commands = []

    def item(self, i):
        pace = self.machine.pace(self.machine.now)
        self.machine.now += 1
        return (1.0 + (i % 7) * 0.25) * self.factor * pace

    def ask(self, command):
        self.commands.append(command)
        self.machine.log.append((self.name, command))
        kind, *numbers = command.split()
        if kind == 'b':
            first, count = int(numbers[0]), int(numbers[1])
            return [self.item(i) for i in range(first, first + count)]
        return [self.item(int(numbers[0])) * self.paced_factor]


class Turns(unittest.TestCase):
    def benches(self, machine, factors=(1.0, 1.25, 1.5)):
        return [FakeBench(machine, n, f) for n, f in zip('ABC', factors)]

    def test_every_bench_types_the_same_runs_of_items_in_every_order(self):
        machine = Machine()
        benches = self.benches(machine)
        sums, items = speed_ratios.in_turns(benches, 45, 2, 20)
        runs = ['b 0 20', 'b 20 20', 'b 40 5'] * 2
        for bench in benches:
            self.assertEqual(bench.commands, runs, bench.name)
        self.assertEqual([len(s) for s in sums], [6, 6, 6])
        self.assertEqual([len(i) for i in items], [90, 90, 90])
        # Each turn is three consecutive commands, one a bench; over six
        # turns the orders are the six permutations, each bench first twice.
        orders = [tuple(name for name, _ in machine.log[t * 3:t * 3 + 3]) for t in range(6)]
        self.assertEqual(len(set(orders)), 6, orders)
        for name in 'ABC':
            self.assertEqual(sum(order[0] == name for order in orders), 2, name)

    def test_the_machine_drifting_does_not_move_the_paired_ratio(self):
        # 1,520 items in turns of 20 over three benches: 4,560 items typed.
        cases = [
            # what the machine does, its pace at the n-th item typed
            ('steady', lambda n: 1.0),
            ('the first half twice as slow', lambda n: 2.0 if n < 2280 else 1.0),
            ('a third three times as slow', lambda n: 3.0 if 1500 <= n < 3000 else 1.0),
            ('slowing down all along', lambda n: 1.0 + n / 1000),
            ('stretches of 200 items alternately slow', lambda n: 2.5 if n // 200 % 2 else 1.0),
        ]
        for what, pace in cases:
            with self.subTest(what):
                benches = self.benches(Machine(pace))
                sums, _ = speed_ratios.in_turns(benches, 1520, 1, 20)
                for b, factor in ((1, 1.25), (2, 1.5)):
                    ratio, q1, q3 = speed_ratios.quartiles(
                        [x / y for x, y in zip(sums[b], sums[0])])
                    # A turn whose benches straddle a change of pace is off,
                    # and a steady drift moves a turn's twins a little apart;
                    # the median and the quartiles stay.
                    self.assertAlmostEqual(ratio, factor, delta=0.03 * factor)
                    self.assertAlmostEqual(q1, factor, delta=0.05 * factor)
                    self.assertAlmostEqual(q3, factor, delta=0.05 * factor)

    def test_each_paced_item_is_paired_with_its_own_twin_on_either_side(self):
        machine = Machine(lambda n: 5.0 if 10 <= n < 20 else 1.0)
        benches = [FakeBench(machine, n, f, 2.0) for n, f in zip('ABC', (1.0, 1.3, 1.6))]
        ratios, cpu = speed_ratios.paced(benches, 6)
        for b, bench in enumerate(benches):
            # The twin goes first on even items, second on odd ones, right
            # beside its paced item in the same process.
            pairs = [bench.commands[i:i + 2] for i in range(0, len(bench.commands), 2)]
            self.assertEqual(pairs, [['b 0 1', 'p 0'], ['p 1', 'b 1 1'], ['b 2 1', 'p 2'],
                                     ['p 3', 'b 3 1'], ['b 4 1', 'p 4'], ['p 5', 'b 5 1']])
            self.assertEqual(len(cpu[b][0]), 6)
            self.assertEqual(len(ratios[b]), 6)
        # The slow stretch covers whole pairs here: every ratio is the pace's.
        for b in range(3):
            for r in ratios[b]:
                self.assertAlmostEqual(r, 2.0, places=6)

    def test_quartiles_of_a_table(self):
        cases = [
            ([1.0], (1.0, 1.0, 1.0)),
            ([1.0, 2.0, 3.0, 4.0, 5.0], (3.0, 2.0, 4.0)),
            ([5.0, 1.0, 4.0, 2.0, 3.0], (3.0, 2.0, 4.0)),
        ]
        for values, expected in cases:
            self.assertEqual(speed_ratios.quartiles(values), expected, values)


@unittest.skipUnless(os.environ.get('SPEED_RATIOS_BENCH'), 'no convert_bench named')
class Serve(unittest.TestCase):
    def test_answers_the_commands_of_the_turns_and_refuses_others(self):
        with tempfile.TemporaryDirectory() as folder:
            items = os.path.join(folder, 'items.tsv')
            with open(items, 'w', encoding='utf-8') as f:
                f.write('# reading\texpected\nかな\t仮名\nきょうは\t今日は\nあめ\t雨\n')
            env = dict(os.environ, TMPDIR=folder)
            bench = speed_ratios.Bench(os.environ['SPEED_RATIOS_BENCH'], items, 0, env)
            try:
                self.assertEqual(bench.ready(), 3)
                self.assertEqual(len(bench.ask('b 0 3')), 3)
                self.assertEqual(len(bench.ask('b 2 1')), 1)
                paced = bench.ask('p 1')
                self.assertEqual(len(paced), 1)
                self.assertGreater(paced[0], 0)
                # Past the last item: refused, and the process ends with 1.
                bench.child.stdin.write('b 2 2\n')
                bench.child.stdin.flush()
                self.assertEqual(bench.child.stdout.readline(), '')
                self.assertEqual(bench.child.wait(timeout=60), 1)
            finally:
                if bench.child.poll() is None:
                    bench.child.kill()
                    bench.child.wait()
            # Nothing of the bench's user folder is left in TMPDIR.
            self.assertEqual(sorted(os.listdir(folder)), ['items.tsv'])


if __name__ == '__main__':
    unittest.main()
