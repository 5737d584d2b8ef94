// Asset links: the hover card's content, picture and place, what hides it, and the command-click.
#include <gtest/gtest.h>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Moves the pointer over asset names in code with the command modifier held, and checks the card
// that appears, its picture and place, and what a command-click does. The fixture writes sample
// assets into a game session and attaches it to the view. Pointer places are worked out from this
// advance: move_to() turns a line and column into a point and passes it to move_at(), which sends
// the event. Tests then read link_card, link_card_rect(), the view's pictures or the cards layer
// of a frame.
constexpr float kAdvance = 7;  // the fixed metrics: 7 points a byte

class LinkTest : public CodeViewTest {
 protected:
  game::Session session;

  LinkTest() {
    tvu_code_test::writeAssetProject(session);
    view.attachGame(&session);
    // The card's hint is worded for the host platform, so it is fixed here to give the same text
    // on whichever machine the tests run.
    view.setHostPlatform(kPlatformWindows);
  }

  // The pointer over column `column` of `line`, with or without the command modifier.
  void move_to(int32_t line, int32_t column, bool command = true) {
    // Aims at the middle of a cell: half an advance into the column and 10 points into the
    // 20-point line. It allows for no sideways scroll, so a test that scrolls across works out its
    // own x for move_at().
    move_at(kTextLeft + kAdvance * (static_cast<float>(column) + 0.5f), view.line_top_in_view(line) + 10, command);
  }
  void move_at(float x, float y, bool command = true) {
    TVUEvent e{};
    e.kind = TVU_EVENT_MOVE;
    e.x = x;
    e.y = y;
    e.modifiers = command ? TVU_MOD_COMMAND : 0;
    view.handleEvent(e);
  }
  // Press and release share one point and one set of modifiers; only the kind changes between
  // them.
  void command_click(int32_t line, int32_t column) {
    TVUEvent e{};
    e.kind = TVU_EVENT_PRESS;
    e.x = kTextLeft + kAdvance * (static_cast<float>(column) + 0.5f);
    e.y = view.line_top_in_view(line) + 10;
    e.clicks = 1;
    e.modifiers = TVU_MOD_COMMAND;
    view.handleEvent(e);
    e.kind = TVU_EVENT_RELEASE;
    view.handleEvent(e);
  }
};

TEST_F(LinkTest, TheCardShowsTheFileDescriptionThumbnailAndHowToOpenIt) {
  view.set_text("s = Sprite(\"hero\")\n");
  move_to(0, 13);
  ASSERT_TRUE(view.hover_link_shown());
  EXPECT_EQ(view.link_card.title, "hero.png");
  EXPECT_EQ(view.link_card.detail, "32 \u00D7 24 \u00B7 2 animations");
  EXPECT_EQ(view.link_card.hint, "Ctrl+click opens it in Sprite");
  const TVUPixels* picture = view.pixels(1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 32u);
  EXPECT_EQ(picture->height, 24u);
  // The generation tells whether the picture was made again: it must hold still while the pointer
  // stays in one string and go up by one for another string, even when both name the same asset.
  const uint32_t generation = picture->generation;
  move_to(0, 15);
  EXPECT_EQ(view.pixels(1)->generation, generation) << "a move within the string changes nothing";
  EXPECT_EQ(view.pixels(2), nullptr);

  const auto layers = frame(1);
  const ProbeLayer* cards = find_layer(layers, kLayerCards);
  ASSERT_NE(cards, nullptr);
  const auto drawn = cards->of_kind(TVU_CMD_PIXELS);
  ASSERT_EQ(drawn.size(), 1u);
  // The box allows 256 / 32 = 8 across but only 96 / 24 = 4 down, so the smaller factor gives 128
  // × 96.
  EXPECT_FLOAT_EQ(drawn[0].x1 - drawn[0].x0, 32 * 4) << "enlarged by a whole factor within 256 × 96";
  EXPECT_FLOAT_EQ(drawn[0].y1 - drawn[0].y0, 24 * 4);

  view.set_text("s = Sprite(\"hero\")\nt = Sprite(\"hero\")\n");
  move_to(1, 13);
  EXPECT_EQ(view.pixels(1)->generation, generation + 1) << "another string is a new link";
  view.setHostPlatform(kPlatformMac);
  // Goes to a different string from the one just hovered, so the card is made afresh with the new
  // platform's wording.
  move_to(0, 13);
  EXPECT_EQ(view.link_card.hint, "\u2318-click opens it in Sprite");
}

