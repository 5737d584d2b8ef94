// The game's files reach the open editors: which file a pane shows, and that
// a pane is loaded again only when something it shows really changed.
#include <gtest/gtest.h>

#include "editor/capi/tvu_pixel.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

using tavlo_host_test::PaneSpec;

class Reconcile : public tavlo_host_test::ProjectSession {
 protected:
  // The width a PNG file's header gives.
  std::uint32_t widthOf(const std::string& name) const {
    const std::string png = file(name);
    if (png.size() < 24) return 0;
    std::uint32_t width = 0;
    for (int i = 16; i < 20; ++i) width = width << 8 | static_cast<std::uint8_t>(png[i]);
    return width;
  }
};

TEST_F(Reconcile, NamesResolveToProjectFiles) {
  files.clear();
  add("settings.tavloproj", "{}");
  add("main.py", "m = 1\n");
  add("player.py", "p = 1\n");
  add("hero.md", "# Hero\n");
  add("villain.gif", "GIF89a");
  add("villain.md", "# Villain\n");
  open();
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"", ""},
               {"player", "player.py"},
               {"player.py", "player.py"},
               {"hero", "hero.md"},
               {"villain", "villain.gif"},  // the first of its stem in the file map
               {"enemy", "enemy.py"}};      // a script not yet written
  for (const auto& c : cases) EXPECT_EQ(session->resolve(c.name), c.file) << c.name;

  show({{"code", ""}, {"code", "player"}, {"code", "hero"}, {"code", "villain"}, {"code", "arena.tilemap"}});
  EXPECT_EQ(text(0), "m = 1\n");
  EXPECT_EQ(text(1), "p = 1\n");
  EXPECT_EQ(text(2), "# Hero\n");
  EXPECT_EQ(text(3), "");
  EXPECT_EQ(session->loaded.at(view(3)).name, "villain.gif");
  EXPECT_TRUE(session->loaded.at(view(3)).source.empty());
  // A file that is no text shows nothing and keeps its whole name as the module.
  EXPECT_EQ(text(4), "");
  EXPECT_EQ(session->loaded.at(view(4)).name, "arena.tilemap.py");
}

TEST_F(Reconcile, ACodePaneReloadsWhenItsFileChangesOrWhenChecked) {
  open();
  show({{"code", "main"}});
  const std::string original = file("main.py");
  tvu_view_paste(view(0), "# stray\n", 8);
  const std::string stray = text(0);
  session->reconcile(false);
  EXPECT_EQ(text(0), stray);
  session->reconcile(true);
  EXPECT_EQ(text(0), original);

  change("main.py", "changed = 1\n");
  session->reconcile(false);
  EXPECT_EQ(text(0), "changed = 1\n");
  EXPECT_EQ(session->loaded.at(view(0)).text, "changed = 1\n");
}

TEST_F(Reconcile, ARenamedSpriteKeepsItsEditorUnlessItsBytesChanged) {
  open();
  show({{"sprite", "ball.png"}});
  ASSERT_TRUE(tvu_view_sprite_resize(view(0), 12, 12, 1, 0));
  session->syncEdits();
  ASSERT_EQ(widthOf("ball.png"), 12u);
  const std::uint32_t generation = tvu_view_document_generation(view(0));

  ASSERT_NE(tvu_files_rename(session->game(), "ball.png", "hero"), 0);
  tvu_chrome_frame(session->chrome(), 1.0);
  session->drain();
  EXPECT_EQ(session->loaded.at(view(0)).name, "hero.png");
  EXPECT_EQ(tvu_view_document_generation(view(0)), generation);
  // The resize is still there to undo.
  ASSERT_NE(tvu_view_pixel_state(view(0)) & TVU_PIXEL_STATE_CAN_UNDO, 0u);
  tvu_view_pixel_command(view(0), TVU_PIXEL_UNDO);
  session->syncEdits();
  EXPECT_EQ(widthOf("hero.png"), 8u);

  // Renamed again with other bytes: loaded afresh, nothing left to undo.
  const std::string spark = file("spark.png");
  ASSERT_NE(tvu_files_rename(session->game(), "hero.png", "star"), 0);
  change("star.png", spark);
  tvu_chrome_frame(session->chrome(), 2.0);
  session->drain();
  EXPECT_EQ(session->loaded.at(view(0)).name, "star.png");
  EXPECT_TRUE(str(session->loaded.at(view(0)).source).starts_with(spark));
  EXPECT_EQ(tvu_view_pixel_state(view(0)) & TVU_PIXEL_STATE_CAN_UNDO, 0u);
}

