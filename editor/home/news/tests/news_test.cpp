// The news service over the built-in release notes and small hand-made ones:
// version numbers, the choice of releases, lines and texts for a platform and
// locale, the launch offer and what it stores, and the panel they fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/capi/tvu_news.h"
#include "editor/home/library/help_library.h"
#include "editor/home/news/news.h"
#include "editor/prefs/prefs.h"

namespace tvu::news {
namespace {

constexpr uint32_t kWindows = 1;
constexpr uint32_t kIPad = 2;

class News : public ::testing::Test {
 protected:
  void SetUp() override { forget(); }
  void TearDown() override {
    forget();
    setSource(Source{});
  }
  static void forget() {
    reset();
    setJson(nullptr);
    prefs::set(prefs::kRowWhatsNewSeen, 0);
    prefs::setDevice(kWindows, 0);
    l10nSetLocale(0);
    help::library().clear();
  }
  static void useLocale(const char* code) { l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind(code))); }
  static int32_t seenRow() { return prefs::value(prefs::kRowWhatsNewSeen); }
  static std::vector<std::string> versions(const std::vector<Entry>& list) {
    std::vector<std::string> out;
    for (const Entry& e : list) out.push_back(e.version);
    return out;
  }
};

TEST_F(News, VersionTextsBecomeNumbersOnlyWhenWellFormed) {
  const struct {
    const char* text;
    uint32_t number;
  } cases[] = {
      {"26.7", 260700}, {"26.6.1", 260601}, {"26.10", 261000}, {"2600", 26000000}, {"0.0.1", 1},
      {"1.2.3.4", 0},   {"26.100", 0},      {"26.7b", 0},      {"", 0},           {"-1", 0},
      {"429496", 0},  // would wrap the 32-bit number
  };
  for (const auto& c : cases) EXPECT_EQ(versionNumber(c.text), c.number) << c.text;
  EXPECT_EQ(versionNumber(nullptr), 0u);
  EXPECT_EQ(buildNumber(), 260800u);
}

TEST_F(News, TheBuiltInNotesShowThisReleaseAndItsFixesButNeverALaterOne) {
  const std::vector<Entry> list = entries(kWindows, "en");
  ASSERT_EQ(versions(list), (std::vector<std::string>{"26.8", "26.7", "26.6.1"}));
  EXPECT_EQ(list[0].still, "new-project-platformer");
  EXPECT_EQ(list[0].lines.size(), 6u);
  const Entry& release = list[1];
  EXPECT_TRUE(release.notice);
  EXPECT_EQ(release.still, "first-run");
  EXPECT_EQ(release.help, (std::vector<std::string>{"getting-started", "tavlo-script", "exporting#instant-share"}));
  EXPECT_EQ(release.lines.size(), 6u);
  // Markdown marks are gone from the shown lines.
  EXPECT_EQ(release.lines[0], "Start from a starter: a small game that already runs.");
  EXPECT_FALSE(list[2].notice);
  EXPECT_TRUE(list[2].help.empty());
  // The fix lines meant only for the iPad and the Mac stay out on Windows.
  EXPECT_EQ(list[2].lines.size(), 2u);
  EXPECT_EQ(entries(kIPad, "en")[2].lines.size(), 3u);
  // Lines meant only for the desktop stay out on the iPad.
  EXPECT_EQ(entries(kIPad, "en")[0].lines.size(), 4u);
}

TEST_F(News, EveryReleaseSpeaksEachInterfaceLanguage) {
  for (uint32_t i = 0; i < l10nLocaleCount(); ++i) {
    const char* code = l10nLocaleAt(i).code;
    for (const Entry& e : entries(kWindows, code)) {
      EXPECT_FALSE(e.inEnglish) << code << " " << e.version;
      EXPECT_FALSE(e.title.empty()) << code << " " << e.version;
      EXPECT_EQ(e.lines.size(), e.notice ? 6u : 2u) << code << " " << e.version;
    }
  }
  const std::vector<Entry> korean = entries(kWindows, "ko");
  EXPECT_EQ(korean[1].title, "몇 분 만에 게임 만들기");
  // A regional tag finds its language; a language the notes lack reads English and says so.
  EXPECT_EQ(entries(kWindows, "zh-Hans-CN")[1].title, "几分钟做出一个游戏");
  EXPECT_EQ(entries(kWindows, "fr_CA")[1].title, "Un jeu en quelques minutes");
  const std::vector<Entry> portuguese = entries(kWindows, "pt");
  EXPECT_EQ(portuguese[1].title, "Make a game in minutes");
  EXPECT_TRUE(portuguese[0].inEnglish);
  EXPECT_FALSE(entries(kWindows, "en-GB")[0].inEnglish);
  EXPECT_FALSE(entries(kWindows, nullptr)[0].inEnglish);
}

