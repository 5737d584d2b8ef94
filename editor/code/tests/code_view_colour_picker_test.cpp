// The colour picker at a literal: where it opens, what each pick writes, that
// one opening is one undo step and Escape takes it all back, the arrows over
// the two grids, and the host's colour panel exchange.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "editor/code/tests/code_view_fixture.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

// "pico8": index 8 is 0xFF004D, 16 colours in two rows of eight.
constexpr int32_t kPicoRed = 8;
constexpr int32_t kPicoCount = 16;

class ColourPicker : public CodeViewTest {
 protected:
  ~ColourPicker() override { set_colour_panel(false); }
  // Shows `text` with the caret just after the first "(" after `marker`.
  void show_at(std::string_view text, std::string_view marker) {
    view.set_text(text);
    frame(1);
    const size_t at = text.find('(', text.find(marker));
    view.editor.set_caret({0, static_cast<int32_t>(at) + 1}, false);
  }
  std::string text() { return view.editor.text(); }
  // Whether the picker itself takes the key (the code gets the rest).
  bool picker_takes(uint32_t code, uint32_t modifiers = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    return view.colour_key(e);
  }
};

TEST_F(ColourPicker, OpensOnlyAtAPlaceThatTakesAColour) {
  struct Case {
    const char* text;
    const char* marker;
    bool opens;
  };
  const Case cases[] = {
      {"Rect(16, 16, fill=(1, 0, 0))", "fill", true},
      {"c = Color(1, 0, 0)", "Color", true},
      {"sprite.color = (0, 0, 1)", "color", true},
      {"foo(1, 0, 0)", "foo", false},
      {"x = (1, 0, 0)", "x", false},
      {"s = \"fill=(1, 0, 0)\"", "fill", false},
  };
  for (const Case& c : cases) {
    show_at(c.text, c.marker);
    EXPECT_EQ(view.open_colour_picker(false), c.opens) << c.text;
    EXPECT_EQ(view.colour_picker_open(), c.opens) << c.text;
    EXPECT_EQ(text(), c.text) << "opening writes nothing";
    view.close_colour_picker(true);
  }
}

TEST_F(ColourPicker, APalettePickKeepsTheOpacityAndFillsAnEmptyLiteralOpaque) {
  show_at("Rect(16, 16, fill=(1, 0, 0, 0.5))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(view.colour_value(), "(1, 0, 0, 0.5)");
  ASSERT_TRUE(view.pick_palette_colour(kPicoRed));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 0.5))");
  EXPECT_TRUE(view.colour_picker_open()) << "the picker follows its rewritten literal";
  EXPECT_FALSE(view.pick_palette_colour(kPicoCount)) << "past the palette";

  show_at("Rect(16, 16, fill=())", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(view.colour_value(), "( … )");
  EXPECT_FALSE(view.set_colour_opacity(0.5f)) << "no colour to make see-through";
  ASSERT_TRUE(view.pick_palette_colour(kPicoRed));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 1))");
}

TEST_F(ColourPicker, TheOpacityAddsAFourthLevelAndWritesNothingWhenUnchanged) {
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(view.set_colour_opacity(0.5f));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0, 0.5))");
  const uint64_t generation = view.editor.generation;
  EXPECT_TRUE(view.set_colour_opacity(0.5f));
  EXPECT_EQ(view.editor.generation, generation);
  ASSERT_TRUE(view.set_colour_opacity(7.0f));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0, 1))") << "clamped";
}

