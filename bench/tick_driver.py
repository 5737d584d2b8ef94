"""Runs a benchmark program under python3 or pypy3 the way `tavlo-script run` runs
it with --call: the module body first, then each named function as many times as
asked, one call per tick. Usage: tick_driver.py PROGRAM FUNCTION[:COUNT]..."""

import sys


def main():
    # Compiled and run in a namespace of its own rather than through runpy, whose
    # imports cost CPython about 20 ms and PyPy about 45 ms at every start: time
    # the programs' work, not the driver's.
    program = sys.argv[1]
    with open(program, encoding="utf-8") as source:
        code = compile(source.read(), program, "exec")
    names = {"__name__": "benchmark", "__file__": program, "__builtins__": __builtins__}
    exec(code, names)
    for spec in sys.argv[2:]:
        name, _, count = spec.partition(":")
        function = names[name]
        for _ in range(int(count or 1)):
            function()


if __name__ == "__main__":
    main()
