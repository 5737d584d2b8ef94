// The interpreter's short cuts (local loads taken together with what follows
// them, the loop variable stored by the loop, tuples made and unpacked in place,
// methods and builtins called where their arguments lie, shared one-character
// strings) and its quickened code against the plain instruction-by-instruction
// run. Profiling makes the loop run the plain code and look at every instruction
// on its own, so each program runs three ways (quickened, plain code with the
// short cuts, profiled) and must give the same value, or fail with the same
// traceback; every differential program must print the same all three ways.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/vm/vm.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

// What one run leaves behind, as plain data. The runs build their VM as a local, so a script value
// could not be carried out of them: the result is turned into text while the VM still lives, and
// only text, a flag and a count are returned. Two runs can therefore be compared although each had
// its own heap, and a pointer from one would mean nothing in the other.
struct Outcome {
  // A value and a failure share this one field. A script that returns 41 leaves the text 41, and
  // one that raises leaves its traceback, so a single string comparison finds both a differing
  // value and a run that fails where another succeeds. For a whole program the field holds the
  // printed lines first and then the traceback, if there is one.
  std::string value;  // repr of the result, or the formatted traceback
  // Starts as false, so an outcome returned before the heap was checked counts as a bad one. The
  // tests expect true from every run, which makes this the flag that reports a module body that
  // failed.
  bool heap_ok = false;
  std::uint64_t collections = 0;  // of the frame region, while the code ran
};

// Compiles `source` as module main, runs its body, then main.f() in a tick, and
// checks the heap after the tick has ended.
// How a run is made: quickened (the default), plain code with the loop's short
// cuts, or plain code instruction by instruction (profiled).
// `collected` is the quickened run with the frame region collected as often as
// it may be: whenever it has grown by half what the last collection kept.
enum class Way { quickened, plain, profiled, collected };
// Gives the text that is streamed into a failed comparison, so that the message tells which of the
// runs disagreed with the quickened one. The names are string literals and stay valid for the
// whole program. The switch has no default branch, which lets a compiler that warns about
// unhandled enumerators point here when a way is added.
const char* way_name(Way way) {
  switch (way) {
    case Way::quickened: return "quickened";
    case Way::plain: return "plain";
    case Way::profiled: return "profiled";
    case Way::collected: return "collected";
  }
  // Reached only by a value that is none of the enumerators. Without it such a value would run off
  // the end of a function that must return something.
  return "?";
}

// Turns a way into VM settings. Quickened sets profiling off and quickening on, plain sets both
// off, profiled sets profiling on and quickening off, and collected has the flags of quickened
// plus the frequent collection. Both runners call it right after they make the VM and before any
// script code runs, so the module body is already executed in the chosen way, not just the
// function called later.
void set_up(VM& vm, Way way) {
  // Set for all four ways, so that they differ only in how code is run and not in how the frame
  // region is treated. It has to come before the first tick ends, as the runs below end ticks and
  // then go on using the same heap.
  vm.heap().set_poison_frames(true);
  vm.profiling = way == Way::profiled;
  // Collected counts as quickened here on purpose: it must run the same code as the reference run,
  // so that a difference between those two can be traced to the collections and not to the
  // instructions.
  vm.quickening = way == Way::quickened || way == Way::collected;
  if (way == Way::collected) vm.set_frame_collection(1);
}

