#!/usr/bin/env python3
"""Which backtraces hold more heap at one moment of a heaptrack recording than at an
earlier one: the live growth of a long run, by where it was allocated.

heaptrack_print's leak list is what is still live when the recording ends; in a recording
of a running program (tools/soak.py --heaptrack) that is also every picture, frame and
window made since it began that replaced an older one. Comparing two moments of the
same recording leaves only what accumulates. A place is the backtrace up to the first frame
in the program's own code. Each moment is the one with the least live
memory within --window seconds of the time asked for, so a passing frame or a worker
thread that is about to end does not count.

Usage:
    tools/heap_growth.py RECORDING.zst [--from SECONDS] [--to SECONDS] [--window 15]
                         [--frames 12] [--top 15]
--from defaults to a third of the recording, --to to its end; times count from the
start of the recording. Until the skin has been loaded again once (a switch between
windowed and fullscreen), its pictures made since the start replace ones made before it
and count as growth: --from belongs after that.
"""

import argparse
import collections
import subprocess
import sys


class Recording:
    """The interpreted heaptrack data: strings, instruction pointers, traces and allocation
    sites, and the number of live allocations per site at the two moments."""

    def __init__(self, path):
        self.path = path
        self.strings = [""]
        self.ips = [(0, 0)]  # (module, function)
        self.program = ""
        self.traces = [(0, 0)]
        self.sites = []  # (size, trace)

    def frames(self, trace, count):
        """The place of an allocation: its backtrace up to the first frame in the program's
        own code, at most `count` frames."""
        names = []
        while trace and len(names) < count:
            ip, trace = self.traces[trace]
            module, function = self.ips[ip] if ip < len(self.ips) else (0, 0)
            names.append(self.strings[function] if 0 < function < len(self.strings) else "??")
            if 0 < module < len(self.strings) and self.strings[module] == self.program:
                break
        return tuple(names)

    def live_at(self, wanted, window):
        """For each wanted time, the live count per site at the quietest moment near it."""
        live = collections.Counter()
        total, now = 0, 0.0
        best = {}
        decompress = subprocess.Popen(["zstd", "-dc", self.path], stdout=subprocess.PIPE, text=True,
                                      errors="replace")
        for line in decompress.stdout:
            kind = line[0]
            if kind == "+":
                site = int(line[2:], 16)
                live[site] += 1
                total += self.sites[site][0]
            elif kind == "-":
                site = int(line[2:], 16)
                live[site] -= 1
                total -= self.sites[site][0]
            elif kind == "a":
                size, trace = line[2:].split()
                self.sites.append((int(size, 16), int(trace, 16)))
            elif kind == "t":
                ip, parent = line[2:].split()
                self.traces.append((int(ip, 16), int(parent, 16)))
            elif kind == "i":
                fields = line[2:].split()
                self.ips.append((int(fields[1], 16), int(fields[2], 16) if len(fields) > 2 else 0))
            elif kind == "s":
                self.strings.append(line[2:].rstrip("\n").partition(" ")[2])
            elif kind == "X":
                self.program = line[2:].strip()
            elif kind == "c":
                now = int(line[2:], 16) / 1000.0
                for i, t in enumerate(wanted):
                    if t is not None and abs(now - t) <= window and (i not in best or total < best[i][1]):
                        best[i] = (now, total, collections.Counter(live))
        if decompress.wait() != 0:
            sys.exit(f"{self.path}: zstd could not read it")
        ends = (now, total, collections.Counter(live))
        return [best.get(i, ends) if t is not None else ends for i, t in enumerate(wanted)], now


def duration(path):
    last = 0
    with subprocess.Popen(["zstd", "-dc", path], stdout=subprocess.PIPE, text=True, errors="replace") as p:
        for line in p.stdout:
            if line[0] == "c":
                last = int(line[2:], 16)
    return last / 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("recording")
    parser.add_argument("--from", dest="start", type=float)
    parser.add_argument("--to", dest="end", type=float)
    parser.add_argument("--window", type=float, default=15)
    parser.add_argument("--frames", type=int, default=12,
                        help="at most this many backtrace frames make one place")
    parser.add_argument("--top", type=int, default=15)
    args = parser.parse_args()
    start = args.start if args.start is not None else duration(args.recording) / 3
    recording = Recording(args.recording)
    (a, b), _ = recording.live_at([start, args.end], args.window)
    print(f"live at {a[0]:.0f} s: {a[1] / 1024:.0f} kB; at {b[0]:.0f} s: {b[1] / 1024:.0f} kB; "
          f"growth {(b[1] - a[1]) / 1024:+.0f} kB ({(b[1] - a[1]) / 1024 / max(b[0] - a[0], 1) * 60:+.1f} kB/min)")
    growth = collections.Counter()
    for site in set(a[2]) | set(b[2]):
        change = b[2][site] - a[2][site]
        if change:
            size, trace = recording.sites[site]
            growth[recording.frames(trace, args.frames)] += change * size
    ranked = sorted(growth.items(), key=lambda item: -item[1])
    print("\ngrew most:")
    for place, grown in ranked[:args.top]:
        if grown <= 0:
            break
        print(f"{grown / 1024:+9.1f} kB  " + "\n             <- ".join(place))
    print("\nshrank most:")
    for place, grown in reversed(ranked[-5:]):
        if grown < 0:
            print(f"{grown / 1024:+9.1f} kB  " + " <- ".join(name[:60] for name in place[:5]))


if __name__ == "__main__":
    main()
