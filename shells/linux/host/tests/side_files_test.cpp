// How a session names and reads the side files of sprites, tilemaps and
// fonts, the sound banks and sibling scripts it hands views, and a picture the
// person chose for a sprite.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>

#include "editor/code/code_view.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/project/game_handle.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "shells/linux/host/tests/project_session.h"
#include "test-support/pack_library_add.h"

namespace {

using tavlo_host::HostSession;
using tavlo_host_test::PaneSpec;

std::string pngOf(int width, int height) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
      },
      &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

std::string jpegOf(int width, int height) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, 90);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
      },
      &out, width, height, 3, pixels.data(), 90);
  return out;
}

class SideFiles : public tavlo_host_test::ProjectSession {
 protected:
  // One round of the window's loop: the edits are taken in, and when the window
  // asks for a frame, the window's and the panes' frames are built; then the
  // session drains.
  void windowRound() {
    time += 1.0;
    session->syncEdits();
    ASSERT_TRUE(session->needsFrame(time));
    ASSERT_NE(tvu_chrome_frame(session->chrome(), time), nullptr);
    for (std::size_t pane = 0; pane < session->panes.size(); ++pane) {
      ASSERT_NE(tvu_view_frame(view(pane), time), nullptr);
    }
    session->drain();
  }
  double time = 1.0;
};

// A code view's marks, one English sentence a line.
std::string marksOf(const tvu::code::CodeView& code) {
  std::string found;
  for (const tvu::code::Diagnostic& d : code.diagnostics) found += d.english + "\n";
  return found;
}

TEST(SideFileNames, MetaAndFontBase) {
  const struct {
    const char* picture;
    const char* meta;
  } metas[] = {{"hero.png", "hero.meta.json"},
               {"hero.PNG", "hero.meta.json"},
               {"hero", "hero.meta.json"},
               {"hero.gif", "hero.gif.meta.json"},
               {"art/Hero.Png", "art/Hero.meta.json"}};
  for (const auto& c : metas) EXPECT_EQ(HostSession::metaName(c.picture), c.meta) << c.picture;
  EXPECT_EQ(HostSession::fontBase("fonts/title.font.json"), "fonts/title");
}

TEST_F(SideFiles, FontExtensionsAndSources) {
  add("both.font.json", "{}");
  add("both.font.png", "atlas");
  add("both.otf", "otf");
  add("both.ttf", "ttf");
  add("plain.font.json", "{\"j\":1}");
  add("plain.font.png", "png");
  add("only.font.json", "{}");
  add("only.otf", "O");
  open();
  EXPECT_EQ(session->fontExtension("both.font.json"), "ttf");
  EXPECT_EQ(session->fontExtension("only.font.json"), "otf");
  EXPECT_EQ(session->fontExtension("plain.font.json"), "");
  EXPECT_EQ(str(session->fontSource("both.font.json")), "{}atlasttf");
  EXPECT_EQ(str(session->fontSource("plain.font.json")), "{\"j\":1}png");
  EXPECT_EQ(str(session->fontSource("only.font.json")), "{}O");
  // A source font appearing beside a font changes what the font was loaded from.
  change("plain.otf", "new");
  EXPECT_EQ(str(session->fontSource("plain.font.json")), "{\"j\":1}pngnew");
}

TEST_F(SideFiles, PictureSourcesTakeTheMetadataButNotTheTileset) {
  open();
  const std::string ball = file("ball.png");
  EXPECT_EQ(str(session->pictureSource("ball.png", true)), ball);
  change("ball.meta.json", "{}");
  EXPECT_EQ(str(session->pictureSource("ball.png", true)), ball + "{}");
  EXPECT_EQ(str(session->pictureSource("ball.png", false)), ball);
  const auto tilemap = session->pictureSource("arena.tilemap", false);
  change("tiles.png", pngOf(16, 16));
  EXPECT_EQ(session->pictureSource("arena.tilemap", false), tilemap);
  EXPECT_EQ(str(session->pictureSource("missing.png", true)), "");
}

TEST_F(SideFiles, ATilemapPrefersTheTilesetNamedWithItsPictureExtension) {
  // The arena's map names the tileset "tiles": tiles.png is 32 wide (two
  // columns of 16), the file "tiles" 16 wide.
  add("tiles", pngOf(16, 16));
  open();
  show({{"tilemap", "arena.tilemap"}});
  EXPECT_EQ(object<tvu::pixel::TilemapView>(0).tileColumns(), 2);
  tvu_game_set_file(session->game(), "tiles.png", nullptr, 0);
  session->loadPicture(view(0), false, "arena.tilemap", false);
  EXPECT_EQ(object<tvu::pixel::TilemapView>(0).tileColumns(), 1);
}

