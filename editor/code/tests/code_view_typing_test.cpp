// The code view performing typing keys: wrapping, select mode and its end,
// the editing keys, and the keys that cannot act here.
#include <gtest/gtest.h>

#include "editor/code/registry/register_code_editor.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/code/typing_keys.h"

namespace tvu::code {
namespace {

// Finds typing keys in the tray's table by label, or builds bare ones by type, and hands them to
// view.typing_key, whose result tells whether the key acted. The tests then read the text, the
// caret and the selection. What one key leaves on the view, such as select_mode, carries over to
// the next key, so the order of the presses within a test matters.
class TypingKey : public test::CodeViewTest {
 protected:
  // A key of the tray's table by its label.
  static const TVUTypingKey& key(const char* label) {
    const TVUTypingKey* keys = nullptr;
    const uint32_t count = typingKeys(kTrayLayout, &keys);
    for (uint32_t i = 0; i < count; ++i) {
      // The conversion to std::string makes == compare characters; two const char pointers would
      // compare addresses.
      if (std::string(keys[i].label) == label) return keys[i];
    }
    // ADD_FAILURE marks the test failed but lets it run on, so a reference must still be returned.
    // The first entry serves, which needs a table with at least one key.
    ADD_FAILURE() << "no key " << label;
    return keys[0];
  }
  // Fills in the type and the text and leaves the label and the rest empty, so a kind of key can
  // be pressed without depending on the tray's table.
  static TVUTypingKey plain(uint32_t type, const char* text = "") {
    return TVUTypingKey{type, "", text, "", "", "", nullptr, 0};
  }
  std::string selected() const { return view.editor.selected_text(); }
};

constexpr const char* kParens = "( )";
// U+FE0E asks for the text form of the triangle before it instead of an emoji. It is part of the
// label, so the lookup fails without it.
constexpr const char* kWordLeft = "\u25C0\uFE0E\u25C0\uFE0E";

TEST_F(TypingKey, AWrapKeyWrapsTheSelectionAndKeepsItSelected) {
  view.set_text("x = foo");
  view.editor.set_selection({0, 4}, {0, 7});
  EXPECT_TRUE(view.typing_key(key(kParens)));
  EXPECT_EQ(view.text(), "x = (foo)");
  EXPECT_EQ(selected(), "foo");
  // The "(" goes in at column 4 and pushes the start of "foo" from 4 to 5.
  EXPECT_EQ(view.editor.anchor, (Pos{0, 5}));
  EXPECT_TRUE(view.editor.undo());
  EXPECT_EQ(view.text(), "x = foo");  // one edit
}

TEST_F(TypingKey, AWrapKeyWithoutASelectionLeavesTheCaretInsideAndCountsAsTypedOpening) {
  view.setFocused(true);
  view.set_text("x = random.randint");
  view.editor.set_caret({0, 18}, false);
  EXPECT_TRUE(view.typing_key(key(kParens)));
  EXPECT_EQ(view.text(), "x = random.randint()");
  EXPECT_EQ(view.editor.caret, (Pos{0, 19}));
  EXPECT_FALSE(view.editor.has_selection());
  // The "(" reached the after-edit work as typed text: the call's card opened.
  EXPECT_TRUE(view.signature_visible());
}

TEST_F(TypingKey, SelectModeExtendsCaretKeysUntilAnEdit) {
  view.set_text("aa bb cc dd");
  // Column 11 is the end of the text. Two word moves to the left stop at 9 and 6, and 6 to 11 is
  // "cc dd".
  view.editor.set_caret({0, 11}, false);
  EXPECT_TRUE(view.typing_key(key("Select")));
  EXPECT_TRUE(view.typing_key(key(kWordLeft)));
  EXPECT_TRUE(view.typing_key(key(kWordLeft)));
  EXPECT_EQ(selected(), "cc dd");
  // A typed character replaces the selection and ends select mode.
  EXPECT_TRUE(view.typing_key(key("_")));
  EXPECT_EQ(view.text(), "aa bb _");
  EXPECT_FALSE(view.select_mode);
  EXPECT_TRUE(view.typing_key(key(kWordLeft)));
  EXPECT_FALSE(view.editor.has_selection());
}

TEST_F(TypingKey, AnEditElsewhereStopsTheExtensionAndSelectArmsItAgain) {
  view.set_text("aa bb");
  view.editor.set_caret({0, 5}, false);
  view.typing_key(key("Select"));
  // Goes in beside typing_key: select_mode stays on, but the next caret key moves without
  // selecting.
  view.insert_text("c");  // typed on the keyboard
  EXPECT_TRUE(view.typing_key(plain(kKeyCharLeft)));
  EXPECT_FALSE(view.editor.has_selection());
  EXPECT_TRUE(view.typing_key(key("Select")));  // re-armed, not turned off
  EXPECT_TRUE(view.select_mode);
  // The text is "aa bbc" and the caret went from 6 to 5 above. This step goes from 5 to 4, with
  // the "b" between.
  view.typing_key(plain(kKeyCharLeft));
  EXPECT_EQ(selected(), "b");
  view.typing_key(key("Select"));  // pressed again with no edit: off
  EXPECT_FALSE(view.select_mode);
}

TEST_F(TypingKey, EditingKeysIndentUndoAndRedo) {
  view.set_text("x = 1");
  EXPECT_FALSE(view.typing_key(plain(kKeyUndo)));  // nothing to undo
  EXPECT_TRUE(view.typing_key(plain(kKeyIndent)));
  EXPECT_EQ(view.text(), "    x = 1");
  EXPECT_TRUE(view.typing_key(plain(kKeyOutdent)));
  EXPECT_EQ(view.text(), "x = 1");
  // Takes back the outdent alone, so the indented text returns: the two keys are separate undo
  // steps.
  EXPECT_TRUE(view.typing_key(plain(kKeyUndo)));
  EXPECT_EQ(view.text(), "    x = 1");
  EXPECT_TRUE(view.typing_key(plain(kKeyRedo)));
  EXPECT_EQ(view.text(), "x = 1");
  EXPECT_FALSE(view.typing_key(plain(kKeyRedo)));
}

TEST_F(TypingKey, KeysThatCannotActHereChangeNothing) {
  view.set_text("x = 1");
  // Taken after set_text, so whatever loading does to the counter stays out of the comparison.
  const uint64_t generation = view.editor.generation;
  // The uint32_t{} wrappers give the list a single element type, which the loop needs to deduce
  // it. Keys from plain() carry no text, so insert and wrap have nothing to put in.
  for (uint32_t type : {uint32_t{kKeyInsert}, uint32_t{kKeyWrap}, uint32_t{kKeyCaretPad}, uint32_t{kKeyKeyboard},
                        uint32_t{kKeyCut}, uint32_t{kKeyCopy}, uint32_t{kKeyPaste}, uint32_t{kKeyHideKeyboard}, 99u}) {
    EXPECT_FALSE(view.typing_key(plain(type))) << type;
  }
  EXPECT_EQ(view.editor.generation, generation);
  EXPECT_EQ(view.text(), "x = 1");
}

TEST_F(TypingKey, TheHostReachesTheViewThroughItsHandle) {
  // Comes before tvu_view_create, which asks for the view by its kind.
  registerCodeEditor();
  TVUViewHandle* handle = tvu_view_create(kCodeViewKind, nullptr);
  ASSERT_NE(handle, nullptr);
  tvu_view_set_text(handle, "ab", 2);
  const TVUTypingKey* keys = nullptr;
  tvu_typing_keys(0, &keys);
  // Index 13 ties this line to the order of the table for layout 0; a key added before it shifts
  // the index.
  EXPECT_EQ(tvu_view_typing_key(handle, &keys[13]), 1);  // "▶︎"
  char words[32];
  // The result is the length in bytes without the closing zero: 13 for 12 characters, as the
  // middle dot takes two bytes in UTF-8. The label counts from 1, so column 1 reads "Col 2".
  EXPECT_EQ(tvu_view_caret_label(handle, 0, words, sizeof words), std::string("Ln 1 \u00B7 Col 2").size());
  EXPECT_STREQ(words, "Ln 1 \u00B7 Col 2");
  EXPECT_EQ(tvu_view_caret_pad(handle, 0, 0, 0, 0), 0);
  tvu_view_destroy(handle);
}

}  // namespace
}  // namespace tvu::code