// Makes everything anew for each call: symbols, arena, module, VM. The ways of one case therefore
// share no state, which matters for sources that change their globals. A case that appends to a
// global list finds it empty in all four runs; with a shared VM the second run would see what the
// first had appended and the results would differ for no fault of the interpreter.
Outcome run_f(const std::string& source, Way way) {
  SymbolTable symbols(4096);
  Arena arena(65536, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  // An expectation and not an assertion, since the fatal gtest macros return without a value and
  // can only stand in functions returning void. A source that does not parse is reported with its
  // text, and the run then goes on. Cases must therefore be valid programs: a failure they want to
  // show has to happen at run time.
  EXPECT_TRUE(parsed.diagnostics.empty()) << source;
  // The module name given here is the first half of the name called below as main.f, so the two
  // must change together. The compiler gets the same symbol table the parser filled, because the
  // tree it compiles came from that parse.
  Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
  EXPECT_TRUE(module.diagnostics.empty()) << source;
  VM vm(module, 1 << 16);
  set_up(vm, way);
  Outcome outcome;
  // First tick: the module body, which defines f and whatever globals the case keeps. It is a run
  // of its own, so a case can place work here, such as growing lists and dicts, and see in f
  // whether anything of it wrongly reaches the next tick.
  RunResult body = vm.run();
  // A body that fails leaves no f worth calling, so the run stops here with the traceback and a
  // false heap flag. All ways may then agree on the text, but the test still fails on the flag. A
  // case that is meant to fail must do so inside f.
  if (!body.ok()) return Outcome{body.error.format(), false};
  // Ends the body's tick before f is called. Whatever f reads from globals must have been given a
  // lasting place by then, since the frame region of the body is done with. Without this call the
  // cases about lasting lists and dicts would find the objects of the body still in the current
  // tick and would not cross that border at all.
  vm.end_frame();
  // Second tick. The call passes no arguments, so the f of each case takes none and builds its
  // operands itself or reads them from globals.
  RunResult result = vm.call("main.f", {});
  // Must come before the tick ends: the result may be an object in the frame region, and so may
  // what it refers to. For a case returning a list that was built in f, the text is made while
  // that list is still there. The same order is kept for the traceback of a failed call, and both
  // end up in a string the outcome owns.
  outcome.value = result.ok() ? vm.to_repr(result.value) : result.error.format();
  vm.end_frame();
  // Checked after the second tick and also when f failed, since an error that leaves a call half
  // way is a likely place for counts and references to be left wrong. The check covers what
  // outlives a tick, such as lasting lists that f appended to or popped from.
  outcome.heap_ok = vm.check_heap().ok();
  outcome.collections = vm.heap().frame_collections();
  return outcome;
}

// One row of the table below. The members are plain pointers to string literals, so the table
// needs no construction beyond its initializer and owns nothing. The order of the three members is
// the order in which the rows list them.
struct Case {
  // Put into the trace of each failure. The loop over the table does not stop at the first failing
  // row, so this text is what tells the rows apart in the output.
  const char* name;
  // A script that must define f without parameters. Two levels of escapes meet here: a single
  // backslash n ends a line of the script, while a doubled backslash reaches the script as an
  // escape of its own. A hex escape in C++ also swallows every hex digit after it, so a literal is
  // cut in two where a letter such as c or a digit such as 5 follows the byte, as in the strip and
  // f-string rows.
  const char* source;
  // Null where the row sets no text of its own. Such a row still demands that all ways give the
  // same outcome and keep a good heap, but any common answer passes. With a text, the quickened
  // run is also held to it, which catches a mistake that all ways share.
  const char* expected;  // the repr, or the last line of the traceback
};

// Many rows fold several checks into one number or list. In the row expecting 5233, x takes -3, 0,
// 2, 2.0, 7.5 and True: three are below 2 and add 3, three are at least 2 and add 30, two equal 2
// and add 200, five differ from 0 and add 5000. A wrong digit thus names the comparison that went
// wrong. In the row of character classes, 54 is 2 + 4 + 16 + 32, so isalpha and isspace were false
// and the other four true.
const Case kCases[] = {
    {"ascii characters by index", "def f():\n    s = 'abc'\n    return s[0] + s[-1] + s[1]\n", "'acb'"},
    {"non-ascii text by index", "def f():\n    s = 'h\xc3\xa9llo'\n    i = 1\n    return s[i] + s[-1]\n",
     "'\xc3\xa9o'"},
    {"character index past the end", "def f():\n    s = 'abc'\n    return s[3]\n",
     "IndexError: string index out of range"},
    {"characters compared and iterated",
     "def f():\n    n = 0\n    for c in 'a b,c':\n        if c == ' ' or c != ',':\n            n += 1\n"
     "    return n, 'ab' == 'a' + 'b', 'a' == 1\n",
     "(4, True, False)"},
    {"a character kept past its tick", "keep = []\ndef f():\n    keep.append('xyz'[1])\n    return keep\n", "['y']"},
    {"list and tuple indexed by a local",
     "def f():\n    a = [10, 20, 30]\n    t = (1, 2)\n    i = -1\n    j = 0\n    return a[i] + t[j] + a[j]\n", "41"},
    {"list index by a local out of range", "def f():\n    a = [1]\n    i = 5\n    return a[i]\n",
     "IndexError: index out of range"},
    {"dict indexed by a local", "def f():\n    d = {'k': 3}\n    key = 'k'\n    return d[key]\n", "3"},
    {"counter incremented in place", "def f():\n    i = 0\n    while i < 10:\n        i = i + 3\n    return i\n", "12"},
    {"counter that overflows goes the plain way",
     "def f():\n    i = 9223372036854775806\n    i = i + 1\n    i = i + 1\n    return i\n", nullptr},
    {"float counter", "def f():\n    x = 0.5\n    x = x + 1\n    return x\n", "1.5"},
    {"loop variable stored by the loop",
     "def f():\n    t = 0\n    for x in [1, 2, 3]:\n        t = t * 10 + x\n    for k in range(3):\n        t += k\n    return t\n",
     "126"},
    {"tuples built, compared and unpacked",
     "def f():\n    q = [(2, 'b'), (1, 'a')]\n    x, y = q[1]\n    a, b = [x, y]\n    return (a, b) < q[0], a, b\n",
     "(True, 1, 'a')"},
    {"tuples unordered past an equal prefix", "def f():\n    return (1, 'a') < (1, 2)\n",
     "TypeError: '<' not supported between instances of 'str' and 'int'"},
    {"tuples and strings ordered in place",
     "def f():\n    n = float('nan')\n    a = (1, 'b', 2.5)\n    b = (1, 'b', 3)\n    s = 'abc'\n    t = 'abd'\n"
     "    return a < b, a >= b, (n,) < (1,), (n,) >= (1,), s < t, s > t, t <= t, 'b' > 'ab', () < (0,)\n",
     "(True, False, False, False, True, False, True, True, True)"},
    {"names all locals unpacked from texts, ranges, dicts, pairs of items, tuples and lists",
     "def f():\n"
     "    a, b = 'xy'\n"
     "    c, d = range(2)\n"
     "    e, g = {'k': 1, 'j': 2}\n"
     "    h, i = (1, 2)\n"
     "    j, k = [3, 4]\n"
     "    total = 0\n"
     "    for key, value in {'p': 5, 'q': 6}.items():\n"
     "        total += value\n"
     "        a = a + key\n"
     "    for m, n in [(7, 8), [9, 10]]:\n"
     "        total += m * n\n"
     "    return a, b, c, d, e, g, h, i, j, k, total\n",
     "('xpq', 'y', 0, 1, 'k', 'j', 1, 2, 3, 4, 157)"},
    {"unpacking too many", "def f():\n    a, b = (1, 2, 3)\n    return a\n",
     "ValueError: too many values to unpack (expected 2)"},
    {"unpacking too few", "def f():\n    a, b, c = [1, 2]\n    return a\n",
     "ValueError: not enough values to unpack (expected 3, got 2)"},
    {"methods called in place",
     "def f():\n    s = []\n    s.append(4)\n    s.append(5)\n    top = s.pop()\n"
     "    return top, s, 'a,b'.split(','), 'Ab'.upper(), 'x'.isalpha(), {'a': 1}.get('b', 7)\n",
     "(5, [4], ['a', 'b'], 'AB', True, 7)"},
    {"character classes of ASCII and other text",
     "def f():\n    out = []\n"
     "    for s in ['a', 'Z', '7', '_', ' ', '\\t', '\\x1c', '', 'ab1', 'abc', '123', ' \\n', 'a b', 'h\xc3\xa9',\n"
     "              '1\xc3\xa9', '\xc2\xa0', 'a\xc2\xa0']:\n"
     "        out.append(s.isalpha() + 2 * s.isdigit() + 4 * s.isalnum() + 8 * s.isspace() + 16 * s.isdecimal()\n"
     "                   + 32 * s.isnumeric())\n"
     "    return out\n",
     "[5, 5, 54, 0, 8, 8, 8, 0, 4, 5, 54, 8, 0, 5, 4, 8, 0]"},
    {"string keys read with get",
     "table = {'sword': 3}\n"
     "def f():\n    d = {'a': 1, 'bc': 2}\n    key = 'b' + 'c'\n"
     "    return d.get('a'), d.get(key), d.get('zz'), d.get('zz', 9), d.get(1, 'n'), table.get('sword'),\\\n"
     "        table.get('sw' + 'ord', 0), table.get('bow', [])\n",
     "(1, 2, None, 9, 'n', 3, 3, [])"},
    {"get of a set", "def f():\n    return {'a'}.get('a')\n", "AttributeError: {'a'} has no method 'get'"},
    {"searches of ASCII text from a start",
     "def f():\n    t = 'a+=b == c'\n"
     "    return (t.startswith('+=', 1), t.startswith('+=', 2), t.startswith('', 9), t.startswith('', 10),\n"
     "            t.startswith('c', -1), t.startswith('a', -99), t.startswith('\xc3\xa9'), t.find('=', 3),\n"
     "            t.find('=', -4), t.find('', 9), t.find('', 10), t.find('z'), t.find('\xc3\xa9'))\n",
     "(True, False, True, False, True, True, False, 5, 5, 9, -1, -1, -1)"},
    {"searches the call leaves to the method",
     "def f():\n    return 'h\xc3\xa9+=x'.find('+=', 1), 'abc'.startswith(('x', 'b'), 1), 'abc'.find('c', 0, 2),\\\n"
     "        'abc'.find('c', None)\n",
     "(2, True, -1, 2)"},
    {"a search start that is no int", "def f():\n    return 'abc'.find('c', 'x')\n", nullptr},
    {"a search for no string", "def f():\n    return 'abc'.startswith(1)\n", nullptr},
    {"strips of ASCII text",
     "def f():\n    w = '..Hi, you!!'\n"
     "    return (w.strip('.!'), w.lstrip('.'), w.rstrip('!'), w.strip() is w, '  a b \\t\\n'.strip(),\n"
     "            ' x '.lstrip(None), ' x '.rstrip(), 'aaa'.strip('a'), 'abc'.strip('\xc3\xa9" "c'),\n"
     "            'h\xc3\xa9!'.strip('!'))\n",
     "('Hi, you', 'Hi, you!!', '..Hi, you', True, 'a b', 'x ', ' x', '', 'ab', 'h\xc3\xa9')"},
    {"a strip by no string", "def f():\n    return 'abc'.strip(1)\n", nullptr},
    // A byte that is not UTF-8 counts as a code point of its own, so only the
    // bytes themselves tell that these characters are not ASCII.
    {"strips by characters that are not UTF-8",
     "def f():\n    return 'abc'.strip('\xc3" "c'), 'ab\xff'.rstrip('\xff'), 'xa'.lstrip('\x80" "x')\n", nullptr},
    {"case folds short and long",
     "def f():\n    long = 'The Quick Brown Fox Jumps Over'\n"
     "    return 'The'.lower(), 'the'.upper(), long.lower(), long.upper(), ''.lower(), 'H\xc3\xa9'.upper()\n",
     "('the', 'THE', 'the quick brown fox jumps over', 'THE QUICK BROWN FOX JUMPS OVER', '', 'H\xc3\x89')"},
    {"words cut from text kept as lasting keys",
     "counts = {}\n"
     "def f():\n    for line in ['the knight, the Dragon', 'THE end']:\n"
     "        for w in line.split():\n            w = w.strip(',').lower()\n"
     "            counts[w] = counts.get(w, 0) + 1\n"
     "    keys = sorted(counts)\n"
     "    return counts['the'], keys, [k for k in keys if k[0:3] == 'the'], sorted(keys, key=lambda k: -counts[k])\n",
     "(3, ['dragon', 'end', 'knight', 'the'], ['the'], ['the', 'dragon', 'end', 'knight'])"},
    {"key functions entered directly and bound",
     "def f():\n    d = {'a': 2, 'b': 1}\n"
     "    return sorted('ab', key=lambda k: d[k]), sorted([3, 1], key=lambda x, y=10: y - x),\\\n"
     "        list(map(lambda x: x * 2, [1, 2]))\n",
     "(['b', 'a'], [3, 1], [2, 4])"},
    {"a key function that fails", "def f():\n    return sorted('abc', key=lambda k: {'a': 1}[k])\n", nullptr},
    {"a key function of the wrong arity", "def f():\n    return sorted('ab', key=lambda: 1)\n", nullptr},
    {"globals counted on and tables read by a local",
     "hits = 0\nbig = 9223372036854775806\nrate = 0.5\ntable = {'a': 1, 2: 'two'}\nrow = [5, 6]\n"
     "def f():\n    global hits, big, rate\n    for k in ['a', 'a', 2]:\n        hits += 1\n"
     "    big += 1\n    rate += 1\n    i = -1\n    j = 2\n    key = 'a'\n"
     "    return hits, big, rate, table[key], table[j], row[i], (5, 6)[0]\n",
     "(3, 9223372036854775807, 1.5, 1, 'two', 6, 5)"},
    {"a global counter that overflows", "n = 9223372036854775807\ndef f():\n    global n\n    n += 1\n    return n\n",
     nullptr},
    {"a global counter not yet made", "def f():\n    global unmade\n    unmade += 1\n    return unmade\n", nullptr},
    {"a global table without the key", "table = {'a': 1}\ndef f():\n    k = 'b'\n    return table[k]\n",
     "KeyError: b"},
    {"a global list past its end", "row = [1]\ndef f():\n    i = 3\n    return row[i]\n", nullptr},
    {"a global set indexed", "s = {1}\ndef f():\n    i = 1\n    return s[i]\n", nullptr},
    {"a method that fails in place", "def f():\n    s = []\n    return s.pop()\n", "IndexError: pop from empty list"},
    {"a method of the wrong type", "def f():\n    return 'abc'.append(1)\n", nullptr},
    {"sort keeps the general path", "def f():\n    s = [3, 1, 2]\n    s.sort(reverse=True)\n    s.sort()\n    return s\n",
     "[1, 2, 3]"},
    {"builtins called in place",
     "def f():\n    return min(3, 1, 2), max(1.5, 2), ord('a'), chr(66), str(12), abs(-3), int('7'), round(2.4)\n",
     "(1, 2, 97, 'B', '12', 3, 7, 2)"},
    {"a builtin that fails in place", "def f():\n    return int('x')\n", nullptr},
    {"min of one iterable keeps the general path", "def f():\n    return min([4, 2, 8]), max((1, 9))\n", "(2, 9)"},
    // Runs of the quickened code, each with operands it must hand to the general rules.
    {"locals compared and jumped on",
     "def f():\n    out = []\n    for a, b in [(1, 2), (2, 2), (2.5, 2), (1, 1.0), ('a', 'b'), ((1, 2), (1, 3)), (None, 0)]:\n"
     "        if a == b:\n            out.append('eq')\n        if a != b:\n            out.append('ne')\n"
     "        if b is not None and a is not None:\n            if a < b:\n                out.append('lt')\n"
     "            if a <= b:\n                out.append('le')\n            if a > b:\n                out.append('gt')\n"
     "            if a >= b:\n                out.append('ge')\n    return out\n",
     "['ne', 'lt', 'le', 'eq', 'le', 'ge', 'ne', 'gt', 'ge', 'eq', 'le', 'ge', 'ne', 'lt', 'le', 'ne', 'lt', 'le', 'ne']"},
    {"a local compared with a small int",
     "def f():\n    n = 0\n    for x in [-3, 0, 2, 2.0, 7.5, True]:\n        if x < 2:\n            n += 1\n        if x >= 2:\n"
     "            n += 10\n        if x == 2:\n            n += 100\n        if x != 0:\n            n += 1000\n    return n\n",
     "5233"},
    {"locals compared without an order", "def f():\n    a = 1\n    b = 'x'\n    if a < b:\n        return 1\n    return 0\n",
     "TypeError: '<' not supported between instances of 'int' and 'str'"},
    {"a local compared with a small int without an order", "def f():\n    a = 'x'\n    if a > 3:\n        return 1\n    return 0\n",
     "TypeError: '<' not supported between instances of 'str' and 'int'"},
    {"locals added, taken and multiplied into a local",
     "def f():\n    a = 4611686018427387904\n    b = 2\n    s = 'ab'\n    t = 'cd'\n    u = s + t\n"
     "    x = 1.5\n    y = x * b\n    z = y - b\n    l = [1]\n    m = l * b\n    c = a * b\n    return c, u, y, z, m\n",
     "OverflowError: integer overflow"},
    {"locals added without a rule", "def f():\n    a = 'x'\n    b = 1\n    c = a + b\n    return c\n",
     "TypeError: unsupported operand types"},
    {"a local and a small int added and taken",
     "def f():\n    a = 9223372036854775807\n    x = 0.25\n    s = -9223372036854775807\n    r = [a - 7, x + 1, x - 3, s - 1]\n    return r, s - 2\n",
     "OverflowError: integer overflow"},
    {"a local indexed by a local",
     "def f():\n    a = [10, 20, 30]\n    t = (1, 2)\n    d = {'k': 3, 4: 5}\n    s = 'xyz'\n    i = -1\n    j = 0\n    k = 'k'\n    n = 4\n"
     "    return a[i], t[j], d[k], d[n], s[i], a[j:i]\n",
     "(30, 1, 3, 5, 'z', [10, 20])"},
    {"a dict indexed by a missing local key", "def f():\n    d = {'k': 3}\n    k = 'q'\n    return d[k]\n", "KeyError: q"},
    {"a tuple indexed by a local out of range", "def f():\n    t = (1, 2)\n    i = 2\n    return t[i]\n",
     "IndexError: index out of range"},
    {"an item stored through locals",
     "kept = [0, 0]\ndef f():\n    a = [1, 2]\n    d = {}\n    g = kept\n    i = 1\n    k = 'k'\n    a[i] = 5\n    d[k] = a\n    g[i] = [i]\n"
     "    return a, d, kept\n",
     "([1, 5], {'k': [1, 5]}, [0, [1]])"},
    {"an item stored through locals out of range", "def f():\n    a = [1]\n    i = 3\n    a[i] = 0\n    return a\n",
     "IndexError: index out of range"},
    {"a record's fields read, written and compared with constants",
     "kept = {'x': 1.5}\ndef f():\n    e = {'x': 2.5, 3: 'three'}\n    t = (4, 5)\n    s = 'abc'\n    g = kept\n    e['y'] = e['x'] + 1\n"
     "    g['x'] = [e[3]]\n    n = 0\n    x = 1.5\n    if x < 2.5:\n        n += 1\n    if s == 'abc':\n        n += 10\n"
     "    if t >= (4, 5):\n        n += 100\n    if x != 'a':\n        n += 1000\n"
     "    return e['y'], t[1], t[-2], s[0], e, kept, n\n",
     "(3.5, 5, 4, 'a', {'x': 2.5, 3: 'three', 'y': 3.5}, {'x': ['three']}, 1111)"},
    {"a value and a constant or small int worked on",
     "big = 4611686018427387904\nwords = ['ab', 2.5, [1]]\ndef f():\n    w = words\n    n = len(w)\n"
     "    return w[0] + 'cd', w[1] * 3, w[1] // 2, w[1] % 0.5, w[1] - 1, w[2] * 2, w[0] * 2, n * 1000 - 7, (n + 1) % 1000,"
     " (n + 5) // 1000, n & 1023, -n % 7, big - 1000, big + 100, big // 3, -n // 2, n % -2\n",
     "('abcd', 7.5, 1.0, 0.0, 1.5, [1, 1], 'abab', 2993, 4, 0, 3, 4, 4611686018427386904, 4611686018427388004, "
     "1537228672809129301, -2, -1)"},
    {"a value multiplied by a constant past the int range", "big = 4611686018427387904\ndef f():\n    return big * 1000\n",
     "OverflowError: integer overflow"},
    {"a value taken modulo a small int zero", "def f():\n    n = len('ab')\n    return (n + 1) % 0\n", nullptr},
    {"a value added to a constant without a rule", "def f():\n    w = [None]\n    return w[0] + 1000\n", nullptr},
    {"globals and locals loaded together",
     "g = 10\nh = [1]\ndef f():\n    k = 2\n    return g - k, k - g, h * k, (k, g, k), len(h), str(k)\n",
     "(8, -8, [1, 1], (2, 10, 2), 1, '2')"},
    {"a global not yet made loaded with a local", "def f():\n    k = 1\n    return unmade + k\n", nullptr},
    {"a record missing a field", "def f():\n    e = {'x': 1}\n    return e['y']\n", "KeyError: y"},
    // A subscript by a constant string keeps the entry where it found its key:
    // one instruction (in get, hit, put) meets records of other shapes, keys
    // removed and stored again, dicts grown, cleared and larger than its guess,
    // an equal key that is another string object, lasting dicts and sets.
    {"a field read by one instruction from records that change",
     "def get(r):\n    return r['b']\n"
     "def f():\n    out = []\n    a = {'a': 1, 'b': 2}\n    out.append(get(a))\n    out.append(get({'b': 3, 'a': 4}))\n"
     "    out.append(get(a))\n    del a['a']\n    out.append(get(a))\n    del a['b']\n    a['b'] = 5\n    out.append(get(a))\n"
     "    for i in range(20):\n        a[i] = i\n    out.append(get(a))\n"
     "    a.clear()\n    a['c'] = 0\n    a['b'] = 6\n    out.append(get(a))\n"
     "    e = {}\n    e['xb'[1:]] = 7\n    out.append(get(e))\n    e['b'] = 8\n    out.append(get(e))\n"
     "    big = {}\n    for i in range(300):\n        big['k' + str(i)] = i\n    big['b'] = 9\n"
     "    out.append(get(big))\n    out.append(get(big))\n    return out, len(a), len(e)\n",
     "([2, 3, 2, 2, 5, 5, 6, 7, 8, 9, 9], 2, 1)"},
    // A small dict is looked through for the very key object before it is probed.
    {"string keys of a small dict read, removed, stored again, equal but other objects, and grown past the look",
     "def f():\n    d = {'hp': 1, 'mp': 2, 'xp': 3}\n    out = []\n    for k in ['hp', 'mp', 'xp', 'gp']:\n"
     "        out.append(d.get(k, 0))\n    del d['mp']\n    d['mp'] = 7\n    j = ''.join(['m', 'p'])\n    out.append(d[j])\n"
     "    d[j] += 1\n    out.append(d.get(j))\n    for i in range(20):\n        d['k' + str(i)] = i\n"
     "    for k in ['mp', 'k19', 'hp', 'k0']:\n        out.append(d[k])\n    del d['hp']\n    return out, d.get('hp', -1), len(d)\n",
     "([1, 2, 3, 0, 7, 8, 8, 19, 1, 0], -1, 22)"},
    // A lookup by a text key first tries the entry where the last one found its
    // key: here that entry is another dict's, a removed one, one emptied, one
    // holding an int, or holds an equal key that is another string object.
    {"words counted by one lookup after another, in dicts that change under the guess",
     "def f():\n    a = {}\n    b = {'y': 0}\n    for w in ['x', 'y', 'x', 'xz'[:1], ''.join(['y']), 'y' + '']:\n"
     "        a[w] = a.get(w, 0) + 1\n        b[w] = b.get(w, 0) + 10\n"
     "    n = a.get('x')\n    del a['x']\n    a['q'] = 5\n    a['x'] = a.get('x', 100) + 1\n"
     "    c = {1: 'one', 'x': 2}\n    k = 'x'\n    c[k] = c.get(k) + 1\n    if k in a:\n        a[k] += 1\n"
     "    if 'y' in c:\n        n = -1\n    for i in range(20):\n        a['k' + str(i % 7)] = a.get('k' + str(i % 7), 0) + i\n"
     "    m = a['k' + '3'] + b['y']\n    b.clear()\n    b['x'] = b.get('x', 0) + 7\n    del a['y']\n"
     "    return a, b, c, n, m, a.get('y'), 'y' in a\n",
     "({'q': 5, 'x': 102, 'k0': 21, 'k1': 24, 'k2': 27, 'k3': 30, 'k4': 33, 'k5': 36, 'k6': 19}, {'x': 7}, {1: 'one', 'x': 3}, 3, 60, None, False)"},
    // An f-string field's specification is parsed once, at its first value:
    // later values of other kinds, and specifications refused or left to the
    // general path, must print as they did when parsed each time.
    {"f-string number fields given values of every kind through one instruction",
     "def f():\n    out = []\n    for v in [5, -2.5, True, 'ab', 1e20, float('nan'), -7]:\n"
     "        out.append(f'{v:>6}|{v:*^+7.2f}|{v:x<5d}|{v:,}|{v:06}|{v:.3}|{v:=+4}')\n    return out\n",
     "['     5|*+5.00*|5xxxx|5|000005|5|+  5', '  -2.5|*-2.50*|-2xxx|-2.5|-002.5|-2.5|-2.5', "
     "'     1|*+1.00*|1xxxx|1|000001|1|+  1', '    ab|ab|ab|ab|ab0000|ab|  ab', "
     "' 1e+20|+100000000000000000000.00|1e+20|1e+20|01e+20|1e+20|+1e+20', '   nan|*+nan**|nan|nan|000nan|nan|+nan', "
     "'    -7|*-7.00*|-7xxx|-7|-00007|-7|-  7']"},
    {"a field read after its removal", "def get(r):\n    return r['b']\ndef f():\n    a = {'a': 1, 'b': 2}\n    n = get(a)\n"
     "    del a['b']\n    return get(a)\n", "KeyError: b"},
    {"a field read after its dict was emptied", "def get(r):\n    return r['b']\ndef f():\n    a = {'b': 2}\n    n = get(a)\n"
     "    a.clear()\n    return get(a)\n", "KeyError: b"},
    {"a field written by one instruction into records that change and a lasting dict",
     "kept = {'x': 0, 'hp': 10}\ndef hit(r, n):\n    r['hp'] -= n\ndef put(r, v):\n    r['hp'] = v\n"
     "def f():\n    a = {'hp': 5}\n    b = {'x': 1, 'hp': 7}\n    hit(a, 1)\n    hit(b, 2)\n    hit(a, 1)\n    hit(kept, 3)\n"
     "    put(kept, [a['hp']])\n    put(b, 2.5)\n    c = {'x': 0}\n    put(c, 9)\n    put(c, 8)\n    del b['hp']\n    put(b, 4)\n"
     "    hit(b, 1)\n    put(a, [b])\n    put(kept, a)\n    return a, b, c, kept\n",
     "({'hp': [{'x': 1, 'hp': 3}]}, {'x': 1, 'hp': 3}, {'x': 0, 'hp': 8}, {'x': 0, 'hp': {'hp': [{'x': 1, 'hp': 3}]}})"},
    {"a field added to after its removal", "def hit(r):\n    r['hp'] -= 1\ndef f():\n    a = {'hp': 2}\n    hit(a)\n"
     "    del a['hp']\n    hit(a)\n    return a\n", "KeyError: hp"},
    {"a set read by a constant string", "def get(r):\n    return r['b']\ndef f():\n    n = get({'b': 1})\n    return get({'b'})\n",
     nullptr},
    {"a set written by a constant string", "def put(r):\n    r['b'] = 1\ndef f():\n    put({'b': 0})\n    put({'b'})\n",
     nullptr},
    {"a local compared with a constant without an order", "def f():\n    a = [1]\n    if a < 'q':\n        return 1\n    return 0\n",
     "TypeError: '<' not supported between instances of 'list' and 'str'"},
    {"items read and written by a small int",
     "kept = [0, 0, 0]\ndef f():\n    p = [1.5, 2, 'a']\n    t = (7, 8)\n    d = {0: 'zero'}\n    g = kept\n"
     "    p[0] = p[0] + 1\n    p[-1] = p[1] * 3\n    g[1] = 2.5\n    g[2] = [p[2]]\n    g[0] = 'x'\n"
     "    return p, t[1], t[-2], d[0], p[-1], kept\n",
     "([2.5, 2, 6], 8, 7, 'zero', 6, ['x', 2.5, [6]])"},
    {"an item by a small int out of range", "def f():\n    t = (1, 2)\n    return t[2]\n", "IndexError: index out of range"},
    {"an item stored by a small int out of range", "def f():\n    p = [1]\n    p[-2] = 0\n    return p\n",
     "IndexError: index out of range"},
    {"a dict stored by a small int", "kept = {}\ndef f():\n    d = {}\n    g = kept\n    d[1] = 'a'\n    g[2] = [d]\n    return d, kept\n",
     "({1: 'a'}, {2: [{1: 'a'}]})"},
    {"tuples ordered by their ints, then by the general rule",
     "def f():\n    a = (3, 1, 'b')\n    b = (3, 1, 'a')\n    c = (3, 2)\n    n = float('nan')\n"
     "    return a < b, a > b, a < c, c < a, (3, 1) < a, a <= a, (1, n) < (1, n), (True, 2) < (1, 3), (2, 1.5) > (2, 1)\n",
     "(False, True, True, False, True, True, False, True, True)"},
    {"tuples unordered past equal ints", "def f():\n    a = (1, 2, 'x')\n    b = (1, 2, 3)\n    return a < b\n",
     "TypeError: '<' not supported between instances of 'str' and 'int'"},
    {"min and max of a list, a tuple and mixed numbers",
     "def f():\n    n = float('nan')\n    a = [5, -2, 9, 9, 0]\n    return min(a), max(a), min((3, 2.5, 4)), max([1, True, 1.0]), min([n, 1, 2]),"
     " max([2, n]), min(['b', 'a']), max([], default=7), min([[2], [1, 0]])\n",
     "(-2, 9, 2.5, 1, nan, 2, 'a', 7, [1, 0])"},
    {"min of an empty list", "def f():\n    return min([])\n", "ValueError: min() iterable argument is empty"},
    {"max of a list without an order", "def f():\n    return max([1, 'a'])\n",
     "TypeError: '<' not supported between instances of 'str' and 'int'"},
    {"comprehensions into sets and dicts keep the first equal key",
     "def f():\n    s = {x for x in [1, 1.0, True, 2, 2.0]}\n    d = {k: v for k, v in [(1, 'a'), (1.0, 'b'), (True, 'c')]}\n"
     "    return sorted(s), d, {c for c in 'abca'} == {'a', 'b', 'c'}, len({x: x for x in range(100)})\n",
     "([1, 2], {1: 'c'}, True, 100)"},
    {"membership of dicts and sets, jumped on and kept",
     "def f():\n    d = {1: 'a', (2, 3): 'b', 'k': 'c', 2.5: 'd'}\n    s = {4, (5, (6, 7))}\n    n = 0\n"
     "    for x in [1, 1.0, True, (2, 3), (2.0, 3), (2, 4), 'k', 2.5, 4, (5, (6, 7)), (5, (6, 8)), None]:\n"
     "        if x in d:\n            n += 1\n        if x not in s:\n            n += 10\n"
     "    kept = [1 in d, 9 in d, 4 not in s, 'k' in [1, 'k'], 2 in range(3)]\n    return n, kept\n",
     "(107, [True, False, False, True, True])"},
    {"strings in small dicts and sets: equal other objects, removed keys",
     "def f():\n    d = {'red': 1, 'blue': 2}\n    s = {'gold', 'grey'}\n    k = ''.join(['bl', 'ue'])\n"
     "    out = ['red' in d, k in d, 'gold' in s, ''.join(['gr', 'ey']) in s, 'teal' not in d, 'teal' in s]\n"
     "    del d['red']\n    s.remove('gold')\n    out.append(('red' in d, 'gold' in s, 'blue' in d, 'grey' not in s))\n    return out\n",
     "[True, True, True, True, True, False, (False, False, True, False)]"},
    {"a while loop testing a memo", "memo = {1: 1}\ndef f():\n    n = 6\n    steps = 0\n    while n not in memo:\n"
     "        memo[n] = steps\n        n = n // 2 if n % 2 == 0 else 3 * n + 1\n        steps += 1\n    return steps, memo\n",
     "(8, {1: 1, 6: 0, 3: 1, 10: 2, 5: 3, 16: 4, 8: 5, 4: 6, 2: 7})"},
    {"new keys stored into a lasting dict",
     "kept = {}\ndef f():\n    g = kept\n    g[1] = 2.5\n    g[None] = True\n    g[(1, 2)] = 'x'\n    g['s'] = [1]\n    g[1] = 3\n    g[1.0] = 4\n"
     "    return kept, len(kept)\n",
     "({1: 4, None: True, (1, 2): 'x', 's': [1]}, 4)"},
    {"tuple keys looked up by equal tuples",
     "def f():\n    d = {}\n    for x in range(3):\n        for y in range(3):\n            d[(x, y)] = x * 3 + y\n"
     "    d[(1, (2, 3))] = 'nested'\n    d[(True, 2.0)] = 'mixed'\n"
     "    return d[(2, 1)], d[(1, (2, 3))], d[(1, 2)], (1, 2.0) in d, ((1, 2), 3) in d, len(d)\n",
     "(7, 'nested', 'mixed', True, False, 10)"},
    {"a set comprehension of lists", "def f():\n    return {x for x in [[1]]}\n", nullptr},
    {"large repeated lists kept in globals",
     "grid = [0] * 5000\nrow = [1, 2] * 3000\nnames = ['a'] * 5000\nsmall = [0] * 3\ngrid = [None] * 4096\n"
     "def f():\n    grid[4095] = 'e'\n    g = grid\n    g[0] = [1]\n    return len(grid), grid[0], grid[4095], sum(row), len(names), small\n",
     "(4096, [1], 'e', 9000, 5000, [0, 0, 0])"},
    {"a local copied and a loop that never tests",
     "def f():\n    n = 0\n    while True:\n        m = n\n        n = m + 1\n        if n == 5:\n            break\n    return n, m\n",
     "(5, 4)"},
    {"calls entered and left in place",
     "def fib(n):\n    if n < 2:\n        return n\n    return fib(n - 1) + fib(n - 2)\n"
     "def nothing(a, b):\n    a = b\n"
     "def even(n):\n    return True if n == 0 else odd(n - 1)\n"
     "def odd(n):\n    return False if n == 0 else even(n - 1)\n"
     "def f():\n    return fib(15), nothing(1, 2), even(31), [fib(k) for k in range(6)], fib(3) + fib(4) * fib(2)\n",
     "(610, None, False, [0, 1, 1, 2, 3, 5], 5)"},
    {"f-string fields formatted in place and the general way",
     "def f():\n    x = 5\n    y = -2.5\n    s = '\xc3\xa9'\n"
     "    return f'{x:03d}|{y:8.2f}|{x:,}|{y}|{s:>3}|{x}|{[x]}', len(f'{s}{x:4}'), f'{s}' + f'{x:d}'\n",
     "('005|   -2.50|5|-2.5|  \xc3\xa9|5|[5]', 5, '\xc3\xa9" "5')"},
    {"a call past the frame limit", "def down(n):\n    return down(n + 1)\ndef f():\n    return down(0)\n",
     "RecursionError: maximum call depth exceeded"},
    {"a call that fails inside its callee", "def g(x):\n    return x + 1\ndef f():\n    return g(1) + g('a')\n",
     "TypeError: unsupported operand types"},
    // The loop sees the entries as they were when items() was called, whatever its body does to the dict.
    {"dict items unpacked by a loop that changes the dict",
     "def f():\n    d = {'a': 1, 'b': 2}\n    out = []\n    for k, v in d.items():\n        d[k] = v * 10\n"
     "        d['n' + k] = 0\n        out.append((k, v))\n    for k, v in {}.items():\n        out.append(k)\n"
     "    return out, d\n",
     "([('a', 1), ('b', 2)], {'a': 10, 'b': 20, 'na': 0, 'nb': 0})"},
    {"a lasting dict's items after a removal, unpacked, left by break and kept whole",
     "stock = {'x': 1, 'y': 2, 'z': 3}\ndef f():\n    del stock['y']\n    t = []\n"
     "    for name, n in stock.items():\n        if n > 2:\n            break\n        t.append(name)\n"
     "    for pair in stock.items():\n        t.append(pair)\n    return t, [p for p in stock.items()]\n",
     "(['x', ('x', 1), ('z', 3)], [('x', 1), ('z', 3)])"},
    {"append with two arguments", "def f():\n    return [].append(1, 2)\n",
     "TypeError: list.append() takes 1 arguments (2 given)"},
    // A lasting list keeps a copy of what this tick made, apart from the tick's own list.
    {"appends to a lasting list", "keep = []\ndef f():\n    row = [1, 2]\n    keep.append(row)\n"
     "    keep.append({'k': [3]})\n    row.append(9)\n    return keep, row, keep.append(0)\n",
     "([[1, 2], {'k': [3]}, 0], [1, 2, 9], None)"},
    // Floor remainders of negative ints, a float, a divisor of zero or a negative
    // one, and both branches of == and != each way.
    {"remainders compared and jumped on",
     "def f():\n    out = []\n    for n in (-7, -6, 0, 5, 6, 2.5, True):\n        if n % 2 == 0:\n            out.append('e')\n"
     "        if n % 3 != 1:\n            out.append('n')\n        else:\n            out.append('o')\n"
     "        if n % -4 == -3:\n            out.append('m')\n    return ''.join(out)\n",
     "'nmenennmennom'"},
    {"a remainder by zero before a jump", "def f():\n    n = 4\n    if n % 0 == 0:\n        return 1\n    return 2\n",
     "ZeroDivisionError: division by zero"},
    // An int key finds a bool or a float stored under an equal value, and tells
    // apart ints whose hashes agree in their low bits.
    {"int keys against bools, floats and crowded ints",
     "memo = {True: 't', 2.0: 'f', -1: 'm'}\ndef f():\n    d = {0: 'z', 1 << 40: 'big', 3.5: 'h'}\n"
     "    for k in range(0, 1 << 14, 1 << 10):\n        memo[k] = k\n    out = []\n    for k in (1, 2, -1, 3, 1 << 40, 0, 1024):\n"
     "        out.append((k in memo, k not in d, memo.get(k), d.get(k)))\n"
     "    return out, memo[1], memo[2], d[1 << 40], len(memo)\n",
     "([(True, True, 't', None), (True, True, 'f', None), (True, True, 'm', None), (False, True, None, None), "
     "(False, False, None, 'big'), (True, False, 0, 'z'), (True, True, 1024, None)], 't', 'f', 'big', 19)"},
    // `in` a text, and a text in a list or tuple: pieces, the empty text, a
    // character beside a multi-byte one, texts built apart from the constants,
    // and items that are not texts.
    {"texts in texts, lists and tuples",
     "KEYS = ['if', 'else', 'while']\ndef f():\n    w = ''\n    for c in 'el':\n        w += c\n    w += 'se'\n"
     "    s = 'a\xc3\xa9" "b+c'\n    return ('+' in s, 'b+' in s, '' in s, '\xc3\xa9' in s, 'x' in s, '' in '', w in KEYS,\n"
     "            'els' in KEYS, 'a' in [1, ['a'], 'a'], 'a' in ('b', 2), 1 in ['1'], 'ab' not in ('a', 'ab'), 'z' not in 'abc')\n",
     "(True, True, True, True, False, True, True, False, True, False, False, False, True)"},
    // What is not a container holds nothing, as the family has it.
    {"a text in what is not a container", "def f():\n    return 'a' in 5, 'a' not in None\n", "(False, True)"},
    {"ord of characters", "def f():\n    return [ord(c) for c in 'a\xc3\xa9\\n~'], ord(' ')\n", "([97, 233, 10, 126], 32)"},
    {"ord of a longer text", "def f():\n    s = 'ab'\n    return ord(s)\n",
     "TypeError: ord() expected a character, but string of length 2 found"},
    {"ord of a number", "def f():\n    return ord(7)\n", "TypeError: ord() expected string of length 1, not 'int'"},
    // A text cut by two bounds where the cut is looked at: in range, negative,
    // past either end, crossed, open, a multi-byte text, and a list beside it.
    {"texts cut by two bounds",
     "def f():\n    s = 'abcdef'\n    u = 'h\xc3\xa9llo'\n    i = 4\n    out = []\n"
     "    for a, b in ((1, 3), (-2, None), (None, -10), (5, 1), (i, i + 9), (-99, 2), (0, 0), (True, 2)):\n"
     "        out.append(s[a:b])\n    return out, u[1:3], [1, 2, 3][1:2], s[i:i + 2], s[::2]\n",
     "(['bc', 'ef', '', '', 'ef', 'ab', '', 'b'], '\xc3\xa9l', [2], 'ef', 'ace')"},
    {"a text cut by a float", "def f():\n    s = 'abc'\n    return s[0.5:2]\n",
     "TypeError: slice indices must be integers or None or have an __index__ method"},
    // Loops whose iterators serve later loops: nested, left by return and by
    // break, over an iterator made by iter() and over ranges, in one tick.
    {"loops after loops left every way",
     "def find(rows, x):\n    for i in range(len(rows)):\n        for v in rows[i]:\n            if v == x:\n"
     "                return i\n    return -1\ndef f():\n    rows = [[1, 2], [3, 4], [5]]\n    out = []\n"
     "    for x in (4, 1, 9, 5):\n        out.append(find(rows, x))\n    it = iter([7, 8, 9])\n    for v in it:\n"
     "        break\n    for v in it:\n        out.append(v)\n    for c in 'ab':\n        for k in range(2):\n"
     "            out.append(c * k)\n    return out\n",
     "[1, 0, -1, 2, 8, 9, '', 'a', '', 'b']"},
    // What finished loops and outgrown lists and dicts leave for later ones
    // dies with its tick: the body's spares are never handed to f.
    {"spares of the body's tick never reach the next",
     "def grow():\n    t = []\n    for i in range(40):\n        t.append(str(i))\n    d = {}\n    for i in range(40):\n"
     "        d[i] = t[i]\n    return len(t) + len(d)\ntotal = grow()\n"
     "def f():\n    out = []\n    for x in [1, 2]:\n        out.append(x + total)\n    d = {}\n    for k in range(30):\n"
     "        d[k] = str(k)\n        out.append(k)\n    return out[:3], len(out), d[29], len(d)\n",
     "([81, 82, 0], 32, '29', 30)"},
    // pop and insert at every kind of index, on this tick's lists and on
    // lasting ones whose items move to other lasting places.
    {"lists popped and inserted into",
     "queue = [['a'], ['b'], ['c']]\nkept = []\ndef f():\n    q = [1, 2, 3, 4, 5]\n    out = [q.pop(), q.pop(0), q.pop(-2), q.pop(True)]\n"
     "    for i, v in ((0, 'x'), (-1, 'y'), (99, 'z'), (-99, 'w'), (2, [9])):\n        q.insert(i, v)\n"
     "    kept.append(queue.pop(0))\n    queue.insert(1, [str(len(q))])\n    kept.insert(0, queue.pop())\n"
     "    queue.insert(-5, 'front')\n    return out, q, queue, kept\n",
     "([5, 1, 3, 4], ['w', 'x', [9], 'y', 2, 'z'], ['front', ['b'], ['6']], [['c'], ['a']])"},
    {"a pop from an empty list", "def f():\n    q = [1]\n    q.pop()\n    return q.pop()\n",
     "IndexError: pop from empty list"},
    {"a pop past the end", "def f():\n    q = [1, 2]\n    return q.pop(2)\n", "IndexError: pop index out of range"},
    // Arithmetic of two locals or a local and a small int, pushed: ints, and
    // what the general operators answer (floats, texts, lists, overflow).
    {"sums, differences and small-int steps of locals",
     "def f():\n    out = []\n    for a, b in ((7, 2), (-7, 2), (2.5, 1), (-(1 << 61), 1 << 62)):\n"
     "        out.append((a + b, a - b, a * 3, a // 2, a % 5))\n    for a, b in (('ab', 'c'), ([1], [2])):\n"
     "        out.append((a + b, a * 3))\n    return out\n",
     "[(9, 5, 21, 3, 2), (-5, -9, -21, -4, 3), (3.5, 1.5, 7.5, 1.0, 2.5), (2305843009213693952, "
     "-6917529027641081856, -6917529027641081856, -1152921504606846976, 3), ('abc', 'ababab'), ([1, 2], [1, 1, 1])]"},
    {"a sum of locals past the int range", "def f():\n    a = 1 << 62\n    b = a\n    return a + b\n",
     "OverflowError: integer overflow"},
    {"a small-int division by zero", "def f():\n    a = 3\n    return a // 0\n",
     "ZeroDivisionError: division by zero"},
    {"a text walked with characters of every width",
     "def f():\n    out = []\n    for c in 'a\xc3\xa9 \xe2\x82\xac!':\n        out.append(c)\n    return out, len(out)\n",
     "(['a', '\xc3\xa9', ' ', '\xe2\x82\xac', '!'], 5)"},
    {"dicts copied with dict()",
     "base = {'b': 2, 'a': 1}\ndef f():\n    d = dict(base)\n    d['c'] = 3\n    e = dict(d, a=9, z=0)\n"
     "    return d, e, base, dict({}), dict([(1, 2)], k=1)\n",
     "({'b': 2, 'a': 1, 'c': 3}, {'b': 2, 'a': 9, 'c': 3, 'z': 0}, {'b': 2, 'a': 1}, {}, {1: 2, 'k': 1})"},
    {"tuple keys of ints beside equal floats and texts",
     "def f():\n    d = {(1, 2): 'a', (3, 'x'): 'b', (1.5, 2): 'c'}\n    x = 1\n"
     "    return (x, 2) in d, d[(1.0, 2)], d.get((3, 'x')), (2, 1) in d, d[(1.5, 2)], True in d or (True, 2) in d\n",
     "(True, 'a', 'b', False, 'c', True)"},
    {"bound methods kept in locals and called",
     "keep = [3, 1, 2]\ndef f():\n    q = [1, 2, 3]\n    ins = q.insert\n    pop = q.pop\n    ins(0, pop())\n"
     "    push = keep.append\n    push([4])\n    srt = q.sort\n    srt()\n"
     "    up = 'ab'.upper\n    get = {'k': 1}.get\n    return q, keep, up(), get('k'), get('x', 7), (5, 5).count(5)\n",
     "([1, 2, 3], [3, 1, 2, [4]], 'AB', 1, 7, 2)"},
    {"`is` and `is not` answered, jumped on and pushed",
     "def f():\n"
     "    d = {1: 'a'}\n"
     "    out = []\n"
     "    for x in (None, 0, False, '', d.get(2), d.get(1), []):\n"
     "        if x is None:\n"
     "            out.append('n')\n"
     "        if x is not None:\n"
     "            out.append('v')\n"
     "    y = None\n"
     "    z = 0\n"
     "    return out, d.get(5) is None, z is None, y is not None, y is y, d is d\n",
     "(['n', 'v', 'v', 'v', 'n', 'v', 'v'], True, False, False, True, True)"},
    {"int keys got and stored beside equal floats and bools, counts kept under words",
     "table = {2.0: 'x', 'k': 1}\n"
     "def f():\n"
     "    d = {2.0: 'two', True: 'yes', 7: 'seven', 'w': 0}\n"
     "    n = 2\n"
     "    table[n] = 'y'\n"
     "    table[3] = 'z'\n"
     "    table['k'] = table['k'] + 1\n"
     "    table[n + 2] = [n]\n"
     "    for w in 'a b a c a'.split():\n"
     "        d[w] = d.get(w, 0) + 1\n"
     "        table[w] = table.get(w, 0) + 1\n"
     "    return d.get(n), d.get(1), d.get(3), d.get(3, 'none'), d.get(7, 0), d.get(-1, []), d, table\n",
     "('two', 'yes', None, 'none', 'seven', [], {2.0: 'two', True: 'yes', 7: 'seven', 'w': 0, 'a': 3, 'b': 1, 'c': 1}, {2.0: 'y', 'k': 2, 3: 'z', 4: [2], 'a': 3, 'b': 1, 'c': 1})"},
    {"list displays appended past their room and kept",
     "keep = []\n"
     "def f():\n"
     "    out = []\n"
     "    for i in range(40):\n"
     "        a = [i, str(i)]\n"
     "        a.append(i * 2)\n"
     "        b = []\n"
     "        b.append(i)\n"
     "        c = [i]\n"
     "        c.append(i)\n"
     "        c.append(i)\n"
     "        out.append([a, b, c, [i, i, i, i, i, i]])\n"
     "    keep.append(out[-1])\n"
     "    return out[0], out[39], len(out), keep\n",
     "([[0, '0', 0], [0], [0, 0, 0], [0, 0, 0, 0, 0, 0]], [[39, '39', 78], [39], [39, 39, 39], [39, 39, 39, 39, 39, 39]], 40, [[[39, '39', 78], [39], [39, 39, 39], [39, 39, 39, 39, 39, 39]]])"},
    {"`or` and `and` tested by the `if` or `while` they stand in, and kept as values",
     "def f():\n"
     "    out = []\n"
     "    n = 0\n"
     "    for c in ['a', ' ', '\\n', '', 0, None, 'b', [], [0]]:\n"
     "        if c == ' ' or c == '\\n':\n"
     "            out.append(1)\n"
     "        if c and c != 'a':\n"
     "            out.append(2)\n"
     "        if not (c == 'b' or c == 0 and c is not None):\n"
     "            n += 1\n"
     "        while n < 12 and (c == 'a' or c):\n"
     "            n += 3\n"
     "        out.append((c or 'empty', c and 'full', c == 'b' or n))\n"
     "    return out, n\n",
     "([('a', 'full', 13), 1, 2, (' ', 'full', 14), 1, 2, ('\\n', 'full', 15), ('empty', '', 16), ('empty', 0, 16), ('empty', None, 17), 2, ('b', 'full', True), ('empty', [], 18), 2, ([0], 'full', 19)], 19)"},
    {"a bound method that fails", "def f():\n    pop = [].pop\n    return pop()\n", "IndexError: pop from empty list"},
    {"captured variables read by closures, nested two deep",
     "def make(factor, state):\n    def outer(v):\n        def inner(w):\n            return w * factor + state[0]\n"
     "        state[0] += 1\n        return inner(v) + factor\n    return outer\n"
     "def f():\n    step = make(3, [10])\n    return [step(k) for k in range(3)], (lambda k=2: k * 5)()\n",
     "([14, 18, 22], 10)"},
};

// Takes the quickened run as the reference and holds the other three against it, then holds the
// reference alone against the expected text. Since the others were compared with it in full, one
// check of the text serves for all four. Every check is non-fatal, so one run of the test lists
// all rows and ways that disagree.
TEST(FastPaths, GiveWhatTheInstructionByInstructionRunGives) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Run once for each row and kept for the three comparisons. Its own heap flag is looked at
    // after the loop, so a failure there is reported once and not three times.
    const Outcome fast = run_f(c.source, Way::quickened);
    // Way::quickened is left out because it is the reference. A new way has to be added to this
    // list and to the one in the test of whole programs, or it is never run.
    for (Way way : {Way::plain, Way::profiled, Way::collected}) {
      const Outcome other = run_f(c.source, way);
      // Compares the entire text and not just the last line. Two tracebacks that end in the same
      // error but name different places in the script are unequal here, so a short cut that fails
      // must report the position the plain code would have reported.
      EXPECT_EQ(fast.value, other.value) << way_name(way);
      EXPECT_TRUE(other.heap_ok) << way_name(way);
    }
    EXPECT_TRUE(fast.heap_ok);
    // The test for null is needed before the comparison further down, as comparing a string with a
    // null character pointer is undefined.
    if (c.expected) {
      // A copy, because the trimming that follows changes it and the outcome is constant. Only
      // line ends at the back are taken off; without that a traceback ending in one would leave an
      // empty last line and no expected error could match.
      std::string text = fast.value;
      while (!text.empty() && text.back() == '\n') text.pop_back();
      // Takes what follows the last line end, or the whole text when there is none. A traceback
      // trimmed to two lines, the second being KeyError: b, gives KeyError: b. The repr 41 has no
      // line end, so it starts at 0 and stays 41. Text inside a result does not disturb this: the
      // repr writes a line end in a string as a backslash and an n, as the row about or and and
      // expects.
      const std::string last_line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
      // The left side is a std::string, so this compares characters and not addresses. For a
      // script that fails, only the error line is pinned, while the lines above it are covered by
      // the comparison between the ways.
      EXPECT_EQ(last_line, c.expected);
    }
  }
}

