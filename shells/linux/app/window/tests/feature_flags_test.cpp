// The shell's feature flags agree with the core's, and the menu follows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/feature_flags.h"

namespace {

namespace flags = tavlo_app::TavloFlags;

// "built/visible" for a pair, "built" for a flag alone: the core's form.
std::string pair(bool built, bool visible) { return std::string(built ? "1" : "0") + "/" + (visible ? "1" : "0"); }

// The value the core's flags text gives a name; empty when it names none.
std::string coreFlag(const std::string& name) {
  std::istringstream words(tvu_flags());
  for (std::string word; words >> word;) {
    if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
  }
  return "";
}

TEST(FeatureFlags, TheShellAndTheCoreAgree) {
  struct Row {
    const char* core;
    std::string shell;
  };
  const Row rows[] = {
      {"release", flags::release ? "1" : "0"},
      {"net", pair(flags::net, flags::netVisible)},
      {"starters", pair(flags::starters, flags::startersVisible)},
      {"mechanics", pair(flags::mechanics, flags::mechanicsVisible)},
      {"mcp", pair(flags::mcp, flags::mcpVisible)},
      {"folder_projects", pair(flags::folderProjects, flags::folderProjectsVisible)},
      {"account", pair(flags::account, flags::accountVisible)},
      {"debugger_values", pair(flags::debuggerValues, flags::debuggerValuesVisible)},
  };
  for (const Row& row : rows) EXPECT_EQ(coreFlag(row.core), row.shell) << row.core;
}

TEST(FeatureFlags, TheMenuOffersSharingButNotPublishingOrValueSteps) {
  const auto offered = [](const char* command) {
    const int row = tvu_menu_find(TVU_PLATFORM_WINDOWS, command);
    TVUMenuEntry entry{};
    return row >= 0 && tvu_menu_entry(TVU_PLATFORM_WINDOWS, static_cast<std::uint32_t>(row), &entry) != 0 &&
           entry.shown != 0;
  };
  EXPECT_TRUE(offered("file.share"));
  EXPECT_FALSE(offered("file.publish"));
  EXPECT_FALSE(offered("time.previous-change"));
  EXPECT_FALSE(offered("time.next-change"));
}

}  // namespace
