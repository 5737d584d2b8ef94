// The editor's software updates: a feed and its signing key from the build
// information, and an updater only for a build that is really configured for
// one (an installed application bundle whose feed is safe and whose key is
// real). On Linux the editor never runs from such a bundle, so updates stay
// off: nothing starts and every question answers no, false or none. The
// configuration checks are plain functions over the build information.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shells/linux/host/host_build.h"

namespace tavlo_host {

// The entries the build information holds for updates.
inline constexpr const char* kUpdatesFeedKey = "TavloUpdatesFeed";
inline constexpr const char* kUpdatesKeyKey = "TavloUpdatesPublicKey";
// What stands in those entries until a release fills them in.
inline constexpr const char* kUpdatesPlaceholders[] = {"TAVLO_UPDATES_FEED_PLACEHOLDER",
                                                       "TAVLO_UPDATES_PUBLIC_KEY_PLACEHOLDER"};
// The signing key's length in bytes.
inline constexpr std::size_t kUpdatesKeyBytes = 32;

class Updates {
 public:
  // Whether a program in `folder` with this build information may update
  // itself: an ".app" folder, a feed that is no placeholder and is allowed,
  // and a key that is no placeholder and is 32 bytes of Base64.
  static bool configured(const BuildInfo* info, const std::string& folder);
  // An https address with a host and no user or password, or an http one on
  // this machine ("127.0.0.1", "localhost").
  static bool feedAllowed(std::string_view feed);

  static Updates& shared();

  // Starts the updater when this program is configured; once.
  void start();
  bool available() const { return started_; }
  bool canCheck() const { return false; }
  void checkForUpdates() {}
  bool automaticallyChecks() const { return false; }
  void setAutomaticallyChecks(bool) {}
  // Seconds since 1970 of the last check; none without an updater.
  std::optional<double> lastCheck() const { return std::nullopt; }
  bool checking() const { return false; }

 private:
  // Linux has no updater to start: this stays false.
  bool started_ = false;
};

}  // namespace tavlo_host
