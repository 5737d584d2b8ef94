# Fixed notation at every precision from 0 to 17, through f-strings, format(),
# str.format and %: exact ties that round to even (0.125, 2.5), values a hair
# either side of a tie, subnormals, values below one with leading zeros, and
# values so large or precisions so long that the digits leave 64 bits.

values = [
    0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.045, 0.05, 1e-7, 9.995, 99.5, 479.9, 640.0,
    1 / 3, -2 / 3, 123456.789, 1e15 + 0.5, 4503599627370495.5, 9007199254740991.0, 9007199254740992.0,
    1e20, 5e-324, 2.2250738585072014e-308, 0.1 + 0.2, 1.005, 2.675, -1.0049999999999999,
]

for precision in range(18):
    for x in values:
        spec = "." + str(precision) + "f"
        print(
            precision,
            f"{x:{spec}}|{x:>30{spec}}|{x:+{spec}}|{x:=+12{spec}}|{x:^14{spec}}",
            format(x, spec),
            format(x, "." + str(precision) + "F"),
            "{:{}}".format(x, spec),
            "%.*f|%12.*f|%#.*F|%-+14.*f|%0 14.*f" % (precision, x, precision, x, precision, x, precision, x, precision, x),
        )

# Percent and general notation print through fixed digits too.
for x in [0.0125, 0.5, 0.99995, 1 / 7, 123.456, 1e-5]:
    print(f"{x:.0%}|{x:.1%}|{x:.3%}|{x:.2g}|{x:.6g}|{x:g}|{x}")

# Frame-style labels: the fast path for a width and a precision.
for i in range(200):
    x = i * 37 % 6400 / 10.0
    y = i * 53 % 4800 / 100.0
    print(f"x={x:7.1f} y={y:.2f} z={-x:08.3f} w={y * 1.5:<9.1f}|")
