// The table of the language page's differences from Python.
#include "tools/tavlo-script/language/behaviour_differences.h"

namespace tavlo_tool {

namespace {

// The dict is made inside the call and stored twice, in the list and in the global, so the script
// language keeps two copies. Taking 1 from current leaves the listed enemy at 3, and the program
// prints 3 2 where Python prints 2 2.
constexpr std::string_view kEnemyCopied =
    "enemies = []\n"
    "current = None\n\n"
    "def spawn_enemy():\n"
    "    global current\n"
    "    enemy = {\"hp\": 3}\n"
    "    enemies.append(enemy)\n"
    "    current = enemy\n\n"
    "spawn_enemy()\n"
    "current[\"hp\"] -= 1\n"
    "print(enemies[0][\"hp\"], current[\"hp\"])\n";

// Here the new dict is stored once, by append. What enemies[-1] returns is already kept, so giving
// it to current shares it, and the subtraction shows through both names: 2 2, as in Python.
constexpr std::string_view kEnemyShared =
    "enemies = []\n"
    "current = None\n\n"
    "def spawn_enemy():\n"
    "    global current\n"
    "    enemies.append({\"hp\": 3})\n"
    "    current = enemies[-1]\n\n"
    "spawn_enemy()\n"
    "current[\"hp\"] -= 1\n"
    "print(enemies[0][\"hp\"], current[\"hp\"])\n";

// Both programs of the import entry use this module, and both call the misspelt mkae. The
// misspelling is the point of the example and must stay: with the import the mistake shows only
// when the game gets there, without it the checker finds it first.
constexpr std::string_view kEnemiesModule = "def make(hp):\n    return {\"hp\": hp}\n";

// An entry gives a heading, a program, what Python makes of it, the reason for the difference, the
// advice, and the program rewritten to follow that advice. Python's result is a pair of printed
// text and error, one of which is empty. The script language's own result is left to the reason:
// the `+=` program prints [1, 10] in Python but [1] here, and the loop of functions gives [0, 1,
// 2] instead of [2, 2, 2]. Only the import entry ends in false; its rewritten program drops an
// import that Python needs. Neighbouring literals join without a space, so each piece carries its
// own.
const std::vector<BehaviourDifference> kDifferences = {
    {"A new object stored in two places",
     {{"main.py", "a = b = []\na.append(1)\nprint(a, b)\n"}},
     {"[1] [1]\n", ""},
     "What code makes while it runs lives in the memory of the tick, which is cleared when the tick ends; "
     "storing it where it outlasts the tick (a global, or a list or dict that a global holds) copies it "
     "there. A new list stored twice is copied twice, so `a` and `b` are two lists.",
     "Store the new object once, then take it from where it is kept: an object already kept is the same "
     "object wherever it is stored next.",
     {{"main.py", "a = []\nb = a\na.append(1)\nprint(a, b)\n"}},
     true},
    {"An object kept in a list and under a name",
     {{"main.py", kEnemyCopied}},
     {"2 2\n", ""},
     "The same copying: the enemy that `spawn_enemy` makes is copied once into the list and once into "
     "`current`, so a change through one name leaves the other as it was.",
     "Append the new object, then take it back from the list.",
     {{"main.py", kEnemyShared}},
     true},
    {"`+=` and `|=` through a parameter or a second name",
     {{"main.py", "def add_bonus(scores):\n    scores += [10]\n\ntotals = [1]\nadd_bonus(totals)\nprint(totals)\n"}},
     {"[1, 10]\n", ""},
     "`x += y` is `x = x + y` for every kind of value: for a list (or a set, with `|=`) it makes a new one "
     "and gives it to `x` alone. Python changes the list or the set itself, so every name of it sees the "
     "change.",
     "Change the object with its own methods: `append` or `extend` for a list, `add` or `update` for a set.",
     {{"main.py",
       "def add_bonus(scores):\n    scores.extend([10])\n\ntotals = [1]\nadd_bonus(totals)\nprint(totals)\n"}},
     true},
    {"Functions made in a loop",
     {{"main.py",
       "def make_actions():\n    actions = []\n    for i in range(3):\n        actions.append(lambda: i)\n"
       "    return [action() for action in actions]\n\nprint(make_actions())\n"}},
     {"[2, 2, 2]\n", ""},
     "A function made inside another function, or inside a comprehension, keeps the values that the "
     "variables it uses have when it is made, so each one made in the loop keeps its own `i`. Python's "
     "keeps the variables themselves and reads them when it runs, when `i` is 2. At a module's top level, "
     "outside a comprehension, both read the variable when the function runs.",
     "Give the value as a parameter's default, which both take when the function is made.",
     {{"main.py",
       "def make_actions():\n    actions = []\n    for i in range(3):\n        actions.append(lambda i=i: i)\n"
       "    return [action() for action in actions]\n\nprint(make_actions())\n"}},
     true},
    {"Names in other alphabets",
     {{"main.py", "größe = 3\nprint(größe)\n"}},
     {"3\n", ""},
     "Names (of variables, functions, parameters and components) are ASCII letters, digits and `_`; a "
     "string or a comment may hold any text.",
     "Spell names in ASCII.",
     {{"main.py", "groesse = 3  # Größe\nprint(groesse)\n"}},
     true},
    {"Tabs",
     {{"main.py", "def double(n):\n\treturn n * 2\n\nprint(double(4))\n"}},
     {"8\n", ""},
     "Lines are indented with spaces: a tab that indents a line is refused (the second line above starts "
     "with one).",
     "Indent with spaces, as the code editor does.",
     {{"main.py", "def double(n):\n    return n * 2\n\nprint(double(4))\n"}},
     true},
    {"Integers past 64 bits",
     {{"main.py", "print(2 ** 64)\n"}},
     {"18446744073709551616\n", ""},
     "Integers are 64-bit, from -9223372036854775808 to 9223372036854775807: an operation whose result "
     "lies outside them stops with OverflowError. Python's integers have no limit.",
     "Keep integers inside that range, or use a float for a number that grows that large.",
     {{"main.py", "print(2.0 ** 64)\n"}},
     true},
    {"`upper()` and `lower()` of letters that become two",
     {{"main.py", "print(\"straße\".upper())\n"}},
     {"STRASSE\n", ""},
     "`upper()` and `lower()` change each character into one character, so a letter whose other case is "
     "two characters in Python (`ß`, `ﬁ`, `ŉ`, the dotted `İ`) stays as it is.",
     "Write out what such a letter becomes before changing the case.",
     {{"main.py", "print(\"straße\".replace(\"ß\", \"ss\").upper())\n"}},
     true},
    {"`import` of a project module",
     {{"enemies.py", kEnemiesModule}, {"main.py", "import enemies\n\nprint(enemies.mkae(3))\n"}},
     {"", "AttributeError: module 'enemies' has no attribute 'mkae'"},
     "Every module of the project is in scope without an import, and the checker checks what a program "
     "takes from one: a misspelt name, a call with too few or too many arguments. An `import` of the "
     "module turns those checks off for its names: the checker lets `enemies.mkae` through, and the game "
     "stops when it gets there.",
     "Leave the import out: the checker then finds the mistake before the game runs. Python needs the "
     "import, so a module that both run keeps it and goes without these checks.",
     {{"enemies.py", kEnemiesModule}, {"main.py", "print(enemies.mkae(3))\n"}},
     false},
};

}  // namespace

// Returns a reference to the one table, which lives as long as the program and is not copied. It
// is built during static initialisation, so the initialiser of a global in another source file
// must not call this: the table may not be filled yet.
const std::vector<BehaviourDifference>& behaviour_differences() { return kDifferences; }

}  // namespace tavlo_tool