// Works on a bare heap without a VM. What it compares are mostly addresses: two calls that give
// equal text in different objects would fail here. The interpreter may hand such a string out any
// number of times only if nobody frees or moves it, which is why the identity, the immortal mark
// and the untouched persistent count are checked together.
TEST(FastPaths, OneCharacterStringsAreSharedAndNeverCounted) {
  Heap heap(1 << 16);
  StringObj* a = heap.character_string('a');
  // Fatal, unlike most checks here, because the lines below read through the pointer.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap.character_string('a'), a);
  EXPECT_EQ(string_of(Value::object(a)), "a");
  EXPECT_TRUE(Heap::is_immortal(Value::object(a)));
  // 0xC3 is the first byte of a two-byte UTF-8 sequence and no character by itself, so there is
  // nothing to share and the answer is null. A caller that passes a byte taken from a text has to
  // be ready for that.
  EXPECT_EQ(heap.character_string(0xC3), nullptr);
  // The general way of making a frame text finds the shared object too, so a one-character text is
  // the same object whichever of the two calls made it. The two-character text that follows has no
  // shared form and gets an object in the frame region.
  EXPECT_EQ(heap.new_frame_text("a"), a);
  StringObj* wide = heap.new_frame_text("ab");
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(wide->in_frame());
  // Escaping a shared character keeps it as it is: nothing persistent is made.
  const Value kept = heap.escape(Value::object(a));
  // Escaping is what gives a value of the tick a lasting place. For an object that already lasts,
  // the same pointer must come back. A copy would cost memory on each store and break the sharing
  // checked above.
  EXPECT_EQ(kept.o, a);
  // Zero although two kinds of strings exist by now: the shared character is not counted among the
  // persistent objects, and the two-character text lies in the frame region and was never escaped.
  EXPECT_EQ(heap.persistent_count(), 0u);
}

