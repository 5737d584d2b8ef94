// The help window's pieces without a display: the product site's pages by
// command and locale, the commands the window enables and the frames it keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shells/linux/app/window/help_window.h"

namespace {

// The locale becomes the first part of the path, except that English and an empty locale have
// none. A command without a page on the site gives no address, even when it is a help command such
// as help.read-me.
TEST(HelpSite, PagesFollowTheCommandAndTheLocale) {
  EXPECT_EQ(tavlo_app::helpSiteURL("help.reference", "fr"), "https://example.com/fr/reference/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.reference", "en"), "https://example.com/reference/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.tavlo-help", ""), "https://example.com/docs/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.whats-new", "zh-Hans"), "https://example.com/zh-Hans/news/");
  EXPECT_EQ(tavlo_app::helpSiteURL("help.read-me", "en"), std::nullopt);
  EXPECT_EQ(tavlo_app::helpSiteURL("file.save", "en"), std::nullopt);
}

// The lookup needs real files, so a small page tree is written first. In the results the language
// part and the trailing slash are gone, while a fragment such as #frames is kept.
TEST(HelpSite, SiteLinksToShippedPagesBecomeHelpTargets) {
  const char* base = std::getenv("TEST_TMPDIR");
  // The process id keeps runs that share a temporary folder apart.
  const std::filesystem::path folder =
      std::filesystem::path(base != nullptr ? base : "/tmp") / ("help-site-" + std::to_string(::getpid()));
  // only-french.md has no English twin, so its link must fail. secret.md sits above en/docs
  // exactly where docs/../../secret would lead; because it exists, that link's empty result cannot
  // be due to a missing file.
  for (const char* page : {"en/docs/sprites.md", "en/reference/tavlo/index.md", "en/reference/tavlo/world/spawn.md",
                           "fr/docs/only-french.md", "secret.md"}) {
    std::filesystem::create_directories((folder / page).parent_path());
    // The temporary stream is closed at the end of the statement, so each page is fully written
    // before the lookups.
    std::ofstream(folder / page) << "# page\n";
  }
  const struct {
    const char* link;
    std::optional<std::string> target;
  } cases[] = {
      {"https://example.com/docs/", "contents"},
      {"https://example.com/fr/docs/", "contents"},
      {"https://example.com/help", "contents"},
      {"https://example.com/reference/", "reference/tavlo"},
      {"https://example.com/zh-Hans/reference/", "reference/tavlo"},
      {"https://example.com/docs/sprites/", "docs/sprites"},
      {"https://example.com/de/docs/sprites/#frames", "docs/sprites#frames"},
      {"https://example.com/reference/tavlo/world/spawn", "reference/tavlo/world/spawn"},
      // Pages that do not ship, or not in English, and other addresses stay links.
      {"https://example.com/docs/no-such-page/", std::nullopt},
      {"https://example.com/docs/only-french/", std::nullopt},
      {"https://example.com/news/", std::nullopt},
      {"https://example.com/", std::nullopt},
      {"https://other.org/docs/sprites/", std::nullopt},
      {"https://example.com.evil.org/docs/sprites/", std::nullopt},
      {"https://example.com/docs/../../secret/", std::nullopt},
      {"https://example.com/docs/./sprites/", std::nullopt},
  };
  // A non-fatal check, so a failing link neither hides the others nor skips the removal of the
  // folder.
  for (const auto& c : cases) EXPECT_EQ(tavlo_app::shippedHelpTarget(c.link, folder.string()), c.target) << c.link;
  std::filesystem::remove_all(folder);
}

// A frame is four integers. The first two may be negative, as -40 is here, but the last two must
// be above zero, and frameText writes back the same text that parseFrame read.
TEST(HelpSite, OnlyWellFormedFramesAreKept) {
  const auto frame = tavlo_app::parseFrame("-40 12 860 620");
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(tavlo_app::frameText(*frame), "-40 12 860 620");
  // Too few numbers, a zero, a negative size, one number too many and words are each refused.
  for (const char* bad : {"", "1 2 3", "1 2 0 4", "1 2 3 -4", "1 2 3 4 5", "a b c d"}) {
    EXPECT_FALSE(tavlo_app::parseFrame(bad).has_value()) << bad;
  }
}

}  // namespace
