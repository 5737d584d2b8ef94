// The colour picker at a literal: where it opens, what each pick writes, that
// one opening is one undo step and Escape takes it all back, the arrows over
// the two grids, and the host's colour panel exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "editor/code/tests/code_view_fixture.h"
#include "editor/picture/palette.h"
#include "editor/project/game_session.h"
#include "editor/prefs/prefs.h"
#include "editor/kit/testing/named_target.h"
#include "test-support/test_paths.h"

namespace tvu::code::test {
namespace {

// "pico8": index 8 is 0xFF004D, 16 colours in two rows of eight.
constexpr int32_t kPicoRed = 8;
// Cells of the used-colours grid are numbered on from here: 16 is the first used colour and 17 the
// second.
constexpr int32_t kPicoCount = 16;

class ColourPicker : public CodeViewTest {
 protected:
  // Some tests switch the host's panel on. Switching it off here keeps that from reaching a later
  // test that expects no panel.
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
    // Asks the picker directly: a key sent through the whole view could be taken by the code, and
    // the answer would not tell who took it.
    return view.colour_key(e);
  }
};

TEST_F(ColourPicker, OpensOnlyAtAPlaceThatTakesAColour) {
  struct Case {
    const char* text;
    const char* marker;
    bool opens;
  };
  // The first two rows and the three refused ones hold the same (1, 0, 0), so what stands around
  // the literal must decide, not its numbers. The last row reads like the first but lies inside a
  // string.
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
    // Runs for the refused rows too, so closing a picker that never opened has to do no harm.
    view.close_colour_picker(true);
  }
}

TEST_F(ColourPicker, APalettePickKeepsTheOpacityAndFillsAnEmptyLiteralOpaque) {
  show_at("Rect(16, 16, fill=(1, 0, 0, 0.5))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(view.colour_value(), "(1, 0, 0, 0.5)");
  ASSERT_TRUE(view.pick_palette_colour(kPicoRed));
  // Cell 8 is 0xFF004D. Its blue is 0x4D = 77, and 77 / 255 = 0.30196 is written with three
  // decimals as 0.302. The 0.5 comes from the old literal.
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 0.5))");
  EXPECT_TRUE(view.colour_picker_open()) << "the picker follows its rewritten literal";
  EXPECT_FALSE(view.pick_palette_colour(kPicoCount)) << "past the palette";

  show_at("Rect(16, 16, fill=())", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(view.colour_value(), "( … )");
  EXPECT_FALSE(view.set_colour_opacity(0.5f)) << "no colour to make see-through";
  ASSERT_TRUE(view.pick_palette_colour(kPicoRed));
  // An empty literal has no opacity to keep, so the pick writes the fourth level itself, as 1.
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 1))");
}

TEST_F(ColourPicker, TheOpacityAddsAFourthLevelAndWritesNothingWhenUnchanged) {
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(view.set_colour_opacity(0.5f));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0, 0.5))");
  // Comparing texts would not show a rewrite with the same characters, so the editor's generation
  // is compared instead. The call still returns true, because the value asked for is in place.
  const uint64_t generation = view.editor.generation;
  EXPECT_TRUE(view.set_colour_opacity(0.5f));
  EXPECT_EQ(view.editor.generation, generation);
  // A level above 1 is cut to 1, and the fourth level stays written even though it is now fully
  // opaque.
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
  // Return is the counterpart of Escape: it closes the picker and keeps what was picked.
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_NE(text(), opening);
  // Two picks were written, yet a single undo has to bring back the opening text.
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
  // The picker closes once the caret is outside its literal, so the caret goes back to the place
  // the picker remembers before the view looks at the edit.
  view.editor.set_caret(view.colour.caret, false);
  // The edit went straight to the editor, so the view has to be told of it by hand.
  view.after_edit(false);
  ASSERT_TRUE(view.colour_picker_open());
  ASSERT_TRUE(view.pick_palette_colour(2));
  // The foreign edit now lies between the two picks in the undo history. Undoing as far as the
  // opening would turn "y" back into "x", so Escape has to write the old literal in place instead.
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(text(), "y\n" + line) << "the edit elsewhere stays, the literal is as it was";
}

