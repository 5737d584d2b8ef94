// tavlo-script language: the page of what the language takes and refuses.
#include "tools/tavlo-script/language_page.h"

#include <cstdio>

#include "script/front/checker.h"
#include "script/front/parser.h"
#include "tools/tavlo-script/commands.h"

namespace tavlo_tool {

using namespace tavlo_script;

namespace {

constexpr std::string_view kOpening =
    "<!-- Written by `tavlo-script language`, which checks every example below; the tests fail when this page "
    "and the checker disagree: never edit it by hand. -->\n\n"
    "# The language: what Tavlo Script takes from Python\n\n"
    "Tavlo Script is Python's syntax and a part of its meaning, run by Tavlo's own compiler and virtual "
    "machine. A game's modules are plain Python text: `def`, `if`/`elif`/`else`, `for` and `while` with "
    "`break` and `continue`, `return`, `global`, `lambda`, `assert`, `pass`, int, float, str, bool and None, "
    "lists, tuples, dicts and sets with their comprehensions, slices, f-strings, keyword arguments and "
    "defaults, and the built-in functions a game needs (`print`, `len`, `range`, `min`, `max`, `abs`, "
    "`round`, `int`, `float`, `str`, `sorted`, `enumerate`, `zip`, …). The engine's names (`world`, "
    "`Sprite`, `input`, …) are in scope without an import (`reference/README.md`), and every module of the "
    "project is too. Its own addition is `component`: a declaration of typed fields that entities carry.\n\n"
    "Where Tavlo Script and Python both run a program, they print the same: the tests run such programs "
    "with both and compare.\n\n"
    "## What it refuses\n\n"
    "These are refused when the game is checked or compiled, with the message shown (as `tavlo-script check` "
    "and the code editor give it).\n\n";

const std::vector<RefusedConstruct> kRefused = {
    {"Classes (`class`)",
     "class Player:\n    speed = 2\n",
     "A `component` declares the data an entity carries; functions act on it:\n\n"
     "    component Player:\n        speed: float = 2.0\n\n    world.spawn(name=\"hero\", Player=Player())\n"},
    {"Exceptions (`try`, `except`, `raise`)",
     "def start():\n    try:\n        world.get(\"hero\").x = 0\n    except ValueError:\n        pass\n",
     "Test a value before using it: `if e.has(Player):`, `if hero is not None:`."},
    {"`with`", "def start():\n    with open(\"save.txt\") as f:\n        pass\n",
     "`storage` keeps values between runs; there are no files to open."},
    {"Generators (`yield`)", "def numbers():\n    yield 1\n",
     "Build and return a list, or keep the position in a variable and advance it each tick."},
    {"`async` and `await`", "async def start():\n    pass\n",
     "The engine calls `update()` 30 times a second: spread work over ticks, or use tweens and timers."},
    {"`await` alone", "def start():\n    await x\n", "As for `async`."},
    {"`nonlocal`", "def outer():\n    n = 0\n    def inner():\n        nonlocal n\n        n += 1\n",
     "Keep the value in a module variable (with `global`), a list or a dict."},
    {"Decorators (`@`)", "@staticmethod\ndef start():\n    pass\n", "Call the function you would wrap inside another."},
    {"`*args` and `**kwargs` parameters", "def spawn_all(*names):\n    pass\n",
     "Take a list (`def spawn_all(names):`) or named parameters with defaults."},
    {"Imports of Python's modules", "import os\n",
     "The engine's names are in scope; `math`, `random` and `struct` are there without an import."},
};

std::string quoted_block(std::string_view text) {
  std::string out = "```python\n";
  out += text;
  if (!out.ends_with('\n')) out += '\n';
  return out + "```\n";
}

}  // namespace

const std::vector<RefusedConstruct>& refused_constructs() { return kRefused; }

Diagnostic first_error(std::string_view source, std::string* detail) {
  SymbolTable symbols{16384};
  Arena arena{65536, ArenaGrowth::growable};
  const std::string text(source);
  ParseResult parsed = parse(text, symbols, arena);
  std::vector<Diagnostic> found = parsed.diagnostics;
  bool clean = true;
  for (const Diagnostic& d : parsed.diagnostics) clean = clean && severity(d.code) != Severity::error;
  if (clean) {
    const CheckResult checked = check_package({PackageModule{"main", parsed.module}}, symbols);
    found.insert(found.end(), checked.diagnostics.begin(), checked.diagnostics.end());
  }
  for (const Diagnostic& d : found) {
    if (severity(d.code) != Severity::error) continue;
    detail->assign(d.message);
    Diagnostic copy = d;
    copy.message = {};  // it pointed into the symbols and the source, gone with this call
    return copy;
  }
  detail->clear();
  return Diagnostic{};
}

std::string language_page() {
  std::string page(kOpening);
  for (const RefusedConstruct& construct : kRefused) {
    std::string detail;
    const Diagnostic error = first_error(construct.example, &detail);
    page += "### " + std::string(construct.title) + "\n\n" + quoted_block(construct.example) + "\n";
    page += "gives, on line " + std::to_string(error.span.line) + ": \"" + std::string(default_message(error.code));
    if (!detail.empty()) page += ": " + detail;
    page += "\".\n\n" + std::string(construct.instead) + "\n\n";
  }
  page.pop_back();
  return page;
}

int language_command(const std::vector<std::string>& args) {
  if (!args.empty()) {
    return usage_error("language takes no arguments, not '" + args[0] + "'", "usage: tavlo-script language\n");
  }
  const std::string page = language_page();
  std::fwrite(page.data(), 1, page.size(), stdout);
  return 0;
}

}  // namespace tavlo_tool
