# Strings made straight in place: f-string number fields, joined and added
# strings, upper and lower, split pieces and % conversions, each beside the
# cases that must take the general way (non-ASCII text, fills and separators,
# grouping, '#', values too long for a short buffer), with the lengths and
# indexes that read the counted code points.
ints = [0, 7, -7, 42, -123456, 9223372036854775807, -9223372036854775807 - 1]
floats = [0.0, -0.0, 1.5, -2.25, 3.14159, 1234.5678, 1e15, -1e-7, 1e300, float("inf"), float("nan")]
int_specs = ["d", "5", ">6", "<6", "^7", "=8", "05d", "+d", " d", "*^9", "0>5", "-<4", "2", "é>6", ",", "_d", "#d", "x"]
float_specs = [".2f", "8.3f", "<10.1f", "^11.2F", "=+9.2f", "010.3f", " .0f", "f", "#.0f", ",.2f", "é^10.1f", "e", ".3"]
for v in ints:
    texts = [f"{v:{spec}}" for spec in int_specs]
    print("|".join(texts), len("|".join(texts)))
for v in floats:
    texts = [f"{v:{spec}}" for spec in float_specs]
    print("|".join(texts), len(texts[0]))
print(f"unit_{12:05d}", f"{True:5}", f"{False:d}", f"{7:n}", f"{2.5:5}", format(-3, "^7"), format(2.0, "08.2f"))
print(f"{1e300:.2f}"[:12], len(f"{1e300:.2f}"), len(f"{-1e80:.30f}"))
for v in [5, -5]:
    print(f"[{v:x<4}][{v:x>4}][{v:x^5}][{v:x=5}][{v:03}][{v:+04}][{v: 4}]")
    print(f"[{v * 1.0:x<8.2f}][{v * 1.0:x=+9.2f}][{v * 1.0:08.1f}]")

words = ["héllo", "wörld", "plain", "", "x", "✓"]
for sep in ["", ",", "é", " - "]:
    joined = sep.join(words)
    print(joined, len(joined), joined[-1:], joined[:3], sep.join(["a"]), sep.join([]) == "", len(sep.join(["é", "x"])))
print(len("".join(["é"] * 5)), "".join(["a", ""]), "-".join("abc"), ",".join(w.upper() for w in words))

pairs = [("héllo", "!"), ("", ""), ("a", ""), ("", "b"), ("ab", "✓"), ("x", "y")]
for a, b in pairs:
    s = a + b
    print(s, len(s), s[-1:], s.find("✓"), s == a + b, (s + s + "?")[len(a)], len(s + s))

for text in ["Hello, World 09", "héllo wörld ÿ", "", "ABC xyz", "MiXeD_Case-123", "ÀÉÎ àéî"]:
    up, low = text.upper(), text.lower()
    print(up, low, len(up), len(low), up[-1:], low[:2], up == text.upper(), text.swapcase())

for text, sep in [("a,b,,c", ","), ("héllo;wörld;", ";"), ("x=1", "="), ("é=ü", "="), ("no sep", ","), ("", ",")]:
    pieces = text.split(sep)
    print(pieces, [len(p) for p in pieces], [p[-1:] for p in pieces], text.rsplit(sep, 1))
print("  a  b\tc ".split(), " é  ü ".split(), "a b c".split(None, 1), "é,ü,x".split(",")[1])

for v in [0, 255, -255, 4096, -1]:
    print("%d|%5d|%-5d|%05d|%x|%X|%#x|%#X|%o|%#o|%+d|% d|%.3d|%8.4x" % (v, v, v, v, v, v, v, v, v, v, v, v, v, v))
for s in ["abc", "héllo", "", "✓✓"]:
    print("[%s][%6s][%-6s][%.2s][%5.1s][%r]" % (s, s, s, s, s, s), len("%6s" % s))
print("%s=%d;%.2f" % ("unit_00012", 12, 12 / 7), "%s %s" % (1.5, [1, "é"]), "%c%c" % (65, "é"), "%(k)s" % {"k": "v"})
for v in [0, -1, 7, 1000, 9223372036854775807, -9223372036854775807 - 1, True, 2.5, "héllo", "", None, [1]]:
    s = str(v)
    print(s, len(s), s[:1], s[-1:], str(s) == s, str() == "", "<" + s + ">")