TEST_F(ColourPicker, LeavingTheLiteralClosesItWithoutWriting) {
  const std::string opening = "Rect(16, 16, fill=(1, 0, 0))";
  show_at(opening, "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  view.editor.set_caret({0, 1}, false);
  // Column 1 is inside "Rect", well before the literal. The caret was moved on the editor itself,
  // so the view is asked to look again.
  view.refresh_colour();
  EXPECT_FALSE(view.colour_picker_open());
  // With the picker closed there is no literal to write to, so the pick is refused and the text
  // stays.
  EXPECT_FALSE(view.pick_palette_colour(1));
  EXPECT_EQ(text(), opening);
}

TEST_F(ColourPicker, TypingTheParenOfAnEmptyNamedColourOpensIt) {
  struct Case {
    const char* before;
    const char* typed;
    bool opens;
  };
  // Typing is stricter than the command: a caret inside an existing Color(...) can open the
  // picker, but typing the bracket after Color does not. The last row shows that the bracket sets
  // it off, not just any character typed after "fill=".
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
    // Goes through the view's own typing path, since the picker is meant to open in answer to
    // typed text, not to a changed buffer.
    view.insertText(c.typed, 1);
    EXPECT_EQ(view.colour_picker_open(), c.opens) << c.before << c.typed;
    view.close_colour_picker(true);
  }

  ASSERT_TRUE(prefs::set(prefs::kRowAutocomplete, 0));
  view.set_text("Rect(16, 16, fill=");
  // The text is 18 characters long, so the caret stands right after the "=".
  view.editor.set_caret({0, 18}, false);
  view.insertText("(", 1);
  EXPECT_FALSE(view.colour_picker_open()) << "not with autocomplete off";
  // The preference is not part of the view, so it is put back for the tests that follow. The check
  // above is an EXPECT, which lets a failure still reach this line.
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

  // The picker is already open at this literal. The command must hand it the keys rather than
  // close it.
  ASSERT_TRUE(view.edit_action(15)) << "the show-picker command gives the same literal the keys";
  ASSERT_TRUE(view.colour.keys);
  view.colour.selected = kPicoCount - 7;  // the palette's last row, second column
  EXPECT_TRUE(key(TVU_KEY_DOWN));
  // Rows are eight cells wide, so cell 9 is the second of its row and one row down is 9 + 8 = 17,
  // the second used colour.
  EXPECT_EQ(view.colour.selected, kPicoCount + 1) << "the used grid, same column";
  EXPECT_TRUE(key(TVU_KEY_UP));
  EXPECT_EQ(view.colour.selected, kPicoCount - 7);
  EXPECT_TRUE(key(TVU_KEY_LEFT));
  EXPECT_EQ(view.colour.selected, kPicoCount - 8);
  // Even with the keys on, Shift with an arrow or Return is left to the code, and turning them
  // down must not close the card.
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
  // The literal has no fourth level, so the panel is asked with full opacity: the colour goes out
  // as #RRGGBBAA ending in FF. The serial read next is what an answer has to bring back.
  EXPECT_EQ(std::string(view.openName.data), "#FF0000FF");
  const uint32_t request = view.openSerial;

  ASSERT_TRUE(view.colour_panel_chose(request, 0x00FF0080u, false));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0))") << "a live change keeps the written alpha";
  ASSERT_TRUE(view.colour_panel_chose(request, 0x00FF0080u, true));
  // The last argument tells the final choice from a live change. Only the final one writes the
  // panel's alpha: 0x80 = 128, and 128 / 255 = 0.50196 becomes 0.502.
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  // An answer with a serial other than the one asked for is refused, even while the picker is
  // open.
  EXPECT_FALSE(view.colour_panel_chose(0, 0x0000FFFFu, true));

  // A new opening forgets the old request.
  view.close_colour_picker(true);
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_FALSE(view.colour_panel_chose(request, 0x0000FFFFu, true));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  ASSERT_TRUE(view.ask_colour_panel());
  const uint32_t second = view.openSerial;
  // Cancelling uses the request up, so a second cancel and a late choice with the same serial are
  // both refused.
  EXPECT_TRUE(view.colour_panel_cancelled(second));
  EXPECT_FALSE(view.colour_panel_cancelled(second));
  EXPECT_FALSE(view.colour_panel_chose(second, 0x0000FFFFu, true));
}