// Follows the call that reserves the room first and lets a callback write the bytes into it, so
// that no temporary string is needed. The caller states the length in bytes and in code points
// beforehand, and the four parts of the test are a multi-byte text, a single character, an empty
// text and a region with no room left.
TEST(FastPaths, StringsMadeInPlaceKeepTheirCountsAndShareOneCharacter) {
  Heap heap(1 << 16);
  // Four bytes but three code points: h takes one byte, the accented e takes the two bytes C3 A9,
  // and y takes one. The two numbers differ on purpose, so that swapping the arguments, or storing
  // one for both, would show in the checks below.
  StringObj* joined = heap.new_frame_string(4, 3, [](char* data) { std::memcpy(data, "h\xc3\xa9y", 4); });
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(string_of(Value::object(joined)), "h\xc3\xa9y");
  EXPECT_EQ(joined->code_points, 3u);
  // The callback copied exactly four bytes, so the zero behind them was put there by the heap. A
  // writer must not count the terminator in the length it asks for, nor write it.
  EXPECT_EQ(joined->data()[4], '\0');
  // No hash is computed when the string is made. Code that reads the field directly has to expect
  // this marker and must not take it for the hash of the text.
  EXPECT_EQ(joined->hash, kStringHashUnknown);
  EXPECT_TRUE(joined->in_frame());
  // The callback writes one byte, and yet the object that comes back is the shared one. A caller
  // must therefore use the returned pointer, and must not keep the address its callback was given,
  // as that need not lie in the returned object.
  EXPECT_EQ(heap.new_frame_string(1, 1, [](char* data) { *data = 'q'; }), heap.character_string('q'));
  // An empty text is a real object of length 0 and not null, because null is kept for the case
  // where no room was left. The callback has nothing to write and ignores its argument.
  StringObj* empty = heap.new_frame_string(0, 0, [](char*) {});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0u);
  // A spent region makes nothing, and the caller reports it.
  heap.set_frame_budget(heap.frame_bytes_in_use() + 8);
  bool filled = false;
  // The budget leaves 8 bytes beyond what is in use, and the text alone needs 64, so the request
  // cannot be met whatever the object's header takes. Setting the budget from the current use
  // keeps this true however much the lines above have allocated.
  EXPECT_EQ(heap.new_frame_string(64, 64, [&](char*) { filled = true; }), nullptr);
  // The callback must not run when there is no room, since it would be handed an address with no
  // memory for its bytes behind it. Callers may rely on this and write without testing the pointer
  // they get.
  EXPECT_FALSE(filled);
}

