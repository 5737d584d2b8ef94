// The home page's drawing: layers rebuilt only where the hover moved, dimmed
// missing projects, the unsaved badge and browser glyph, a game's caption
// beside its like link, the scroll bar, and covers handed to the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/home/view/register_home_views.h"

namespace tvu::home {
namespace {

// Checks the home page by what it records instead of by rendered pixels: a test adds items, calls
// frame, then searches the retained layers' commands and the targets for words, colours, flags and
// positions. In frame the layout comes before the build, so that drawing uses current positions. A
// text command holds only an offset and a length into its layer's text, so texts copies the words
// out and keeps a pointer to the command beside them. That pointer leads into the layer and should
// be used before the next frame is built.
struct Drawn {
  std::string text;
  const TVUCommand* command;
};

class HomeDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    registerHomeViews();
    handle = tvu_view_create(TVU_VIEW_HOME, &platform);
    ASSERT_NE(handle, nullptr);
    view().setSize(900, 800);
  }
  void TearDown() override { tvu_view_destroy(handle); }
  HomeView& view() { return *static_cast<HomeView*>(viewOf(handle)); }
  void add(uint32_t section, const char* id, const char* title, const char* caption, uint32_t flags = 0) {
    const TVUHomeItem item{id, title, caption, nullptr, flags};
    tvu_home_add(handle, section, &item);
  }
  const TVUFrame* frame() {
    view().ensureLayout();
    return view().buildFrame(0);
  }
  // Returns null for a layer the view does not hold, so tests can also use it to show that a layer
  // was not made.
  const View::RetainedLayer* layer(uint32_t id) {
    for (uint32_t i = 0; i < view().layers.count; ++i) {
      if (view().layers[i]->id == id) return view().layers[i];
    }
    return nullptr;
  }
  std::vector<Drawn> texts(uint32_t id) {
    std::vector<Drawn> out;
    const View::RetainedLayer* l = layer(id);
    if (!l) return out;
    for (uint32_t i = 0; i < l->commands.count; ++i) {
      const TVUCommand& c = l->commands.commands[i];
      if (c.kind == TVU_CMD_TEXT) {
        out.push_back({std::string(l->commands.text.data + c.text_offset, c.text_length), &c});
      }
    }
    return out;
  }
  // The result points into found, which the next call replaces. Finish with one result before
  // asking for another, as the dimming test does with "LG" and then "KG".
  const Drawn* text(uint32_t id, const std::string& words) {
    found = texts(id);
    for (const Drawn& d : found) {
      if (d.text == words) return &d;
    }
    return nullptr;
  }
  uint32_t targetOf(const char* name) { return targetId(name); }

  TVUPlatform platform{nullptr, nullptr};
  TVUViewHandle* handle = nullptr;
  std::vector<Drawn> found;
};

TEST_F(HomeDraw, HoveringACardRebuildsOnlyTheLayerThatHoldsIt) {
  add(TVU_HOME_PROJECTS, "p", "Project", nullptr);
  for (const char* id : {"StarterA", "StarterB", "StarterC"}) add(TVU_HOME_STARTERS, id, id, nullptr);
  frame();
  ASSERT_NE(layer(1), nullptr);
  ASSERT_NE(layer(8), nullptr);
  // A layer's generation rises when it is rebuilt, so comparing it before and after a frame tells
  // which layers were redrawn.
  const uint32_t page = layer(1)->generation;
  const uint32_t strip = layer(8)->generation;

  view().hoveredId = targetOf("home.continue.p");
  // The hover is written straight into the field and no pointer event runs, so the view has to be
  // marked dirty by hand.
  view().dirty = 1;
  view().buildFrame(0);
  EXPECT_GT(layer(1)->generation, page);
  EXPECT_EQ(layer(8)->generation, strip);

  const uint32_t pageAfter = layer(1)->generation;
  // The hover now crosses from layer 1 to layer 8, so both must be redrawn: one to lose the
  // highlight, the other to gain it.
  view().hoveredId = targetOf("home.starter.StarterB");
  view().dirty = 1;
  view().buildFrame(0);
  EXPECT_GT(layer(1)->generation, pageAfter) << "the project card lost its hover";
  EXPECT_GT(layer(8)->generation, strip);
}

TEST_F(HomeDraw, AMissingProjectIsDimmedAndSaysSo) {
  add(TVU_HOME_PROJECTS, "gone", "Lost Game", nullptr, kItemMissing);
  add(TVU_HOME_PROJECTS, "here", "Kept Game", nullptr);
  frame();
  // The placeholder shows the initials of the title, so "Lost Game" is found as "LG" and "Kept
  // Game" as "KG".
  const Drawn* dim = text(1, "LG");
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->command->flags & 32, 32);
  const uint32_t ink = HomeView::initialsInk(*view().theme);
  // Alpha is the low byte and is scaled by 0.45 with rounding: an opaque 255 gives 114.75, which
  // becomes 115.
  EXPECT_EQ(dim->command->color & 0xFF, static_cast<uint32_t>(std::lround(0.45f * static_cast<float>(ink & 0xFF))));
  const Drawn* bright = text(1, "KG");
  ASSERT_NE(bright, nullptr);
  EXPECT_EQ(bright->command->flags & 32, 0);
  EXPECT_EQ(bright->command->color, ink);
  EXPECT_NE(text(1, "Can't find this one"), nullptr);

  // The cover placeholder behind the initials is dimmed the same way.
  const View::RetainedLayer* page = layer(1);
  const uint32_t raised = view().theme->raised;
  bool dimmedBox = false;
  for (uint32_t i = 0; i < page->commands.count; ++i) {
    const TVUCommand& c = page->commands.commands[i];
    // Only the alpha is scaled. The upper 24 bits must still be those of the raised colour, so a
    // box tinted some other way does not match.
    if (c.kind == TVU_CMD_RECT && c.color == ((raised & 0xFFFFFF00u) |
                                              static_cast<uint32_t>(std::lround(0.45f * (raised & 0xFF))))) {
      dimmedBox = true;
    }
  }
  EXPECT_TRUE(dimmedBox);
}

