#!/usr/bin/env python3
"""Expected values of the easing curves, worked out here apart from the engine's code.

Every arithmetic step is rounded to float32 (a double result of two float32 operands
rounds to the same float32 as the float32 operation would); exp2 and sin are taken in
double and rounded once, which is why the test allows 1e-6 on the curves that use
them. Prints the rows of the table in easing_test.cpp:

    python3 engine/tests/ease_oracle.py
"""
import math
import struct


def f(x):
    """Rounds to the nearest float32."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def add(a, b): return f(a + b)
def sub(a, b): return f(a - b)
def mul(a, b): return f(a * b)
def exp2(x): return f(2.0 ** x)
def sin(x): return f(math.sin(x))


PI = f(3.1415927)


def bounce(x):
    k = f(7.5625)
    if x < f(1 / 2.75):
        return mul(mul(k, x), x)
    for limit, centre, floor in ((f(2 / 2.75), f(1.5 / 2.75), 0.75), (f(2.5 / 2.75), f(2.25 / 2.75), 0.9375)):
        if x < limit:
            d = sub(x, centre)
            return add(mul(mul(k, d), d), floor)
    d = sub(x, f(2.625 / 2.75))
    return add(mul(mul(k, d), d), 0.984375)


def ease(kind, t):
    t = f(t)
    if kind == 1: return mul(t, t)
    if kind == 2: return mul(sub(2, t), t)
    if kind == 3: return mul(mul(2, t), t) if t < 0.5 else sub(mul(sub(4, mul(2, t)), t), 1)
    if kind == 4: return mul(mul(t, t), t)
    if kind == 5: return add(mul(mul(sub(t, 1), sub(t, 1)), sub(t, 1)), 1)
    if kind == 6:
        if t < 0.5: return mul(mul(mul(4, t), t), t)
        d = sub(mul(2, t), 2)
        return add(mul(mul(sub(t, 1), d), d), 1)
    if kind == 7: return 0.0 if t == 0 else exp2(mul(10, sub(t, 1)))
    if kind == 8: return 1.0 if t == 1 else sub(1, exp2(mul(-10, t)))
    if kind == 9:
        if t == 0: return 0.0
        if t == 1: return 1.0
        if t < 0.5: return mul(exp2(sub(mul(20, t), 10)), 0.5)
        return sub(1, mul(exp2(sub(10, mul(20, t))), 0.5))
    if kind == 10: return mul(mul(sub(mul(f(2.70158), t), f(1.70158)), t), t)
    if kind == 11:
        d = sub(t, 1)
        return add(mul(mul(add(mul(f(2.70158), d), f(1.70158)), d), d), 1)
    if kind == 12:
        d = mul(2, t)
        if d < 1: return mul(mul(mul(sub(mul(f(3.5949094), d), f(2.5949094)), d), d), 0.5)
        g = sub(d, 2)
        return mul(add(mul(mul(add(mul(f(3.5949094), g), f(2.5949094)), g), g), 2), 0.5)
    if kind in (13, 14, 15) and t in (0.0, 1.0): return t
    if kind == 13: return mul(sin(mul(mul(-5, PI), sub(t, f(1.1)))), exp2(mul(10, sub(t, 1))))
    if kind == 14: return add(mul(sin(mul(mul(5, PI), sub(t, f(0.1)))), exp2(mul(-10, t))), 1)
    if kind == 15:
        d = mul(2, t)
        s = sin(mul(mul(5, PI), sub(d, f(1.1))))
        if d < 1: return mul(mul(-0.5, exp2(mul(10, sub(d, 1)))), s)
        return add(mul(mul(0.5, exp2(mul(-10, sub(d, 1)))), s), 1)
    if kind == 16: return sub(1, bounce(sub(1, t)))
    if kind == 17: return 1.0 if t >= 1 else bounce(t)
    if kind == 18:
        if t < 0.5: return mul(sub(1, bounce(sub(1, mul(2, t)))), 0.5)
        return mul(add(bounce(sub(mul(2, t), 1)), 1), 0.5)
    return t


def literal(x):
    """A C++ float literal that reads back as exactly x."""
    text = "%.9g" % x
    return text + ("f" if "." in text or "e" in text else ".0f")


if __name__ == "__main__":
    for kind in list(range(19)) + [19, 255]:
        values = ", ".join(literal(ease(kind, t)) for t in (0, 0.25, 0.5, 0.75, 1))
        exact = "false" if kind in (7, 8, 9, 13, 14, 15) else "true"
        print(f"    {{{kind}, {exact}, {{{values}}}}},")