TEST_F(LinkTest, DetailsByKind) {
  // A font of size 0 has no size worth showing, so its detail has to be empty.
  tvu_code_test::putText(session, "zero.font.json", R"({"size": 0, "lineHeight": 10})");
  struct Case {
    std::string text;
    std::string title;
    std::string detail;
  };
  for (const Case& c : {Case{"Sound(\"sfx/jump\")", "sfx/jump", "1.50 s"}, Case{"Music(\"theme\")", "theme.ogg", "OGG"},
                        Case{"Music(\"song\")", "song.mid", "MID"},
                        Case{"Text(\"a\", font=\"pixel\")", "pixel.font.json", "8 px"},
                        Case{"Text(\"a\", font=\"zero\")", "zero.font.json", ""},
                        Case{"GridMap(tilemap=\"world\")", "world.tilemap", "40 \u00D7 23"}}) {
    view.set_text(c.text);
    // The last character inside the last pair of quotes: column 10 in Music("song"). With Text
    // this picks the font and not the string to be drawn.
    const int32_t column = static_cast<int32_t>(c.text.rfind('"')) - 1;
    move_to(0, column);
    ASSERT_TRUE(view.hover_link_shown()) << c.text;
    EXPECT_EQ(view.link_card.title, c.title) << c.text;
    EXPECT_EQ(view.link_card.detail, c.detail) << c.text;
  }
}

TEST_F(LinkTest, PicturesFillTheirBoxByWholeFactors) {
  struct Case {
    int w, h;
    float dw, dh;
  };
  // 16 × 16 grows by 6, since 96 / 16 = 6 is the tighter limit. The other two are too large in one
  // direction and are not shrunk: they keep factor 1, and only the side that is too long is held
  // to the box, 200 to 96 and 512 to 256.
  for (const Case& c : {Case{16, 16, 96, 96}, Case{40, 200, 40, 96}, Case{512, 64, 256, 64}}) {
    // Replaces the asset for each case, so one and the same line of code leads to a picture of
    // another size.
    tvu_code_test::putBytes(session, "hero.png", tavlo_test::solidPng(c.w, c.h));
    view.set_text("s = Sprite(\"hero\")\n");
    move_to(0, 13);
    ASSERT_TRUE(view.hover_link_shown());
    const auto layers = frame(1);
    const auto drawn = find_layer(layers, kLayerCards)->of_kind(TVU_CMD_PIXELS);
    ASSERT_EQ(drawn.size(), 1u) << c.w;
    EXPECT_FLOAT_EQ(drawn[0].x1 - drawn[0].x0, c.dw) << c.w;
    EXPECT_FLOAT_EQ(drawn[0].y1 - drawn[0].y0, c.dh) << c.w;
  }
}