TEST_F(News, LinesFollowTheBuildsFlagsAndThePlatform) {
  setJson(R"({"entries":[{"version":"26.7","locales":{"en":{"title":"T","lines":[
      {"text":"assistant","flags":["mcp"]},
      {"text":"network","flags":["net"]},
      {"text":"no network","flags":["!net"]},
      {"text":"tablet","only":["ipad"]},
      {"text":"desktop","only":["windows","mac"]},
      {"text":"odd only","only":"windows"},
      {"text":"[linked](docs/x) *words*"},
      {"text":""},
      {"text":7}]}}}]})");
  EXPECT_EQ(entries(kWindows, "en")[0].lines,
            (std::vector<std::string>{"assistant", "no network", "desktop", "odd only", "linked words"}));
  EXPECT_EQ(entries(kIPad, "en")[0].lines, (std::vector<std::string>{"assistant", "no network", "tablet", "odd only",
                                                                    "linked words"}));
  // A platform without a name sees no line limited to platforms.
  EXPECT_EQ(entries(9, "en")[0].lines.size(), 4u);
}

TEST_F(News, MalformedNotesGiveFewerReleasesNewestFirstAndAtMostThree) {
  setJson(R"({"entries":[
      {"version":"26.1","locales":{"en":{"title":"one"}}},
      {"version":"26.5","locales":{"en":{"title":"five"}}},
      {"version":"26.x","locales":{"en":{"title":"bad version"}}},
      {"version":"26.3","locales":{"fr":{"title":"no English"}}},
      {"version":"26.4"},
      {"version":"26.2","locales":{"en":"not an object"}},
      {"version":"26.6","notice":"yes","locales":{"en":{"title":"six"}}},
      {"version":"26.2.1","locales":{"en":{"title":"two one"}}},
      {"version":"27","locales":{"en":{"title":"later"}}}]})");
  const std::vector<Entry> list = entries(kWindows, "de");
  EXPECT_EQ(versions(list), (std::vector<std::string>{"26.6", "26.5", "26.2.1"}));
  EXPECT_FALSE(list[0].notice);  // a notice that is not a boolean counts as absent
  EXPECT_TRUE(list[0].inEnglish);
  for (const char* text : {"", "[]", "{\"entries\":{}}", "{\"entries\":[1,\"a\",null]}", "{\"entries\":["}) {
    setJson(text);
    EXPECT_TRUE(entries(kWindows, "en").empty()) << text;
  }
}

TEST_F(News, AFreshInstallStoresThisVersionAndOffersNothing) {
  launch(false);
  EXPECT_EQ(seenRow(), 260800);
  EXPECT_FALSE(pending());
  EXPECT_FALSE(takeOffer());
  // Only the newest release shown by hand is new, as nothing was seen before.
  const std::vector<Entry> list = entries(kWindows, "en");
  EXPECT_TRUE(list[0].isNew);
  EXPECT_FALSE(list[1].isNew);
}

TEST_F(News, AnUpdateOffersTheAnnouncedReleaseOnce) {
  prefs::set(prefs::kRowWhatsNewSeen, 260601);
  launch(true);
  EXPECT_TRUE(pending());
  EXPECT_EQ(pendingVersion(), 260800u);
  EXPECT_EQ(seenRow(), 260601);  // stored only once the offer is taken
  EXPECT_TRUE(takeOffer());
  EXPECT_FALSE(takeOffer());
  EXPECT_EQ(seenRow(), 260800);
  EXPECT_EQ(seenBefore(), 260601u);
  const std::vector<Entry> list = entries(kWindows, "en");
  EXPECT_TRUE(list[0].isNew);
  EXPECT_TRUE(list[1].isNew);
  EXPECT_FALSE(list[2].isNew);
  // Later launches in the same process change nothing.
  prefs::set(prefs::kRowWhatsNewSeen, 1);
  launch(true);
  EXPECT_FALSE(pending());
}

