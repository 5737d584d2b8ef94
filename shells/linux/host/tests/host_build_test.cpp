// The version the editor shows, and whether a build may update itself: the
// feed addresses it accepts, the key it needs and the folder it runs from.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/project/version_stamp.h"
#include "shells/linux/host/host_build.h"
#include "shells/linux/host/updates.h"

namespace {

using tavlo_host::BuildInfo;
using tavlo_host::HostBuild;
using tavlo_host::Updates;

TEST(HostBuild, TheVersionIsTheShortVersionWithTheBuildNumber) {
  const struct {
    std::optional<BuildInfo> info;
    const char* expected;
  } cases[] = {
      {BuildInfo{{"CFBundleShortVersionString", "26.7"}, {"CFBundleVersion", "412"}}, "26.7 (412)"},
      {BuildInfo{{"CFBundleShortVersionString", "26.7"}, {"CFBundleVersion", ""}}, "26.7"},
      {BuildInfo{{"CFBundleVersion", "412"}}, "0.1 (412)"},
      {BuildInfo{}, "0.1"},
      {std::nullopt, "0.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostBuild::version(c.info ? &*c.info : nullptr), c.expected);
  }
  // This build: the project format's version, and no build number unless one was configured.
  EXPECT_EQ(HostBuild::version().rfind(tvu::stamp::kWrote, 0), 0u) << HostBuild::version();
}

TEST(Updates, FeedsAreSecureOrOnThisMachine) {
  for (const char* allowed : {"http://localhost:8080/f", "http://127.0.0.1/f", "https://host/f", "https://host:8443"}) {
    EXPECT_TRUE(Updates::feedAllowed(allowed)) << allowed;
  }
  for (const char* refused : {"http://example.org/f", "https://u:p@host/f", "https://u@host/f", "https:///f",
                              "ftp://host/f", "HTTPS://host/f", "host/f", ""}) {
    EXPECT_FALSE(Updates::feedAllowed(refused)) << refused;
  }
}

TEST(Updates, OnlyABundleWithARealFeedAndA32ByteKeyIsConfigured) {
  // 32, 31 and 33 zero bytes in Base64.
  const std::string key32 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  const std::string key31 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
  const std::string key33 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  const auto info = [](const std::string& feed, const std::string& key) {
    return BuildInfo{{tavlo_host::kUpdatesFeedKey, feed}, {tavlo_host::kUpdatesKeyKey, key}};
  };
  const BuildInfo good = info("https://host/f", key32);
  EXPECT_TRUE(Updates::configured(&good, "/Applications/Tavlo.app"));
  EXPECT_FALSE(Updates::configured(&good, "/usr/bin")) << "a program outside a bundle";
  EXPECT_FALSE(Updates::configured(nullptr, "/Applications/Tavlo.app"));
  for (const BuildInfo& bad : {info("https://host/f", key31), info("https://host/f", key33),
                               info("https://host/f", "TAVLO_UPDATES_PUBLIC_KEY_PLACEHOLDER"),
                               info("TAVLO_UPDATES_FEED_PLACEHOLDER", key32), info("http://example.org/f", key32),
                               info("https://host/f", "not base64!")}) {
    EXPECT_FALSE(Updates::configured(&bad, "/Applications/Tavlo.app"));
  }
  // The running program is never in a bundle: nothing starts, and every question answers no.
  Updates::shared().start();
  EXPECT_FALSE(Updates::shared().available());
  EXPECT_FALSE(Updates::shared().automaticallyChecks());
  EXPECT_FALSE(Updates::shared().lastCheck().has_value());
}

}  // namespace
