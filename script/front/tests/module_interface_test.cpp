/*
 * Checks how a script's source becomes a module summary (its docstring, functions, components and
 * settings) and how docstrings are cleaned on the way. The cleaning table calls its function
 * directly, and so does the null-module case; the other tests build an Extracted from a script
 * text and compare its interface, or its components rendered as one string. Expected texts are
 * exact, because annotations, defaults and docs are carried over with their inner spacing. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/front/module_interface.h"
#include "script/front/tests/extract_text.h"

namespace tavlo_script {
namespace {

using test::Extracted;

// The margin is the smallest indent among the non-blank lines after the first. In the summary case
// the body indents are 4 and 6, so 4 columns go and "Indented more." keeps two. A space plus a tab
// counts as 2 columns, the same as two spaces, so in "T\n \tA\n  B" both body lines end up flush
// left.
TEST(CleanDocstring, Cases) {
  struct Case {
    const char* text;
    const char* cleaned;
  };
  const Case cases[] = {
      {"", ""},
      {"   \n\t\n  \n", ""},
      {"  One line.  ", "One line."},
      // The margin comes from the body lines only; a blank last line is dropped.
      {"Summary.\n\n    Body line.\n      Indented more.\n    ", "Summary.\n\nBody line.\n  Indented more."},
      {"\n    Starts on the second line.\n    Then more.\n", "Starts on the second line.\nThen more."},
      {"   \n  Only spaces before.", "Only spaces before."},
      // CRLF line ends: every carriage return at a line end goes, and the blank line
      // between paragraphs does not stop the body from being dedented.
      {"Summary.\r\n\r\n    Body.\r\n      More.\r\n    ", "Summary.\n\nBody.\n  More."},
      // A tab is one column, never expanded.
      {"T\n\tA\n\t\tB", "T\nA\n\tB"},
      {"T\n \tA\n  B", "T\nA\nB"},
      // A line shorter than the margin is trimmed as a whole.
      {"T\n      a\n  \n      b", "T\na\n\nb"},
      // Carriage returns inside a line, or at its start, stay.
      {"a\rb\n  \rc", "a\rb\n\rc"},
      {"Trailing\t \n    body\t\r", "Trailing\nbody"},
  };
  // PrintToString shows the input with its escapes, so a failure tells tabs, carriage returns and
  // spaces apart.
  for (const Case& c : cases) EXPECT_EQ(clean_docstring(c.text), c.cleaned) << testing::PrintToString(c.text);
}

TEST(ModuleInterface, NullModuleAndModuleWithoutDocstringAreEmpty) {
  // Source text is passed along with the null module to show that nothing is taken from the text
  // alone.
  ModuleInterface empty = extract_interface(nullptr, "x = 1\n", SymbolTable(16));
  EXPECT_TRUE(empty.doc.empty());
  EXPECT_TRUE(empty.functions.empty() && empty.components.empty() && empty.settings.empty() &&
              empty.storage.empty() && empty.uses.empty());

  // Only a string that is the module's first statement counts as its docstring; here an assignment
  // precedes it.
  Extracted plain("x = 1\n'''Not the docstring: it does not come first.'''\n");
  EXPECT_EQ(plain.interface.doc, "");
  // The stored doc is already cleaned: the empty first line and the four-column margin are gone.
  Extracted documented("'''\n    The module.\n\n    Body.\n    '''\nx = 1\n");
  EXPECT_EQ(documented.interface.doc, "The module.\n\nBody.");
}

// Annotations and defaults are copied verbatim, but the joins around them are rebuilt. "b =  [1,
// 2]" becomes "b=[1,  2]": one form of spacing outside, the double space kept inside. The equals
// sign has spaces around it only when the parameter has an annotation, and a bare "*" separator
// does not appear in the result.
TEST(ModuleInterface, SignaturesCopyAnnotationsAndDefaultsAsWritten) {
  struct Case {
    const char* source;
    const char* signature;
  };
  const Case cases[] = {
      {"def jump(): pass\n", "jump()"},
      {"def f(n=3): pass\n", "f(n=3)"},
      {"def f(n: int = 3): pass\n", "f(n: int = 3)"},
      {"def move(dx, dy: float = 0, wrap=False) -> bool: pass\n", "move(dx, dy: float = 0, wrap=False) -> bool"},
      {"def f(a: list[ int ],  b =  [1,  2]) -> dict[str,  int]: pass\n", "f(a: list[ int ], b=[1,  2]) -> dict[str,  int]"},
      {"def f(s='x, y', t=-1.5e3, *, u=None): pass\n", "f(s='x, y', t=-1.5e3, u=None)"},
  };
  for (const Case& c : cases) {
    Extracted extracted(c.source);
    // A fatal check, because the next line indexes the first function.
    ASSERT_EQ(extracted.interface.functions.size(), 1u) << c.source;
    EXPECT_EQ(extracted.interface.functions[0].signature, c.signature) << c.source;
  }
}

// Of the six functions defined here two remain: a leading underscore, a surrounding function, an
// "if" or a "for" each keeps one out, even when the condition is plainly true.
TEST(ModuleInterface, OnlyPublicTopLevelFunctionsInSourceOrder) {
  Extracted extracted(
      "def _jump(): pass\n"
      "def jump():\n"
      "    '''Jump.\n\n"
      "    Higher when held.\n"
      "    '''\n"
      "    def inner(): pass\n"
      "if True:\n"
      "    def hidden(): pass\n"
      "for i in range(2):\n"
      "    def looped(): pass\n"
      "def land(): return 1\n");
  const auto& functions = extracted.interface.functions;
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_EQ(functions[0].name, "jump");
  EXPECT_EQ(functions[0].doc, "Jump.\n\nHigher when held.");
  EXPECT_EQ(functions[1].name, "land");
  EXPECT_EQ(functions[1].signature, "land()");
  EXPECT_EQ(functions[1].doc, "");
}

// Annotation text loses the spaces around it but not those within, so "  dict[str,  int]" keeps
// its double space. A component without fields is still listed, with empty braces, while one
// inside an "if" is not.
TEST(ModuleInterface, DeclaredComponentsKeepAnnotationTextOrAny) {
  Extracted extracted(
      "component Health:\n"
      "    hp: int = 10\n"
      "    tags: list[ str ]\n"
      "    owner:  dict[str,  int]\n"
      "component Tag:\n"
      "    pass\n"
      "if True:\n"
      "    component Hidden:\n"
      "        x: int\n");
  EXPECT_EQ(extracted.components(), "Health{hp:int,tags:list[ str ],owner:dict[str,  int]} Tag{}");

  // A field whose annotation did not parse is listed all the same.
  Extracted missing("component Loose:\n    hp:\n    mp: float\n");
  EXPECT_EQ(missing.components(), "Loose{hp:any,mp:float}");
}

// Nine annotated lines give four settings. Reversed bounds, an integer default for a tune()
// without a range, and a place inside an "if" or a function each drop the line without disturbing
// the settings after it.
TEST(ModuleInterface, SettingsWithRangesDefaultsAndLabels) {
  Extracted extracted(
      "SPEED: tune(1, 6) = 2  # Player speed # fast\n"
      "SIZE: tune(0.5, 6, step=0.5) = 1\t#\tSize of things\t \r\n"
      "DEBUG: tune() = True\n"
      "# a comment on its own line labels nothing\n"
      "BAD: tune(6, 1) = 2  # bounds in the wrong order\n"
      "WRONG: tune() = 3\n"
      "PLAIN = 3  # not a setting\n"
      "if True:\n"
      "    INNER: tune(1, 2) = 1\n"
      "def f():\n"
      "    LOCAL: tune(1, 2) = 1\n"
      "LAST: tune(-2, 2, step=0.5) = -1.5  # the end, without a line feed");
  const auto& settings = extracted.interface.settings;
  ASSERT_EQ(settings.size(), 4u);

  EXPECT_EQ(settings[0].name, "SPEED");
  EXPECT_EQ(settings[0].kind, 0);
  EXPECT_EQ(settings[0].min, 1.0);
  EXPECT_EQ(settings[0].max, 6.0);
  // The step was not written, so it falls back to 1.
  EXPECT_EQ(settings[0].step, 1.0);
  // The default keeps the type it was written with, although the bounds are compared as
  // floating-point values: 2 is an integer here, -1.5 a number further down.
  EXPECT_EQ(settings[0].default_value.tag, Tag::integer);
  EXPECT_EQ(settings[0].default_value.i, 2);
  // The label starts after the first "#" that follows the value; a later "#" belongs to the text.
  EXPECT_EQ(settings[0].label, "Player speed # fast");

  EXPECT_EQ(settings[1].name, "SIZE");
  EXPECT_EQ(settings[1].min, 0.5);
  EXPECT_EQ(settings[1].step, 0.5);
  // Tabs, spaces and the carriage return around the label are trimmed.
  EXPECT_EQ(settings[1].label, "Size of things");

  EXPECT_EQ(settings[2].name, "DEBUG");
  // A tune() without arguments is an on/off setting with its own kind, reported with the range 0
  // to 1 and step 1.
  EXPECT_EQ(settings[2].kind, 1);
  EXPECT_EQ(settings[2].min, 0.0);
  EXPECT_EQ(settings[2].max, 1.0);
  EXPECT_EQ(settings[2].step, 1.0);
  EXPECT_EQ(settings[2].default_value.tag, Tag::boolean);
  EXPECT_TRUE(settings[2].default_value.b);
  // The comment on the next line is not picked up as this setting's label.
  EXPECT_EQ(settings[2].label, "");

  EXPECT_EQ(settings[3].name, "LAST");
  EXPECT_EQ(settings[3].min, -2.0);
  EXPECT_EQ(settings[3].default_value.tag, Tag::number);
  EXPECT_EQ(settings[3].default_value.f, -1.5);
  EXPECT_EQ(settings[3].label, "the end, without a line feed");

  // The source ends right after the value, so the search for a label must cope with having no text
  // left.
  Extracted at_end("ON: tune() = False");
  ASSERT_EQ(at_end.interface.settings.size(), 1u);
  EXPECT_EQ(at_end.interface.settings[0].label, "");
}

}  // namespace
}  // namespace tavlo_script
