// The news service: the release notes built into the editor ("tavlo-news/1"),
// version numbers, the notes chosen for a platform and language, and the
// launch bookkeeping that offers an announced release once after an update,
// with the last version seen kept in the preferences ("whats_new.seen").
// registerNews() makes it the window's and the home's news source. The state
// is one per process, main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/base/app_version.h"
#include "editor/chrome/whats_new.h"

namespace tvu::news {

// One release as read for a platform and locale.
struct Entry {
  std::string version;
  uint32_t number = 0;
  bool notice = false;     // announced after an update; otherwise a release of fixes
  bool inEnglish = false;  // the locale had no texts, so these are the English ones
  bool isNew = false;      // newer than what the person saw before
  std::string title;
  std::string alt;    // describes the still; kept, not shown
  std::string still;  // name of the release's still picture
  std::vector<std::string> lines;  // shown lines as plain text
  std::vector<std::string> help;   // help slugs under "docs/", "page" or "page#anchor"
};

// This build's version text.
inline constexpr const char* kBuildVersion = kAppVersion;
// The panel lists at most this many releases.
inline constexpr size_t kMaxEntries = 3;

// A.B.C as A * 10000 + B * 100 + C; 0 for anything else, or B or C above 99.
uint32_t versionNumber(const char* text);
uint32_t buildNumber();

// The news text: the built-in one unless replaced; a null text brings it back.
const std::string& json();
void setJson(const char* text);

// "mac", "windows", "ipad", "web"; null for any other number.
const char* platformName(uint32_t platform);

// At most three releases up to this build, newest first, in the locale's texts
// (a null or empty locale reads English).
std::vector<Entry> entries(uint32_t platform, const char* locale);

// Once per process, after the preferences are loaded.
void launch(bool usedBefore);
bool pending();
uint32_t pendingVersion();
// Offers the pending release once.
bool takeOffer();
// The person opened What's New.
void markSeen();
uint32_t seenBefore();
// Forgets the launch.
void reset();

// "Updated to Tavlo 26.8" and "What's New", localised.
std::string updatedMessage();
std::string updatedAction();

// The product site's base address, ending in "/": the release notes and the
// home's documentation links stand under it.
std::string siteBase();
// The release notes on the site, in the interface locale, at the anchor.
std::string siteUrl(const std::string& anchor);

// The panel's form of the entries: "Tavlo {version}" headings, help page titles as link labels.
std::vector<Release> releases(uint32_t platform);

// Hands this service to the window's and the home's What's New.
void registerNews();

}  // namespace tvu::news
