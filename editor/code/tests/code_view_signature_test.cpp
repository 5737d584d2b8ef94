// The signature card: what arms, hides and dismisses it, what it resolves, its
// accessible value, its few lines for a long signature and its place.
#include <gtest/gtest.h>

#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

class SignatureTest : public CodeViewTest {
 protected:
  SignatureTest() { view.setFocused(true); }

  // The text with the caret at its end, then `typed` typed.
  void type_after(std::string_view text, std::string_view typed) {
    view.set_text(text);
    view.editor.move_doc_end(false);
    // The last part goes through insertText, as typing does, because the card is armed by what is
    // typed and not by what the text contains.
    view.insertText(typed.data(), static_cast<uint32_t>(typed.size()));
  }
  void caret_to(Pos p) {
    view.editor.set_caret(p, false);
    // The caret is set on the editor directly, so the view has to be told before it looks again at
    // the call around it.
    view.changed();
  }
};

TEST_F(SignatureTest, AnOpeningParenthesisArmsTheCardForAKnownCall) {
  type_after("x = random.randint", "(");
  EXPECT_TRUE(view.signature_visible());
  EXPECT_EQ(target_value("code.signature"), "Parameter 1 of 2: a");
  // The comma moves on to the next parameter; the card follows the caret without being armed
  // again.
  view.insertText("1, ", 3);
  EXPECT_EQ(target_value("code.signature"), "Parameter 2 of 2: b");

  type_after("x = randint", "(");
  EXPECT_FALSE(view.signature_visible()) << "a bare randint is no engine call";
  EXPECT_FALSE(has_target("code.signature"));
}

TEST_F(SignatureTest, LeavingTheCallHidesTheCardAndComingBackDoesNotShowIt) {
  type_after("x = random.randint", "(");
  view.insertText("1, 2)", 5);
  EXPECT_FALSE(view.signature_visible());
  // The text before the parenthesis is 18 bytes long, so column 19 is just inside it. The caret is
  // back in the call, yet closing the call has disarmed the card.
  caret_to({0, 19});
  EXPECT_FALSE(view.signature_visible());
  EXPECT_TRUE(view.edit_action(14)) << "show parameters brings it back";
  EXPECT_TRUE(view.signature_visible());
}

TEST_F(SignatureTest, EscapeHidesTheCardForThatCallOnly) {
  type_after("a = random.randint", "(");
  // Typing the parenthesis has opened the completion list as well as the card. Escape goes to the
  // list first, so it takes two to hide the card.
  ASSERT_TRUE(view.signature_visible());
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  ASSERT_FALSE(view.completions_shown()) << "the first Escape closes the list";
  ASSERT_TRUE(view.signature_visible());
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.signature_visible());
  view.insertText(",", 1);
  EXPECT_FALSE(view.signature_visible()) << "a comma in the dismissed call keeps it hidden";
  // The dismissal belongs to randint's call. This opens uniform inside its arguments, and the
  // innermost call at the caret is the one that counts.
  view.insertText(" random.uniform(", 16);
  EXPECT_TRUE(view.signature_visible()) << "another call shows";
  view.dismiss_completions();
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view.signature_visible());
  EXPECT_TRUE(view.edit_action(14)) << "show parameters forgets the dismissal";
}

TEST_F(SignatureTest, AScriptFunctionResolvesWithItsDocAndLinksToItsLine) {
  // The parameters run over three lines, so the signature and the doc string can't be read from
  // the def's first line alone.
  view.set_text(
      "x = 1\ndef hop(height,\n        speed=2,\n        *rest):\n   "
      " \"\"\"Jumps up.\"\"\"\n    pass\n");
  view.editor.move_doc_end(false);
  view.insertText("hop", 3);
  view.insertText("(", 1);
  ASSERT_TRUE(view.signature_visible());
  const SignatureLayout card = view.signature_layout();
  EXPECT_EQ(card.summary, "Jumps up.");
  EXPECT_EQ(card.link, "main, line 2 \u203A");
  EXPECT_EQ(view.signature.line, 1);
  EXPECT_TRUE(view.open_signature_link());
  EXPECT_EQ(view.editor.caret.line, 1);

  view.set_sibling("enemies", "def spawn_wave(count):\n    '''Many at once.'''\n", false);
  // The sibling's function is found by its bare name, without an import in the text.
  type_after("spawn_wave", "(");
  ASSERT_TRUE(view.signature_visible());
  EXPECT_EQ(view.signature_layout().summary, "Many at once.");
  EXPECT_TRUE(view.open_signature_link());
  // For a function in another module the link leaves a go-to request, where one in this module
  // moves the caret.
  EXPECT_EQ(view.goto_module, "enemies");
  EXPECT_EQ(view.goto_line, 0);
}

TEST_F(SignatureTest, AnImageFromAVariableLeavesTheAnimationWithoutPreview) {
  type_after("img = \"hero\"\ns = Sprite(img, animation=", "\"");
  // The character typed is a quote and not an opening parenthesis, so the card is asked for
  // directly.
  view.show_parameters();
  ASSERT_TRUE(view.signature_visible());
  EXPECT_EQ(view.signature_layout().param_line, "Worked out when the game runs: no preview.");
  // The same call with the image as a literal: its name can be read from the text, so the message
  // must not appear.
  type_after("s = Sprite(\"hero\", animation=", "\"");
  view.show_parameters();
  EXPECT_NE(view.signature_layout().param_line, "Worked out when the game runs: no preview.");
}

