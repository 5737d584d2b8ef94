// The age check's host side: the system's region from the locale variables,
// and a launch that starts nothing, since the core does not want the check.
#include "shells/linux/host/host_age.h"

#include <map>

#include "shells/linux/host/tests/places_scratch.h"

namespace {

using tavlo_host::HostAge;

// Reads a region out of the locale variables, then runs a launch with the age check off. For the
// region, the first variable with a value decides: LC_ALL set to "C" gives none even if LANG names
// Germany, and "es_419" gives none because its area is a number and not two letters.
TEST(HostAgeRegion, FromTheLocaleInForce) {
  const struct {
    std::map<std::string, std::string> environment;
    const char* region;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "DE"},
      {{{"LC_ALL", "fr_ca.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "CA"},
      {{{"LC_MESSAGES", "sr_RS@latin"}, {"LANG", "de_DE"}}, "RS"},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP"}}, "JP"},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, ""},
      {{{"LANG", "es_419.UTF-8"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const tavlo_host::Environment environment = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(HostAge::systemRegion(environment), c.region);
  }
}

class HostAgeLaunch : public tavlo_host_test::PlacesScratch {};

TEST_F(HostAgeLaunch, ALaunchWritesNoAgeState) {
  ASSERT_FALSE(HostAge::wanted()) << "this build keeps the age check off";
  HostAge age;
  // Each variable asked for names Germany, so a region could be found; the defaults stay empty
  // because the check is not wanted.
  age.start(defaults(), loop_, [](const char*) -> const char* { return "de_DE.UTF-8"; });
  age.platformSignal(10, 12);
  age.save();
  EXPECT_FALSE(defaults().value(HostAge::kKey));
  EXPECT_TRUE(defaults().keys().empty());
}

}  // namespace
