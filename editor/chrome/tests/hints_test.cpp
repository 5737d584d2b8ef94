// Hint cards and the guide pane: the teaching sequence after the first run, the
// cards' words, where a card goes, what its buttons queue, and how a guide pane
// opens and closes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/kit/kit_text_fit.h"
#include "script/values/utf8_form.h"
#include "editor/kit/testing/named_target.h"

namespace tvu {
namespace {

using testing::fake;

// The tests drive the chrome as a host does, through the tvu_chrome calls, and then look at its
// layout, its targets and the fake views behind the panes.
class ChromeHints : public testing::ChromeTest {
 protected:
  // Every action waiting as (kind, value), oldest first.
  static std::vector<std::pair<uint32_t, int32_t>> actions(Chrome& c) {
    // Reading also empties the queue. Tests call this once and ignore the result, so that the next
    // call shows only what their own step queued.
    std::vector<std::pair<uint32_t, int32_t>> out;
    TVUChromeAction a{};
    while (tvu_chrome_next_action(handle(c), &a)) out.emplace_back(a.kind, a.value);
    return out;
  }
  static const Target* target(Chrome& c, const char* name) { return tvu::testing::laidOutTarget(c, name); }
  // Presses a control as an accessibility client does.
  static bool press(Chrome& c, const char* name) {
    // The frame comes first so that the access tree describes the current card. The control is
    // found by its key but pressed by its id, and the answer is false when no control has that
    // name.
    tvu_chrome_frame(handle(c), 0);
    const uint32_t count = tvu_chrome_access_build(handle(c));
    for (uint32_t i = 0; i < count; ++i) {
      TVUAccessNode node{};
      if (tvu_chrome_access_node(handle(c), i, &node) && std::string(node.key) == name) {
        return tvu_chrome_access_do(handle(c), node.id, kActionPress) != 0;
      }
    }
    return false;
  }
  // The pane must be in the layout: a missing one would give a negative slot, which the cast turns
  // into a huge index.
  static testing::FakeView& codeView(Chrome& c, uint32_t pane) {
    return fake(c.slots[static_cast<uint32_t>(c.slotOf(pane))].view);
  }
};

TEST_F(ChromeHints, RunningWithoutAnEditEndsHintOneAndAnEditedScriptBringsHintThree) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "main.py", "SPEED = 2\n");
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneCode, {"hero"}}, {kPanePreview, {}}})));
  tvu_chrome_set_game(handle(c), g);
  const std::string script = "from tavlo import *\nSPEED = 2\nHEROES = 3\nHERO = 0\n";
  // Lines count from 0, so the HERO line is number 3. HEROES stands before it to catch a search
  // that stops at the first word starting the same way.
  codeView(c, 1).text = script;
  codeView(c, 2).text = script;
  // Drops what the setup queued, so that the first action read later belongs to the hint.
  actions(c);

  tvu_chrome_show_hint(handle(c), 1);
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 1);
  // Running is enough to close hint 1. No button is pressed, yet the host still gets the closed
  // action with the hint's kind.
  c.run();
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);
  const auto queued = actions(c);
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued[0], (std::pair<uint32_t, int32_t>{kActionHintClosed, 1}));
  c.run();
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);  // nothing changed since hint 1

  // Speed goes from 2 to 4, which is where the title "Twice as fast" comes from.
  setText(g, "main.py", "SPEED = 4\n");
  c.run();
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 3);
  EXPECT_EQ(c.hintTitle(nullptr), "Twice as fast");
  EXPECT_EQ(codeView(c, 1).litLine, 3);   // "HEROES = 3" is not the HERO line
  EXPECT_EQ(codeView(c, 2).litLine, -2);  // only the main module's view is lit
  EXPECT_TRUE(press(c, "chrome.hint.got-it"));
  // Closing the card takes the light away, shown as -1. The -2 of the other view above is a
  // different value.
  EXPECT_EQ(codeView(c, 1).litLine, -1);
  setText(g, "main.py", "SPEED = 6\n");
  c.run();
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);  // the sequence runs once
}

