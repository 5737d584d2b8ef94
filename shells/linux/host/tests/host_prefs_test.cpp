// Preferences kept in the user defaults, on a clock moved by hand: what is
// stored, when, in which form, and the first-launch test.
#include <gtest/gtest.h>

#include "editor/capi/tvu.h"
#include "shells/linux/host/host_prefs.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_host::HostPrefs;
using tavlo_host::UserDefaults;

// The core's preferences are global to the process. They are reset before and after each test, so
// a value set in one cannot pass for a loaded one in the next.
class HostPrefsTest : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    tvu_prefs_reset();
  }
  void TearDown() override {
    tvu_prefs_reset();
    HostScratch::TearDown();
  }
  std::string defaultsFile() const { return path("defaults.json"); }

  // Time passes only through advance(), so polls and delayed writes happen exactly where a test
  // asks for them.
  tavlo_host::ManualLoop loop;
};

TEST_F(HostPrefsTest, ChangesAreStoredWithinAQuarterSecondAndDefaultsRemoved) {
  // Declared before the HostPrefs that is given it, and so destroyed after it.
  UserDefaults defaults(defaultsFile(), loop);
  HostPrefs prefs(defaults, loop);
  prefs.load();
  prefs.start();
  ASSERT_TRUE(tvu_prefs_set("tavlo.gameVolume", "80"));
  // Storing takes two steps. The first quarter second carries the core's change into the defaults,
  // turning the text "80" into the number 80; the second lets the defaults write their file.
  loop.advance(0.25);
  EXPECT_EQ(defaults.number("tavlo.gameVolume"), 80.0);
  loop.advance(0.25);
  EXPECT_NE(read(defaultsFile()).find("\"tavlo.gameVolume\":80"), std::string::npos) << read(defaultsFile());

  ASSERT_TRUE(tvu_prefs_set("tavlo.closeBrackets", "0"));
  // 100 is this preference's default, so going back to it removes the entry written above instead
  // of storing 100.
  ASSERT_TRUE(tvu_prefs_set("tavlo.gameVolume", "100"));
  loop.advance(0.25);
  EXPECT_EQ(defaults.value("tavlo.gameVolume"), nullptr) << "the default value has no entry";
  EXPECT_EQ(defaults.boolean("tavlo.closeBrackets"), false) << "a truth value is stored as one";
}

TEST_F(HostPrefsTest, StoredValuesLoadAsTextAndAreNotWrittenBack) {
  {
    // Written and flushed by one object and read by another, so the values really pass through the
    // file.
    UserDefaults defaults(defaultsFile(), loop);
    defaults.set("tavlo.closeBrackets", false);
    defaults.set("tavlo.gameVolume", 55.0);
    defaults.set("tavlo.appearance", std::string("dark"));
    defaults.set("tavlo.unknownToTheCore", std::string("kept"));
    // A list has no text form as a preference. Loading has to pass over it, and the file
    // comparison below shows that it stays as it was.
    defaults.set("tavlo.tabWidth", std::vector<std::string>{"not", "a", "preference"});
    ASSERT_TRUE(defaults.flush());
  }
  UserDefaults defaults(defaultsFile(), loop);
  HostPrefs prefs(defaults, loop);
  prefs.load();
  EXPECT_STREQ(tvu_prefs_get("tavlo.closeBrackets"), "0");
  EXPECT_STREQ(tvu_prefs_get("tavlo.gameVolume"), "55");
  EXPECT_EQ(HostPrefs::appearance(), 1);
  // Taken after load() and before start(), so anything written back by polling would show up as a
  // difference.
  const std::string before = read(defaultsFile());
  int changes = 0;
  prefs.onChange = [&changes](int, bool) { ++changes; };
  prefs.start();
  loop.advance(1.0);
  EXPECT_EQ(changes, 0) << "the first poll after loading writes nothing";
  EXPECT_EQ(read(defaultsFile()), before);
  EXPECT_EQ(defaults.text("tavlo.unknownToTheCore"), "kept") << "keys the core does not know are left alone";
}

TEST_F(HostPrefsTest, AStoredTrueLoadsAsOne) {
  UserDefaults defaults(defaultsFile(), loop);
  // The core is moved to "0" first, so the "1" read at the end can only come from the stored true.
  ASSERT_TRUE(tvu_prefs_set("tavlo.closeBrackets", "0"));
  defaults.set("tavlo.closeBrackets", true);
  HostPrefs prefs(defaults, loop);
  prefs.load();
  EXPECT_STREQ(tvu_prefs_get("tavlo.closeBrackets"), "1");
}

TEST_F(HostPrefsTest, ChangesTellTheAppearanceAndWhetherTheLocaleMoved) {
  UserDefaults defaults(defaultsFile(), loop);
  HostPrefs prefs(defaults, loop);
  prefs.load();
  std::vector<std::pair<int, bool>> told;
  prefs.onChange = [&told](int appearance, bool locale) { told.emplace_back(appearance, locale); };
  ASSERT_TRUE(tvu_prefs_set("tavlo.appearance", "light"));
  // poll() is called directly, so neither start() nor the clock is needed. Light is told as 0,
  // where dark loaded as 1 above, and the second value stays false because the locale did not
  // change.
  prefs.poll();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(0, false));
  prefs.poll();
  EXPECT_EQ(told.size(), 1u) << "nothing moved";
}

TEST_F(HostPrefsTest, AFreshHomeIsAFirstLaunch) {
  UserDefaults defaults(defaultsFile(), loop);
  const HostPrefs prefs(defaults, loop);
  const std::string recents = path("recents.json");
  EXPECT_FALSE(prefs.usedBefore(recents));
  // A key of no special meaning does not make the home a used one.
  defaults.set("unrelated", true);
  EXPECT_FALSE(prefs.usedBefore(recents));
  // Each of these keys is enough by itself, so each is removed again before the next is tried.
  for (const char* key : {"TavloShell.firstRunDone", "inspectorPosition", "tavlo.gameVolume"}) {
    SCOPED_TRACE(key);
    defaults.set(key, true);
    EXPECT_TRUE(prefs.usedBefore(recents));
    defaults.remove(key);
  }
  // The three keys are gone by now, so the recents file alone decides. An empty list in it is
  // enough.
  put(recents, "[]");
  EXPECT_TRUE(prefs.usedBefore(recents));
}

}  // namespace
