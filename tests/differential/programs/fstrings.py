# f-strings: conversions, constant and computed specifications, nested fields.
name = "it's"
x = 3.14159
y = 42
w = 5
print(f"{name!r}: {x:>8.3f}|{y:{w}}|{[name]}")
print(f"{name!s} {name} {'q'!r} {y!a}")
print(f"{1234567:,} {1234567.891:_.2f} {-42:05} {-5:*=6} {255:#x} {255:#X} {5:#b} {0:b} {8:#o} {-255:#x}")
print(f"{65:c} {0.5:%} {1.0:.3} {100.0:.2} {3.0:#.0f} {float('inf'):F} {float('nan'):+} {float('inf'):%}")
print(f"[{'abc':.2}] [{'ab':^5}] [{'ab':*>4}] [{'é':é^5}] [{'ab':05}] [{True:>5}] [{True}]")
print(f"{1234:010,} {-1234:011,} {1234.5:012,.1f} {0xfffff:_x} {0xabcde:#012_x}")
print(f"{3.14159:e} {3.14159:.2E} {1234.5678:g} {1e-10:G} {1.0:#g} {0.25:.1%} {1.5:.0} {0.0001:.3}")
print(f"{42:+} {42: } {-42: } {1.5:+} {1.5: .1f} {-0.0} {1e16} {1e16:.17} {123456789.0:.3}")
print(format(1234567, ","), format(255, "#010x"), format(12.7, "n"), format("ab", "<5"), format(7))
for width in range(4, 9):
    print(f"[{1234:0{width},}] [{-1234:0{width}_}]")
nested = [1, (2, "three"), {"k": [4.5]}]
print(f"{nested} {nested!r} {nested[2]['k'][0]:.2f}")
print(f"{{}} {{{y}}}")
words = ["héllo", "✓ done", "😀", "plain"]
print(f"{words!a} {words[0]!a:>12} {words[2]!a}|{words[3]!a}", "{!a} {!r}".format(words[1], words[1]), "%a" % words[0])

# One field formats strings shorter and longer than its width, and numbers,
# through the same specification, time after time.
for v in ["", "a", "ab", "héllo", "a longer text", 7, -2.5, "ab"]:
    print(f"[{v:>6}|{v:<6}|{v:^7}|{v:*^8}|{v:.>3}|{v:6}|{v:x^1}|{v:-<5}]")