TEST_F(ChromeHints, WithAGuidePaneOpenNoHintThreeComesAndWatchingStops) {
  Chrome& c = newChrome();
  TVUGame* g = newGame();
  setText(g, "main.py", "SPEED = 2\n");
  // The same steps as in the test before, but with a guide pane already open, and that alone keeps
  // hint 3 away.
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneGuide, {}}})));
  tvu_chrome_set_game(handle(c), g);
  tvu_chrome_show_hint(handle(c), 1);
  c.run();
  setText(g, "main.py", "SPEED = 4\n");
  c.run();
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);
  // The watch must end here too, not just the card stay away, or a later run could still bring the
  // hint.
  EXPECT_EQ(c.watchScripts, 0);
}

TEST_F(ChromeHints, HintOneReadsRunInItsValueAndHasOnlyGotIt) {
  Chrome& c = newChrome();
  tvu_chrome_show_hint(handle(c), 1);
  // The label and value are what an accessibility client reads, so the value must say "Run" in
  // words where the message keeps the {run} mark.
  const Target* card = target(c, "chrome.hint");
  ASSERT_NE(card, nullptr);
  EXPECT_STREQ(c.targets.text(card->label), "This is your game");
  EXPECT_STREQ(c.targets.text(card->value),
               "Press Run, then walk with the arrow keys or your finger. Change SPEED and run it again.");
  EXPECT_NE(c.hintMessage().find("{run}"), std::string::npos);  // the card draws the Run chip there
  // A press on the card's words stays with the card.
  const int32_t under = c.targets.hitAt((card->x0 + card->x1) / 2, card->y0 + 30, 0, 0);
  ASSERT_GE(under, 0);
  EXPECT_EQ(c.targets.targets[under].id, targetId("chrome.hint"));
  EXPECT_NE(target(c, "chrome.hint.got-it"), nullptr);
  EXPECT_EQ(target(c, "chrome.hint.update"), nullptr);
  EXPECT_EQ(target(c, "chrome.hint.guide"), nullptr);
  // A kind without a card leaves the current one open, so the hint is still 1.
  tvu_chrome_show_hint(handle(c), 5);  // ignored
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 1);
  tvu_chrome_show_hint(nullptr, 1);
  EXPECT_EQ(tvu_chrome_hint(nullptr), 0);
}

TEST_F(ChromeHints, TheNewerTavloHintNamesBothVersionsAndSitsInTheBottomRight) {
  // The narrow window tests the limit on the left. At 300, a card wider than 272 would start to
  // the left of 12, so it is held at 12 and may reach into the right margin.
  for (const float w : {1280.0f, 300.0f}) {
    Chrome& c = newChrome(w, 800);
    TVUGame* g = newGame();
    setText(g, "settings.tavloproj", R"({"tavlo":{"needs":"27.1","wrote":"27.1"}})");
    tvu_chrome_set_game(handle(c), g);
    tvu_chrome_set_title(handle(c), "Game", nullptr);
    tvu_chrome_show_hint(handle(c), 2);
    EXPECT_EQ(c.hintMessage(),
              "\u201cGame\u201d was made with Tavlo 27.1, and this is Tavlo 26.8. It opens and runs, but what\u2019s new "
              "in 27.1 may not show or work until you update.");
    ASSERT_NE(target(c, "chrome.hint.update"), nullptr);
    // The card's rectangle is stored as left, top, right, bottom.
    const float cardWidth = c.hintCard[2] - c.hintCard[0];
    EXPECT_FLOAT_EQ(c.hintCard[3], 800 - 16) << w;
    EXPECT_FLOAT_EQ(c.hintCard[0], std::max(12.0f, w - 16 - cardWidth)) << w;
    EXPECT_GE(c.hintCard[0], 12) << w;
  }
  Chrome& none = newChrome();
  tvu_chrome_show_hint(handle(none), 2);
  // Without a game the version is empty, which leaves "Tavlo ," in the text. The closing quote
  // takes three bytes in UTF-8 and the space one, so the words must start 4 bytes after it. If
  // neither were found, the sides would still differ and the check would fail.
  EXPECT_EQ(none.hintMessage().find("was made with Tavlo , and"), none.hintMessage().find("\u201d") + 4);
}