TEST_F(ColourPicker, EscapeTakesBackEveryPickInOneStep) {
  const std::string opening = "Rect(16, 16, fill=(1, 0, 0))";
  show_at(opening, "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(view.pick_palette_colour(1));
  ASSERT_TRUE(view.pick_palette_colour(2));
  ASSERT_TRUE(view.set_colour_opacity(0.25f));
  EXPECT_NE(text(), opening);
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_EQ(text(), opening);

  // Kept picks are one undo step too.
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(view.pick_palette_colour(1));
  ASSERT_TRUE(view.pick_palette_colour(2));
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_NE(text(), opening);
  ASSERT_TRUE(view.editor.undo());
  EXPECT_EQ(text(), opening);
}

TEST_F(ColourPicker, EscapeAfterAnEditElsewhereWritesTheOpeningTextBack) {
  const std::string line = "Rect(16, 16, fill=(1, 0, 0))";
  show_at("x\n" + line, "x");
  view.editor.set_caret({1, static_cast<int32_t>(line.find("=(")) + 2}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(view.pick_palette_colour(1));
  // Another hand changes the first line while the picker stays open.
  view.editor.replace_range({{0, 0}, {0, 1}}, "y");
  view.editor.set_caret(view.colour.caret, false);
  view.after_edit(false);
  ASSERT_TRUE(view.colour_picker_open());
  ASSERT_TRUE(view.pick_palette_colour(2));
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(text(), "y\n" + line) << "the edit elsewhere stays, the literal is as it was";
}

TEST_F(ColourPicker, LeavingTheLiteralClosesItWithoutWriting) {
  const std::string opening = "Rect(16, 16, fill=(1, 0, 0))";
  show_at(opening, "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  view.editor.set_caret({0, 1}, false);
  view.refresh_colour();
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_FALSE(view.pick_palette_colour(1));
  EXPECT_EQ(text(), opening);
}

TEST_F(ColourPicker, TypingTheParenOfAnEmptyNamedColourOpensIt) {
  struct Case {
    const char* before;
    const char* typed;
    bool opens;
  };
  const Case cases[] = {
      {"Rect(16, 16, fill=", "(", true},
      {"sprite.color = ", "(", true},
      {"c = Color", "(", false},
      {"Rect(16, 16, 32, 32, ", "(", false},  // a colour given by position
      {"Rect(16, 16, fill=", "x", false},
  };
  for (const Case& c : cases) {
    view.set_text(c.before);
    frame(1);
    view.editor.set_caret({0, static_cast<int32_t>(std::string_view(c.before).size())}, false);
    view.insertText(c.typed, 1);
    EXPECT_EQ(view.colour_picker_open(), c.opens) << c.before << c.typed;
    view.close_colour_picker(true);
  }

  ASSERT_TRUE(prefs::set(prefs::kRowAutocomplete, 0));
  view.set_text("Rect(16, 16, fill=");
  view.editor.set_caret({0, 18}, false);
  view.insertText("(", 1);
  EXPECT_FALSE(view.colour_picker_open()) << "not with autocomplete off";
  prefs::reset();
}

TEST_F(ColourPicker, ArrowsWalkBothGridsOnlyAfterTheShowPickerCommand) {
  // Used colours: (0, 0, 1) twice, (0, 1, 0) once.
  const std::string used = "a = Color(0, 0, 1)\nb = Color(0, 0, 1)\nc = Color(0, 1, 0)\n";
  const std::string line = "Rect(16, 16, fill=(1, 1, 1))";
  view.set_text(used + line);
  frame(1);
  view.editor.set_caret({3, static_cast<int32_t>(line.find("=(")) + 2}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_EQ(view.colour.used.size(), 3u) << "blue, green and the literal's own white";
  const std::string before = text();
  EXPECT_FALSE(picker_takes(TVU_KEY_RIGHT)) << "arrows are the code's without keys";
  EXPECT_EQ(text(), before);

  ASSERT_TRUE(view.edit_action(15)) << "the show-picker command gives the same literal the keys";
  ASSERT_TRUE(view.colour.keys);
  view.colour.selected = kPicoCount - 7;  // the palette's last row, second column
  EXPECT_TRUE(key(TVU_KEY_DOWN));
  EXPECT_EQ(view.colour.selected, kPicoCount + 1) << "the used grid, same column";
  EXPECT_TRUE(key(TVU_KEY_UP));
  EXPECT_EQ(view.colour.selected, kPicoCount - 7);
  EXPECT_TRUE(key(TVU_KEY_LEFT));
  EXPECT_EQ(view.colour.selected, kPicoCount - 8);
  EXPECT_FALSE(picker_takes(TVU_KEY_RIGHT, TVU_MOD_SHIFT));
  EXPECT_FALSE(picker_takes(TVU_KEY_RETURN, TVU_MOD_SHIFT)) << "Return with shift is not the picker's";
  EXPECT_TRUE(view.colour_picker_open());
}

TEST_F(ColourPicker, TheHostPanelAnswersOnlyTheOpeningThatAskedIt) {
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_FALSE(view.ask_colour_panel()) << "no panel until the host says it has one";
  set_colour_panel(true);
  ASSERT_TRUE(view.ask_colour_panel());
  EXPECT_EQ(view.openKind, 19u);
  EXPECT_EQ(std::string(view.openName.data), "#FF0000FF");
  const uint32_t request = view.openSerial;

  ASSERT_TRUE(view.colour_panel_chose(request, 0x00FF0080u, false));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0))") << "a live change keeps the written alpha";
  ASSERT_TRUE(view.colour_panel_chose(request, 0x00FF0080u, true));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  EXPECT_FALSE(view.colour_panel_chose(0, 0x0000FFFFu, true));

  // A new opening forgets the old request.
  view.close_colour_picker(true);
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_FALSE(view.colour_panel_chose(request, 0x0000FFFFu, true));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  ASSERT_TRUE(view.ask_colour_panel());
  const uint32_t second = view.openSerial;
  EXPECT_TRUE(view.colour_panel_cancelled(second));
  EXPECT_FALSE(view.colour_panel_cancelled(second));
  EXPECT_FALSE(view.colour_panel_chose(second, 0x0000FFFFu, true));
}

TEST_F(ColourPicker, PicksWriteTheSameUnderADecimalCommaLocale) {
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const bool picked = view.pick_palette_colour(kPicoRed) && view.set_colour_opacity(0.5f);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  ASSERT_TRUE(picked);
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 0.5))");
}

}  // namespace
}  // namespace tvu::code::test
