// The host's C calls on the preferences, and stored texts read under a
// process locale with a decimal comma.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/prefs/tests/prefs_fixture.h"
#include "test-support/test_paths.h"

namespace tvu::prefs {
namespace {

using PrefsCalls = PrefsTest;

TEST_F(PrefsCalls, KeysKindsAndDefaults) {
  // With 23 keys, index 22 is the last and index 23 already gives null.
  EXPECT_EQ(tvu_prefs_count(), 23u);
  EXPECT_STREQ(tvu_prefs_key(22), "whats_new.seen");
  EXPECT_STREQ(tvu_prefs_key(7), "pencilOnlyDrawing");
  EXPECT_EQ(tvu_prefs_key(23), nullptr);

  EXPECT_EQ(tvu_prefs_kind("tavlo.gameVolume"), 2);
  EXPECT_EQ(tvu_prefs_kind("tavlo.appearance"), 1);
  EXPECT_EQ(tvu_prefs_kind("tavlo.frameCounter"), 0);
  // An unknown key and null give the same kind as the switch above, so a kind of 0 does not prove
  // that a key exists. The default does: it is null for an unknown key.
  EXPECT_EQ(tvu_prefs_kind("tavlo.nothing"), 0);
  EXPECT_EQ(tvu_prefs_kind(nullptr), 0);

  EXPECT_STREQ(tvu_prefs_default("tavlo.pixelGrid"), "400");
  EXPECT_STREQ(tvu_prefs_default("tavlo.gameVolume"), "100");
  EXPECT_STREQ(tvu_prefs_default("tavlo.closeBrackets"), "1");
  EXPECT_EQ(tvu_prefs_default("tavlo.nothing"), nullptr);
  EXPECT_EQ(tvu_prefs_get("tavlo.nothing"), nullptr);
  EXPECT_EQ(tvu_prefs_get(nullptr), nullptr);
  EXPECT_STREQ(tvu_prefs_get("tavlo.language"), "");
}

TEST_F(PrefsCalls, ADefaultTextOutlivesTheNextValueText) {
  set(kRowWhatsNewSeen, 12345);
  const char* fallback = tvu_prefs_default("tavlo.gameVolume");
  const char* current = tvu_prefs_get("whats_new.seen");
  // Both pointers are read only after both calls. If the two calls shared one buffer, the first
  // text would now read "12345".
  EXPECT_STREQ(fallback, "100");
  EXPECT_STREQ(current, "12345");
}

TEST_F(PrefsCalls, SettingByKey) {
  const uint32_t before = tvu_prefs_generation();
  EXPECT_TRUE(tvu_prefs_set("tavlo.gameVolume", "55.5"));
  // 55.5 is rounded to 56 before it is stored. Setting 55.5 again therefore changes nothing,
  // returns false and leaves the generation alone, as do the wrong-case key and the nulls.
  EXPECT_STREQ(tvu_prefs_get("tavlo.gameVolume"), "56");
  EXPECT_EQ(tvu_prefs_generation(), before + 1);
  EXPECT_FALSE(tvu_prefs_set("tavlo.gameVolume", "55.5"));
  EXPECT_FALSE(tvu_prefs_set("Tavlo.gameVolume", "20"));
  EXPECT_FALSE(tvu_prefs_set(nullptr, "20"));
  EXPECT_FALSE(tvu_prefs_set("tavlo.gameVolume", nullptr));
  EXPECT_EQ(tvu_prefs_generation(), before + 1);

  EXPECT_TRUE(tvu_prefs_set("tavlo.appearance", "Dark"));
  EXPECT_TRUE(tvu_prefs_dark(0));
  tvu_prefs_reset();
  EXPECT_STREQ(tvu_prefs_get("tavlo.gameVolume"), "100");
  EXPECT_FALSE(tvu_prefs_dark(0));
}

TEST_F(PrefsCalls, HostFacts) {
  // 9 is no known platform and is taken as the Mac. The memory is in bytes, 16 << 30 being 16 GiB,
  // which needs the 64-bit type.
  tvu_set_device(9, uint64_t{16} << 30);
  EXPECT_EQ(devicePlatform(), kPlatformMac);
  EXPECT_EQ(tvu_prefs_history_recommended(), 128u);
  tvu_set_device(kPlatformIPad, uint64_t{8} << 30);
  EXPECT_EQ(tvu_prefs_history_recommended(), 32u);
  tvu_set_reduce_motion(1);
  EXPECT_TRUE(reduceMotion());
  set(kRowMuteInBackground, 1);
  tvu_set_app_active(0);
  // Muting takes both the preference and an inactive app; making the app active ends it.
  EXPECT_TRUE(muteGame());
  tvu_set_app_active(1);
  EXPECT_FALSE(muteGame());
}

TEST_F(PrefsCalls, NumbersAreReadTheSameUnderADecimalComma) {
  // Must come before setlocale, which looks for the locale's files in this directory.
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the build makes this locale with localedef into " << TAVLO_TEST_LOCALE_DIR;
  EXPECT_EQ(std::strtod("55.5", nullptr), 55.0);  // the locale really reads a decimal comma
  const bool stored = tvu_prefs_set("tavlo.gameVolume", "55.5");
  // Copied while the locale is active and compared after it is restored, since the locale belongs
  // to the whole process and would reach later tests. A comma-only reading would have stopped at
  // 55, so "56" shows that the fraction was read.
  const std::string got = tvu_prefs_get("tavlo.gameVolume");
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_TRUE(stored);
  EXPECT_EQ(got, "56");
}

}  // namespace
}  // namespace tvu::prefs
