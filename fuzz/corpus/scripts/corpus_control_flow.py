"""Branches, loops and the statements around them."""

import math
import random as rng
from math import floor, sqrt as root
from collections import (
    deque,
    OrderedDict,
)

state = "idle"
ticks = 0

if state == "idle":
    state = "walk"
elif state == "walk":
    state = "run"
elif state in ("run", "jump"):
    pass
else:
    state = "idle"

while ticks < 10:
    ticks += 1
    if ticks % 2:
        continue
    if ticks > 8:
        break
else:
    ticks = -1

for index, value in enumerate([3, 2, 1]):
    if value == 2: print(index); continue
    assert value != 0, "values are never zero"
else:
    pass

for row in range(3):
    for col in range(3):
        if row == col:
            break

try:
    ticks = int("7")
except ValueError as problem:
    ticks = 0
except (TypeError, KeyError):
    pass
else:
    ticks += 1
finally:
    ticks -= 1


def check(x):
    if x < 0:
        raise ValueError("negative")
    if x > 100:
        raise
    return math.floor(root(x))


temporary = [1]
del temporary
if ticks: pass
while False: break