TEST_F(LinkTest, WhatShowsNoCardOrHidesIt) {
  view.set_text("s = Sprite(\"hero\")\nx = Sprite(\"\nplay(\"hero\")\n");
  move_to(0, 13);
  ASSERT_TRUE(view.hover_link_shown());
  move_to(0, 13, false);
  EXPECT_FALSE(view.hover_link_shown()) << "the modifier released";
  // The card is brought back before a step that should hide it; otherwise the check could pass on
  // a card that was already gone.
  move_to(0, 13);
  move_at(20, view.line_top_in_view(0) + 10);
  EXPECT_FALSE(view.hover_link_shown()) << "over the gutter";
  move_to(1, 11);
  EXPECT_FALSE(view.hover_link_shown()) << "a lone quote is no link";
  move_to(2, 7);
  EXPECT_FALSE(view.hover_link_shown()) << "no asset argument";
  move_to(0, 13);
  key(TVU_KEY_RIGHT);
  EXPECT_FALSE(view.hover_link_shown()) << "any other event";

  move_to(0, 13);
  view.edit_action(4);
  frame(1);
  // With the find bar open the code starts lower down, so a point 5 above code_top() falls on the
  // bar.
  ASSERT_GT(view.code_top(), 0);
  move_at(kTextLeft + 10, view.code_top() - 5);
  EXPECT_FALSE(view.hover_link_shown()) << "over the find bar";
}

TEST_F(LinkTest, ACommandClickOpensTheAssetMovesTheCaretOrFollowsTheName) {
  view.set_text("s = Sprite(\"hero\", animation=\"run\")\nt = Sprite(\"herp\")\nhero = 1\nprint(\"hero\")\n");
  command_click(0, 13);
  EXPECT_EQ(view.openKind, 4u);
  EXPECT_EQ(std::string(view.openName.data), "hero.png");
  EXPECT_EQ(std::string(view.openTarget.data), "clip:run");

  // The serial marks each opening, so an unchanged value shows that the clicks below opened
  // nothing.
  const uint32_t serial = view.openSerial;
  command_click(1, 13);
  EXPECT_EQ(view.openSerial, serial) << "a missing asset opens nothing";
  EXPECT_EQ(view.editor.caret.line, 1);

  command_click(3, 8);
  EXPECT_EQ(view.openSerial, serial);
  EXPECT_EQ(view.editor.caret, (Pos{2, 0})) << "another string follows the name to its definition";
}

TEST_F(LinkTest, TheCardKeepsInsideTheViewAndFindsRoomAboveTheLastLines) {
  view.set_text(std::string(100, ' ') + "s = Sprite(\"hero\")\n");
  view.scroll_to(0, 0);
  move_to(0, 113);
  Box card = view.link_card_rect();
  ASSERT_GT(card.w, 0);
  // The link lies far to the right, so the card is pushed back until 8 points remain to the view's
  // edge.
  EXPECT_FLOAT_EQ(card.x + card.w, kViewWidth - 8);

  // Scrolled so that the opening quote sits left of the text's origin.
  view.set_text(std::string(100, ' ') + "s = Sprite(\"tiles\")  # " + std::string(200, 'x') + "\n");
  view.scroll_to(812, 0);
  // The pointer's x below subtracts this same 812, so a scroll that stopped short would miss the
  // string. 812 is 116 advances: column 116, the last letter of "tiles", sits at the text's origin
  // and the opening quote at column 111 is out of sight to the left.
  ASSERT_FLOAT_EQ(view.scroll_x, 812);
  move_at(kTextLeft + kAdvance * 116.5f - 812, view.line_top_in_view(0) + 10);
  ASSERT_TRUE(view.hover_link_shown());
  EXPECT_FLOAT_EQ(view.link_card_rect().x, 8);
  EXPECT_GT(view.link_card_rect().y, view.line_top_in_view(0)) << "no room above the first line: below";

  std::string text;
  for (int i = 0; i < 40; ++i) text += "x" + std::to_string(i) + " = 1\n";
  view.set_text(text + "s = Sprite(\"hero\")\n");
  const float line_top = view.line_top_in_view(40);
  view.setSize(kViewWidth, line_top + view.line_height() + 40);
  move_to(40, 13);
  card = view.link_card_rect();
  EXPECT_FLOAT_EQ(card.y + card.h, line_top - 6);
}

}  // namespace
}  // namespace tvu::code::test