TEST_F(SignatureTest, ALongSignatureShowsAtMostThreeLinesAroundTheParameter) {
  // A narrow view forces the twelve parameters over more lines than the card may show.
  view.setSize(300, 600);
  view.set_sibling("m",
                   "def many(alpha_one, beta_two, gamma_three, delta_four, "
                   "epsilon_five, zeta_six, eta_seven, "
                   "theta_eight, iota_nine, kappa_ten, lambda_eleven, "
                   "mu_twelve):\n    pass\n",
                   false);
  // The fifth comma puts the caret in the sixth argument, index 5, which is zeta_six. Parameters
  // are cut on both sides of it, with an ellipsis for each cut.
  type_after("many(1, 2, 3, 4, 5", ",");
  ASSERT_TRUE(view.signature_visible());
  const SignatureLayout card = view.signature_layout();
  ASSERT_EQ(card.lines.size(), 3u);
  EXPECT_EQ(card.lines.front()[1].text, "\u2026,");
  EXPECT_EQ(card.lines.back().back().text, "\u2026)");
  bool current_shown = false;
  for (const auto& line : card.lines) {
    // Gathered over the pieces of the three lines, since the test fixes no line for the current
    // parameter.
    for (const SignaturePiece& p : line) current_shown |= p.param == 5;
  }
  EXPECT_TRUE(current_shown);
}

TEST_F(SignatureTest, TheCardGoesBelowNearTheTopAndKeepsFourFromTheEdges) {
  type_after("x = random.randint", "(");
  Box card = view.signature_rect();
  EXPECT_GT(card.y, view.line_top_in_view(0)) << "no room above the first line";
  EXPECT_GE(card.x, 4);

  // 100 spaces and 14 letters at 7 points a byte end 798 points into the text, near the right
  // edge. The card has to move left to keep its 4 points, and with twenty lines above it there is
  // room to go above.
  view.set_text(numbered_lines(20) + "\n" + std::string(100, ' ') + "random.randint");
  view.editor.move_doc_end(false);
  view.insertText("(", 1);
  card = view.signature_rect();
  ASSERT_GT(card.h, 0);
  EXPECT_LT(card.y + card.h, view.line_top_in_view(20));
  EXPECT_FLOAT_EQ(card.x + card.w, kViewWidth - 4);
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

TEST_F(SignatureTest, TheCardIsDrawnWithTheCurrentParameterHighlighted) {
  type_after("x = random.randint", "(");
  const auto layers = frame(1);
  const auto card = std::find_if(layers.begin(), layers.end(), [](const ProbeLayer& l) { return l.id == kLayerCards; });
  ASSERT_NE(card, layers.end());
  std::vector<std::string> texts;
  for (const ProbeCommand& c : card->of_kind(TVU_CMD_TEXT)) texts.push_back(c.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "randint"), texts.end());
  const auto a =
      std::find_if(card->commands.begin(), card->commands.end(), [](const ProbeCommand& c) { return c.text == "a"; });
  ASSERT_NE(a, card->commands.end());
  EXPECT_EQ(a->colour, view.theme->accentInk);

  // The list is closed first, so that the Escape reaches the card. Without a card the whole layer
  // is absent from the frame, not just empty.
  view.dismiss_completions();
  key(TVU_KEY_ESCAPE);
  const auto hidden = frame(2);
  EXPECT_TRUE(std::none_of(hidden.begin(), hidden.end(), [](const ProbeLayer& l) { return l.id == kLayerCards; }));
}

}  // namespace
}  // namespace tvu::code::test

namespace tvu::code::test {
namespace {

TEST_F(SignatureTest, AnErrorRowsCloseButtonUnderTheCardIsNotOffered) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "x" + std::to_string(i) + " = 1\n";
  view.set_text(text + "y = nowhere\nz = (0,\n" + std::string(100, ' ') + "random.randint)");
  view.editor.move_doc_end(false);
  // 100 spaces and the 14 bytes of random.randint put column 114 just before the closing
  // parenthesis.
  view.editor.set_caret({22, 114}, false);
  view.insertText("(", 1);  // paired: the line reads randint())
  // The check runs at once and the rows are then built from its result, in that order, so the test
  // needs no waiting.
  view.run_checker_now();
  view.sync_diagnostic_rows();
  const Box card = view.signature_rect();
  const Box close = view.diagnostic_close_rect(20);
  ASSERT_GT(close.h, 0) << "line 20 has an error row";
  // Together with the next check this establishes the overlap, down and across; without it the
  // missing target below would prove nothing.
  ASSERT_LT(card.y, close.y + close.h) << "the card reaches over it";
  ASSERT_GT(card.x + card.w, close.x);
  EXPECT_FALSE(has_target("code.error.20.close"));
  view.dismiss_completions();
  key(TVU_KEY_ESCAPE);
  ASSERT_FALSE(view.signature_visible());
  // The button comes back with the card gone, so it was held back and not lost.
  EXPECT_TRUE(has_target("code.error.20.close"));
}

}  // namespace
}  // namespace tvu::code::test
