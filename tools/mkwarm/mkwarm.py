#!/usr/bin/env python3
"""Makes the warm list of the core library (see ce/soto/code_warming.h).

mkwarm.py --quib QUIB [--config CONF] --library LIB --out FILE
          [--library LIB --out FILE ...] --readings FILE

Types every reading of FILE through `QUIB [--config CONF] convert
--no-learn --key-pause 1 -` under callgrind, one profile per request, and
writes to --out the code lines of LIB that the requests run: those that
every kind of request runs from its entry (r), and beyond those the lines
of conversions (v) and of commits (c), each line that at least --share of
the requests of its kind ran. A second run profiles the analysis steps
that typed keys start (a), one profile per step: on the session's thread
a step begins while its request still runs, and callgrind's collection is
one switch for all threads, so the two cannot be told apart in one run.
(A key after a pause runs its step at its own end, so the requests'
lines take in most of the steps'.)
Further --library/--out pairs write the lines of other libraries the
requests run (the dictionary engine's, the C library's) beside them, the
kinds still told by the first library's functions. The list begins with LIB's build id, so that the library never warms
lines of another build. Warming only saves time: when the list cannot be
made (no valgrind, a profile that fails), it holds only a comment saying
why, the library warms nothing, and the build goes on.
"""

import argparse
import collections
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile

LINE = 64  # bytes of a cache line


def build_id(path):
    """The GNU build id of an ELF64 little-endian file, in hex, or ''."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:4] != b'\x7fELF' or data[4] != 2 or data[5] != 1:
        return ''
    phoff, = struct.unpack_from('<Q', data, 0x20)
    phentsize, phnum = struct.unpack_from('<HH', data, 0x36)
    for i in range(phnum):
        p_type, _, p_offset, _, _, p_filesz = struct.unpack_from('<IIQQQQ', data, phoff + i * phentsize)
        if p_type != 4:  # PT_NOTE
            continue
        at, end = p_offset, p_offset + p_filesz
        while at + 12 <= end:
            namesz, descsz, kind = struct.unpack_from('<III', data, at)
            name = at + 12
            desc = name + (namesz + 3) // 4 * 4
            if kind == 3 and data[name:name + namesz] == b'GNU\0':  # NT_GNU_BUILD_ID
                return data[desc:desc + descsz].hex()
            at = desc + (descsz + 3) // 4 * 4
    return ''


def profile_lines(dump, libraries, step=False):
    """The kind of the request a callgrind dump holds ('a' for every dump
    of a `step` run) and the code lines it ran of each of `libraries`, by
    name (None when it ran none of the first)."""
    lines = {library: set() for library in libraries}
    functions = set()
    obj, after_call = None, False
    with open(dump, encoding='utf-8', errors='replace') as f:
        for row in f:
            if row.startswith('ob='):
                obj = os.path.basename(row[3:].strip())
            elif row.startswith('fn='):
                functions.add(row[3:].strip())
            elif row.startswith('calls='):
                after_call = True  # the next row is the call's cost, not an instruction's
            elif row.startswith('0x'):
                if after_call:
                    after_call = False
                    continue
                fields = row.split()
                if obj in lines and len(fields) > 2 and int(fields[2]) > 0:
                    lines[obj].add(int(fields[0], 16) // LINE * LINE)
    if not lines[libraries[0]]:
        return None, None
    if step:
        return 'a', lines
    if any(name.startswith('CManager::CnvProc(') for name in functions):
        return 'v', lines
    if any(name.startswith('CManager::KakuteiAll(') for name in functions):
        return 'c', lines
    return 'r', lines


def no_list(outs, why):
    for out in outs:
        with open(out, 'w') as f:
            f.write('# no profile: %s, so nothing is warmed\n' % why)
    print('mkwarm: %s; the core warms no code' % why, file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--quib', required=True)
    parser.add_argument('--config')
    parser.add_argument('--library', required=True, action='append')
    parser.add_argument('--readings', required=True)
    parser.add_argument('--out', required=True, action='append')
    parser.add_argument('--share', type=float, default=0.2)
    args = parser.parse_args()
    if len(args.library) != len(args.out):
        parser.error('every --library needs its --out')

    identities = [build_id(library) for library in args.library]
    for library, identity in zip(args.library, identities):
        if not identity:
            return no_list(args.out, '%s has no build id' % library)
    with open(args.readings, encoding='utf-8') as f:
        readings = [r.strip() for r in f if r.strip() and not r.startswith('#')]
    if shutil.which('valgrind') is None:
        return no_list(args.out, 'valgrind is not installed')

    libraries = [os.path.basename(library) for library in args.library]
    seen = {library: {kind: collections.Counter() for kind in 'rvca'} for library in libraries}
    requests = collections.Counter()
    for step, function in ((False, 'CommunicateSession'),
                           (True, 'CManager::SepamainBackGroundCall()')):
        with tempfile.TemporaryDirectory(prefix='mkwarm.') as folder:
            env = dict(os.environ, XDG_DATA_HOME=folder)
            command = ['valgrind', '--tool=callgrind', '--dump-instr=yes',
                       '--compress-strings=no', '--compress-pos=no', '--collect-atstart=no',
                       '--toggle-collect=' + function, '--dump-after=' + function,
                       '--callgrind-out-file=' + os.path.join(folder, 'profile'),
                       args.quib] + (['--config', args.config] if args.config else []) + [
                       'convert', '--no-learn', '--key-pause', '1', '-']
            run = subprocess.run(command, input='\n'.join(readings) + '\n', text=True, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if run.returncode != 0:
                print(run.stderr[-2000:], file=sys.stderr)
                return no_list(args.out, 'the profiled run failed (exit %d)' % run.returncode)
            for dump in glob.glob(os.path.join(folder, 'profile.*')):
                kind, lines = profile_lines(dump, libraries, step)
                if kind is None:
                    continue
                requests[kind] += 1
                for library in libraries:
                    seen[library][kind].update(lines[library])
    if not all(requests[kind] for kind in 'rvc'):
        return no_list(args.out, 'the profile holds no %s' % ', '.join(
            name for kind, name in (('r', 'request'), ('v', 'conversion'), ('c', 'commit'))
            if not requests[kind]))

    for library, identity, path in zip(libraries, identities, args.out):
        chosen = {}
        for kind in 'rvca':
            chosen[kind] = {line for line, n in seen[library][kind].items()
                            if n >= args.share * requests[kind]}
        # What every request warms from its entry is not warmed again: a
        # step follows its request at once.
        for kind in 'vca':
            chosen[kind] -= chosen['r']
        with open(path + '.tmp', 'w') as out:
            out.write('# The code lines of %s that the core\'s requests run, by '
                      'tools/mkwarm/mkwarm.py\n'
                      '# from %d requests, %d conversions, %d commits and %d analysis steps.\n'
                      % (library, requests['r'], requests['v'], requests['c'], requests['a']))
            out.write('build-id %s\n' % identity)
            for kind in 'rvca':
                for line in sorted(chosen[kind]):
                    out.write('%s %x\n' % (kind, line))
        os.replace(path + '.tmp', path)
        print('mkwarm: %s: %d request lines, %d conversion lines, %d commit lines, '
              '%d analysis lines' % (path, len(chosen['r']), len(chosen['v']),
                                     len(chosen['c']), len(chosen['a'])), file=sys.stderr)


if __name__ == '__main__':
    main()
