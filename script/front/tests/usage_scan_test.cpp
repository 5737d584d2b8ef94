#include <gtest/gtest.h>

#include <string>

#include "script/front/tests/extract_text.h"

namespace tavlo_script {
namespace {

using test::Extracted;

struct ScanCase {
  const char* source;
  const char* expected;
};

TEST(UsageScan, UsesAreTheLongestKnownPrefixSortedByBytes) {
  const ScanCase cases[] = {
      {"draw.rect(1, 2, 3, 4)\n", "draw.rect"},
      {"x = time.dt\ny = time.nope\n", "time|time.dt"},
      // A chain past the last table entry is listed under that entry.
      {"if input.keyboard.space.pressed: pass\n", "input.keyboard"},
      {"e = Entity()\n", "Entity"},
      // A call breaks the chain: the callee is a use of its own.
      {"world.spawn().x = 3\n", "world.spawn"},
      // Upper-case names sort before lower-case ones; repeats are listed once.
      {"random.random()\nColor(1, 2, 3)\nrandom.random()\nVector2(0, 0)\n", "Color|Vector2|random.random"},
      // Defaults are read in the surrounding scope; annotations are not read.
      {"def f(a: Vector2 = screen.width) -> Color: pass\n", "screen.width"},
      {"f = lambda w=screen.height: w\n", "screen.height"},
      {"print(len([1]))\nhelper.value\n", ""},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Extracted(c.source).uses(), c.expected) << c.source;
}

TEST(UsageScan, LocalsAndTopLevelDefinitionsHideEngineNames) {
  const ScanCase cases[] = {
      // A parameter hides the namespace of its name.
      {"def f(screen):\n    return screen.width\n", ""},
      // A name assigned anywhere in the body is local to all of it, before and after.
      {"def f(y):\n    draw.rect(1, 2, 3, 4)\n    if y:\n        for draw in y: pass\n", ""},
      {"def f():\n    (a, [b, *world]) = g()\n    world.spawn()\n", ""},
      {"def f():\n    time += 1\n    return time.dt\n", ""},
      {"def f():\n    def random(): pass\n    random.random()\n", ""},
      // Outer locals hide names in nested functions and lambdas.
      {"def f(draw):\n    def g():\n        draw.rect(1, 2, 3, 4)\n", ""},
      {"f = lambda draw: draw.rect(1, 2, 3, 4)\n", ""},
      // A lambda's parameters are its own: they hide nothing outside it.
      {"def f():\n    g = lambda world: world\n    return world.all()\n", "world.all"},
      // A top-level definition hides the global in the whole module, even before it.
      {"def f():\n    return random.random()\nrandom = 3\n", ""},
      {"def world(): pass\nworld.spawn()\n", ""},
      // A binding inside a top-level if block defines nothing at the top level (and
      // its target is a use itself).
      {"if True:\n    random = 3\nrandom.random()\n", "random|random.random"},
      // A parameter of one function does not reach the next one.
      {"def f(draw): pass\ndef g():\n    draw.rect(1, 2, 3, 4)\n", "draw.rect"},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Extracted(c.source).uses(), c.expected) << c.source;
}

TEST(UsageScan, StorageKeysFromLiteralsAndTopLevelConstants) {
  const ScanCase cases[] = {
      {"storage.save('best', 1)\n", "best"},
      // A later string replaces the earlier; assigning anything else removes nothing.
      {"KEY = 'first'\nKEY = 'second'\nstorage.load(KEY)\n", "second"},
      {"KEY = 'kept'\nKEY = 3\nstorage.load(KEY)\n", "kept"},
      // The constant lookup does not see locals.
      {"def f():\n    KEY = 'local'\n    storage.load(KEY)\nKEY = 'top'\n", "top"},
      {"def f():\n    k = 'local'\n    storage.load(k)\n", ""},
      {"storage.load(f'slot{1}')\nstorage.load('a' + 'b')\nstorage.load(key='kw')\nstorage.clear()\n", ""},
      {"if True:\n    K = 'inside'\nstorage.load(K)\n", ""},
      {"def f(storage):\n    storage.save('hidden', 1)\n", ""},
      {"storage.save('b', 1)\nstorage.save('B', 1)\nstorage.save('b', 2)\nstorage.has('\xc3\xa9')\n",
       "B|b|\xc3\xa9"},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Extracted(c.source).storage(), c.expected) << c.source;

  // The call is a use whether or not it gives a key.
  EXPECT_EQ(Extracted("storage.save(f'{1}', 1)\nstorage.load('x')\n").uses(), "storage.load|storage.save");
}

TEST(UsageScan, ComponentsImpliedByDictsAssignedToAttributes) {
  const ScanCase cases[] = {
      {"e.Stats = {'hp': 1}\ne.Stats = {'hp': 2.5}\n", "Stats{hp:any}"},
      {"e.Stats = {'hp': 1}\ne.Stats = {'hp': None}\n", "Stats{hp:int}"},
      {"e.Stats = {'hp': None}\ne.Stats = {'hp': 1}\n", "Stats{hp:int}"},
      // Fields are merged in the order first met; components too.
      {"e.B = {'x': 1}\ne.A = {'y': 'a'}\ne.B = {'z': [], 'x': 2}\n", "B{x:int,z:list} A{y:str}"},
      // Entries without a string key are passed over; with none, there is no component.
      {"e.S = {**base, 1: 2, 'a': True}\ne.Odd = {1: 2}\ne.Empty = {}\n", "S{a:bool}"},
      // Only one attribute step: a.b.C is no component; a call or subscript may come first.
      {"a.b.C = {'x': 1}\nworld.spawn().D = {'x': 1}\nes[0].E = {'x': 1}\n", "D{x:int} E{x:int}"},
      {"x = {'hp': 1}\nx['k'] = {'hp': 1}\n", ""},
      // A top-level dict constant stands for its dict; the later one wins.
      {"BASE = {'hp': 1}\nBASE = {'mp': 2.0}\ndef spawn(e):\n    e.Stats = BASE\n", "Stats{mp:float}"},
      {"a = b = {'v': 1}\ne.X = e.Y = a\n", "X{v:int} Y{v:int}"},
      // Declared components come first and are never inferred again.
      {"e.A = {'x': 1}\ne.B = {'y': 1}\ncomponent B:\n    z: int\n", "B{z:int} A{x:int}"},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(Extracted(c.source).components(), c.expected) << c.source;
}

TEST(UsageScan, FieldTypesGuessedFromValues) {
  Extracted extracted(
      "e.T = {'a': Vector2(1, 2), 'b': engine.Vector2(1, 2), 'c': -5, 'd': 1 < 2, 'e': not x,\n"
      "       'f': f'{x}', 'g': [1], 'h': {}, 'i': -(2.5), 'j': 's', 'k': True, 'l': None,\n"
      "       'm': (1, 2), 'n': Color(1, 2, 3), 'o': unknown(), 'p': x, 'q': 1 + 2, 'r': ~True,\n"
      "       's': Vector4i(), 't': {1}, 'u': str(3)}\n");
  EXPECT_EQ(extracted.components(),
            "T{a:Vector2,b:any,c:int,d:any,e:bool,f:str,g:list,h:dict,i:float,j:str,k:bool,l:any,"
            "m:any,n:Color,o:any,p:any,q:any,r:bool,s:Vector4i,t:any,u:str}");
}

}  // namespace
}  // namespace tavlo_script
