// The settings searches every engine host shares, over the texts that show where
// plain search differs from reading JSON.
#include "engine/settings_search.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SettingsSearch, ObjectBlocksFollowBraceDepth) {
  EXPECT_EQ(findObjectBlock(R"(x "k": {"a": {"b": 1}} , "c": {})", "k"), R"({"a": {"b": 1}})");
  EXPECT_EQ(findObjectBlock(R"("k": {"a": "}"} })", "k"), R"({"a": "})");  // a brace in a string counts
  EXPECT_EQ(findObjectBlock(R"("k": {"a": {)", "k"), R"({"a": {)");
  EXPECT_EQ(findObjectBlock(R"("k": 1)", "k"), "");
  EXPECT_EQ(findObjectBlock(R"("K": {})", "k"), "");
}

TEST(SettingsSearch, FieldsKeepTheirDefaultOnlyWhenAbsent) {
  EXPECT_TRUE(readBoolField(R"({"x": 1})", "enabled", true));
  EXPECT_FALSE(readBoolField(R"({"enabled": 1})", "enabled", true));
  EXPECT_TRUE(readBoolField("{\"enabled\":\r\n\ttrue}", "enabled", false));
  EXPECT_FLOAT_EQ(readFloatField(R"({"intensity": "0.8"})", "intensity", 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(readFloatField(R"({"intensity":	-2.5e-1})", "intensity", 0.5f), -0.25f);
  EXPECT_EQ(readFloatField(R"({"intensity": 1e300})", "intensity", 0.5f), std::numeric_limits<float>::infinity());
}

}  // namespace
