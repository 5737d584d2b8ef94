// A sprite's chosen export fetched from a real sprite view, its name and the
// fallbacks, and the temporary files it is written to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "shells/linux/host/host_sprite_export.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_host::HostSpriteExport;

// Gives each test a real sprite view holding a 32 by 16 picture named hero, and a TMPDIR inside
// the scratch folder. The tests take the two steps of an export apart: chosen reads the bytes and
// name that the view's export sheet handed over, and temporaryFile puts such bytes under a name in
// a new folder of TMPDIR. TMPDIR belongs to the whole process, so TearDown puts it back, and the
// view is destroyed before the base class cleans up.
class HostSpriteExportTest : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    handle = tvu_view_create(TVU_VIEW_SPRITE, nullptr);
    ASSERT_NE(handle, nullptr);
    // The cast is unchecked and holds only because the handle was made as TVU_VIEW_SPRITE just
    // above.
    sprite = static_cast<tvu::pixel::SpriteView*>(tvu::viewOf(handle));
    std::vector<std::uint32_t> words(32 * 16, 0x336699FFu);
    const std::vector<std::uint8_t> png = tvu::pixel::encodePng(words.data(), 32, 16);
    ASSERT_TRUE(sprite->setImage(png.data(), png.size(), nullptr, 0));
    sprite->assetName = "hero";
    // TMPDIR points into the scratch folder; the old value comes back afterwards.
    if (const char* old = std::getenv("TMPDIR")) oldTmp = old;
    ::setenv("TMPDIR", path("tmp").c_str(), 1);
  }
  void TearDown() override {
    tvu_view_destroy(handle);
    if (oldTmp) {
      ::setenv("TMPDIR", oldTmp->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    HostScratch::TearDown();
  }

  TVUViewHandle* handle = nullptr;
  tvu::pixel::SpriteView* sprite = nullptr;
  // Empty when TMPDIR was not set, so TearDown unsets it again instead of leaving an empty value.
  std::optional<std::string> oldTmp;
};

TEST_F(HostSpriteExportTest, TheExportTheSheetHandedOverComesWithItsName) {
  EXPECT_FALSE(HostSpriteExport::chosen(handle).has_value()) << "nothing handed over yet";
  sprite->openExport(255, -1);
  sprite->exportHandOver(tvu::pixel::kOpenSaveExport);
  const auto chosen = HostSpriteExport::chosen(handle);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->name, "hero.png");
  tvu::pixel::Pixels pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Decoding shows that the bytes are a whole PNG at the picture's own size, not just that some
  // bytes came.
  ASSERT_TRUE(tvu::pixel::decodePng(chosen->bytes.data(), chosen->bytes.size(), &pixels, &width, &height));
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 16);

  // Other views have no export.
  TVUViewHandle* code = tvu_view_create(TVU_VIEW_CODE, nullptr);
  EXPECT_FALSE(HostSpriteExport::chosen(code).has_value());
  tvu_view_destroy(code);
}

TEST_F(HostSpriteExportTest, ANameMissingOrTooLongForTheBufferBecomesSpritePng) {
  // 251 letters and the four characters of .gif make 255, the longest name that is kept; one
  // letter more makes 256 and gives the fallback.
  const struct {
    std::string handed;
    std::string expected;
  } cases[] = {
      {"", "sprite.png"},
      {std::string(251, 'a') + ".gif", std::string(251, 'a') + ".gif"},
      {std::string(252, 'a') + ".gif", "sprite.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handed.size());
    // Setting the sheet's fields directly skips the hand-over, so a name of any length can be
    // tried. The bytes must arrive unchanged even when the name is replaced.
    sprite->exportSheet.handedBytes = {1, 2, 3};
    sprite->exportSheet.handedName = c.handed;
    const auto chosen = HostSpriteExport::chosen(handle);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, c.expected);
    EXPECT_EQ(chosen->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  }
}

TEST_F(HostSpriteExportTest, EachTemporaryFileGetsAFreshPrivateFolderInTmpdir) {
  const std::vector<std::uint8_t> bytes = {'G', 'I', 'F'};
  const auto first = HostSpriteExport::temporaryFile(bytes, "hero.gif");
  const auto second = HostSpriteExport::temporaryFile(bytes, "hero.gif");
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
  for (const std::string& file : {*first, *second}) {
    const std::filesystem::path written(file);
    EXPECT_EQ(written.filename(), "hero.gif");
    EXPECT_EQ(written.parent_path().parent_path(), std::filesystem::path(path("tmp")));
    EXPECT_EQ(written.parent_path().filename().string().rfind("tavlo-export-", 0), 0u);
    EXPECT_EQ(read(file), "GIF");
    struct stat status {};
    ASSERT_EQ(::stat(written.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
  }
  // The folder's name carries an upper-case UUID.
  const std::string folder = std::filesystem::path(*first).parent_path().filename().string();
  EXPECT_EQ(folder.size(), std::string("tavlo-export-").size() + 36);
  // The search starts at 13, the length of the prefix, whose own a and e would otherwise match.
  EXPECT_EQ(folder.find_first_of("abcdef", 13), std::string::npos) << folder;
}

// Used whole, a name such as ../x.png would leave its fresh folder. Where the last component is
// empty, as in a/, or is . or .., there is no file to name and sprite.png stands in.
TEST_F(HostSpriteExportTest, OnlyTheNamesLastComponentIsUsedInsideItsFolder) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"../x.png", "x.png"}, {"/etc/passwd", "passwd"}, {"a/", "sprite.png"},
      {"", "sprite.png"},    {".", "sprite.png"},       {"..", "sprite.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = HostSpriteExport::temporaryFile(std::vector<std::uint8_t>{'x'}, c.name);
    ASSERT_TRUE(file.has_value());
    const std::filesystem::path written(*file);
    EXPECT_EQ(written.filename(), c.file);
    EXPECT_EQ(written.parent_path().parent_path(), std::filesystem::path(path("tmp")));
    EXPECT_EQ(read(*file), "x");
  }
  // Nothing was written beside the folders.
  for (const std::string& name : namesIn(path("tmp"))) EXPECT_EQ(name.rfind("tavlo-export-", 0), 0u) << name;
}

TEST_F(HostSpriteExportTest, ATemporaryFolderThatCannotBeMadeGivesNone) {
  // TMPDIR names a plain file here, so no folder can be made under it. oldTmp was read in SetUp,
  // so TearDown still restores the value from before the test.
  put(path("file"), "not a folder");
  ::setenv("TMPDIR", path("file").c_str(), 1);
  EXPECT_FALSE(HostSpriteExport::temporaryFile(std::vector<std::uint8_t>{'x'}, "x.png").has_value());
}

}  // namespace