TEST_F(ColourPicker, PicksWriteTheSameUnderADecimalCommaLocale) {
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  // Without this check a missing locale would leave the decimal point in place, and the test would
  // pass without trying anything.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  // The result is kept in a variable so that the locale and the environment are restored before an
  // assertion can leave the test.
  const bool picked = view.pick_palette_colour(kPicoRed) && view.set_colour_opacity(0.5f);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  ASSERT_TRUE(picked);
  // A decimal comma would turn 0.302 into "0,302", which in a tuple reads as two levels.
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 0.5))");
}

// The floating card over a literal: its size, what pointer presses and drags
// on it write, and its buttons.
class ColourCard : public ColourPicker {
 protected:
  TVUEvent pointer(uint32_t kind, float x, float y) {
    TVUEvent e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    return e;
  }
  // Presses at mid height and at a fraction of the width. The default is the centre, which on the
  // opacity slider means 0.5.
  bool press_at(const Box& b, float fraction = 0.5f) {
    return view.handleEvent(pointer(TVU_EVENT_PRESS, b.x + b.w * fraction, b.y + b.h / 2));
  }
  const Target* target(const char* id) { return tvu::testing::laidOutTarget(view, id); }
};

TEST_F(ColourCard, ItsSizeComesFromTheMetricsAndItsGrids) {
  show_at("Rect(16, 16, fill=())", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  // An empty literal adds no used colour of its own, so the card measured here has the palette and
  // opacity rows but no used grid.
  ASSERT_TRUE(view.colour.used.empty());
  const Box r = view.colour_picker_rect();
  EXPECT_FLOAT_EQ(r.w, 476);
  EXPECT_FLOAT_EQ(r.h, 210);
  EXPECT_GT(r.y, view.line_top_in_view(0)) << "below the literal's line";
  // The opacity row follows the palette's two rows directly.
  EXPECT_FLOAT_EQ(view.colour_opacity_rect().y, r.y + 28 + 8 + 20 + 2 * 32);

  // Used colours add their label and rows; on touch everything is larger.
  show_at("a = Color(0, 0, 1)\nRect(16, 16, fill=(1, 0, 0))", "fill");
  view.editor.set_caret({1, 19}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_EQ(view.colour.used.size(), 2u);
  // The two used colours, blue and the literal's own red, fit in one row: 20 for the label and 32
  // for the row make 262.
  EXPECT_FLOAT_EQ(view.colour_picker_rect().h, 210 + 20 + 32);
  EXPECT_FLOAT_EQ(view.colour_used_rect(1).x, view.colour_palette_rect(1).x);
  // A point just inside the second used swatch gives 16 + 1 = 17, the same numbering that the
  // selection uses.
  EXPECT_EQ(view.colour_swatch_at(view.colour_used_rect(1).x + 1, view.colour_used_rect(1).y + 1), kPicoCount + 1);
  EXPECT_EQ(view.colour_done_rect().w, 0) << "no Done button on a pointer view";
  view.setTouch(true);
  EXPECT_GE(view.colour_picker_rect().w, 440);
  EXPECT_FLOAT_EQ(view.colour_palette_rect(0).w, 44);
  EXPECT_GT(view.colour_done_rect().w, 0);
}

TEST_F(ColourCard, ShortenedToTheRoomBelowTheLineNoRowOverlapsAnother) {
  // The pointer view has no Done button, and this test needs that button as the footer the rows
  // must stay above.
  view.setTouch(true);
  show_at("a = Color(0, 0, 1)\nRect(16, 16, fill=(1, 0, 0))", "fill");
  view.editor.set_caret({1, 19}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_FALSE(view.colour.used.empty());
  const float full = view.colour_picker_rect().h;
  float least = full;
  // Small uneven steps make the available room end at many places within a row of swatches. The
  // last height tried is 900 - 111 * 7 = 123.
  for (float height = 900; height >= 120; height -= 7) {
    SCOPED_TRACE(height);
    view.setSize(kViewWidth, height);
    const Box r = view.colour_picker_rect();
    least = std::min(least, r.h);
    view.ensureLayout();
    std::vector<const Target*> rows;
    const Target* done = nullptr;
    for (uint32_t i = 0; i < view.targets.count; ++i) {
      const Target& t = view.targets.targets[i];
      // The dialog's target is left out because it stands for the card itself, which encloses the
      // rows and would count as overlapping them.
      if (t.layer != kLayerColourPicker || t.role == kRoleDialog) continue;
      if (t.data[0] == kActionColourDone) {
        done = &t;
      } else {
        rows.push_back(&t);
      }
    }
    ASSERT_NE(done, nullptr);
    EXPECT_NE(target("code.colour.opacity"), nullptr) << "the opacity row always stands";
    EXPECT_NE(target("code.colour.palette.0"), nullptr) << "and the palette's first row";
    for (size_t a = 0; a < rows.size(); ++a) {
      const Target& t = *rows[a];
      EXPECT_TRUE(t.x0 >= r.x && t.x1 <= r.x + r.w && t.y0 >= r.y) << view.targets.text(t.name);
      EXPECT_LE(t.y1, done->y0) << view.targets.text(t.name) << " runs into the footer";
      for (size_t b = a + 1; b < rows.size(); ++b) {
        const Target& u = *rows[b];
        // Two boxes are apart when one ends before the other begins on either axis. Edges that
        // just touch count as apart.
        const bool apart = t.x1 <= u.x0 || u.x1 <= t.x0 || t.y1 <= u.y0 || u.y1 <= t.y0;
        EXPECT_TRUE(apart) << view.targets.text(t.name) << " overlaps " << view.targets.text(u.name);
      }
    }
    // When room runs out, the used colours are dropped first. If one is still shown, the palette
    // must be whole, down to its last cell, 15.
    if (target("code.colour.used.0") != nullptr) {
      EXPECT_NE(target("code.colour.palette.15"), nullptr) << "the used colours go before palette rows";
    }
  }
  // Guards the loop itself: had the card kept its full height throughout, the checks above would
  // have proved nothing about shortening.
  EXPECT_LT(least, full) << "the card was shortened";
}

TEST_F(ColourCard, PressesPickAndTheSliderWritesTheOpacity) {
  const std::string opening = "Rect(16, 16, fill=(1, 0, 0))";
  show_at(opening, "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  const Box slider = view.colour_opacity_rect();
  ASSERT_GT(slider.w, 0);
  EXPECT_TRUE(press_at(slider));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0, 0.5))");
  // The pointer is now 40 past the slider's right end. The drag still belongs to the slider, and
  // the level stops at 1.
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_DRAG, slider.x + slider.w + 40, slider.y)));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0, 1))") << "dragged past the end";
  // Let go at the left end, where a press would mean 0. The opacity is still 1 in the next pick,
  // so a release only ends the drag.
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_RELEASE, slider.x, slider.y)));
  EXPECT_FALSE(view.colour.dragging_opacity);

  EXPECT_TRUE(press_at(view.colour_palette_rect(kPicoRed)));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 1))");
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(text(), opening) << "three picks by pointer, one step back";

  // A press on the card between its controls leaves the picker and the caret alone.
  ASSERT_TRUE(view.open_colour_picker(false));
  const Pos caret = view.editor.caret;
  const Box card = view.colour_picker_rect();
  // Four units in from the corner there is no control, but the press still has to be taken, or it
  // would reach the code beneath and move the caret.
  EXPECT_TRUE(view.handleEvent(pointer(TVU_EVENT_PRESS, card.x + 4, card.y + 4)));
  EXPECT_TRUE(view.colour_picker_open());
  EXPECT_EQ(view.editor.caret, caret);
  view.close_colour_picker(true);

  // A press outside the card closes it, keeping the picks, and reaches the code.
  ASSERT_TRUE(view.open_colour_picker(false));
  ASSERT_TRUE(press_at(view.colour_palette_rect(1)));
  const std::string picked = text();
  view.handleEvent(pointer(TVU_EVENT_PRESS, 300, 500));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_EQ(text(), picked);
}

