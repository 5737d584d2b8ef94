// The origin record's naming rules and reader, and the comparison of a
// project's files against the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/settings/origin.h"

namespace {

using namespace tvu::origin;

// Checks the record of where a project came from: which file names it tracks, how it is read from
// settings JSON, and how a project's files compare against its hashes. The comparison tests build
// an origin from a set of files, change the files and look at the state and line counts listed.
// Line counts also need the side copy of a script under .origin/, since the record itself holds
// only hashes.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(OriginRules, NamesOfTrackedFilesAndSideCopies) {
  struct Case {
    const char* name;
    bool tracked;
    const char* script;  // scriptOfBase
  };
  // Names with a folder or a leading dot are not tracked, nor are a few fixed project files. A
  // side copy is recognised by prefix and ending together, with a .py name directly inside:
  // main.py.txt outside the folder is just a tracked text file.
  const Case cases[] = {
      {"main.py", true, ""},
      {"Main.py", true, ""},
      {"storage.json", false, ""},
      {"settings.tavloproj", false, ""},
      {"cover.png", false, ""},
      {".hidden.txt", false, ""},
      {"levels/one.tilemap", false, ""},
      {"", false, ""},
      {".origin/main.py.txt", false, "main.py"},
      {".origin/a/b.py.txt", false, ""},
      {".origin/notes.txt", false, ""},
      {"main.py.txt", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tracked(c.name), c.tracked) << c.name;
    EXPECT_EQ(scriptOfBase(c.name), c.script) << c.name;
  }
  EXPECT_EQ(baseName("main.py"), ".origin/main.py.txt");
  // For a plain script name the two functions undo each other.
  EXPECT_EQ(scriptOfBase(baseName("hero_move.py")), "hero_move.py");
  EXPECT_TRUE(validKind("remix"));
  EXPECT_FALSE(validKind("Starter"));
  EXPECT_FALSE(validKind("template"));
  EXPECT_EQ(hashOf(nullptr, 0), "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(OriginRecord, ReadsTextMembersAndSkipsOthers) {
  // The title and one file hash are numbers. They are skipped without failing the read, so the
  // title is empty and two of the three files remain.
  const char* text =
      "{\"meta\":{\"origin\":{\"kind\":\"remix\",\"id\":\"X\",\"title\":7,\"author\":\"Ada\","
      "\"files\":{\"a.py\":\"sha256:1\",\"b.png\":3,\"c.png\":\"sha256:2\"}}}}";
  Origin o;
  ASSERT_TRUE(read(text, static_cast<unsigned>(strlen(text)), &o));
  EXPECT_TRUE(o.present);
  EXPECT_EQ(o.kind, "remix");
  EXPECT_EQ(o.id, "X");
  EXPECT_EQ(o.title, "");
  EXPECT_EQ(o.author, "Ada");
  ASSERT_EQ(o.files.size(), 2u);
  EXPECT_EQ(*o.hash("c.png"), "sha256:2");
  EXPECT_EQ(o.hash("b.png"), nullptr);

  // The same object is reused after a good read, so each failure must also clear what was there
  // before. An empty kind is enough to fail, even with an id present.
  for (const char* bad : {"{\"meta\":{\"origin\":{\"kind\":\"\",\"id\":\"X\"}}}", "{\"meta\":{\"origin\":[]}}",
                          "{\"meta\":5}", "[]", "{", ""}) {
    EXPECT_FALSE(read(bad, static_cast<unsigned>(strlen(bad)), &o)) << bad;
    EXPECT_FALSE(o.present) << bad;
    EXPECT_TRUE(o.id.empty()) << bad;
  }
  // A null text must be refused even though the length claims four bytes.
  EXPECT_FALSE(read(nullptr, 4, &o));
}

// An origin of the given files, hashed as they were.
Origin originOf(const tvu::FileMap& files) {
  Origin o;
  o.present = true;
  o.kind = "starter";
  // Untracked names never enter the record, so later changes to them cannot be reported.
  for (const auto& [name, bytes] : files)
    if (tracked(name)) o.files.emplace_back(name, hashOf(bytes));
  return o;
}

struct CompareTest : ::testing::Test {
  // Five of these files are tracked, yet they make up three listed items, because the sprite's and
  // the font's second files are folded into the first.
  tvu::FileMap files = {
      {"main.py", bytesOf("a\nb\nc\n")},
      {baseName("main.py"), bytesOf("a\nb\nc\n")},
      {"hero.png", bytesOf("PNG")},
      {"hero.meta.json", bytesOf("{}")},
      {"ui.font.json", bytesOf("{}")},
      {"ui.font.png", bytesOf("PNG")},
      {"cover.png", bytesOf("C")},
      {"storage.json", bytesOf("{}")},
  };
  // Must stay declared after files: members are initialised in order of declaration, and this one
  // reads them.
  Origin origin = originOf(files);