TEST_F(HomeDraw, AnUnsavedProjectInTheBrowserShowsTheBadgeAndTheGlyph) {
  add(TVU_HOME_PROJECTS, "draft", "Draft", nullptr, kItemUnsaved | 64);
  frame();
  EXPECT_NE(text(1, "Not saved"), nullptr);
  const Drawn* caption = text(1, "This browser");
  ASSERT_NE(caption, nullptr);
  const Target& card = view().targets.targets[view().targets.find(targetOf("home.continue.draft"))];
  const float glyph = 12;
  // The caption begins 16 to the right of the card's left edge: 12 for the glyph and 4 for the
  // gap.
  EXPECT_FLOAT_EQ(caption->command->x0, card.x0 + glyph + 4) << "the caption starts after the browser glyph";
}

TEST_F(HomeDraw, AGameWithALikeLinkShowsOneEllipsizedCaptionLine) {
  // The counterpart names the game's id, "runner". That match gives the game its like link, and
  // "plain" has no starter pointing to it.
  const char* starters = R"([{"id":"StarterRunner","counterpart":"runner"}])";
  ASSERT_EQ(tvu_home_set_starters(handle, starters, std::strlen(starters)), 1u);
  add(TVU_HOME_STARTERS, "StarterRunner", "Runner", nullptr);
  const char* caption = "Jump over the gaps and collect every coin before the clock runs out on the roof";
  add(TVU_HOME_GAMES, "runner", "Runner", caption);
  add(TVU_HOME_GAMES, "plain", "Plain", caption);
  frame();
  ASSERT_NE(view().targets.find(targetOf("home.like.runner")), -1);
  EXPECT_EQ(view().targets.find(targetOf("home.like.plain")), -1);

  std::vector<std::string> runnerLines;
  std::vector<std::string> plainLines;
  const Target& runner = view().targets.targets[view().targets.find(targetOf("home.game.runner"))];
  const Target& plain = view().targets.targets[view().targets.find(targetOf("home.game.plain"))];
  // A text belongs to a card by its starting point alone. The left and bottom edges count as
  // inside, the top and right edges do not, so a text starting on a shared side edge is counted
  // once.
  const auto inside = [](const TVUCommand& c, const Target& t) {
    return c.x0 >= t.x0 && c.x0 < t.x1 && c.y0 > t.y0 && c.y0 <= t.y1;
  };
  for (const Drawn& d : texts(1)) {
    // Titles, the link's words and the one-letter initials are skipped, so what remains inside a
    // card is its caption.
    if (d.text == "Runner" || d.text == "Plain" || d.text == "Make One Like This" || d.text == "R" || d.text == "P") {
      continue;
    }
    if (inside(*d.command, runner)) runnerLines.push_back(d.text);
    if (inside(*d.command, plain)) plainLines.push_back(d.text);
  }
  ASSERT_EQ(runnerLines.size(), 1u);
  EXPECT_NE(runnerLines[0].find("\u2026"), std::string::npos) << runnerLines[0];
  // The same caption gets two lines here, so the single line on the other card comes from the link
  // and not from the length of the words.
  EXPECT_EQ(plainLines.size(), 2u);
}

TEST_F(HomeDraw, TheScrollBarShowsOnlyWhenThePageOverflows) {
  // Searches the layers listed in the frame just built, since that list says what is shown now.
  const auto hasBar = [](const TVUFrame* f) {
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (f->layers[i].id == 5) return true;
    }
    return false;
  };
  add(TVU_HOME_PROJECTS, "p", "P", nullptr);
  EXPECT_FALSE(hasBar(frame()));
  view().setSize(900, 120);
  EXPECT_TRUE(hasBar(frame()));
  // A view without height shows no bar, although the page is certainly taller than the view.
  view().setSize(900, 0);
  EXPECT_FALSE(hasBar(frame()));
}

TEST_F(HomeDraw, AnOpenSheetShowsItsScrimOverThePage) {
  frame();
  // Without an open sheet layer 2 is not even made, so its presence in the next frame comes from
  // the sheet.
  EXPECT_EQ(layer(2), nullptr);
  tvu_home_new_project(handle);
  const TVUFrame* f = frame();
  bool scrim = false;
  for (uint32_t i = 0; i < f->layer_count; ++i) scrim = scrim || f->layers[i].id == 2;
  EXPECT_TRUE(scrim);
}

}  // namespace
}  // namespace tvu::home