TEST_F(SideFiles, OneBankPerFileAndAnEmptyOneForAMissingFile) {
  open();
  TVUSoundBank* bank = session->openBank("sfx/sounds.soundbank");
  EXPECT_EQ(session->openBank("sfx/sounds.soundbank"), bank);
  EXPECT_EQ(session->banks.size(), 1u);
  EXPECT_EQ(tvu_sound_bank_count(bank), 0u);
  EXPECT_NE(session->openBank("other.soundbank"), bank);

  // The empty bank is stored under its own name once it gains a sound.
  const std::string ping = file("ping.wav");
  ASSERT_TRUE(tvu_sound_bank_import(bank, "ping.wav", reinterpret_cast<const std::uint8_t*>(ping.data()),
                                    static_cast<std::uint32_t>(ping.size())));
  session->syncEdits();
  EXPECT_NE(file("sfx/sounds.soundbank"), "<none>");
  EXPECT_EQ(file("other.soundbank"), "<none>");
}

TEST_F(SideFiles, SiblingsAreTheOtherTopLevelScripts) {
  add("player.py", "p = 1\n");
  add("enemies.py", "e = 1\n");
  add("lib/x.py", "x = 1\n");
  open();
  show({{"code", "player"}, {"font", "_default.font.json"}});
  std::vector<std::string> names;
  for (const auto& [name, text] : object<tvu::code::CodeView>(0).checker.siblings) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"enemies", "main"}));
  // A font's scripts go by their whole names.
  const auto& fontSiblings = object<tvu::font::FontView>(1).siblings;
  EXPECT_TRUE(fontSiblings.contains("main.py"));
  EXPECT_TRUE(fontSiblings.contains("player.py"));
  EXPECT_FALSE(fontSiblings.contains("lib/x.py"));
}

TEST_F(SideFiles, AMechanicAddedOrRemovedReachesAnOpenCodePanesCheckingAtOnce) {
  tvu::packs::resetLibrary();
  ASSERT_TRUE(tavlo_test::addPack(tavlo_test::mechanicFixture(
      "countdown", "Countdown", "", {{"countdown.py", "def begin():\n    pass\n"}})));
  add("clock.py", "def start():\n    countdown.begin()\n");
  open();
  show({{"code", "clock"}});
  auto& code = object<tvu::code::CodeView>(0);
  const auto undefined = [&code] {
    code.run_checker_now();
    for (const tvu::code::Diagnostic& d : code.diagnostics) {
      if (d.english.find("isn't defined") != std::string::npos) return d.english;
    }
    return std::string();
  };
  // One round of the window: its frame notes the files' change and the session drains it.
  const auto round = [this] {
    ASSERT_NE(tvu_chrome_frame(session->chrome(), 1.0), nullptr);
    session->drain();
  };
  round();  // the window settles on its panes first, so the rounds below see only the files change
  ASSERT_NE(undefined(), "") << "the mechanic is not in the project yet";

  std::string message;
  ASSERT_TRUE(tvu::mechanics::add(*tvu::sessionOf(session->game()), "countdown", &message, nullptr)) << message;
  round();
  EXPECT_EQ(undefined(), "");

  ASSERT_TRUE(tvu::mechanics::remove(*tvu::sessionOf(session->game()), "countdown", false));
  round();
  EXPECT_NE(undefined(), "") << "a removed module is no longer known";
  tvu::packs::resetLibrary();
}

