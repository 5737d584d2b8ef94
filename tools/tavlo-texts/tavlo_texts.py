#!/usr/bin/env python3
"""tavlo-texts: lists every English text the editor's interface can show, with
where it is used, and checks the locale tables against that list.

  tavlo_texts.py list  [--root DIR] [--runtime PROGRAM] [--json]
  tavlo_texts.py check [--root DIR] [--runtime PROGRAM] [--tables DIR] [--complete]
  tavlo_texts.py variables [--root DIR]

PROGRAM is tavlo-texts-runtime, which reports the texts of the command, menu
and pane kind tables as the libraries hold them. `check` exits 1 on an entry
whose placeholders differ from its English, an entry for a text the interface no
longer shows, or a missing singular form; missing translations fail it only with
--complete (or TAVLO_L10N_COMPLETE=1 in the environment)."""

import argparse
import json
import os
import subprocess
import sys

# Running from the source tree leaves no compiled copies in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from texts_check import check  # noqa: E402
from texts_scan import add_runtime_strings, scan  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def extract(root, runtime):
    texts = scan(root)
    if runtime:
        result = subprocess.run([runtime], capture_output=True, text=True, check=False)
        if result.returncode != 0:
            sys.exit(f"tavlo-texts: {runtime} failed: {result.stderr.strip()}")
        for section in result.stdout.split("\n\n"):
            lines = section.strip("\n").split("\n")
            if lines and lines[0].startswith("# "):
                add_runtime_strings(texts, lines[1:], lines[0][2:])
    return texts


def main(argv=None):
    parser = argparse.ArgumentParser(prog="tavlo-texts")
    parser.add_argument("command", choices=("list", "check", "variables"))
    parser.add_argument("--root", default=ROOT, help="the source tree (default: this checkout)")
    parser.add_argument("--runtime", help="the tavlo-texts-runtime program")
    parser.add_argument("--tables", help="the folder of the locale tables (default: editor/base)")
    parser.add_argument("--json", action="store_true", help="list as JSON")
    parser.add_argument("--complete", action="store_true", help="fail on any missing translation")
    args = parser.parse_args(argv)

    texts = extract(args.root, args.runtime)
    for conflict in texts.conflicts:
        print(f"warning: {conflict}", file=sys.stderr)

    if args.command == "variables":
        for place in texts.variable_sites:
            print(place)
        print(f"{len(texts.variable_sites)} lookups take their text from a variable")
        return 0

    if args.command == "list":
        every = texts.sorted()
        if args.json:
            json.dump([{k: v for k, v in vars(t).items() if v is not None} for t in every], sys.stdout,
                      ensure_ascii=False, indent=1)
            print()
        else:
            for t in every:
                shown = t.english if t.key == t.english else f"{t.key} = {t.english}"
                if t.plural:
                    shown += f" | {t.plural}"
                if t.platform:
                    shown += f" [{t.platform} only]"
                print(f"{shown}\t{' '.join(t.places)}")
        linux = sum(1 for t in every if t.platform is None)
        print(f"{len(every)} texts ({linux} shown on Linux)", file=sys.stderr)
        return 0

    complete = args.complete or os.environ.get("TAVLO_L10N_COMPLETE") == "1"
    report = check(texts, args.tables or os.path.join(args.root, "editor", "base"))
    for error in report.errors:
        print(f"error: {error}")
    required = sum(1 for t in texts.by_key.values() if t.platform is None)
    print(f"{required} texts shown on Linux, {len(texts.by_key)} in all; "
          f"{len(texts.variable_sites)} lookups take their text from a variable (see `variables`)")
    for code, keys in report.missing.items():
        print(f"{code}: {report.entries.get(code, 0)} entries, {len(keys)} texts untranslated")
    if report.failed(complete):
        if complete and any(report.missing.values()):
            print("Translations are missing (the first of each locale):")
            for code, keys in report.missing.items():
                if keys:
                    print(f"  {code}: {keys[0]!r}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
