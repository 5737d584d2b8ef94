// The version stamp written into the settings, what a project's files need, and
// how versions compare.
#include <gtest/gtest.h>

#include "editor/project/game_session.h"
#include "editor/project/tests/session_fixture.h"
#include "editor/project/version_needs.h"
#include "editor/project/version_stamp.h"

namespace {

using namespace tvu_project_test;

// The last argument is what the project's files need, not what the text already says. It defaults
// to the floor, the lowest version a stamp may name.
std::string stampedText(const std::string& text, const std::string& needs = "26.7") {
  return tvu::stamp::stamped(text.data(), text.size(), needs);
}

TEST(VersionStamp, AMissingStampIsAddedAndAStampedTextComesBackByteForByte) {
  // The keys go in as b, a and come out sorted and indented, so the first stamping rewrites the
  // whole text. The second must change nothing, or each save would alter the file again.
  const std::string once = stampedText("{\"b\":1,\"a\":[true]}");
  EXPECT_EQ(once,
            "{\n  \"a\" : [\n    true\n  ],\n  \"b\" : 1,\n  \"tavlo\" : {\n    \"needs\" : \"26.7\",\n"
            "    \"wrote\" : \"26.8\"\n  }\n}");
  EXPECT_EQ(stampedText(once), once);
  const tvu::stamp::Stamp read = tvu::stamp::read(once.data(), once.size());
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.wrote, "26.8");
  EXPECT_EQ(read.needs, "26.7");
}

TEST(VersionStamp, NeedsAreKeptRaisedOrLowered) {
  // oldNeeds is what the settings already say and projectNeeds what the files ask for now. written
  // is the need expected in the result, and newer is the answer of newerNeeded. 27.1 is above this
  // build's 26.8, so it is kept; 26.8 is not, so it is worked out afresh and drops to 26.7.
  struct Case {
    const char* oldNeeds;
    const char* projectNeeds;
    const char* written;
    const char* newer;
  } cases[] = {
      {"27.1", "26.7", "27.1", "27.1"},  // stamped by a newer editor with a need this one does not know
      {"26.8", "26.7", "26.7", ""},      // no longer needed: lowered to the floor
      {"26.7", "26.8", "26.8", ""},      // the files now need more
      {"26.1", "26.1", "26.7", ""},      // never below the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldNeeds);
    // "wrote" is 27.1 in each case, yet only the first reports a newer need. The decision rests on
    // "needs" alone.
    const std::string settings = std::string("{\"tavlo\":{\"needs\":\"") + c.oldNeeds + "\",\"wrote\":\"27.1\"}}";
    EXPECT_EQ(tvu::stamp::newerNeeded(settings.data(), settings.size()), c.newer);
    const std::string out = stampedText(settings, c.projectNeeds);
    EXPECT_EQ(tvu::stamp::read(out.data(), out.size()).needs, c.written);
    // Even where the higher need is kept, "wrote" becomes the version of this build.
    EXPECT_EQ(tvu::stamp::read(out.data(), out.size()).wrote, "26.8");
  }
}

TEST(VersionStamp, SettingsThatAreNoObjectComeBackUnchanged) {
  // An array and a plain string are valid JSON but have no place for a stamp, so they are treated
  // like text that does not parse.
  for (const std::string text : {"[1, 2]", "not json", "", "\"text\""}) {
    EXPECT_EQ(stampedText(text), text);
    EXPECT_FALSE(tvu::stamp::read(text.data(), text.size()).found);
  }
  EXPECT_EQ(tvu::stamp::stamped(nullptr, 0, "26.7"), "");
  EXPECT_EQ(tvu::stamp::newerNeeded(nullptr, 0), "");
}

TEST(VersionStamp, TheSessionStampsWhatItsFilesNeed) {
  tvu::game::Session session;
  setText(session, "settings.tavloproj", R"({"tavlo":{"needs":"27.1","wrote":"27.1"}})");
  EXPECT_EQ(session.newerTavlo(), "27.1");
  // The session has no file that asks for 27.1, and the need survives all the same, because this
  // build cannot tell what it stood for.
  EXPECT_EQ(tvu::stamp::read(session.settingsToWrite()->data(), session.settingsToWrite()->size()).needs, "27.1");

  setText(session, "settings.tavloproj", R"({"tavlo":{"needs":"26.8","wrote":"26.8"}})");
  EXPECT_EQ(session.newerTavlo(), "");
  EXPECT_EQ(tvu::stamp::read(session.settingsToWrite()->data(), session.settingsToWrite()->size()).needs, "26.7");

  // One thing in a tilemap is enough to raise the need from the floor to 26.8, although the stored
  // settings have not changed.
  setText(session, "level.tilemap", R"({"things":[{"kind":"gem"}]})");
  EXPECT_EQ(tvu::stamp::read(session.settingsToWrite()->data(), session.settingsToWrite()->size()).needs, "26.8");
}