TEST_F(Reconcile, APictureThatDoesNotReadIsNeverDrawnOver) {
  add("hole.png", "");
  add("fake.png", std::string("GIF89a\x10\0\x10\0", 10));
  open();
  show({{"sprite", "hole.png"}, {"sprite", "fake.png"}, {"sprite", "unmade.png"}});
  for (int pane : {0, 1}) {
    EXPECT_FALSE(tvu_view_sprite_resize(view(pane), 12, 12, 1, 0)) << pane;
  }
  // A picture the project does not hold yet is drawn from blank.
  EXPECT_TRUE(tvu_view_sprite_resize(view(2), 12, 12, 1, 0));
  session->syncEdits();
  EXPECT_EQ(file("hole.png"), "");
  EXPECT_EQ(file("fake.png"), std::string("GIF89a\x10\0\x10\0", 10));
}

TEST_F(Reconcile, PanesThatAreLeftAloneOrReloadedByName) {
  add("sfx/inner.soundbank", "");
  add("top.soundbank", "");
  open();
  show({{"font", "_default.font.png"}, {"audio", "ping.wav"}, {"sound-bank", "ping"}});
  // A font pane on an atlas shows no font file.
  EXPECT_FALSE(session->loaded.contains(view(0)));
  EXPECT_EQ(session->loaded.at(view(1)).name, "ping.wav");
  // A bank pane without a bank tab takes the bank at the top.
  EXPECT_EQ(session->loaded.at(view(2)).name, "top.soundbank");
  EXPECT_TRUE(session->banks.contains("top.soundbank"));

  // New bytes under the audio pane's name load nothing; another tab does.
  auto& audio = session->loaded.at(view(1));
  audio.source = {'m', 'a', 'r', 'k'};
  change("ping.wav", "other");
  session->reconcile(true);
  EXPECT_EQ(str(session->loaded.at(view(1)).source), "mark");
  session->loaded.at(view(1)).name = "theme.xm";
  session->reconcile(false);
  EXPECT_EQ(session->loaded.at(view(1)).name, "ping.wav");
  EXPECT_TRUE(session->loaded.at(view(1)).source.empty());
}

TEST_F(Reconcile, WithoutAnyBankFileTheBankPaneShowsTheDefaultName) {
  open();
  show({{"sound-bank", ""}, {"sfx", ""}});
  EXPECT_EQ(session->loaded.at(view(0)).name, "sounds.soundbank");
  EXPECT_EQ(session->loaded.at(view(1)).name, "sounds.soundbank");
  EXPECT_EQ(session->banks.size(), 1u);
}

TEST_F(Reconcile, GuideProgressIsRestoredOnlyTheFirstTime) {
  open();
  show({{"code", "main"}, {"guide", ""}});
  const std::string progress = session->guides.at(view(1));
  store->set(session->guideKey(), std::string("{\"later\":1}"));
  session->guides[view(1)] = "kept";
  session->reconcile(true);
  EXPECT_EQ(session->guides.at(view(1)), "kept");
  EXPECT_FALSE(progress.empty());
}

TEST_F(Reconcile, RecordsOfDepartedViewsArePrunedPast64AndRenderersAlways) {
  open();
  show({{"code", "main"}});
  TVUViewHandle* shown = view(0);
  std::vector<TVUViewHandle> departed(64);
  for (std::size_t i = 0; i < 63; ++i) session->loaded[&departed[i]] = {};
  session->renderers[&departed[0]] = nullptr;
  session->reconcile(false);
  EXPECT_EQ(session->loaded.size(), 64u);
  EXPECT_FALSE(session->renderers.contains(&departed[0]));
  session->loaded[&departed[63]] = {};
  session->reconcile(false);
  ASSERT_EQ(session->loaded.size(), 1u);
  EXPECT_TRUE(session->loaded.contains(shown));
}

}  // namespace