TEST_F(News, LaunchesWithNothingToOffer) {
  // Already seen: nothing offered, nothing new when opened by hand.
  prefs::set(prefs::kRowWhatsNewSeen, 260800);
  launch(true);
  EXPECT_FALSE(pending());
  EXPECT_FALSE(entries(kWindows, "en")[0].isNew);

  // An update from a build that kept no record is offered the newest announced release.
  reset();
  prefs::set(prefs::kRowWhatsNewSeen, 0);
  launch(true);
  EXPECT_EQ(pendingVersion(), 260800u);
  markSeen();
  EXPECT_FALSE(pending());
  EXPECT_EQ(seenRow(), 260800);

  // Only fixes since what was seen: nothing offered, and the record moves up to this build.
  reset();
  prefs::set(prefs::kRowWhatsNewSeen, 260650);
  setJson(R"({"entries":[{"version":"26.6.9","locales":{"en":{"title":"fix"}}}]})");
  launch(true);
  EXPECT_FALSE(pending());
  EXPECT_EQ(seenRow(), 260800);

  // A newer record than this build is never moved back.
  reset();
  prefs::set(prefs::kRowWhatsNewSeen, 270000);
  launch(true);
  markSeen();
  EXPECT_EQ(seenRow(), 270000);
}

TEST_F(News, TheCallsLaunchOnceAndSayWhetherAnOfferWaits) {
  prefs::set(prefs::kRowWhatsNewSeen, 260601);
  EXPECT_EQ(tvu_whats_new_pending(), 0);
  tvu_whats_new_launch(1);
  EXPECT_EQ(tvu_whats_new_pending(), 1);
  // The launch made these notes the windows' source: the first window takes the offer.
  EXPECT_TRUE(take());
  EXPECT_FALSE(take());
  EXPECT_EQ(tvu_whats_new_pending(), 0);
  EXPECT_EQ(noteMessage(), "Updated to Tavlo 26.8");
  EXPECT_EQ(noteAction(), "What's New");
}

TEST_F(News, ThePanelOpensOnTheAnnouncedReleaseWithItsLinks) {
  const char* page = "---\ntitle: Getting Started\n---\n# Getting Started\n";
  help::library().setFile("en/docs/getting-started.md", page, static_cast<uint32_t>(std::string(page).size()));
  registerNews();
  WhatsNew w;
  w.open(kWindows, true);
  ASSERT_TRUE(w.shown);
  ASSERT_EQ(w.panel.entries.size(), 3u);
  EXPECT_EQ(w.panel.open, 0u);
  EXPECT_TRUE(w.panel.gotIt);
  const kit::NewsEntry& release = w.panel.entries[0];
  EXPECT_EQ(release.title, "Tavlo 26.8");
  EXPECT_EQ(release.summary, "Starters for every kind of game");
  // A page the library holds gives its title; the others their slug's last part.
  EXPECT_EQ(release.links, (std::vector<std::string>{"Getting Started", "projects-and-assets"}));
  EXPECT_FALSE(release.fixes);
  EXPECT_FALSE(w.panel.entries[1].fixes);
  EXPECT_TRUE(w.panel.entries[2].fixes);

  EXPECT_EQ(w.press(2, 0), kPressHelp);
  EXPECT_EQ(w.helpLink, "docs/getting-started#creating-a-project");
  EXPECT_EQ(w.press(2, 1), kPressHelp);
  EXPECT_EQ(w.helpLink, "docs/projects-and-assets");
  EXPECT_EQ(w.press(2, 2), kPressNothing);
  EXPECT_EQ(w.press(1, 5), kPressNothing);
  EXPECT_EQ(w.press(3, 0), kPressLink);
  EXPECT_EQ(w.siteLink, "https://example.com/news#26.8");
  useLocale("fr");
  EXPECT_EQ(w.press(3, 0), kPressLink);
  EXPECT_EQ(w.siteLink, "https://example.com/fr/news#26.8");
  EXPECT_EQ(siteUrl(""), "https://example.com/fr/news");
  EXPECT_EQ(w.press(1, 2), kPressRedraw);
  EXPECT_EQ(w.press(2, 0), kPressNothing);  // the fixes have no links
  EXPECT_EQ(w.press(4, 0), kPressClosed);
  EXPECT_FALSE(w.shown);
}

TEST_F(News, AtLaunchThePanelSkipsNewerFixesAndWithoutReleasesStaysClosed) {
  registerNews();
  setJson(R"({"entries":[
      {"version":"26.6.2","locales":{"en":{"title":"fixes"}}},
      {"version":"26.6","notice":true,"locales":{"en":{"title":"release"}}}]})");
  WhatsNew w;
  w.open(kWindows, true);
  EXPECT_EQ(w.panel.open, 1u);
  w.open(kWindows, false);
  EXPECT_EQ(w.panel.open, 0u);
  EXPECT_FALSE(w.panel.gotIt);

  setJson(R"({"entries":[]})");
  w.open(kWindows, true);
  EXPECT_FALSE(w.shown);
}

}  // namespace
}  // namespace tvu::news