// Members that are empty or null do not count. With both things and kinds present, the reason
// given is things.
TEST(VersionNeeds, TilemapMembersRaiseTheNeed) {
  struct Case {
    const char* tilemap;
    const char* version;
    const char* why;
  } cases[] = {
      {R"({"things":[]})", "26.7", ""},
      {R"({"things":[{"x":1}]})", "26.8", "tilemap:things"},
      {R"({"things":[{"x":1}],"kinds":{"gem":{}}})", "26.8", "tilemap:things"},
      {R"({"kinds":{"gem":{}}})", "26.8", "tilemap:kinds"},
      {R"({"things":null,"kinds":{}})", "26.7", ""},
      {R"(not json)", "26.7", ""},
      {"", "26.7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilemap);
    tvu::FileMap files;
    const std::string text = c.tilemap;
    files["one.tilemap"] = std::vector<uint8_t>(text.begin(), text.end());
    // Here kinds is an array instead of an object and must not count. If it did, the first case
    // could not stay at 26.7.
    files["deep/two.tilemap"] = std::vector<uint8_t>{'{', '"', 'k', 'i', 'n', 'd', 's', '"', ':', '[', '1', ']', '}'};
    const tvu::needs::Need need = tvu::needs::of(files);
    EXPECT_EQ(need.version, c.version);
    EXPECT_EQ(need.why, c.why);
  }
}

TEST(VersionNeeds, ScriptsAreCheckedAsOnePackage) {
  tvu::FileMap plain;
  const std::string script = "x = 1\n";
  plain["main.py"] = std::vector<uint8_t>(script.begin(), script.end());
  // A file with no name before its extension, holding text that does not parse, leaves the need at
  // the floor.
  plain[".py"] = std::vector<uint8_t>{'(', '('};
  EXPECT_EQ(tvu::needs::of(plain).version, "26.7");

  const std::string broken = "def (:\n";
  plain["broken.py"] = std::vector<uint8_t>(broken.begin(), broken.end());
  EXPECT_EQ(tvu::needs::of(plain).version, "26.7");

  const std::string newer = "def tick():\n    for e in world.near(0, 0, 10):\n        pass\n";
  // broken.py is still in the map, so one script that does not parse must not hide what another
  // one uses.
  plain["main.py"] = std::vector<uint8_t>(newer.begin(), newer.end());
  const tvu::needs::Need need = tvu::needs::of(plain);
  EXPECT_EQ(need.version, "26.8");
  EXPECT_EQ(need.why, "world.near");
}

TEST(VersionNeeds, ThisBuildReadsTheNewestVersionOfItsTablesAndIsThatVersion) {
  EXPECT_STREQ(tvu::needs::floor(), "26.7");
  EXPECT_EQ(tvu::needs::reads(), "26.8");
  // A project using anything this build offers must not say it needs a newer editor.
  EXPECT_EQ(tvu::stamp::compareVersions(tvu::needs::reads().c_str(), tvu::stamp::kWrote), 0);
  uint32_t count = 0;
  const tvu::needs::Row* rows = tvu::needs::rows(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(rows[0].key, "tilemap:things");
}

// 26.9 comes before 26.10 because 9 is less than 10, where comparing text would say the opposite.
// Missing parts count as zero, so 26.7 equals 26.7.0, and null or empty text equals 0. Letters
// after the digits are ignored.
TEST(VersionCompare, ComponentsCompareAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {nullptr, "", 0}, {"26.9", "26.10", -1}, {"26.7", "26.7.0", 0}, {"26.7b", "26.7", 0},
      {"", "0", 0},     {"27", "26.99", 1},    {nullptr, "0.1", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tvu::stamp::compareVersions(c.a, c.b), c.order) << (c.a ? c.a : "null") << " " << c.b;
    // Swapping the arguments must flip the sign, which also covers null as the second argument.
    EXPECT_EQ(tvu::stamp::compareVersions(c.b, c.a), -c.order);
  }
}

}  // namespace
