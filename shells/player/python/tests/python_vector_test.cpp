// The seven value classes of the `tavlo` module: construction and its conversions,
// components, the operators of each family, equality, hashing, printing and
// `Vector2` unpacking.
#include <gtest/gtest.h>

#include "shells/player/python/tests/python_show.h"

namespace python_test {
namespace {

// Augmented assignment, `del` and unpacking are statements, so these functions wrap them for the
// table's expressions to call. `aliased` shows that `+=` changes the object itself: `b` names the
// same vector as `a`, so (1, 2) becomes (2, 3) through both names, and the later `+` makes a
// separate (7, 8). The two division helpers return the vector beside the error text, which proves
// that a refused division left it unchanged. `divided_in_place` returns None when the division
// succeeds, so it suits only failing divisors. `plus_scalar_in_place`, `delete_x` and `unpack3`
// return nothing because their rows expect an exception.
constexpr const char* kSetup =
    "from tavlo import *\n"
    "def aliased():\n"
    "    a = Vector2(1, 2)\n"
    "    b = a\n"
    "    b += Vector2(1, 1)\n"
    "    c = a + Vector2(5, 5)\n"
    "    return a, b, c, a is b\n"
    "def divided_in_place(v, n):\n"
    "    try:\n"
    "        v //= n\n"
    "    except ValueError as e:\n"
    "        return str(e), v\n"
    "def truly_divided_in_place(v, n):\n"
    "    try:\n"
    "        v /= n\n"
    "    except ValueError as e:\n"
    "        return str(e), v\n"
    "    return v\n"
    "def times_in_place():\n"
    "    v = Vector3i(1, 2, 3)\n"
    "    w = v\n"
    "    v *= 2\n"
    "    return w\n"
    "def plus_scalar_in_place():\n"
    "    v = Vector2(1, 2)\n"
    "    v += 1\n"
    "def set_z():\n"
    "    v = Vector2(1, 2)\n"
    "    v.z = 5\n"
    "    return v\n"
    "def delete_x():\n"
    "    v = Vector2(1, 2)\n"
    "    del v.x\n"
    "def set_components():\n"
    "    c = Color(0, 0, 0)\n"
    "    c.g = 0.25\n"
    "    c.a = True\n"
    "    v = Vector3i(0, 0, 0)\n"
    "    v.z = 2**32 - 1\n"
    "    return c, v\n"
    "def unpack2():\n"
    "    x, y = Vector2(1, 2)\n"
    "    return x, y\n"
    "def unpack3():\n"
    "    x, y, z = Vector3(1, 2, 3)\n";

// Each row pairs an expression with the exact text expected: the printed result, or the
// exception's type and message. The numbers are picked at the edges. 16777217 is 2**24 + 1, which
// single precision cannot hold, so it reads back as 16777216.0. 2**32 + 5 keeps its low 32 bits
// and gives 5, while 2**62 is refused with an OverflowError. -7 // 2 gives -3, cut towards zero,
// where Python's own integers give -4. 65536 * 65536 is 2**32 and wraps to 0. A float vector
// divided by zero gives inf or nan with `/`, but `/=` raises.
const std::vector<ShowCase> kVectorCases = {
    // Construction.
    {"Color(1, 0, 0).a", "1.0"},
    {"Color(1, 0.5, 0)", "Color(1.000000, 0.500000, 0.000000, 1.000000)"},
    {"Color(1, 2)", "TypeError: Color() takes 3 or 4 arguments (2 given)"},
    {"Color(1, 2, 3, 4, 5)", "TypeError: Color() takes 3 or 4 arguments (5 given)"},
    {"Vector3(1, 2)", "TypeError: Vector3() takes exactly 3 arguments (2 given)"},
    {"Vector2(x=1, y=2)", "TypeError: Vector2() takes no keyword arguments"},
    {"(lambda v: (v.x, v.y))(Vector2i(2**32 + 5, -1))", "(5, -1)"},
    {"Vector2i(1.5, 0)", "TypeError: can't convert float to int"},
    {"Vector2i(2**62, 0)", "OverflowError: small int overflow"},
    {"Vector2(2**62, 0)", "OverflowError: small int overflow"},
    {"Vector2('a', 0)", "TypeError: can't convert str to float"},
    {"Vector2(True, 2)", "Vector2(1.000000, 2.000000)"},
    {"Vector2(0.1, 0).x == 0.1", "True"},
    {"Vector2(16777217, 0).x", "16777216.0"},
    {"Vector4(1, 2, 3, 4).w", "4.0"},
    // Components.
    {"set_z()", "Vector2(1.000000, 2.000000)"},
    {"setattr(Vector2(1, 2), 'z', 'a')", "TypeError: can't convert str to float"},
    {"Vector2(1, 2).z", "AttributeError: 'tavlo.Vector2' object has no attribute 'z'"},
    {"delete_x()", "AttributeError: cannot delete attribute 'x' of 'Vector2' object"},
    {"set_components()", "(Color(0.000000, 0.250000, 0.000000, 1.000000), Vector3i(0, 0, -1))"},
    // Float family operators.
    {"aliased()", "(Vector2(2.000000, 3.000000), Vector2(2.000000, 3.000000), Vector2(7.000000, 8.000000), True)"},
    {"Vector2(1, 2) / 0", "Vector2(inf, inf)"},
    {"Vector2(-1, 0) / 0", "Vector2(-inf, nan)"},
    {"truly_divided_in_place(Vector2(1, 2), 0)", "('division by zero', Vector2(1.000000, 2.000000))"},
    {"truly_divided_in_place(Vector2(1, 2), 0.0)", "('division by zero', Vector2(1.000000, 2.000000))"},
    {"truly_divided_in_place(Vector2(1, 2), 4)", "Vector2(0.250000, 0.500000)"},
    {"Vector3(1, 2, 3) * 2", "Vector3(2.000000, 4.000000, 6.000000)"},
    {"(Vector2(1, 2) * 0.1).y", "0.2"},
    {"2 * Vector3(1, 2, 3)", "TypeError: unsupported operand type(s) for *: 'int' and 'tavlo.Vector3'"},
    {"Vector3(1, 2, 3) * True", "TypeError: unsupported operand type(s) for *: 'tavlo.Vector3' and 'bool'"},
    {"Color(1, 1, 1) - Color(0.5, 0.5, 0.5, 0)", "Color(0.500000, 0.500000, 0.500000, 1.000000)"},
    {"Vector2(1, 2) + Vector3(1, 2, 3)",
     "TypeError: unsupported operand type(s) for +: 'tavlo.Vector2' and 'tavlo.Vector3'"},
    {"Vector2(1, 2) + 1", "TypeError: unsupported operand type(s) for +: 'tavlo.Vector2' and 'int'"},
    {"plus_scalar_in_place()", "TypeError: unsupported operand type(s) for +=: 'tavlo.Vector2' and 'int'"},
    {"Vector2(1, 2) // 2", "TypeError: unsupported operand type(s) for //: 'tavlo.Vector2' and 'int'"},
    {"-Vector2(0, 1)", "Vector2(-0.000000, -1.000000)"},
    {"(-Vector2(0, 1)).x", "-0.0"},
    {"+Vector2(0, 1)", "TypeError: bad operand type for unary +: 'tavlo.Vector2'"},
    // Integer family operators.
    {"Vector2i(-7, 7) // 2", "Vector2i(-3, 3)"},
    {"Vector2i(1, 2) // 0", "ValueError: division by zero"},
    {"divided_in_place(Vector2i(1, 2), 0)", "('division by zero', Vector2i(1, 2))"},
    {"Vector2i(-2**31, 0) // -1", "Vector2i(-2147483648, 0)"},
    {"-Vector2i(-2**31, 1)", "Vector2i(-2147483648, -1)"},
    {"Vector2i(2**31 - 1, 0) + Vector2i(1, 0)", "Vector2i(-2147483648, 0)"},
    {"Vector2i(65536, 3) * 65536", "Vector2i(0, 196608)"},
    {"Vector4i(1, 2, 3, 4) * (2**32 + 3)", "Vector4i(3, 6, 9, 12)"},
    {"times_in_place()", "Vector3i(2, 4, 6)"},
    {"Vector2i(1, 2) / 2", "TypeError: unsupported operand type(s) for /: 'tavlo.Vector2i' and 'int'"},
    {"Vector2i(1, 2) * 2.0", "TypeError: unsupported operand type(s) for *: 'tavlo.Vector2i' and 'float'"},
    // Equality, ordering, hashing, truth.
    {"(Vector2(1, 2) == Vector2(1, 2), Vector2(1, 2) != Vector2(1, 3))", "(True, True)"},
    {"(Vector2(1, 2) == Vector2i(1, 2), Vector2(1, 2) != Vector2i(1, 2))", "(False, True)"},
    {"Vector2(float('nan'), 0) == Vector2(float('nan'), 0)", "False"},
    {"Vector2(1, 2) == (1.0, 2.0)", "False"},
    {"Vector2(1, 2) < Vector2(3, 4)",
     "TypeError: '<' not supported between instances of 'tavlo.Vector2' and 'tavlo.Vector2'"},
    {"len({Vector2(1, 2), Vector2(1, 2)})", "2"},
    {"bool(Vector2i(0, 0))", "True"},
    {"type('Sub', (Vector2,), {})", "TypeError: type 'tavlo.Vector2' is not an acceptable base type"},
    // Printing and iteration.
    {"Vector2i(3, -4)", "Vector2i(3, -4)"},
    {"[Vector2(1, 2)]", "[Vector2(1.000000, 2.000000)]"},
    {"unpack2()", "(1.0, 2.0)"},
    {"list(Vector2(0.1, 2))", "[0.1, 2.0]"},
    {"unpack3()", "TypeError: cannot unpack non-iterable tavlo.Vector3 object"},
    {"list(Vector2i(1, 2))", "TypeError: 'tavlo.Vector2i' object is not iterable"},
};

// The whole table runs inside one game, so the rows share one interpreter and one set of helpers.
// A row that changed a helper or a shared name would affect the rows after it, which is why the
// helpers build fresh vectors or take them as arguments.
TEST_F(PythonPlayerTest, VectorsAndColours) {
  // The script is built from the same table that is checked below, so adding a row needs no second
  // edit. A row may call any function defined in the setup text.
  std::unique_ptr<Player> player = startGame({{"main.py", showGame(kSetup, kVectorCases)}});
  // A single tick is enough to collect the output, which is then held against the table's expected
  // texts.
  expectShown(tick(*player).out, kVectorCases);
  // Many rows raise on purpose, and their exceptions are expected as shown text. The engine itself
  // must still end the tick without an error. The message is streamed in so that a failure says
  // what went wrong.
  EXPECT_FALSE(player->engine()->hasError) << player->engine()->error.message;
}

}  // namespace
}  // namespace python_test