TEST_F(ChromeHints, AConvertedProjectSaysWhichNameWasTakenOnlyWhenItWas) {
  // One conversion and the card it must give. Kind 2 made a folder and kind 1 a file. The unknown
  // kind 7 reads like a folder, and null names read as empty text.
  struct Case {
    uint32_t kind;
    const char* name;
    const char* from;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {2, "old", "old", "Now a folder: old",
       "Tavlo writes your changes into its files as you work. old stays beside it, as it was."},
      {2, "old 2", "old", "Now a folder: old 2",
       "old was already there, so this one is old 2. Tavlo writes your changes into its files as you work. old "
       "stays beside it, as it was."},
      {1, "old.tavlo", "old", "Now a .tavlo file: old", "The folder stays beside it, as it was."},
      {1, "old 2.tavlo", "old", "Now a .tavlo file: old 2",
       "old.tavlo was already there, so this one is old 2.tavlo. The folder stays beside it, as it was."},
      {7, nullptr, nullptr, "Now a folder: ",
       "Tavlo writes your changes into its files as you work.  stays beside it, as it was."},
  };
  Chrome& c = newChrome();
  // The same chrome serves every case, so each call must also replace the card left by the one
  // before.
  for (const Case& k : cases) {
    tvu_chrome_show_converted(handle(c), k.kind, k.name, k.from);
    EXPECT_EQ(tvu_chrome_hint(handle(c)), 4);
    // Without a painter nothing can be measured, so the title comes back whole.
    EXPECT_EQ(c.hintTitle(nullptr), k.title) << k.name;
    EXPECT_EQ(c.hintMessage(), k.text) << k.name;
  }
  EXPECT_EQ(projectBaseName(".tavlo"), ".tavlo");  // too short to lose the ending
  EXPECT_EQ(projectBaseName("a.tavlo"), "a");
}

TEST_F(ChromeHints, ALongNameLosesItsMiddleUntilTheTitleTakesFewerThanThreeLines) {
  Chrome& c = newChrome(400, 800);
  std::string name;
  // The two-byte letters make 80 characters into 120 bytes, so a cut at a plain byte position
  // could split one. The well-formed check below would catch that.
  for (int i = 0; i < 40; ++i) name += "\u00e9x";  // 80 characters, half of them two bytes
  name += "END";
  tvu_chrome_show_converted(handle(c), 2, name.c_str(), name.c_str());
  CommandBuffer scratch;
  scratch.init(c.allocator);
  // The painter is here only to measure text, with the chrome's own theme, platform and density,
  // so the title is cut as it would be on screen.
  const kit::Painter p = kit::painter(scratch, *c.theme, c.platform, kit::Density::Regular);
  const std::string title = c.hintTitle(&p);
  EXPECT_EQ(c.hintTitle(nullptr), "Now a folder: " + name);
  EXPECT_NE(title.find("\u2026"), std::string::npos);
  EXPECT_TRUE(title.starts_with("Now a folder: \u00e9x"));
  EXPECT_TRUE(title.ends_with("END"));
  EXPECT_TRUE(tavlo_script::is_well_formed_utf8(title));
  // In the 400 wide window this is min(376, 340) - 40 = 300, the width left for the title.
  const float limit = std::min(400.0f - 24, 340.0f) - 40;
  uint32_t starts[3];
  uint32_t lengths[3];
  // Room for three lines is offered so that a title needing a third would answer 3. Anything below
  // that means two lines at most.
  EXPECT_LT(kit::wrap(p, kit::type(kit::TypeRole::Title, p.density), title.c_str(), limit, starts, lengths, 3), 3u);
  // The name keeps what fits around the cut.
  EXPECT_GT(title.size(), std::string("Now a folder: ").size() + 8);
  tvu_chrome_show_converted(handle(c), 2, "ok", "ok");
  // A name that fits is left alone even when it can be measured.
  EXPECT_EQ(c.hintTitle(&p), "Now a folder: ok");
  // The scratch buffer was set up by hand with the chrome's allocator, so it has to be released by
  // hand as well.
  scratch.destroy();
}

