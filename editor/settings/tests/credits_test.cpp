// Credits of pack material: licence names, which files a linked pack holds,
// and the checks and change of an editable copy.
#include <gtest/gtest.h>

#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"

namespace tvu::credits {
namespace {

TEST(Credits, LicenceNames) {
  // Known ids get their display name. An id without one, such as MIT, comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"CC0-1.0", "CC0"},   {"CC0", "CC0"},         {"CC-BY-3.0", "CC BY 3.0"}, {"CC-BY-4.0", "CC BY 4.0"},
      {"OGA-BY-3.0", "OGA-BY 3.0"}, {"OGA-BY-4.0", "OGA-BY 4.0"}, {"MIT", "MIT"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(licenceName(id), name);
}

// Links two packs to the session, one in a folder named differently from its id and one with no
// folder given. The links are set through the session's address, so the destructor clears them
// while the session still exists.
struct Linked : ::testing::Test {
  game::Session session;
  Linked() { setLinkedPacks(&session, {{"tiny-heroes", "heroes"}, {"ui-kit", ""}}); }
  ~Linked() override { setLinkedPacks(&session, {}); }
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    session.setFile(name, bytes.data(), bytes.size());
  }
};

TEST_F(Linked, PackOfNeedsOneFolderOfALinkedPack) {
  std::string id;
  std::string folder;
  EXPECT_TRUE(packOf(&session, "heroes/a.png", &id, &folder));
  EXPECT_EQ(id, "tiny-heroes");
  EXPECT_EQ(folder, "heroes");
  // With no folder given, the pack's id serves as its folder name.
  EXPECT_TRUE(packOf(&session, "ui-kit/b.png", &id, &folder));
  EXPECT_EQ(id, "ui-kit");
  // A file must sit directly in the pack's folder: deeper paths, top-level files and an empty
  // folder name are refused. So is tiny-heroes/a.png, because that pack was linked under "heroes"
  // and its id no longer counts as a folder.
  for (const char* no : {"heroes/x/a.png", "a.png", "/a.png", "tiny-heroes/a.png", "other/a.png"}) {
    EXPECT_FALSE(packOf(&session, no, &id, &folder)) << no;
  }
}

TEST_F(Linked, ACopyChecksItsNameAndFrame) {
  std::vector<uint32_t> words(32 * 16, 0x00FF00FF);
  // Word 16 is the first pixel of the right-hand 16 by 16 cell in the 32 by 16 sheet. Its own
  // colour shows later that the cut began at x = 16.
  words[16] = 0xFF0000FF;
  put("heroes/hero.png", pixel::encodePng(words.data(), 32, 16));
  put("heroes/hero.meta.json", {'{', '}'});
  put("taken.png", {1});
  put("loose.png", {1});
  struct Case {
    const char* source;
    const char* name;
    uint8_t part;
    Frame frame;
    const char* error;
  };
  // A part of 1 asks for the given frame, and 0 takes the whole file. The frame at x = 24 reaches
  // 24 + 16 = 40, past the width of 32, and a frame of no width is refused the same way. "taken"
  // collides because the copy gets the source's extension and would become taken.png.
  const Case cases[] = {
      {"loose.png", "", 0, {}, "This file isn't from a pack this project uses."},
      {"heroes/hero.png", ".hidden", 0, {}, "A name can't start with a dot or contain / \\ or :."},
      {"heroes/hero.png", "a:b", 0, {}, "A name can't start with a dot or contain / \\ or :."},
      {"heroes/hero.png", "taken", 0, {}, "An asset with this name already exists."},
      {"heroes/hero.png", "", 1, {24, 0, 16, 16}, "The frame is outside the image."},
      {"heroes/hero.png", "", 1, {0, 0, 0, 16}, "The frame is outside the image."},
  };
  for (const Case& c : cases) {
    std::string error;
    // An empty result means that no copy was made, and the reason is then in `error`.
    EXPECT_TRUE(editACopy(&session, {c.source, c.part, c.frame, c.name, false}, &error).empty()) << c.error;
    EXPECT_EQ(error, c.error);
  }

  std::string error;
  EXPECT_EQ(editACopy(&session, {"heroes/hero.png", 1, {16, 0, 16, 16}, "cell", false}, &error), "cell.png");
  pixel::Pixels cut;
  int32_t w = 0;
  int32_t h = 0;
  ASSERT_TRUE(pixel::decodePng(session.file("cell.png")->data(), session.file("cell.png")->size(), &cut, &w, &h));
  EXPECT_EQ(w, 16);
  // The cut's first pixel is the one that was marked in the sheet.
  EXPECT_EQ((*cut)[0], 0xFF0000FFu);
  EXPECT_EQ(session.file("cell.meta.json"), nullptr);  // a frame comes without the sheet's sidecar

  // An empty name keeps the source's own, now at the top level, and copying the whole file brings
  // its metadata along.
  EXPECT_EQ(editACopy(&session, {"heroes/hero.png", 0, {}, "", false}, &error), "hero.png");
  EXPECT_NE(session.file("hero.meta.json"), nullptr);
  // The picture and its metadata arrive as one step, so a single undo must remove both.
  ASSERT_TRUE(session.projectFiles().undo());
  EXPECT_EQ(session.file("hero.png"), nullptr);
  EXPECT_EQ(session.file("hero.meta.json"), nullptr);
}

}  // namespace
}  // namespace tvu::credits
