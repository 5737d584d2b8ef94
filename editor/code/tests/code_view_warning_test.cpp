// The asset warnings card: when it shows, its fixes, and where it goes.
#include <gtest/gtest.h>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Gives the view a project with assets and keyboard focus, then lets a test place a script and a
// caret through checked() and read the card's words, boxes and targets. A warning is named by its
// index in view.diagnostics, with -1 for none at the caret. Tests that change the project write to
// the session the view is attached to and let the next frame pick the change up.
class WarningCardTest : public CodeViewTest {
 protected:
  game::Session session;

  WarningCardTest() {
    tvu_code_test::writeAssetProject(session);
    view.attachGame(&session);
    view.setFocused(true);
  }

  // The text checked, with the caret at `caret`.
  void checked(std::string_view text, Pos caret) {
    // The check runs at once, so a test needn't wait for a frame to bring it. The caret is placed
    // after the text is loaded, and changed() comes last so that the view takes in both the new
    // marks and the caret.
    view.set_text(text);
    view.run_checker_now();
    view.editor.set_caret(caret, false);
    view.changed();
  }
};

TEST_F(WarningCardTest, TheCaretAnywhereInTheStringOffersTheClosestNameAndANewImage) {
  // The opening quote is character 11 and the closing one is character 16, so the carets 11 to 17
  // touch the string, while 10 lies before the parenthesis.
  for (int32_t column : {11, 13, 17}) {  // before the opening quote, inside, after the closing one
    checked("a = Sprite(\"herp\")\n", {0, column});
    EXPECT_GE(view.warning_at_caret(), 0) << column;
    EXPECT_EQ(view.warning_use_words(), "Use \u201Chero\u201D");
    EXPECT_EQ(view.warning_new_words(), "New Image\u2026");
  }
  EXPECT_EQ(target_value("code.warning"), "Nothing in the project is called \u201Cherp\u201D.");
  EXPECT_TRUE(has_target("code.warning.use"));
  EXPECT_TRUE(has_target("code.warning.new"));
  // The target's value shows what the view reports; the layer's texts show that the sentence is
  // drawn as well.
  const auto layers = frame(1);
  const auto texts = find_layer(layers, kLayerCards)->texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Nothing in the project is called \u201Cherp\u201D."), texts.end());

  checked("a = Sprite(\"herp\")\n", {0, 10});
  EXPECT_EQ(view.warning_at_caret(), -1) << "just outside the quotes";

  checked("a = Sprite(\"herp\")\n", {0, 13});
  // Extends from 13 to 15, so both ends stay inside the string and the selection alone is what
  // hides the card.
  view.editor.set_caret({0, 15}, true);
  view.changed();
  EXPECT_EQ(view.warning_at_caret(), -1) << "a selection hides it";
  EXPECT_FALSE(has_target("code.warning"));
}

TEST_F(WarningCardTest, UseTakesTheClosestNameAndNewAsksTheHostForTheAsset) {
  checked("a = Sprite(\"herp\")\n", {0, 13});
  const Box use = view.warning_use_rect();
  // A box without width means there is no button, and a click at its centre would then test
  // nothing.
  ASSERT_GT(use.w, 0);
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  e.x = use.x + use.w / 2;
  e.y = use.y + use.h / 2;
  e.clicks = 1;
  view.handleEvent(e);
  // The same event is sent again with a new kind, so the release lands on the spot of the press.
  e.kind = TVU_EVENT_RELEASE;
  view.handleEvent(e);
  EXPECT_EQ(view.text(), "a = Sprite(\"hero\")\n");
  EXPECT_EQ(view.warning_at_caret(), -1) << "checked at once: the name is found";
  EXPECT_TRUE(view.edit_action(0)) << "one undo step";
  EXPECT_EQ(view.text(), "a = Sprite(\"herp\")\n");

  checked("a = Sprite(\"herp\")\n", {0, 13});
  ASSERT_TRUE(view.new_asset_for_warning());
  EXPECT_EQ(view.openKind, 6u);
  // The host is asked for the name as written, "herp", not for the suggested "hero", and the
  // script stays as it is.
  EXPECT_EQ(std::string(view.openName.data), "image:herp");
  EXPECT_EQ(view.text(), "a = Sprite(\"herp\")\n");
}

TEST_F(WarningCardTest, SomeWarningsHaveNoButtons) {
  // Column 45 lies in the word "animation", which spans 38 to 47: this warning is reached from the
  // argument, not from the asset's name.
  checked("s = Sprite(\"hero\", tile=(0, 0, 8, 8), animation=\"run\")\n", {0, 45});
  // Stops the test on -1, which the cast to size_t below would turn into a huge index.
  ASSERT_GE(view.warning_at_caret(), 0);
  EXPECT_EQ(view.diagnostics[static_cast<size_t>(view.warning_at_caret())].code, kAssetTileAndAnimation);
  EXPECT_EQ(view.warning_use_rect().w, 0);
  EXPECT_EQ(view.warning_new_rect().w, 0);
  // The actions refuse on their own too, without relying on the missing buttons to keep them from
  // being called.
  EXPECT_FALSE(view.use_closest_name());
  EXPECT_FALSE(view.new_asset_for_warning());

  checked("m = Music(\"qqqqqqqqqqqq\")\n", {0, 14});
  ASSERT_GE(view.warning_at_caret(), 0);
  EXPECT_EQ(view.warning_use_words(), "");
  EXPECT_EQ(view.warning_new_words(), "");
  EXPECT_FLOAT_EQ(view.warning_card_rect().h, 34) << "the sentence alone";
}

