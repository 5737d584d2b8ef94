// The menu bar model: key equivalents of chords, the bar built from each
// platform's table and checked against it, hidden rows, and the
// recent-projects submenu over a real recents file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/capi/tvu_commands.h"
#include "shells/linux/app/access/menu_model.h"
#include "shells/linux/app/access/recents_menu.h"

namespace {

using tavlo_app::keyEquivalent;
using tavlo_app::Menu;
using tavlo_app::MenuItem;

TEST(MenuKeys, ChordsGiveKeyEquivalents) {
  using namespace tavlo_app;
  // Only the text before the first comma that separates alternatives counts, yet a comma can be
  // the key itself, as in "cmd+,". Letters come out in lower case, and "alt" and "opt" set the
  // same bit. Function keys are consecutive code points: F5 is F708, so F12, seven further, is
  // F70F. "F" and "Fx" have no number and stay plain text. Modifier names are case-sensitive, so
  // "Cmd" and the unknown "hyper" are dropped while the key W is kept.
  const struct {
    const char* chord;
    const char* key;
    uint32_t modifiers;
  } cases[] = {
      {"cmd+R, cmd+Return", "r", kMenuCommand},
      {"shift+cmd+1", "1", kMenuShift | kMenuCommand},
      {"opt+Return", "\r", kMenuOption},
      {"alt+opt+Tab", "\t", kMenuOption},
      {"ctrl+Space", " ", kMenuControl},
      {"F5", "\uF708", 0},
      {"cmd+F12", "\uF70F", kMenuCommand},
      {"cmd+F", "f", kMenuCommand},
      {"Fx", "fx", 0},
      {"cmd+,", ",", kMenuCommand},
      {"cmd+", "", kMenuCommand},
      {"Cmd+hyper+W", "w", 0},
      {"Down", "\uF701", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const KeyEquivalent k = keyEquivalent(c.chord);
    EXPECT_EQ(k.key, c.key) << c.chord;
    EXPECT_EQ(k.modifiers, c.modifiers) << c.chord;
  }
}

// Every item of a menu and its submenus, depth first.
void every(const Menu& menu, std::vector<const MenuItem*>* out) {
  for (const MenuItem& item : menu.items) {
    // The pointers lead into the menu's own item vectors, so they hold only while the menu lives
    // and its items are not added to or removed.
    out->push_back(&item);
    if (item.submenu) every(*item.submenu, out);
  }
}

TEST(MainMenu, EachPlatformsBarMatchesItsTable) {
  for (uint32_t platform : {0u, 1u}) {
    const Menu bar = tavlo_app::buildMainMenu(platform);
    ASSERT_FALSE(bar.items.empty()) << platform;
    const tavlo_app::MenuCheck check = tavlo_app::checkMainMenu(bar, platform);
    EXPECT_EQ(check.differences, 0) << platform << ": " << check.report;
    EXPECT_EQ(tavlo_app::menuLaunchCheck(platform), "") << "nothing is logged when the bar matches";

    // Hidden rows give no item: every command item is one the table shows on this platform.
    std::vector<const MenuItem*> items;
    // The walk starts inside each top item's submenu, which must be set; the top items themselves
    // are not collected.
    for (const MenuItem& top : bar.items) every(*top.submenu, &items);
    for (const MenuItem* item : items) {
      // Separators and items that only hold a submenu carry no command id and have no row to look
      // up.
      if (!item->represented) continue;
      const int row = tvu_menu_find(platform, item->represented->c_str());
      // Asserted before the cast below, where a negative row would turn into a huge unsigned one.
      ASSERT_GE(row, 0) << *item->represented;
      TVUMenuEntry entry{};
      ASSERT_TRUE(tvu_menu_entry(platform, static_cast<uint32_t>(row), &entry));
      EXPECT_NE(entry.shown, 0u) << *item->represented;
    }
  }
}

TEST(MainMenu, TheCheckFindsADifference) {
  Menu bar = tavlo_app::buildMainMenu(1);
  ASSERT_FALSE(bar.items.empty());
  // Submenus are held by shared_ptr, so this reference edits the very menu the bar holds, and the
  // check sees the loss.
  Menu& first = *bar.items.front().submenu;
  // Erasing begin() of an empty vector is undefined, so the test stops here if there is nothing to
  // remove.
  ASSERT_FALSE(first.items.empty());
  first.items.erase(first.items.begin());
  const tavlo_app::MenuCheck check = tavlo_app::checkMainMenu(bar, 1);
  EXPECT_GT(check.differences, 0);
  EXPECT_FALSE(check.report.empty());
}

// The added item has a title and a command id like an ordinary command, so it is its tag that must
// keep it out of the comparison.
TEST(MainMenu, SkippedItemsAreLeftOutOfTheCheck) {
  Menu bar = tavlo_app::buildMainMenu(0);
  ASSERT_FALSE(bar.items.empty());
  MenuItem update;
  update.title = "Check for Updates\u2026";
  update.tag = tavlo_app::kUpdateTag;
  update.represented = std::string("app.check-updates");
  bar.items.front().submenu->items.insert(bar.items.front().submenu->items.begin(), update);
  EXPECT_EQ(tavlo_app::checkMainMenu(bar, 0).differences, 0);
}

// Gives each test a folder of its own for the recents file and the projects. The process id and
// the test's name are part of the folder's name, so tests running side by side do not share one.
class RecentsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("recents-menu-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left a folder of the same name, and its recents
    // file would spoil the counts.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Documents");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string project(const std::string& name) {
    // One byte is enough: these tests need the file to exist and never read it as a project. A
    // name may include a subfolder, but it must exist already, as Documents does.
    std::ofstream(path(name), std::ios::binary) << "x";
    return path(name);
  }
  tavlo_host::HostRecents list() {
    return tavlo_host::HostRecents(path("recents.json"), path("Documents"), [this] {
      tavlo_host::HintPlaces places;
      places.documents = path("Documents");
      return places;
    });
  }

  std::filesystem::path folder_;
  std::vector<std::string> opened;
  int beeps = 0;
};

TEST_F(RecentsMenuTest, TheNewestTwentyAndMissingOnesDisabled) {
  tavlo_host::HostRecents recents = list();
  tavlo_app::RecentsMenu menu(
      recents, [this](const std::string& url) { opened.push_back(url); }, [this] { ++beeps; });
  Menu shown;
  // Three blank items stand in for an earlier filling; they must be gone even when there is
  // nothing to put in their place.
  shown.items.resize(3);
  menu.menuNeedsUpdate(shown);
  EXPECT_TRUE(shown.items.empty()) << "no recents: an empty menu";

  // Recording p0 to p24 leaves p24 the newest. Twenty items reach from p24 down to p5, and p4 to
  // p0 fall off the end.
  for (int i = 0; i < 25; ++i) recents.record(project("p" + std::to_string(i) + ".tavlo"));
  menu.menuNeedsUpdate(shown);
  ASSERT_EQ(shown.items.size(), 20u);
  EXPECT_EQ(shown.items.front().title, "p24");
  EXPECT_EQ(shown.items.back().title, "p5");
  EXPECT_TRUE(shown.items.front().toolTip.empty()) << "a project outside the hinted folders has no tool tip";

  const std::string inDocuments = project("Documents/d.tavlo");
  // The new record takes the first place and moves p24 to index 1, where the steps below look for
  // it.
  recents.record(inDocuments);
  menu.menuNeedsUpdate(shown);
  EXPECT_EQ(shown.items.front().toolTip, "Documents");

  // Only the file goes; its entry stays in the recents, so the item is still listed but disabled.
  std::filesystem::remove(path("p24.tavlo"));
  menu.menuNeedsUpdate(shown);
  ASSERT_EQ(shown.items[1].title, "p24");
  EXPECT_FALSE(shown.items[1].enabled);
  // open does not look at `enabled`: it resolves the path itself, finds no project there and
  // beeps.
  menu.open(shown.items[1]);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(opened.empty());

  project("p24.tavlo");
  menu.menuNeedsUpdate(shown);
  EXPECT_TRUE(shown.items[1].enabled) << "restored: enabled again";
  menu.open(shown.items[1]);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), path("p24.tavlo"));
  EXPECT_EQ(beeps, 1);

  MenuItem stray;
  // The item has no represented path, so open returns before it resolves anything, and without a
  // beep.
  menu.open(stray);
  EXPECT_EQ(opened.size(), 1u) << "an item without a path opens nothing";
}

}  // namespace
