#!/usr/bin/env python3
"""Runs the method cases of the given files in Python and reports every case whose
outcome Python does not share.

A case line is `CALL => RESULT` or `CALL => RESULT ;; RECEIVER`. RESULT is the repr
of the result, or `Kind: message` for an error; RECEIVER is the repr of the receiver
after the call. Lines starting with `~ ` are this language's own behaviour and are
skipped; lines starting with `= ` must fail in Python with the same error kind,
whatever its message. With --fill, prints each line with Python's outcome instead.
"""
import ast
import sys


def python_outcome(call_text):
    call = ast.parse(call_text, mode="eval").body
    if not isinstance(call, ast.Call) or not isinstance(call.func, ast.Attribute):
        raise ValueError("not a method call: " + call_text)

    def value(node, scope):
        return eval(compile(ast.Expression(node), "<case>", "eval"), scope)

    receiver = value(call.func.value, {})
    scope = {"self": receiver}
    args = [value(a, scope) for a in call.args]
    keywords = {k.arg: value(k.value, scope) for k in call.keywords}
    try:
        result = repr(getattr(receiver, call.func.attr)(*args, **keywords))
    except Exception as error:  # the case expects the error's kind and text
        result = f"{type(error).__name__}: {error}"
    return result, repr(receiver), isinstance(receiver, str)


def parse_case(line):
    mark = line[:2] if line[:2] in ("~ ", "= ") else ""
    call, _, expected = line[len(mark):].partition(" => ")
    result, _, receiver = expected.partition(" ;; ")
    return mark, call.strip(), result.strip(), receiver.strip() if receiver else None


def main(argv):
    fill = "--fill" in argv
    files = [a for a in argv if a != "--fill"]
    mismatches = 0
    checked = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    if fill:
                        print(line)
                    continue
                mark, call, result, receiver = parse_case(line)
                got, got_receiver, is_str = python_outcome(call)
                if fill:
                    if mark == "~ ":
                        print(line)
                    else:
                        print(f"{mark}{call} => {got}" + ("" if is_str else f" ;; {got_receiver}"))
                    continue
                if mark == "~ ":
                    continue
                checked += 1
                if mark == "= ":
                    same = got.partition(":")[0] == result.partition(":")[0]
                else:
                    same = got == result
                if receiver is not None and got_receiver != receiver:
                    same = False
                if not same:
                    mismatches += 1
                    print(f"{path}:{number}: {call}\n  case:   {result} ;; {receiver}\n  python: {got} ;; {got_receiver}")
    if not fill:
        print(f"{checked} cases checked, {mismatches} differ from Python")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
