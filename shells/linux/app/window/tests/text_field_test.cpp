// The shell's one-line field: editing with the caret and a selection, the
// clipboard keys, the marked text of an input method, and how editing ends.
#include <gtest/gtest.h>

#include <string>

#include "shells/linux/app/window/text_field.h"

namespace {

using tavlo_app::TextField;
using Kind = TextField::Outcome::Kind;

// Each test edits a field made by make(). Its pasteboard reads and writes the string below, so a
// test can look at what was copied or set the string as another program would.
class TextFieldTest : public ::testing::Test {
 protected:
  // The rectangle covers x from 100 to 300 and y from 50 to 74; the pointer tests pick their
  // points by it.
  TextField make(const std::string& text) { return TextField(3, {100, 50, 200, 24}, text, "Name", {}, board); }
  std::string clipboard;  // made before the pasteboard, which reads it
  // Both callbacks capture the fixture and use the string at the time of the call, so direct
  // assignments to it are seen by the next paste.
  tavlo_app::SdlPasteboard board{{[this] { return clipboard; }, [this](const std::string& t) { clipboard = t; }}};
};

TEST_F(TextFieldTest, OpensWithAllSelectedAndTypingReplacesTheSelection) {
  TextField field = make("hero");
  EXPECT_EQ(field.selected(), "hero");
  EXPECT_EQ(field.typed("ab").kind, Kind::Changed);
  EXPECT_EQ(field.text(), "ab");
  EXPECT_EQ(field.caret(), 2u);
  // Empty input reports Nothing, so a caller does not take it for an edit.
  EXPECT_EQ(field.typed("").kind, Kind::Nothing);
}

TEST_F(TextFieldTest, KeysMoveTheCaretAndSelectAcrossWholeCharacters) {
  TextField field = make("a\xC3\xA9z");  // "aéz": é is two bytes
  field.key(SDLK_END, KMOD_NONE);
  // The caret counts bytes. Here it can stand at 0, 1, 3 and 4, never at 2, inside é.
  EXPECT_EQ(field.caret(), 4u);
  field.key(SDLK_LEFT, KMOD_SHIFT);
  field.key(SDLK_LEFT, KMOD_SHIFT);
  // Two steps left went from 4 to 3 to 1, so the selection covers bytes 1 to 4.
  EXPECT_EQ(field.selected(), "\xC3\xA9z");
  field.key(SDLK_LEFT, KMOD_NONE);
  EXPECT_EQ(field.caret(), 1u) << "left with a selection goes to its start";
  EXPECT_EQ(field.selected(), "");
  field.key(SDLK_DELETE, KMOD_NONE);
  EXPECT_EQ(field.text(), "az") << "delete takes the whole character";
  field.key(SDLK_BACKSPACE, KMOD_NONE);
  EXPECT_EQ(field.text(), "z");
  // The caret is already at 0, with nothing before it to remove.
  EXPECT_EQ(field.key(SDLK_BACKSPACE, KMOD_NONE).kind, Kind::Nothing);
  field.key(SDLK_HOME, KMOD_SHIFT);
  field.key(SDLK_END, KMOD_SHIFT);
  EXPECT_EQ(field.selected(), "z");
}

TEST_F(TextFieldTest, CopyCutAndPasteGoThroughThePasteboardAsOneLine) {
  TextField field = make("walk cycle");
  // No select-all is needed first, since a field opens with its whole text selected.
  field.key(SDLK_c, KMOD_CTRL);
  EXPECT_EQ(clipboard, "walk cycle");
  field.key(SDLK_HOME, KMOD_NONE);
  field.key(SDLK_RIGHT, KMOD_SHIFT);
  EXPECT_EQ(field.key(SDLK_x, KMOD_CTRL).kind, Kind::Changed);
  EXPECT_EQ(clipboard, "w");
  EXPECT_EQ(field.text(), "alk cycle");
  // The newline and the tab each become a space on pasting, which keeps the field to one line.
  clipboard = "two\nlines\t!";
  field.key(SDLK_a, KMOD_CTRL);
  EXPECT_EQ(field.key(SDLK_v, KMOD_CTRL).kind, Kind::Changed);
  EXPECT_EQ(field.text(), "two lines !");
  // Setting a picture empties the pasteboard's text, so the paste has nothing to insert.
  board.setPNG(std::vector<std::uint8_t>{1, 2});
  EXPECT_EQ(field.key(SDLK_v, KMOD_CTRL).kind, Kind::Nothing) << "a picture pastes no text";
}

TEST_F(TextFieldTest, MarkedTextStandsAtTheCaretUntilTheInputMethodCommits) {
  TextField field = make("");
  // Marked text is kept apart from the field's text until typed() commits, hence Redraw and not
  // Changed.
  EXPECT_EQ(field.marked("\xE3\x81\x8B").kind, Kind::Redraw);
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.markedText(), "\xE3\x81\x8B");
  field.typed("\xE6\xBC\xA2");
  EXPECT_EQ(field.text(), "\xE6\xBC\xA2");
  EXPECT_EQ(field.markedText(), "");
}

TEST_F(TextFieldTest, ReturnTabEscapeAndAPressElsewhereEndEditingWithTheirReasons) {
  struct Case {
    SDL_Keycode key;
    std::uint32_t reason;
  };
  for (const Case c : {Case{SDLK_RETURN, tavlo_app::kFieldReturned}, Case{SDLK_TAB, tavlo_app::kFieldEnded},
                       Case{SDLK_ESCAPE, tavlo_app::kFieldCancelled}}) {
    // Each key ends the editing, so every case starts with a fresh field.
    TextField field = make("x");
    const auto outcome = field.key(c.key, KMOD_NONE);
    EXPECT_EQ(outcome.kind, Kind::Ended);
    EXPECT_EQ(outcome.reason, c.reason);
  }
  TextField field = make("x");
  EXPECT_EQ(field.pointer(120, 60, true, false, false).kind, Kind::Redraw) << "a press inside moves the caret";
  const auto out = field.pointer(10, 10, true, false, false);
  // A press outside has its own kind, though it gives the same reason as Tab.
  EXPECT_EQ(out.kind, Kind::PressedOut);
  EXPECT_EQ(out.reason, tavlo_app::kFieldEnded);
  EXPECT_EQ(field.key(SDLK_DOWN, KMOD_NONE).kind, Kind::ArrowDown);
}

TEST_F(TextFieldTest, DraggingFromAPressSelects) {
  TextField field = make("abcdef");
  // One unit inside the left edge puts the caret before the first letter; 299, near the right
  // edge, lies past the last.
  field.pointer(101, 60, true, false, false);
  EXPECT_EQ(field.caret(), 0u);
  field.pointer(299, 60, false, true, false);
  EXPECT_EQ(field.selected(), "abcdef");
  // With neither press nor drag set, this releases the pointer. A drag still in force would let
  // the next call move the selection's end back to the start.
  field.pointer(299, 60, false, false, false);
  field.pointer(101, 60, false, true, false);
  EXPECT_EQ(field.selected(), "abcdef") << "a drag without a press on the field changes nothing";
}

}  // namespace