TEST_F(ColourCard, ItsButtonsFollowTheHostPanelTheSelectionAndTheLiteral) {
  show_at("Rect(16, 16, fill=(1, 0, 0.302))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(target("code.colour.custom"), nullptr) << "no host panel";
  const Target* dialog = target("code.colour");
  ASSERT_NE(dialog, nullptr);
  // rfind from position 0 asks whether the value starts with this text; what follows the dot is
  // left open.
  EXPECT_EQ(target_value("code.colour").rfind("(1, 0, 0.302) · ", 0), 0u);
  const Target* red = target("code.colour.palette.8");
  ASSERT_NE(red, nullptr);
  // The literal holds a rounded level, yet it must still match its swatch: 0.302 * 255 = 77.01,
  // which rounds to 77 = 0x4D, the blue of cell 8.
  EXPECT_EQ(red->flags & kTargetSelected, kTargetSelected);
  EXPECT_EQ(target("code.colour.palette.7")->flags & kTargetSelected, 0u);

  // The slider steps by a tenth for assistive technology.
  const Target* slider = target("code.colour.opacity");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->flags & kTargetDisabled, 0u);
  ASSERT_TRUE(view.activate(*slider, kActionDecrement));
  EXPECT_EQ(text(), "Rect(16, 16, fill=(1, 0, 0.302, 0.9))");

  set_colour_panel(true);
  // The panel was switched on outside the view, so the layout is marked stale to make the new
  // button appear.
  view.markLayout();
  const Target* custom = target("code.colour.custom");
  ASSERT_NE(custom, nullptr);
  ASSERT_TRUE(view.activate(*custom, kActionPress));
  EXPECT_EQ(view.openKind, 19u);
  // The opacity is 0.9 after the step down: 0.9 * 255 = 229.5 rounds to 230 = 0xE6.
  EXPECT_EQ(std::string(view.openName.data), "#FF004DE6");

  show_at("Rect(16, 16, fill=())", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(target("code.colour.opacity")->flags & kTargetDisabled, kTargetDisabled) << "no colour yet";

  // A swatch in the code opens the picker at its literal.
  show_at("x = 1\nc = Color(0, 0, 1)", "x");
  view.editor.set_caret({0, 0}, false);
  const Target* swatch = target("code.colour.1.4");
  ASSERT_NE(swatch, nullptr);
  ASSERT_TRUE(view.activate(*swatch, kActionPress));
  EXPECT_TRUE(view.colour_picker_open());
  // Opened by a press, the picker leaves the arrows to the code, unlike after the show-picker
  // command.
  EXPECT_FALSE(view.colour.keys);
  EXPECT_EQ(view.colour_value(), "(0, 0, 1)");
}

TEST_F(ColourCard, ItIsDrawnInItsOwnLayerWithCountsOnUsedSwatches) {
  show_at("a = Color(1, 1, 1)\nb = Color(1, 1, 1)\nc = Color(0, 0, 0.2)\nd = Color(0, 0, 0.2)\n"
          "Rect(16, 16, fill=(1, 0, 0))",
          "a");
  view.editor.set_caret({4, 19}, false);
  ASSERT_TRUE(view.open_colour_picker(false));
  const auto layers = frame(2);
  const ProbeLayer* card = find_layer(layers, kLayerColourPicker);
  ASSERT_NE(card, nullptr);
  // White and dark blue are each used twice, so each swatch shows a "2", in ink that contrasts
  // with its colour. The literal's red is used once and adds no "2".
  uint32_t light = 0, dark = 0;
  for (const ProbeCommand& c : card->of_kind(TVU_CMD_TEXT)) {
    if (c.text == "2" && c.colour == 0x000000FFu) light += 1;
    if (c.text == "2" && c.colour == 0xFFFFFFFFu) dark += 1;
  }
  EXPECT_EQ(light, 1u) << "black on white";
  EXPECT_EQ(dark, 1u) << "white on dark blue";

  view.close_colour_picker(true);
  // A closed picker leaves no layer at all, not an empty one.
  EXPECT_EQ(find_layer(frame(3), kLayerColourPicker), nullptr);
}

TEST_F(ColourCard, ThePaletteIsTheProjects) {
  game::Session session;
  const std::string settings = R"({"defaultPalette": "sweetie16"})";
  // The palette's name is read from the project's settings file, so it is put into the session
  // before the view is attached and the picker opened.
  session.setFile("settings.tavloproj", reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
  view.attachGame(&session);
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_EQ(view.colour.palette_id, "sweetie16");
  const pixel::Palette& sweetie = pixel::paletteNamed("sweetie16");
  ASSERT_EQ(view.colour.palette.size(), sweetie.count);
  EXPECT_EQ(view.colour.palette[3], sweetie.colours[3]);
  view.close_colour_picker(true);
  // The session is local to this test and is destroyed before the fixture's view, so the view has
  // to let go of it first.
  view.attachGame(nullptr);
}

}  // namespace
}  // namespace tvu::code::test