TEST_F(ChromeHints, TheCardButtonsQueueTheirActionsWithTheKind) {
  Chrome& c = newChrome();
  tvu_chrome_set_project(handle(c), 2, "/games/old 2");
  actions(c);
  tvu_chrome_show_hint(handle(c), 1);
  ASSERT_TRUE(press(c, "chrome.hint.got-it"));
  // Comparing the whole list shows that one press queues one action, carrying the kind of the card
  // it came from.
  EXPECT_EQ(actions(c), (std::vector<std::pair<uint32_t, int32_t>>{{kActionHintClosed, 1}}));
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);

  tvu_chrome_show_hint(handle(c), 2);
  ASSERT_TRUE(press(c, "chrome.hint.update"));
  // The update button queues a press and no closing, unlike Got it above.
  EXPECT_EQ(actions(c), (std::vector<std::pair<uint32_t, int32_t>>{{kActionHintPressed, 2}}));

  tvu_chrome_show_converted(handle(c), 2, "old 2", "old");
  ASSERT_TRUE(press(c, "chrome.hint.show"));
  // Read one at a time here because the actions helper drops the name, and the name is what tells
  // which command was queued. The closing comes first, then the command.
  TVUChromeAction a{};
  ASSERT_TRUE(tvu_chrome_next_action(handle(c), &a));
  EXPECT_EQ(a.kind, kActionHintClosed);
  EXPECT_EQ(a.value, 4);
  ASSERT_TRUE(tvu_chrome_next_action(handle(c), &a));
  EXPECT_STREQ(a.name, "file.show-in-finder");

  // Counted before the press, so the check below shows that exactly one pane was added for the
  // guide.
  const uint32_t panes = c.layout_.paneCount();
  tvu_chrome_show_hint(handle(c), 3);
  ASSERT_TRUE(press(c, "chrome.hint.guide"));
  EXPECT_EQ(tvu_chrome_hint(handle(c)), 0);
  EXPECT_EQ(c.layout_.paneCount(), panes + 1);
  bool opened = false;
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    // The new pane must also have been sent to step "2", not just opened.
    if (c.slots[i].kind == kPaneGuide) opened = fake(c.slots[i].view).guideSteps == std::vector<std::string>{"2"};
  }
  EXPECT_TRUE(opened);
}

TEST_F(ChromeHints, TheActionButtonIsNamedForThePlatform) {
  const std::pair<uint32_t, const char*> names[] = {
      {kPlatformMac, "Show in Finder"}, {kPlatformWindows, "Show in File Manager"}, {kPlatformIpad, "Show in Files"}};
  // The files use a kind 1 conversion, so this also shows that the button appears for a new file
  // and not only for a new folder.
  for (const auto& [platformKind, label] : names) {
    Chrome& c = newChrome();
    tvu_chrome_set_platform(handle(c), platformKind);
    tvu_chrome_show_converted(handle(c), 1, "a.tavlo", "a");
    const Target* show = target(c, "chrome.hint.show");
    ASSERT_NE(show, nullptr);
    EXPECT_STREQ(c.targets.text(show->label), label);
  }
}