TEST_F(SideFiles, WhatIsTypedInOneModuleReachesTheOtherPanesAsItIsTyped) {
  add("scores.py", "def add_score(n):\n    pass\n");
  open();
  change("main.py", "def start():\n    scores.add_score(1)\n");
  show({{"code", "scores"}, {"code", "main"}});
  auto& main = object<tvu::code::CodeView>(1);
  const auto marks = [&main] { return marksOf(main); };
  main.run_checker_now();
  ASSERT_EQ(marks(), "");

  // Typed in the left pane, not saved, the right pane still shown as it was.
  ASSERT_TRUE(tvu_view_edit(view(0), TVU_EDIT_SELECT_ALL));
  const std::string typed = "def add_entry(n):\n    pass\ndef new_fn():\n    pass\n";
  tvu_view_paste(view(0), typed.c_str(), static_cast<std::uint32_t>(typed.size()));
  session->typed = true;
  session->syncEdits();

  // The other pane checks again on its own, as the window draws it.
  const double wake = tvu_view_wake_time(view(1));
  ASSERT_GT(wake, 0.0) << "the other module's pane asks to be checked";
  ASSERT_NE(tvu_view_frame(view(1), wake), nullptr);
  EXPECT_EQ(marks(), "add_score isn't in that module.\n");

  // Completion there offers what the module holds now.
  const std::string member = "\nscores.";
  tvu_view_paste(view(1), member.c_str(), static_cast<std::uint32_t>(member.size()));
  ASSERT_TRUE(tvu_view_edit(view(1), TVU_EDIT_COMPLETIONS));
  std::string offered;
  for (const auto& item : main.completion_items) offered += (offered.empty() ? "" : " ") + item.label;
  EXPECT_EQ(offered, "add_entry new_fn");
}

TEST_F(SideFiles, ARenamedPictureChecksTheOpenScriptsAtOnce) {
  open();
  change("main.py", "s = Sprite(\"ball\")\n");
  // No pane of the window but the script's: nothing else draws when a file changes.
  show({{"code", "main"}});
  auto& code = object<tvu::code::CodeView>(0);
  const auto marks = [&code] { return marksOf(code); };
  windowRound();
  code.run_checker_now();
  ASSERT_EQ(marks(), "");

  ASSERT_NE(tvu_files_rename(session->game(), "ball.png", "player"), 0);
  windowRound();
  EXPECT_EQ(marks(), "Nothing in the project is called \u201cball\u201d.\n");
  ASSERT_NE(tvu_files_rename(session->game(), "player.png", "ball"), 0);
  windowRound();
  EXPECT_EQ(marks(), "");

  // The assistant deleting it: its tool server changed the game's files itself.
  const HostSession::ChangeSet deleted{{"ball.png", std::nullopt}};
  tvu_game_set_file(session->game(), "ball.png", nullptr, 0);
  session->takeInFromAI(deleted, "alpha");
  windowRound();
  EXPECT_EQ(marks(), "Nothing in the project is called \u201cball\u201d.\n");
}

TEST_F(SideFiles, ASoundAddedToABankInItsPaneUnmarksTheScriptAtOnce) {
  open();
  change("main.py", "z = Sound(\"sounds/zap\")\n");
  show({{"code", "main"}});
  auto& code = object<tvu::code::CodeView>(0);
  windowRound();
  code.run_checker_now();
  ASSERT_EQ(marksOf(code), "Nothing in the project is called \u201csounds/zap\u201d.\n");

  // Made in the bank's pane: the bank is stored into the game as the window steps.
  TVUSoundBank* bank = session->openBank("sounds.soundbank");
  const std::string ping = file("ping.wav");
  ASSERT_TRUE(tvu_sound_bank_import(bank, "zap.wav", reinterpret_cast<const std::uint8_t*>(ping.data()),
                                    static_cast<std::uint32_t>(ping.size())));
  windowRound();
  EXPECT_EQ(marksOf(code), "");
}

TEST_F(SideFiles, AChosenPictureIsReadByTheCoreOrDecodedHere) {
  open();
  show({{"sprite", "ball.png"}});
  const auto chosen = [this](const std::string& name, const std::string& bytes) {
    return session->replacePicture(view(0), name, tavlo_host::CoreBytes::bytes(bytes));
  };
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
    bool taken;
  } cases[] = {
      {"a JPEG the core cannot read", "photo.jpg", jpegOf(8, 8), true},
      {"JPEG bytes under a name no kind knows", "photo.zzz", jpegOf(8, 8), true},
      {"picture bytes under a sound's name are never decoded", "ping.wav", jpegOf(8, 8), false},
      {"PNG bytes under any name", "ping.wav", pngOf(8, 8), true},
      {"a picture that does not decode", "broken.jpg", "\xFF\xD8\xFFnot a jpeg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(chosen(c.name, c.bytes), c.taken) << c.what;

  // Another kind of view takes no picture.
  show({{"code", "main"}});
  EXPECT_FALSE(chosen("photo.png", pngOf(8, 8)));
}

}  // namespace
