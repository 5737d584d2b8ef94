// The help view's toolbar at its widths, its key chords, and the empty states.
#include "editor/home/help/tests/help_view_fixture.h"

namespace {

class HelpToolbar : public tvu_help_test::HelpViewTest {
 protected:
  // Hands one key press straight to the view and answers whether the view took it.
  bool key(uint32_t keyCode, uint32_t character, uint32_t modifiers) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = keyCode;
    e.character = character;
    e.modifiers = modifiers;
    return view.event(e);
  }
  // Builds a frame itself, so callers need none after open(). The text must lie whole within one
  // layer's text to be found.
  bool drawsText(std::string_view text) {
    const TVUFrame* f = view.buildFrame(0);
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (std::string_view(f->layers[i].text, f->layers[i].text_length).find(text) != std::string_view::npos) {
        return true;
      }
    }
    return false;
  }
};

// The target is looked up again after every frame because each layout builds the targets anew; the
// same name is a button, then a field, then a button. Back disappears while the bar is open, and
// Escape has to bring it back and end the field request.
TEST_F(HelpToolbar, ANarrowBarFoldsTheFieldIntoAButtonThatOpensIt) {
  open(200, 400);
  const tvu::Target* search = target("help.search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->role, tvu::kRoleButton);
  ASSERT_TRUE(press("help.search"));
  frame();
  ASSERT_NE(target("help.search"), nullptr);
  EXPECT_EQ(target("help.search")->role, tvu::kRoleTextField);
  EXPECT_NE(target("help.search.cancel"), nullptr);
  EXPECT_EQ(target("help.back"), nullptr);
  EXPECT_NE(view.fieldSerial, 0u);

  EXPECT_TRUE(key(TVU_KEY_ESCAPE, 0, 0));
  frame();
  EXPECT_FALSE(view.barOpen);
  EXPECT_EQ(view.fieldSerial, 0u);
  EXPECT_NE(target("help.back"), nullptr);
  EXPECT_EQ(target("help.search")->role, tvu::kRoleButton);
}

// The two widths sit on each side of the 420 point limit: at 419 the Contents button is a square
// as wide as a button is high, at 420 its label makes it wider.
TEST_F(HelpToolbar, AWideBarShowsTheFieldAndALabelledContentsButton) {
  const float control = tvu::kit::sizes(tvu::kit::Density::Regular).buttonHeight;
  open(419, 400);
  EXPECT_FLOAT_EQ(target("help.contents")->x1 - target("help.contents")->x0, control);
  open(420, 400);
  EXPECT_GT(target("help.contents")->x1 - target("help.contents")->x0, control);
  EXPECT_EQ(target("help.search")->role, tvu::kRoleTextField);
  EXPECT_FALSE(view.compact);
}

TEST_F(HelpToolbar, TheFindChordUsesCtrlOnLinuxAndCommandOnAMac) {
  struct Case {
    uint32_t platform;
    uint32_t modifiers;
    bool activates;
  };
  // Off a Mac the Control bit counts as the command key; on a Mac it doesn't, so the third case
  // must leave the field alone.
  const Case cases[] = {{tvu::kPlatformWindows, TVU_MOD_CONTROL, true},
                        {tvu::kPlatformMac, TVU_MOD_COMMAND, true},
                        {tvu::kPlatformMac, TVU_MOD_CONTROL, false}};
  for (const Case& c : cases) {
    open(500, 400);
    // Reset by hand because the view is shared by all the cases, and a field opened by one would
    // make the next seem to activate.
    view.editing = false;
    view.fieldSerial = 0;
    view.setHostPlatform(c.platform);
    key(TVU_KEY_CHARACTER, 'f', c.modifiers);
    EXPECT_EQ(view.editing, c.activates) << c.platform << " " << c.modifiers;
    EXPECT_EQ(view.fieldSerial != 0, c.activates) << c.platform << " " << c.modifiers;
  }
}

// Control with "[" steps back to the contents, whose place is the empty string, and Option with
// Right comes forward again.
TEST_F(HelpToolbar, HistoryChordsAndKeysMoveAndScroll) {
  view.open("reference/tavlo/world");
  frame();
  view.setHostPlatform(tvu::kPlatformWindows);
  EXPECT_TRUE(key(TVU_KEY_CHARACTER, '[', TVU_MOD_CONTROL));
  EXPECT_EQ(view.current(), "");
  EXPECT_TRUE(key(TVU_KEY_RIGHT, 0, TVU_MOD_OPTION));
  frame();
  EXPECT_EQ(view.current(), "reference/tavlo/world");
  EXPECT_TRUE(key(TVU_KEY_END, 0, 0));
  // The End key asks for the full content height, and setScroll holds it to the last screenful.
  EXPECT_FLOAT_EQ(view.scrollY, view.contentHeight - view.height);
  EXPECT_TRUE(key(TVU_KEY_HOME, 0, 0));
  EXPECT_FLOAT_EQ(view.scrollY, 0);
  EXPECT_TRUE(key(TVU_KEY_PAGE_DOWN, 0, 0));
  // A page step is the height less the bar and one 40 point line: 400 - 40 - 40 = 320, so a strip
  // of the old text stays in view.
  EXPECT_FLOAT_EQ(view.scrollY, view.height - view.barHeight - 40);
}

TEST_F(HelpToolbar, EmptyStatesSayWhatIsMissing) {
  view.open("docs/nowhere");
  EXPECT_TRUE(drawsText("Page Not Found"));
  EXPECT_TRUE(drawsText("This page isn't in the help."));
  // Emptied while the missing page is still open: the next frame must change its message without
  // another open().
  tvu::help::library().clear();
  EXPECT_TRUE(drawsText("The help isn't on this device."));
  view.open("");
  EXPECT_TRUE(drawsText("No Help"));
  EXPECT_TRUE(drawsText("The help isn't on this device."));
}

}  // namespace