TEST_F(ChromeHints, TheCardAvoidsPaneBarsAndCoversTheFewestControls) {
  Chrome& c = newChrome(1280, 800);
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPanePreview, {}}})));
  tvu_chrome_show_hint(handle(c), 1);
  // The card gets its place during layout, so its rectangle can be read only after this.
  c.ensureLayout();
  const float w = c.hintCard[2] - c.hintCard[0];
  const float h = c.hintCard[3] - c.hintCard[1];
  // Under the Run button the card would lie on the pane bars, so it takes the window's bottom right.
  EXPECT_FLOAT_EQ(c.hintCard[0], 1280 - 16 - w);
  EXPECT_FLOAT_EQ(c.hintCard[1], 800 - 16 - h);
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    const float* b = c.slots[i].bar;
    // A slot that was not placed has no bar on screen, so it is left out. The test below is true
    // when the two rectangles share some area.
    if (!c.slots[i].placed) continue;
    EXPECT_FALSE(b[0] < c.hintCard[2] && c.hintCard[0] < b[2] && b[1] < c.hintCard[3] && c.hintCard[1] < b[3]);
  }

  // A control of the pane under the bottom right corner sends the card to the bottom left.
  const int32_t s = c.slotAt(1270, 790);
  ASSERT_GE(s, 0);
  PaneSlot& slot = c.slots[static_cast<uint32_t>(s)];
  // The view keeps its controls relative to its own content, so the window position has the
  // content's origin taken away.
  const float* content = slot.content;
  fake(slot.view).controls.push_back(
      {1270 - content[0] - 20, 790 - content[1] - 20, 1270 - content[0], 790 - content[1]});
  slot.view->markLayout();
  // Both the view and the chrome are marked, so that the next ensureLayout places the card again
  // with the new control in mind.
  c.markLayout();
  c.ensureLayout();
  // Counts the controls the old place would cover. One there is enough to move the card to the
  // left margin at the same height.
  EXPECT_EQ(hintOverlaps(c, 1280 - 16 - w, 800 - 16 - h, w, h), 1u);
  EXPECT_FLOAT_EQ(c.hintCard[0], 16);
  EXPECT_FLOAT_EQ(c.hintCard[1], 800 - 16 - h);
}

TEST_F(ChromeHints, ClosingAGuideRemovesAPaneMadeForItAndGivesBackAPaneThatBecameIt) {
  Chrome& c = newChrome();
  ASSERT_TRUE(setLayout(c, panesJson({{kPaneCode, {"main"}}, {kPaneCode, {"hero"}}})));
  const uint32_t focused = c.layout_.focused;
  c.showGuide(2);
  ASSERT_EQ(c.layout_.paneCount(), 3u);
  // A guide opens beside the work: the pane that had the focus keeps it.
  EXPECT_EQ(c.layout_.focused, focused);
  // Zero stands for not found, and the check after the loop relies on no pane having that id.
  uint32_t guide = 0;
  for (uint32_t i = 0; i < c.layout_.paneCount(); ++i) {
    if (c.layout_.paneAt(i)->kind == kPaneGuide) guide = c.layout_.paneAt(i)->id;
  }
  ASSERT_NE(guide, 0u);
  // The guide view asks for its own closing.
  c.slots[static_cast<uint32_t>(c.slotOf(guide))].view->requestOpen(kRequestCommand, "guide.close", "");
  // The view's request is only waiting until now. This call carries it out, and the pane made for
  // the guide disappears.
  tvu_chrome_needs_frame(handle(c));
  EXPECT_EQ(c.layout_.paneCount(), 2u);
  EXPECT_EQ(c.layout_.pane(guide), nullptr);

  // The second code pane becomes the guide through the kind picker, then turns back.
  c.openPicker(2, false);
  // Changing the kind through the picker lets the chrome remember what the pane was, which
  // closeGuide needs to turn it back.
  c.pick(kPaneGuide, false);
  ASSERT_EQ(c.layout_.pane(2)->kind, kPaneGuide);
  c.closeGuide(2);
  EXPECT_EQ(c.layout_.pane(2)->kind, kPaneCode);
  // This pane was there before the guide, so it is kept and only its kind changes.
  EXPECT_EQ(c.layout_.paneCount(), 2u);

  // A guide whose origin is unknown becomes the files pane; other panes are left alone.
  c.layout_.setKind(2, kPaneGuide);
  // The kind was set directly in the layout this time, so nothing was remembered and the pane
  // falls back to files.
  c.closeGuide(2);
  EXPECT_EQ(c.layout_.pane(2)->kind, kPaneFiles);
  // Pane 1 is a code pane, and closing a guide there changes nothing.
  c.closeGuide(1);
  EXPECT_EQ(c.layout_.pane(1)->kind, kPaneCode);
}

}  // namespace
}  // namespace tvu
