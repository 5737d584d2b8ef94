// The appearance preference: validation, the change counter and the resolved appearance.
#include <gtest/gtest.h>

#include "editor/prefs/prefs.h"

namespace tvu::prefs {
namespace {

TEST(Prefs, AppearanceRow) {
  EXPECT_EQ(generation(), 1u);  // nothing has changed in this process yet
  EXPECT_EQ(value(kRowAppearance), kAppearanceAutomatic);
  EXPECT_TRUE(dark(true));
  EXPECT_FALSE(dark(false));

  EXPECT_FALSE(set(kRowAppearance, kAppearanceAutomatic));  // unchanged: the counter stays
  EXPECT_EQ(generation(), 1u);
  for (const int32_t refused : {-1, 3, 100}) EXPECT_FALSE(set(kRowAppearance, refused)) << refused;
  EXPECT_FALSE(set(1, 1));
  EXPECT_EQ(value(1), 0);
  EXPECT_EQ(generation(), 1u);
  EXPECT_EQ(value(kRowAppearance), kAppearanceAutomatic);

  EXPECT_TRUE(set(kRowAppearance, kAppearanceDark));
  EXPECT_EQ(generation(), 2u);
  EXPECT_TRUE(dark(false));
  EXPECT_TRUE(set(kRowAppearance, kAppearanceLight));
  EXPECT_EQ(generation(), 3u);
  EXPECT_FALSE(dark(true));
  EXPECT_EQ(value(kRowAppearance), kAppearanceLight);
  EXPECT_TRUE(set(kRowAppearance, kAppearanceAutomatic));
  EXPECT_EQ(generation(), 4u);
}

}  // namespace
}  // namespace tvu::prefs
