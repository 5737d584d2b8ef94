// Asset types of project file names by their endings, which names stay out of
// lists, and read-me files with their languages.
#include <gtest/gtest.h>

#include <string>

#include "editor/project/asset_names.h"

namespace tvu {
namespace {

// The last ending decides, so "hero.png.txt" has no type. The dot is part of the ending: "py" has
// no type, while ".py", which is nothing but the ending, is a script. Unknown, empty and null
// names give an empty string, never null.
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
  // Streaming a null char pointer is undefined, so the message needs its own text for the null
  // case.
  for (const Case& c : cases) EXPECT_STREQ(fileAssetType(c.name), c.type) << (c.name ? c.name : "null");
}

// One row a name: what each helper says of it.
TEST(AssetNames, HelpersByName) {
  struct Case {
    const char* name;
    const char* type;
    bool hidden;
    const char* readMe;  // the language, or null when it is no read-me
  };
  // Type and visibility are independent: "Title.FONT.PNG" is an image and hidden at once. A
  // read-me must lie at the top level and carry either no language or a known one, so
  // "readme.xx.md" and "readme..md" are plain scripts.
  const Case cases[] = {
      {"HERO.PNG", "image", false, nullptr},
      {"SONG.MIDI", "audio", false, nullptr},
      {"notes.txt", "", false, nullptr},
      {"art/guide.json", "", false, nullptr},
      {"guide.json", "", true, nullptr},
      {"art/hero.meta.json", "", true, nullptr},
      {"art/HERO.META.JSON", "", true, nullptr},
      {"Title.FONT.PNG", "image", true, nullptr},
      {".hidden/a.png", "image", false, nullptr},
      {"README.MD", "script", false, "en"},
      {"readme.fr.md", "script", false, "fr"},
      {"ReadMe.ZH_HANS.md", "script", false, "zh-Hans"},
      {"readme.xx.md", "script", false, nullptr},
      {"readme.md.bak", "", false, nullptr},
      {"docs/readme.md", "script", false, nullptr},
      {"readme..md", "script", false, nullptr},
      {"readme.md", "script", false, "en"},
      {"readmemd", "", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(fileAssetType(c.name), c.type);
    EXPECT_EQ(fileHidden(c.name), c.hidden);
    std::string language = "unset";
    EXPECT_EQ(readMeFile(c.name, &language), c.readMe != nullptr);
    // The language is checked for real read-me files only; for other names the table expects
    // nothing of it.
    if (c.readMe) {
      EXPECT_EQ(language, c.readMe);
    }
  }
}

// The German file starts with a dot and so is no read-me. Asking for "de" therefore falls back to
// the first one listed, the French file.
TEST(AssetNames, ReadMeForTheInterfaceLanguage) {
  const std::vector<std::string> names = {".readme.de.md", "main.py", "readme.fr.md", "readme.ja.md"};
  const std::vector<std::string> readMes = readMeFiles(names);
  EXPECT_EQ(readMes, (std::vector<std::string>{"readme.fr.md", "readme.ja.md"}));
  EXPECT_EQ(readMeFor(readMes, "ja"), "readme.ja.md");
  EXPECT_EQ(readMeFor(readMes, "de"), "readme.fr.md");
  // English stands before the table's first language when the interface's own is missing.
  const std::vector<std::string> withEnglish = readMeFiles({"README.md", "readme.fr.md", "readme.ja.md"});
  EXPECT_EQ(withEnglish, (std::vector<std::string>{"README.md", "readme.fr.md", "readme.ja.md"}));
  EXPECT_EQ(readMeFor(withEnglish, "ko"), "README.md");
  // With no read-me at all the answer is an empty name.
  EXPECT_EQ(readMeFor({}, "en"), "");
}

// The ending must be given in lower case, because only the name is folded: ".PNG" does not even
// match "a.png". A name shorter than the ending fails, and an empty ending fits.
TEST(AssetNames, EndsWithNoCaseFoldsOnlyTheName) {
  EXPECT_TRUE(endsWithNoCase("A.PNG", ".png"));
  EXPECT_FALSE(endsWithNoCase("a.png", ".PNG"));
  EXPECT_FALSE(endsWithNoCase("png", ".png"));
  EXPECT_FALSE(endsWithNoCase(nullptr, ".png"));
  EXPECT_TRUE(endsWithNoCase("x", ""));
}

}  // namespace
}  // namespace tvu