// What a whole program prints, and its traceback if it fails, run as module main.
Outcome run_program(const std::string& source, Way way) {
  // The table, the arena and the VM get larger sizes than in the runner for single functions, as
  // whole programs go through here.
  SymbolTable symbols(1 << 16);
  Arena arena(1 << 20, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  // No source text is added to the message as the other runner does. The caller has put the file
  // name into the trace, which is shorter and enough to find the program.
  EXPECT_TRUE(parsed.diagnostics.empty());
  Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
  EXPECT_TRUE(module.diagnostics.empty());
  VM vm(module, 1 << 20);
  set_up(vm, way);
  Outcome outcome;
  // All module bodies run in one tick, with no end of a tick between them, so the frame region
  // grows over the whole program. That gives the collected way something to do, where a single
  // small function may finish before any collection is due.
  for (std::uint32_t body : module.module_bodies) {
    RunResult result = vm.execute(body, {}, nullptr);
    if (!result.ok()) {
      // Formatted at once, before the tick ends below. The loop then stops, because later bodies
      // may depend on names the failed one did not get to define. Control still goes on to the
      // output and the heap check, so a failing program is compared as fully as one that succeeds.
      outcome.value = result.error.format();
      break;
    }
  }
  // The output is read after the tick has ended. That works because the lines are std::string
  // objects of the VM and not script strings in the frame region.
  vm.end_frame();
  std::string printed;
  for (const std::string& line : vm.output_lines()) printed += line + "\n";
  // The printed lines come first and the traceback last. A program that prints a and b and then
  // fails gives a, b and the traceback, each starting on a new line. Two runs that raise the same
  // error but printed a different number of lines before it are thus told apart.
  outcome.value = printed + outcome.value;
  outcome.heap_ok = vm.check_heap().ok();
  outcome.collections = vm.heap().frame_collections();
  return outcome;
}

// Does for whole programs what the table does for single functions, with no expected text: the
// runs are only held against each other. The programs are found by listing a folder, so a new one
// is covered as soon as its file lies there.
TEST(FastPaths, EveryDifferentialProgramPrintsTheSameBothWays) {
  const std::filesystem::path folder = std::filesystem::path(TAVLO_SOURCE_DIR) / "tests/differential/programs";
  std::vector<std::filesystem::path> programs;
  // Looks at the folder itself and not at folders inside it. The order of the entries is
  // unspecified, which does no harm, as each program is run on its own and the counts are only
  // summed.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".py") programs.push_back(entry.path());
  }
  // Without this a folder holding no programs would let the loop run zero times, and nothing would
  // have been compared. It is fatal because the rest of the test has no meaning then.
  ASSERT_FALSE(programs.empty());
  std::uint64_t collections = 0;
  for (const std::filesystem::path& program : programs) {
    SCOPED_TRACE(program.filename().string());
    // Opened as binary so that the bytes reach the parser as they are in the file, with no
    // translation of line ends on platforms that do it.
    std::ifstream file(program, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const Outcome fast = run_program(text.str(), Way::quickened);
    // A program that prints nothing and does not fail would agree with itself in every way and
    // prove nothing. The check also catches a file that could not be opened, since its text would
    // be empty and an empty program prints nothing.
    EXPECT_FALSE(fast.value.empty());
    EXPECT_TRUE(fast.heap_ok);
    for (Way way : {Way::plain, Way::profiled, Way::collected}) {
      const Outcome other = run_program(text.str(), way);
      EXPECT_EQ(fast.value, other.value) << way_name(way);
      EXPECT_TRUE(other.heap_ok) << way_name(way);
      // Summed over all programs, so a small one that never fills enough of the region to be
      // collected does not fail the test.
      collections += other.collections;
    }
  }
  // The collected runs moved live frame objects many times over, not never.
  EXPECT_GT(collections, 100u);
}

}  // namespace
}  // namespace tavlo_script
