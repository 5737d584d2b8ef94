"""Runs every benchmark program under tavlo-script, python3, pypy3 and lua5.4,
checks that each runtime prints the same checksum, and prints a table of median
wall times, peak memory and the ratios to CPython and to Lua.

The tree's own programs are in programs/, each with a Lua twin. Programs
adapted from outside the tree are not kept in it: when the folder named by
TAVLO_BENCH_OUTSIDE (by default build/bench-outside/) holds some, they run too
(no Lua twins), marked "+" in the table and summed up apart as well as
together with the tree's.

A program whose first line reads "# ticks: FUNCTION:COUNT ..." is run as ticks:
its module body first, then each function COUNT times, one call per tick
(tavlo-script run --call, and tick_driver.py for the Python runtimes). The Lua
program of the same name runs the same ticks itself.

Times are wall-clock by default; --clock cpu times the children's user plus
system time instead, which a busy machine disturbs less. --instructions also
counts the instructions tavlo-script executes per program, the figure a shared
machine disturbs least: with perf stat where the processor's counters can be
read, and with valgrind's callgrind (far slower) where they cannot, as in most
virtual machines.

Usage: run_benchmarks.py [--tavlo PATH] [--repeat N] [--clock wall|cpu] [--instructions] [PROGRAM...]"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = os.path.join(HERE, "programs")
ROOT = os.path.dirname(HERE)
OUTSIDE = os.environ.get("TAVLO_BENCH_OUTSIDE", os.path.join(ROOT, "build", "bench-outside"))
TIME = "/usr/bin/time"  # GNU time, for the peak memory of each run


def tick_specs(path):
    with open(path, encoding="utf-8") as source:
        first = source.readline().strip()
    if not first.startswith("# ticks:"):
        return []
    return first[len("# ticks:"):].split()


def program_folder(name):
    """The folder holding a program: the tree's own, or the outside folder for the adapted ones."""
    return OUTSIDE if os.path.exists(os.path.join(OUTSIDE, name + ".py")) else PROGRAMS


def commands(name, runtimes):
    """The command line of each runtime for one program, by runtime name."""
    folder = program_folder(name)
    script = os.path.join(folder, name + ".py")
    specs = tick_specs(script)
    driver = os.path.join(HERE, "tick_driver.py")
    result = {}
    for runtime, path in runtimes.items():
        if runtime == "tavlo":
            calls = []
            for spec in specs:
                calls += ["--call", name + "." + spec]
            result[runtime] = [path, "run", script] + calls
        elif runtime == "lua":
            twin = os.path.join(folder, name + ".lua")
            if os.path.exists(twin):
                result[runtime] = [path, twin]
        elif specs:
            result[runtime] = [path, driver, script] + specs
        else:
            result[runtime] = [path, script]
    return result


