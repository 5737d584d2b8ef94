# f-strings and printed output that spans several prints.

total = 35
history = [0, 1, 3]
a, b, c = 2, 1, 3
name = "it's"
print(f"total={total} first={history[0]} last={history[-1]}")
print(f"{a}{b}{c}", f"{'nested'}", f"{[1, 2]!r}", f"{name!r} {name}")
print(f"{total / 3} {-0.0} {1e16} {None} {True}")
print(f"{{literal braces}} {a + b * c} {history}")
print(f"{a=}")
for i in range(3):
    print(f"[{i}]", end="")
print()
print("a", end="")
print("b", end="")
print()
print("x", "y", sep="")
print(end="")
print("last line without a line feed", end="")
