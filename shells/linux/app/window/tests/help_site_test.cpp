// The help window's pieces without a display: the product site's pages by
// command and locale, the commands the window enables and the frames it keeps.
#include <gtest/gtest.h>

#include "shells/linux/app/window/help_window.h"

namespace {

TEST(HelpSite, PagesFollowTheCommandAndTheLocale) {
  EXPECT_EQ(tavlo_app::helpSiteURL("help.reference", "fr"), "https://example.com/fr/reference/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.reference", "en"), "https://example.com/reference/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.tavlo-help", ""), "https://example.com/docs/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.whats-new", "zh-Hans"), "https://example.com/zh-Hans/news/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.read-me", "en"), std::nullopt);
  EXPECT_EQ(tavlo_app::helpSiteURL("file.save", "en"), std::nullopt);
}

TEST(HelpSite, OnlyWellFormedFramesAreKept) {
  const auto frame = tavlo_app::parseFrame("-40 12 860 620");
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(tavlo_app::frameText(*frame), "-40 12 860 620");
  for (const char* bad : {"", "1 2 3", "1 2 0 4", "1 2 3 -4", "1 2 3 4 5", "a b c d"}) {
    EXPECT_FALSE(tavlo_app::parseFrame(bad).has_value()) << bad;
  }
}

}  // namespace
