# printf-style formatting with the % operator.

print("%d%%" % 5, "%5.1f|" % 2.25, "%x" % 255, "%d" % 2.9, "%c" % 65, "%i|%u" % (-3, 7))
print("%o|%X|%e|%E|%g|%G|%F" % (8, 255, 12345.678, 0.000123, 1e16, 1e-5, 1.5))
print("%s|%r|%s" % ("é", "é", [1, "a"]), "%s and %s" % ("a", (1, 2)), "%r" % ("a",), "%s" % None)
print("%d|%f|%s" % (True, False, True), "%f|%F|%e" % (-float("inf"), float("inf"), float("nan")))
print("%-5d|%05d|%+d|% d|%+ d|%-+5d" % (3, -3, 3, 3, 3, 3))
print("%#o|%#x|%#X|%#5x|%#05x|%-#6x|" % (8, 255, 255, 255, 255, 255))
print("%x|%#x|%o|%#o|%X|%d" % (-255, -255, -8, 0, -255, -9223372036854775807 - 1))
print("%.3d|%08.3d|%-6.3d|%+.2x|%#.3o" % (5, 5, 5, 5, 5))
print("%05f|%-8.2f|%+.0f|%#.0f|%#g|% .2e" % (-1.5, 2.5, 2.5, 2.0, 1.0, 12345.0))
print("%05f|%-6f|%+f|" % (float("inf"), float("nan"), float("inf")))
print("%05s|%+s|% s|%-05s|" % ("a", "a", "a", "a"), "%5c|%-3c|%05c|" % (66, "x", 0x20AC))
print("%.3s|%.1s|%5s|%-5s|%.0s|%10.2s|" % ("éab", "xyz", "é", "é", "abc", "abc"))
print("%*d|%-*d|%.*f|%*s|" % (5, 1, 5, 2, 2, 3.14159, -4, "x"), "%*.*f" % (8, 3, 3.14159), "%.*f" % (-1, 1.5))
print("%(a)s" % {"a": 1}, "%(a)s-%(a)05d-%(b)r" % {"a": 1, "b": "x"}, "%s" % {"a": 1})
print("%ld|%hd|%Lf" % (1, 2, 0.5), "hello" % (), "%s" % "a\0b" == "a\0b", len("%5s" % "a\0"))
name = "Ada"
score = 1234.5678
print("Player %-6s scored %8.2f (%+d%%)" % (name, score, 12))
for i in range(3):
    print("row %02d: %-4s|%4.1f" % (i, "ab" * i, i / 3))
