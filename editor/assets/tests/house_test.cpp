// The house entries' table and pictures, and every house entry written as PNG
// files in four styles for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/house.h"
#include "test-support/png_writer.h"

namespace tvu::art {
namespace {

// Checks the house table against a fixed list of names and the roles built from it, then checks
// that the pictures are well formed and that no cell is blank. The last test turns each role into
// files: a style's drawer fills an Indexed picture, rgbaOf turns its palette roles into colours,
// writePng encodes them and writeFile stores the bytes. The same pictures are also copied,
// enlarged, onto one contact sheet for each style. That test needs TEST_TMPDIR and is skipped
// without it.
TEST(HouseEntries, SeventyInTableOrderWithWholePictures) {
  // The array has the table's size, so one name too many does not compile, and one too few leaves
  // a null that fails the name comparison.
  const char* const names[kHouseEntryCount] = {
      "hero",     "ship",      "slime",        "bat",     "bug",     "ghost",   "bigbat",    "bigghost", "coin",
      "star",     "gem",       "heart",        "potion",  "key",     "chest",   "crown",     "flag",     "checkpoint",
      "crate",    "sword",     "bomb",         "shot",    "spike",   "spring",  "platform",  "ball",     "pieces",
      "tower",    "note",      "crops",        "bag",     "can",     "sprinkler", "ribbon",  "ground",   "wall",
      "wall-cracked", "floor", "target",       "door",    "scenery", "grass",   "flowers",   "path",     "water",
      "tree",     "rock",      "cave",         "spot",    "gate",    "soil",    "farmhouse", "stall",    "green",
      "cup",      "bridge",    "sign",         "stairs",  "shutter", "bricks",  "paddle",    "big",      "hud",
      "passive",  "buttons",   "panel",        "card",    "icons",   "puff",    "sparkles"};
  const std::vector<Role> roles = houseList();
  // A different count must stop the test here, because the loop indexes roles with positions of
  // the table.
  ASSERT_EQ(roles.size(), kHouseEntryCount);
  for (uint32_t i = 0; i < kHouseEntryCount; ++i) {
    const HouseEntry& e = kHouseEntries[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(e.name, names[i]);
    // The address is compared, not the content: a lookup has to return the table's own entry and
    // not a copy.
    EXPECT_EQ(houseSheet(e.name), &e);
    EXPECT_EQ(roles[i].role, e.name);
    EXPECT_EQ(roles[i].file, std::string(e.name) + ".png");
    EXPECT_EQ(roles[i].house, &e);
    EXPECT_EQ(roles[i].sheetW(), e.sheetW);
    EXPECT_EQ(roles[i].sheetH(), e.sheetH);
    EXPECT_EQ(roles[i].spriteNames.size(), static_cast<size_t>(e.sprites));
    EXPECT_EQ(e.autotile, e.kind == kTileset);
    // A picture is one character for each pixel without line ends, so water needs 128 * 64 = 8192
    // characters.
    ASSERT_EQ(std::strlen(e.picture), static_cast<size_t>(e.sheetW) * static_cast<size_t>(e.sheetH));
    // strspn gives the length of the leading run of allowed characters, which equals the full
    // length only when no other character occurs.
    EXPECT_EQ(std::strspn(e.picture, ".0123456789abcdef"), std::strlen(e.picture));
  }
  // Lookup is case-sensitive, and a null name gives null instead of being read.
  EXPECT_EQ(houseSheet("Hero"), nullptr);
  EXPECT_EQ(houseSheet(nullptr), nullptr);
  const HouseEntry& big = *houseSheet("big");
  EXPECT_EQ(big.kind, kBig);
  EXPECT_EQ(big.sheetW, 256);
  EXPECT_EQ(big.sheetH, 64);
  const HouseEntry& water = *houseSheet("water");
  EXPECT_EQ(water.sheetW, 128);
  EXPECT_EQ(water.sheetH, 64);
  EXPECT_EQ(houseSheet("card")->sheetW, 160);
  EXPECT_EQ(houseSheet("bricks")->sheetH, 20);
}

// Every house picture shows something in each of its cells.
TEST(HouseEntries, EveryCellIsDrawn) {
  for (const Role& role : houseList()) {
    Indexed pixel;
    // The whole sheet is drawn once for each role; the loops below only visit its cells through
    // their top left corners.
    drawPixel(role, &pixel);
    for (int s = 0; s < role.sprites; ++s) {
      for (int f = 0; f < role.frames; ++f) {
        int x = 0, y = 0;
        role.cell(s, f, &x, &y);
        int opaque = 0;
        for (int j = 0; j < role.h; ++j) {
          // The comparison adds 1 for an opaque pixel and 0 for a transparent one.
          for (int i = 0; i < role.w; ++i) opaque += pixel.at(x + i, y + j) != kTransparent;
        }
        EXPECT_GT(opaque, 0) << role.role << " sprite " << s << " frame " << f;
      }
    }
  }
}

// Unpacks each palette colour, stored as 0xRRGGBB, into four bytes: 0x123456 becomes 12, 34, 56,
// FF in hexadecimal.
std::vector<uint8_t> rgbaOf(const Indexed& picture) {
  const RoleTable& table = roleTable("tavlo16");
  std::vector<uint8_t> rgba(picture.pixels.size() * 4, 0);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t v = picture.pixels[i];
    // The buffer starts as zeros, so a value outside the palette keeps alpha 0 and comes out fully
    // transparent.
    if (v >= kPaletteRoles) continue;
    const uint32_t c = table.colours[v];
    rgba[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(c);
    rgba[i * 4 + 3] = 0xFF;
  }
  return rgba;
}

// A stream that could not be opened stays in its failed state through the write, so a missing
// folder returns false just as a failed write does.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Writes <scratch>/starter-art/<style>/<name>.png and one contact sheet a style
// (the pictures at twice their size on a grey ground, one entry after another).
TEST(HouseEntries, WritesEveryEntryAsPngInFourStyles) {
  // Only ever into the scratch folder: run by hand from the tree, it would litter it.
  const char* scratch = std::getenv("TEST_TMPDIR");
  if (scratch == nullptr || *scratch == '\0') GTEST_SKIP() << "TEST_TMPDIR names no scratch folder to draw into";
  const std::filesystem::path root = std::filesystem::path(scratch) / "starter-art";
  // Holds drawers that need only a role and a target. The generated style also takes a colour
  // table and a seed, so it does not fit this signature.
  struct StyleDrawer {
    const char* key;
    void (*draw)(const Role&, Indexed*);
  };
  const StyleDrawer styles[] = {{"pixel", drawPixel}, {"1bit", drawOneBit}, {"flat", drawFlat},
                                {"placeholders", drawPlaceholder}};
  constexpr int kSheetW = 1200, kScale = 2, kGap = 6;
  for (const StyleDrawer& style : styles) {
    const std::filesystem::path dir = root / style.key;
    std::filesystem::create_directories(dir);
    Indexed sheet;
    // The canvas starts at a fixed height, filled with role 6 as the ground, and is cut to the
    // used height once all entries are placed.
    sheet.reset(kSheetW, 1600, 6);
    int x = kGap, y = kGap, rowH = 0;
    for (const Role& role : houseList()) {
      Indexed picture;
      style.draw(role, &picture);
      // Each style must keep the role's sheet size, since a game finds its cells by position
      // whatever style was drawn.
      ASSERT_EQ(picture.w, role.sheetW());
      ASSERT_EQ(picture.h, role.sheetH());
      const std::vector<uint8_t> png = tavlo_test::writePng(picture.w, picture.h, rgbaOf(picture));
      ASSERT_FALSE(png.empty());
      ASSERT_TRUE(writeFile(dir / (role.role + ".png"), png));
      // The wrap is decided before the picture is placed. At x = 950 a 128 pixel wide picture
      // needs 256 more, and 1206 > 1200 moves it to the next row, below the tallest picture of the
      // current one.
      if (x + picture.w * kScale > kSheetW) {
        x = kGap;
        y += rowH + kGap;
        rowH = 0;
      }
      for (int j = 0; j < picture.h * kScale; ++j) {
        for (int i = 0; i < picture.w * kScale; ++i) {
          const uint8_t v = picture.at(i / kScale, j / kScale);
          // Integer division repeats each source pixel kScale times in both directions.
          // Transparent pixels are painted in role 7, which differs from the ground, so the extent
          // of the picture stays visible. Rows past the bottom of the canvas are dropped.
          if (y + j < sheet.h) sheet.set(x + i, y + j, v == kTransparent ? 7 : v);
        }
      }
      x += picture.w * kScale + kGap;
      rowH = std::max(rowH, picture.h * kScale);
    }
    // The new height has to be set before the resize, which computes the pixel count from it. Rows
    // lie one after another, so shortening the vector removes only the unused bottom.
    sheet.h = std::min(y + rowH + kGap, sheet.h);
    sheet.pixels.resize(static_cast<size_t>(sheet.w) * static_cast<size_t>(sheet.h));
    const std::vector<uint8_t> contact = tavlo_test::writePng(sheet.w, sheet.h, rgbaOf(sheet));
    ASSERT_FALSE(contact.empty());
    ASSERT_TRUE(writeFile(root / (std::string("contact-") + style.key + ".png"), contact));
  }
}

}  // namespace
}  // namespace tvu::art
