// The one rule for names a pack turns into project files, and for the single
// names that become a game's folders.
#include <gtest/gtest.h>

#include "editor/pack_files/pack_names.h"

namespace tvu::packs {
namespace {

TEST(PackNames, OnlyNamesThatStayInTheirFolderPass) {
  const struct {
    const char* name;
    bool safe;
    bool folder;
  } cases[] = {
      {"art/hero.png", true, false}, {"art/.keep", true, false}, {"a..b", true, true},    {"", false, false},
      {"/abs", false, false},        {".hidden", false, false},  {"../x", false, false},  {"a/../x", false, false},
      {"a/./x", false, false},       {"a//x", false, false},     {"a/", false, false},    {"a\\x", false, false},
      {"c:x", false, false},         {"tab\there", false, false}, {"del\x7f", false, false}, {"trees", true, true},
      {"..", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSafePackName(c.name), c.safe) << c.name;
    EXPECT_EQ(isPackFolderName(c.name), c.folder) << c.name;
  }
}

}  // namespace
}  // namespace tvu::packs
