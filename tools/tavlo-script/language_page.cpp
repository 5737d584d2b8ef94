// tavlo-script language: the page of what the language takes, refuses and does otherwise than Python.
#include "tools/tavlo-script/language_page.h"

#include <cstdio>

#include "tools/tavlo-script/language/behaviour_differences.h"

namespace tavlo_tool {


namespace {

// Adjacent literals join with nothing between them, so each piece carries its own space or line
// feed. The text ends in a blank line because language_page puts the first construct's heading
// straight after it.
constexpr std::string_view kOpening =
    "<!-- Written by `tavlo-script language`, which checks and runs every example below; the tests fail when "
    "this page and Tavlo Script or Python disagree: never edit it by hand. -->\n\n"
    "# The language: what Tavlo Script takes from Python\n\n"
    "Tavlo Script is Python's syntax and a part of its meaning, run by Tavlo's own compiler and virtual "
    "machine. A game's modules are plain Python text: `def`, `if`/`elif`/`else`, `for` and `while` with "
    "`break` and `continue`, `return`, `global`, `lambda`, `assert`, `pass`, int, float, str, bool and None, "
    "lists, tuples, dicts and sets with their comprehensions, slices, f-strings, keyword arguments and "
    "defaults, and the built-in functions a game needs (`print`, `len`, `range`, `min`, `max`, `abs`, "
    "`round`, `int`, `float`, `str`, `sorted`, `enumerate`, `zip`, …). The engine's names (`world`, "
    "`Sprite`, `input`, …) are in scope without an import (`reference/README.md`), and every module of the "
    "project is too. Its own addition is `component`: a declaration of typed fields that entities carry.\n\n"
    "Where Tavlo Script and Python both run a program, they mostly print the same, and the tests run many "
    "such programs with both and compare; \"What behaves differently\" below shows where they part, and "
    "how to write those programs so that they agree.\n\n"
    "## What it refuses\n\n"
    "These are refused when the game is checked or compiled, with the message shown (as `tavlo-script check` "
    "and the code editor give it).\n\n";

// Each row is a title, an example and the advice, in that order. The example goes through
// program_outcome as a lone main.py, so it has to show its refusal without help from another file.
// The advice is appended to the page as it stands: it may hold a fenced block of its own, as for
// classes, but that code is neither checked nor run here.
const std::vector<RefusedConstruct> kRefused = {
    {"Classes (`class`)",
     "class Player:\n    speed = 2\n",
     "A `component` declares the data an entity carries; functions act on it:\n\n"
     "```python\ncomponent Player:\n    speed: float = 2.0\n\nworld.spawn(name=\"hero\", Player=Player())\n```"},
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

// The closing fence has to start a line of its own, so a missing last line feed is added: "x = 1"
// and "x = 1\n" give the same block. Empty text gets no extra line, since the opening fence
// already ends in one.
std::string quoted_block(std::string_view text) {
  std::string out = "```python\n";
  out += text;
  if (!out.ends_with('\n')) out += '\n';
  return out + "```\n";
}

// What the page says of a construct that the checker no longer refuses (the tests look for it).
constexpr std::string_view kNotRefused = "is not refused.";

constexpr std::string_view kDifferencesOpening =
    "## What behaves differently\n\n"
    "These are the differences that everyday programs meet. Each shows a program, what Python 3.11 and "
    "Tavlo Script make of it, and a way to write it that works; the tests run every program here with "
    "both.\n\n";

// A program's files as the page shows them: one file alone, several each under its name.
std::string program_blocks(const std::vector<ScriptFile>& files) {
  // Both forms end in a blank line, so the caller can go straight on with a paragraph or another
  // block.
  if (files.size() == 1) return quoted_block(files.front().text) + "\n";
  std::string out;
  for (const ScriptFile& file : files) out += "`" + std::string(file.name) + "`:\n\n" + quoted_block(file.text) + "\n";
  return out;
}

// "prints `A` then `B`" for the printed lines, then "stops with `E`"; "prints nothing" for
// neither. Said of "Both", the verbs are plural.
std::string run_text(std::string_view printed, std::string_view stopped, bool both = false) {
  // As an example, the printed text "1\n2\n" with the error "E" becomes: prints `1` then `2`, then
  // stops with `E`. With nothing printed it is just: stops with `E`. The result has no full stop,
  // which the caller adds.
  const std::string prints = both ? "print" : "prints";
  std::string out;
  while (!printed.empty()) {
    const std::size_t end = printed.find('\n');
    out += (out.empty() ? prints + " `" : " then `") + std::string(printed.substr(0, end)) + "`";
    // A last line without a line feed leaves `end` at npos, and the whole rest is then removed.
    // Adding 1 to npos would wrap round to 0, remove nothing and keep the loop going for ever.
    printed.remove_prefix(end == std::string_view::npos ? printed.size() : end + 1);
  }
  const std::string stops = both ? "stop with `" : "stops with `";
  // An empty `out` means that no line was printed, so the stop opens the phrase instead of
  // following a comma.
  if (!stopped.empty()) out += (out.empty() ? stops : ", then " + stops) + std::string(stopped) + "`";
  return out.empty() ? prints + " nothing" : out;
}

std::string python_text(const PythonOutcome& python) { return run_text(python.printed, python.stopped); }

std::string outcome_text(const ProgramOutcome& outcome) {
  if (!outcome.refused) return run_text(outcome.printed, outcome.stopped);
  return "refuses " + (outcome.file == "main.py" ? std::string("it") : "`" + std::string(outcome.file) + "`") +
         ", on line " + std::to_string(outcome.line) + ": \"" + outcome.message + "\"";
}

}  // namespace

// The same list that language_page walks, so a caller meets the constructs in the page's order.
const std::vector<RefusedConstruct>& refused_constructs() { return kRefused; }

// Builds the page from top to bottom, running the programs as it reaches them. Each
// program_outcome call has its own symbol table, arena and VM, so no example can affect a later
// one, and a changed message or result shows up the next time the page is made.
std::string language_page() {
  std::string page(kOpening);
  for (const RefusedConstruct& construct : kRefused) {
    // The file list is a temporary that is gone after this statement. The outcome stays usable
    // because its `file` views the literal "main.py" and its other texts are strings of its own.
    const ProgramOutcome outcome = program_outcome({{"main.py", construct.example}});
    page += "### " + std::string(construct.title) + "\n\n" + quoted_block(construct.example) + "\n";
    // Only an error from the parser, checker or compiler counts as a refusal. A program that gets
    // past them and stops while running is reported with kNotRefused, and the page is still
    // completed.
    page += outcome.refused ? "gives, on line " + std::to_string(outcome.line) + ": \"" + outcome.message + "\".\n\n"
                            : std::string(kNotRefused) + "\n\n";
    page += std::string(construct.instead) + "\n\n";
  }
  page += kDifferencesOpening;
  for (const BehaviourDifference& difference : behaviour_differences()) {
    const ProgramOutcome example = program_outcome(difference.example);
    page += "### " + std::string(difference.title) + "\n\n" + program_blocks(difference.example);
    // Python's half is the text stored with the difference, while Tavlo Script's half comes from
    // the run just made. A change in the language therefore alters only the second half; the first
    // has to be edited in the list.
    page += "Python " + python_text(difference.python) + "; Tavlo Script " + outcome_text(example) + ".\n\n";
    page += std::string(difference.why) + "\n\n" + std::string(difference.instead) + "\n\n" +
            program_blocks(difference.rewritten);
    const ProgramOutcome rewritten = program_outcome(difference.rewritten);
    // "Both" rests on the flag: Python is not run here, and the words describe Tavlo Script's run
    // alone. run_text is given no refusal, so the flag belongs only on a rewritten program that
    // Tavlo Script accepts.
    page += difference.rewritten_runs_in_python ? "Both " + run_text(rewritten.printed, rewritten.stopped, true) + ".\n\n"
                                                : "Tavlo Script " + outcome_text(rewritten) + ".\n\n";
  }
  // Each section ends in a blank line; dropping one line feed leaves the page ending in exactly
  // one.
  page.pop_back();
  return page;
}

// The command takes no arguments, so a stray word gives the usage line and status 1 instead of
// being ignored.
int language_command(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fputs("usage: tavlo-script language\n", stderr);
    return 1;
  }
  const std::string page = language_page();
  std::fwrite(page.data(), 1, page.size(), stdout);
  return 0;
}

}  // namespace tavlo_tool
