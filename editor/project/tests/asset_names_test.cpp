// Asset types of project file names by their endings.
#include <gtest/gtest.h>

#include "editor/project/asset_names.h"

namespace tvu {
namespace {

TEST(AssetNames, TypesByEnding) {
  struct Case {
    const char* name;
    const char* type;
  };
  const Case cases[] = {
      {"main.py", "script"},         {"README.MD", "script"},      {"Pixel.font.json", "font"},
      {"hero.PNG", "image"},         {"photo.jpeg", "image"},      {"levels/one.tilemap", "tilemap"},
      {"sfx.soundbank", "sounds"},   {"song.XM", "audio"},         {"theme.midi", "audio"},
      {"data.json", ""},             {"py", ""},                   {".py", "script"},
      {"hero.png.txt", ""},          {"", ""},                     {nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(fileAssetType(c.name), c.type) << (c.name ? c.name : "null");
}

TEST(AssetNames, EndsWithNoCaseFoldsOnlyTheName) {
  EXPECT_TRUE(endsWithNoCase("A.PNG", ".png"));
  EXPECT_FALSE(endsWithNoCase("a.png", ".PNG"));
  EXPECT_FALSE(endsWithNoCase("png", ".png"));
  EXPECT_FALSE(endsWithNoCase(nullptr, ".png"));
  EXPECT_TRUE(endsWithNoCase("x", ""));
}

}  // namespace
}  // namespace tvu
