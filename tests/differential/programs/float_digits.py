# General and exponent notation at every precision from 0 to 17, with and without
# '#', for values where rounding carries into the next power of ten and for some
# where it does not; %, format() and f-strings must agree with each other and
# with Python.

values = [
    9.5, 99.5, 999.9, 999999.5, 9999999.5, 99999.95, 0.95, 0.0995, 9.9999, 0.00099999, 0.000099995,
    9999999999999998.0, 1e16, 1e22, 123456789.0, 2.5, 0.5, 1.0, 0.1, 1 / 3,
    5e-324, 1.7976931348623157e308, 0.0, -0.0, -99.5, -0.95, -999999.5,
]

for precision in range(18):
    for x in values:
        print(
            precision,
            "%#.*g|%#.*G|%#.*e|%.*g|%.*E" % (precision, x, precision, x, precision, x, precision, x, precision, x),
            format(x, "#." + str(precision) + "g"),
            format(x, "#." + str(precision)),
            format(x, "." + str(precision)),
            format(x, "#." + str(precision) + "E"),
            f"{x:#.{precision}g}|{x:#.{precision}}",
        )
