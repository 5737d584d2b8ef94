// The settings view's section and row tables and their lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"

namespace tvu::prefs {
namespace {

TEST(SettingsTable, SectionsByKeyAndPlatform) {
  EXPECT_EQ(sectionCount(), 9u);
  EXPECT_EQ(sectionFind("about"), 8u);
  EXPECT_EQ(sectionFind("About"), kNotFound);
  EXPECT_EQ(sectionFind(nullptr), kNotFound);
  // An index past the end falls back to an existing section, so the result of sectionAt() can be
  // read without a null check.
  EXPECT_STREQ(sectionAt(99).key, "ai");

  const uint32_t ai = sectionFind("ai");
  const uint32_t account = sectionFind("account");
  // One entry for each platform number: the section is on for 0 and 1, and off for 2 and 3.
  const bool aiOn[kPlatformCount] = {true, true, false, false};
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    EXPECT_EQ(sectionOn(ai, platform), aiOn[platform]) << platform;
    EXPECT_FALSE(sectionOn(account, platform)) << platform;
    EXPECT_TRUE(sectionOn(sectionFind("general"), platform)) << platform;
  }
  // Platform 4 is the first number past the known ones. Nothing is shown for it; there is no
  // fallback to the Mac as there is for setDevice.
  for (uint32_t section = 0; section < sectionCount(); ++section) EXPECT_FALSE(sectionOn(section, 4)) << section;
  EXPECT_FALSE(sectionOn(9, kPlatformMac));
}

TEST(SettingsTable, RowsById) {
  EXPECT_EQ(rowCount(), 59u);
  // Stored ids join section and name with a dot, as the prefix check further down requires, but
  // the lookup accepts a "#" in its place.
  EXPECT_EQ(rowFind("privacy#reset"), 48u);
  EXPECT_EQ(rowFind("editor#theme"), 9u);
  EXPECT_EQ(rowFind("editor.code"), kNotFound);  // a heading
  EXPECT_EQ(rowFind(""), kNotFound);
  EXPECT_EQ(rowFind(nullptr), kNotFound);
  // Rows 37 and 38 share this id. The lookup returns the first, so the Windows twin is reached by
  // index or by a search that checks rowOn.
  EXPECT_EQ(rowFind("ai.claude-code"), 37u);  // the Mac twin
  EXPECT_EQ(rowFind(std::string(200, 'a').c_str()), kNotFound);
  EXPECT_STREQ(rowAt(99).id, "account.younger");
  EXPECT_STREQ(rowAt(38).id, "ai.claude-code");
  EXPECT_TRUE(rowOn(38, kPlatformWindows));
  EXPECT_FALSE(rowOn(38, kPlatformMac));
}

TEST(SettingsTable, RowPlatforms) {
  const uint32_t whatsNew = rowFind("about.whats-new");
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    EXPECT_EQ(rowOn(whatsNew, platform), platform == kPlatformIPad) << platform;
  }
  for (uint32_t row = 0; row < rowCount(); ++row) EXPECT_FALSE(rowOn(row, 4)) << rowAt(row).id;
  // Forgetting an allowed app and asking before changes are reachable on
  // every desktop that runs the assistant server.
  for (const char* id : {"ai.allowed", "ai.changes", "ai.ask-first"}) {
    // Takes the first row with this id whatever its platform; the loop condition ends the walk as
    // soon as a row is found.
    uint32_t row = kNotFound;
    for (uint32_t i = 0; row == kNotFound && i < rowCount(); ++i) {
      if (std::strcmp(rowAt(i).id, id) == 0) row = i;
    }
    ASSERT_NE(row, kNotFound) << id;
    EXPECT_TRUE(rowOn(row, kPlatformMac)) << id;
    EXPECT_TRUE(rowOn(row, kPlatformWindows)) << id;
    EXPECT_FALSE(rowOn(row, kPlatformWeb)) << id;
  }
}

TEST(SettingsTable, RowsAgreeWithTheirSectionsAndPreferences) {
  EXPECT_EQ(choiceCount(rowFind("general.language")), 8u);
  EXPECT_EQ(choiceCount(rowFind("editor.brackets")), 0u);
  std::set<std::string> ids;
  for (uint32_t row = 0; row < rowCount(); ++row) {
    const RowDef& r = rowAt(row);
    const std::string section = sectionAt(r.section).key;
    // rfind with position 0 can match only at the start, so this asks whether the id begins with
    // its section's key and a dot.
    EXPECT_EQ(std::string(r.id).rfind(section + ".", 0), 0u) << r.id;
    ids.insert(r.id);
    const bool hasChoices = r.kind == kRowKindSegmented || r.kind == kRowKindMenu;
    EXPECT_EQ(r.choices != nullptr, hasChoices) << r.id;
    if (hasChoices) {
      // Must stop the test here, since a negative pref would turn into a huge row number in the
      // casts below.
      ASSERT_GE(r.pref, 0) << r.id;
      EXPECT_EQ(def(static_cast<uint32_t>(r.pref)).kind, kKindChoice) << r.id;
      // The shown choices pair with the preference's words by index, so a choice added on one side
      // needs its partner on the other.
      EXPECT_EQ(choiceCount(row), wordCount(static_cast<uint32_t>(r.pref))) << r.id;
    }
    // Relies on the kinds from switch to slider being neighbours in the enumeration; a kind
    // inserted between them must have a preference.
    const bool control = r.kind >= kRowKindSwitch && r.kind <= kRowKindSlider;
    EXPECT_EQ(r.pref >= 0, control) << r.id;
  }
  // The set drops repeated ids, so 59 rows leave 58 ids. A second accidental duplicate would fail
  // here.
  EXPECT_EQ(ids.size(), rowCount() - 1);  // one pair of platform twins
  const RowDef& indent = rowAt(rowFind("editor.indent"));
  ASSERT_NE(indent.order, nullptr);
  // The order array maps a shown position to a choice index, so the first entry shown is
  // choices[order[0]], not choices[0].
  EXPECT_STREQ(indent.choices[indent.order[0]], "2 spaces");
}

}  // namespace
}  // namespace tvu::prefs