def run_once(command, clock):
    """Seconds, peak resident kilobytes, exit status and output of one run.

    The peak comes from GNU time, which starts the program from a small process of
    its own: a child forked from this script would count this script's memory too."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile(mode="r") as report:
        started = time.perf_counter()
        child = subprocess.Popen([TIME, "-f", "%M %U %S", "-o", report.name] + command,
                                 stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        # The children's processor time from wait4 rather than from GNU time's report,
        # which rounds it to 10 ms steps: too coarse for programs of a few tenths of
        # a second. It includes GNU time's own start, well under a millisecond.
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        elapsed = time.perf_counter() - started
        fields = report.read().split()[-3:]
        peak = int(fields[0])
        if clock == "cpu":
            elapsed = usage.ru_utime + usage.ru_stime
        out.seek(0)
        err.seek(0)
        return elapsed, peak, child.returncode, out.read(), err.read()


def count_instructions(command):
    """Instructions one run executes in user space, or None when nothing can count them."""
    with tempfile.NamedTemporaryFile(mode="r") as report:
        if shutil.which("perf"):
            subprocess.run(["perf", "stat", "-x", ",", "-e", "instructions:u", "-o", report.name, "--"] + command,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            for line in report.read().splitlines():
                fields = line.split(",")
                if len(fields) > 2 and fields[2].startswith("instructions") and fields[0].isdigit():
                    return int(fields[0])
        if shutil.which("valgrind"):
            done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
            found = re.search(rb"Collected : (\d+)", done.stderr)
            if found:
                return int(found.group(1))
    return None


def measure(command, repeat, clock):
    times, peaks = [], []
    output = None
    for _ in range(repeat):
        elapsed, peak, code, out, err = run_once(command, clock)
        if code != 0:
            return None, f"exit {code}: {err.decode(errors='replace').strip()[-400:]}"
        if output is not None and out != output:
            return None, "printed something different on another run"
        output = out
        times.append(elapsed)
        peaks.append(peak)
    times.sort()
    return (times[len(times) // 2], max(peaks), output), None


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def find_runtimes(tavlo):
    wanted = {
        "tavlo": tavlo,
        # Debian's CPython, where it is installed, rather than another one on PATH.
        "python3": "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else shutil.which("python3"),
        "pypy3": shutil.which("pypy3"),
        "lua": shutil.which("lua5.4"),
    }
    found = {}
    for runtime, path in wanted.items():
        if path and os.path.exists(path):
            found[runtime] = path
        else:
            print(f"note: {runtime} not found; its columns stay empty", file=sys.stderr)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tavlo", default=os.path.join(ROOT, "build", "bench", "bin", "tavlo-script"))
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--clock", choices=["wall", "cpu"], default="wall")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions tavlo-script executes per program")
    parser.add_argument("programs", nargs="*")
    options = parser.parse_args()

    names = options.programs or sorted(
        f[:-3] for f in os.listdir(PROGRAMS) if f.endswith(".py")) + sorted(
        f[:-3] for f in os.listdir(OUTSIDE) if f.endswith(".py"))
    if not os.path.exists(TIME):
        print(f"{TIME} is missing: install the Debian package time", file=sys.stderr)
        return 2
    runtimes = find_runtimes(options.tavlo)
    if "tavlo" not in runtimes:
        print(f"no tavlo-script at {options.tavlo}; build it with ./dev bench", file=sys.stderr)
        return 2

    order = ["tavlo", "python3", "pypy3", "lua"]
    rows = []
    failed = False
    for name in names:
        row = {"name": name}
        checksums = {}
        for runtime, command in commands(name, runtimes).items():
            measured, problem = measure(command, options.repeat, options.clock)
            if problem:
                print(f"{name}: {runtime} failed: {problem}", file=sys.stderr)
                failed = True
                continue
            seconds, peak, output = measured
            row[runtime] = (seconds, peak)
            if runtime == "tavlo" and options.instructions:
                row["instructions"] = count_instructions(command)
            checksums[runtime] = output.decode(errors="replace").strip()
        if len(set(checksums.values())) > 1:
            failed = True
            print(f"{name}: the checksums differ:", file=sys.stderr)
            for runtime, text in checksums.items():
                print(f"  {runtime}: {text}", file=sys.stderr)
        rows.append(row)
        print(f"{name}: {checksums.get('tavlo', '?')}", file=sys.stderr)

    header = f"{'program':<15}"
    for runtime in order:
        header += f"{runtime + ' s':>11}{'MiB':>7}"
    header += f"{'vs CPython':>12}{'vs Lua':>9}"
    if options.instructions:
        header += f"{'tavlo Minstr':>14}"
    print(header)
    print("-" * len(header))
    speedups, lua_ratios = [], []
    set_speedups = {PROGRAMS: [], OUTSIDE: []}
    targets = {"at least 1.3x CPython's speed on every program": True, "peak memory within CPython's on every program": True}
    for row in rows:
        outside = program_folder(row["name"]) == OUTSIDE
        line = f"{('+' if outside else '') + row['name']:<15}"
        for runtime in order:
            if runtime in row:
                seconds, peak = row[runtime]
                line += f"{seconds:>11.3f}{peak / 1024:>7.1f}"
            else:
                line += f"{'-':>11}{'-':>7}"
        tavlo = row.get("tavlo")
        python = row.get("python3")
        lua = row.get("lua")
        if tavlo and python:
            speedups.append(python[0] / tavlo[0])
            set_speedups[OUTSIDE if outside else PROGRAMS].append(python[0] / tavlo[0])
            line += f"{python[0] / tavlo[0]:>11.2f}x"
            targets["at least 1.3x CPython's speed on every program"] &= python[0] >= 1.3 * tavlo[0]
            targets["peak memory within CPython's on every program"] &= tavlo[1] <= python[1]
        else:
            line += f"{'-':>12}"
        if tavlo and lua:
            lua_ratios.append(tavlo[0] / lua[0])
            line += f"{tavlo[0] / lua[0]:>8.2f}x"
        else:
            line += f"{'-':>9}"
        if options.instructions:
            count = row.get("instructions")
            line += f"{count / 1e6:>14.0f}" if count else f"{'-':>14}"
        print(line)
    print("-" * len(header))
    speedup = geometric_mean(speedups)
    lua_ratio = geometric_mean(lua_ratios)
    print(f"median {options.clock} times of {options.repeat} runs")
    print(f"geometric mean: {speedup:.2f}x the speed of CPython; {lua_ratio:.2f}x Lua's time")
    for folder, label in ((PROGRAMS, "the tree's programs"), (OUTSIDE, "the programs from outside (+)")):
        if set_speedups[folder]:
            print(f"  {label}: {geometric_mean(set_speedups[folder]):.2f}x the speed of CPython, "
                  f"slowest {min(set_speedups[folder]):.2f}x")
    print("vs CPython: CPython's time over tavlo-script's (higher is faster)")
    print("vs Lua: tavlo-script's time over Lua's (lower is faster)")
    targets["geometric mean at least 2x CPython's speed"] = speedup >= 2.0
    targets["geometric mean within 1.5x Lua's time"] = lua_ratio <= 1.5
    for target, met in targets.items():
        print(f"  {'met    ' if met else 'NOT MET'}  {target}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
