"""Runs a benchmark program under python3 or pypy3 the way `tavlo-script run` runs
it with --call: the module body first, then each named function as many times as
asked, one call per tick. Usage: tick_driver.py PROGRAM FUNCTION[:COUNT]..."""

import runpy
import sys


def main():
    program = sys.argv[1]
    names = runpy.run_path(program, run_name="benchmark")
    for spec in sys.argv[2:]:
        name, _, count = spec.partition(":")
        function = names[name]
        for _ in range(int(count or 1)):
            function()


if __name__ == "__main__":
    main()