TEST_F(WarningCardTest, AChangeToTheProjectsAssetsChecksTheScriptAgainAtOnce) {
  const auto rename = [this](std::string_view from, std::string_view to) {
    // The bytes are copied out before the session is written to. The result of file() is
    // dereferenced unchecked, so `from` has to name a file the project holds.
    const std::vector<uint8_t> bytes = *session.file(from);
    tvu_code_test::putBytes(session, to, bytes);
    session.setFile(from, nullptr, 0);
  };
  // Writes the same bank file each time, so the new sound replaces the old one. The script's name
  // for a sound joins the bank's name and the entry's without ".wav": "jumq" becomes "sfx/jumq".
  const auto bank_of = [this](std::string_view sound) {
    tavlo_test::ZipWriter bank;
    bank.add(std::string(sound) + ".wav", "RIFF");
    tvu_code_test::putBytes(session, "sfx.soundbank", bank.finish());
  };
  // What the marks say of each asset name, as the view shows them after a frame.
  const auto marks = [this](double time) {
    // No checker is called here, so new marks can come only from the view noticing the change
    // during the frame. The times passed in rise from call to call.
    frame(time);
    std::string found;
    for (const Diagnostic& d : view.diagnostics) {
      // Other kinds of diagnostics would mix into the expected text.
      if (d.code != kAssetUnknownName) continue;
      found += d.english + (d.suggestion.empty() ? "" : " use " + d.suggestion) + "\n";
    }
    return found;
  };
  checked("a = Sprite(\"hero\")\ns = Sound(\"sfx/jump\")\n", {0, 13});
  ASSERT_EQ(marks(1), "");

  rename("hero.png", "player.png");
  // No "use" part follows: "player" is too far from "hero" to be offered.
  EXPECT_EQ(marks(2), "Nothing in the project is called \u201chero\u201d.\n") << "a rename takes the name away";
  rename("player.png", "hero.png");
  EXPECT_EQ(marks(3), "") << "and a rename back gives it back";

  bank_of("jumq");
  EXPECT_EQ(marks(4), "Nothing in the project is called \u201csfx/jump\u201d. use sfx/jumq\n");
  bank_of("jumr");
  // The sentence is the same as before and just the suggestion differs, so a check that kept old
  // suggestions would fail here.
  EXPECT_EQ(marks(5), "Nothing in the project is called \u201csfx/jump\u201d. use sfx/jumr\n")
      << "the fix offers a name that exists now";
  bank_of("jump");
  EXPECT_EQ(marks(6), "");
  view.editor.set_caret({1, 13}, false);
  view.changed();
  EXPECT_EQ(view.warning_use_words(), "");

  // Nothing but a script of the project changing leaves the marks as they were found.
  const uint32_t checks = view.checks_run;
  tvu_code_test::putText(session, "enemies.py", "x = 1\n");
  EXPECT_EQ(marks(7), "");
  // The marks would be empty with or without a second check; the counter tells the two apart.
  EXPECT_EQ(view.checks_run, checks);
}

TEST_F(WarningCardTest, TheCardKeepsItsWidthsAndFindsRoomAboveOrStaysBelow) {
  checked("a = Sprite(\"herp\")\n", {0, 13});
  Box card = view.warning_card_rect();
  EXPECT_FLOAT_EQ(card.y, view.line_top_in_view(0) + view.line_height() + 6);
  view.setSize(100, 600);
  // The view less 16 would be 84, so the minimum wins even though the card is then wider than the
  // view.
  EXPECT_FLOAT_EQ(view.warning_card_rect().w, 160) << "never narrower than 160";
  view.setSize(200, 600);
  EXPECT_FLOAT_EQ(view.warning_card_rect().w, 200 - 16) << "never wider than the view less 16";

  view.setSize(kViewWidth, kViewHeight);
  const std::string lines = numbered_lines(40) + "\n";
  checked(lines + "a = Sprite(\"herp\")\n", {40, 13});
  // Scrolls first, because the height set next is worked out from where the line stands in the
  // view.
  view.reveal_caret();
  // Leaves 40 below the line. The gap of 6 takes it down to 34, the height of a card with the
  // sentence alone, and this card has buttons too.
  view.setSize(kViewWidth, view.line_top_in_view(40) + view.line_height() + 40);
  card = view.warning_card_rect();
  EXPECT_FLOAT_EQ(card.y + card.h, view.line_top_in_view(40) - 6) << "no room below: above the line";

  view.set_text(lines + "a = Sprite");
  view.editor.move_doc_end(false);
  // The parenthesis is typed, not loaded, because typing it is what opens the signature card. For
  // the same reason checked() is not used: it would load the text anew.
  view.insertText("(", 1);
  view.insertText("\"herp\"", 6);
  view.dismiss_completions();
  view.run_checker_now();
  view.changed();
  const Box signature = view.signature_rect();
  ASSERT_GT(signature.h, 0);
  // Makes sure the signature card stands above the line, where it competes for the place the
  // warning card would take.
  ASSERT_LT(signature.y, view.line_top_in_view(40));
  card = view.warning_card_rect();
  ASSERT_GT(card.h, 0);
  EXPECT_FLOAT_EQ(card.y + card.h, signature.y - 4) << "above the signature card";

  // At a height of 60 the card fits neither below nor above the line, and the place below is the
  // fallback.
  view.setSize(kViewWidth, 60);
  checked("a = Sprite(\"herp\")\n", {0, 13});
  card = view.warning_card_rect();
  EXPECT_FLOAT_EQ(card.y, view.line_top_in_view(0) + view.line_height() + 6) << "room nowhere: below after all";
}

}  // namespace
}  // namespace tvu::code::test
