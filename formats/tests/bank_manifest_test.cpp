// A sound bank's manifest as games get it: the sounds it lists, each kept or left
// out on its own, and the game file a sound's name makes.
#include "formats/bank_manifest.h"

#include <gtest/gtest.h>

#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

// The listed sounds as "name=file" words.
std::string listed(std::string_view manifest) {
  const testing::ExactText text(manifest);
  const JsonCursor cursor = text.cursor();
  std::string words;
  for (const BankManifestSound& sound : readBankManifest({cursor.current, manifest.size()})) {
    words += (words.empty() ? "" : " ") + sound.name + "=" + sound.file;
  }
  return words;
}

TEST(BankManifest, EachSoundIsKeptOrLeftOutOnItsOwn) {
  const struct {
    const char* manifest;
    const char* sounds;
  } cases[] = {
      {R"({"name":"Effects","sounds":[{"name":"coin","file":"coin.wav"},{"name":"jump","file":"j.wav"}]})",
       "coin=coin.wav jump=j.wav"},
      // The sound editor's own members, whatever they hold, are not looked at.
      {R"({"sounds":[{"name":"a","file":"a.wav","tags":[1,{"x":2}],"recipe":7,"origin":null}]})", "a=a.wav"},
      {R"({"name":5,"sounds":[{"name":"a","file":"a.wav"}]})", "a=a.wav"},
      // A sound without a text file or name, or that is no object, goes; the others stay.
      {R"({"sounds":[{"name":"a","file":7},{"name":"b"},{"file":"c.wav"},{"name":1,"file":"d.wav"},"e",)"
       R"({"name":"f","file":""},{"name":"g","file":"g.wav"}]})",
       "g=g.wav"},
      {R"({"sounds":[{"name":"a","name":"b","file":"a.wav","file":"b.wav"}]})", "a=a.wav"},
      {R"({"sounds":{"name":"a","file":"a.wav"}})", ""},
      {R"({"sounds":[{"name":"a","file":"a.wav"})", "a=a.wav"},
      {"", ""},
      {"[", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.manifest), c.sounds) << c.manifest;
}

TEST(BankManifest, ASoundsNameStaysInsideItsBanksFolder) {
  const struct {
    const char* name;
    const char* file;  // empty: none
  } cases[] = {
      {"coin", "sfx/effects/coin.wav"}, {"loud/boom", "sfx/effects/loud/boom.wav"}, {"a b.c", "sfx/effects/a b.c.wav"},
      {"", ""}, {"..", ""}, {".", ""}, {"../up", ""}, {"a/../b", ""}, {"a//b", ""}, {"/root", ""}, {"tail/", ""},
      {"back\\slash", ""}, {"line\nbreak", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bankSoundGameFile("sfx/effects", c.name).value_or(""), c.file) << c.name;
  }
}

}  // namespace
}  // namespace tvu