  void set(std::string_view name, std::string_view text) { files[std::string(name)] = bytesOf(text); }
};

TEST_F(CompareTest, AnUntouchedProjectIsUnchangedAndNoOriginListsNothing) {
  Changes c = compare(origin, files);
  ASSERT_EQ(c.list.size(), 3u);  // the script, the sprite, the font; side files folded in
  EXPECT_EQ(c.counters[kUnchanged], 3u);
  EXPECT_EQ(c.list[0].name, "main.py");
  // 0 means that lines were compared and none were added; -1, as for the image next in the list,
  // means that there is no line count.
  EXPECT_EQ(c.list[0].added, 0);
  EXPECT_EQ(c.list[1].added, -1);

  set("cover.png", "other");
  set("storage.json", "{\"x\":1}");
  // Both files just changed are untracked, so the three items still count as unchanged.
  EXPECT_EQ(compare(origin, files).counters[kUnchanged], 3u);
  EXPECT_TRUE(compare(Origin(), files).list.empty());
}

TEST_F(CompareTest, SideFilesMarkTheFileTheyBelongTo) {
  set("hero.meta.json", "{\"fps\":8}");
  set("ui.font.png", "PNG2");
  // Only hero.meta.json differs, yet the change is reported on hero.png. For a font the .font.json
  // is the file listed and its image is folded in.
  Changes c = compare(origin, files);
  ASSERT_NE(c.find("hero.png"), nullptr);
  EXPECT_EQ(c.find("hero.png")->state, kChanged);
  EXPECT_EQ(c.find("hero.meta.json"), nullptr);
  EXPECT_EQ(c.find("ui.font.json")->state, kChanged);
  EXPECT_EQ(c.find("ui.font.png"), nullptr);

  // A font source without its font stands alone.
  set("lonely.ttf", "TTF");
  EXPECT_EQ(compare(origin, files).find("lonely.ttf")->state, kNew);
}

TEST_F(CompareTest, ScriptCountsAgainstTheSideCopy) {
  set("main.py", "a\r\nb\r\nc");  // line ends only
  // The bytes differ, so the state is changed, but carriage returns and a missing final line feed
  // do not count as line edits.
  Changes c = compare(origin, files);
  EXPECT_EQ(c.find("main.py")->state, kChanged);
  EXPECT_EQ(c.find("main.py")->added, 0);
  EXPECT_EQ(c.find("main.py")->removed, 0);

  set("main.py", "a\nx\ny\n");
  set("enemy.py", "1\n2\n3\n");
  c = compare(origin, files);
  // "a" is kept, "x" and "y" are new, and "b" and "c" are gone, giving 2 and 2. A new script
  // counts all its lines as added.
  EXPECT_EQ(c.find("main.py")->added, 2);
  EXPECT_EQ(c.find("main.py")->removed, 2);
  EXPECT_EQ(c.find("enemy.py")->state, kNew);
  EXPECT_EQ(c.find("enemy.py")->added, 3);
  EXPECT_EQ(c.find("enemy.py")->removed, 0);

  // Without the side copy the state is still known from the hash, but the line counts are not.
  files.erase(baseName("main.py"));
  EXPECT_EQ(compare(origin, files).find("main.py")->added, -1);

  files.erase("main.py");
  set(baseName("main.py"), "a\nb\nc\n");
  c = compare(origin, files);
  EXPECT_EQ(c.find("main.py")->state, kRemoved);
  // The script itself is gone, so its three removed lines are counted from the side copy.
  EXPECT_EQ(c.find("main.py")->removed, 3);
  EXPECT_EQ(c.find("main.py")->added, 0);
}

TEST(OriginCompare, ListsByStateThenScriptsThenByteOrder) {
  tvu::FileMap then = {{"alpha.py", bytesOf("1")}, {"Zeta.py", bytesOf("1")}, {"b.png", bytesOf("1")},
                       {"gone.png", bytesOf("1")}, {"keep.txt", bytesOf("1")}, {"keep.py", bytesOf("1")}};
  Origin origin = originOf(then);
  tvu::FileMap now = then;
  now["alpha.py"] = bytesOf("2");
  now["Zeta.py"] = bytesOf("2");
  now["b.png"] = bytesOf("2");
  now.erase("gone.png");
  now["new.wav"] = bytesOf("n");
  Changes c = compare(origin, now);
  std::vector<std::string> names;
  for (const Change& ch : c.list) names.push_back(ch.name);
  // The states run changed, new, removed, unchanged. Within a state scripts lead, which puts
  // alpha.py ahead of b.png, and names go by bytes: "Z" (0x5A) sorts before "a" (0x61).
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta.py", "alpha.py", "b.png", "new.wav", "gone.png", "keep.py",
                                             "keep.txt"}));
  EXPECT_EQ(c.counters[kChanged], 3u);
  EXPECT_EQ(c.counters[kNew], 1u);
  EXPECT_EQ(c.counters[kRemoved], 1u);
  EXPECT_EQ(c.counters[kUnchanged], 2u);
}

TEST_F(CompareTest, TheHashCacheReusesHashesOfFilesThatDidNotChange) {
  uint64_t change = 1;
  HashCache cache;
  // The cache trusts this number alone to tell whether a file changed. The lambda captures change
  // by reference, so the test can raise the number for main.py later while the others stay at 1.
  cache.changeOf = [&](std::string_view name) { return name == "main.py" ? change : 1; };
  compare(origin, files, &cache);
  const uint64_t first = cache.hashed;
  EXPECT_GT(first, 0u);
  compare(origin, files, &cache);
  EXPECT_EQ(cache.hashed, first);

  set("main.py", "edited\n");
  // The number has to move together with the content; otherwise the old hash would be reused and
  // the edit missed.
  change = 2;
  Changes c = compare(origin, files, &cache);
  // Exactly one more hash: main.py is hashed again and every other file comes from the cache.
  EXPECT_EQ(cache.hashed, first + 1);
  EXPECT_EQ(c.find("main.py")->state, kChanged);
}

}  // namespace
