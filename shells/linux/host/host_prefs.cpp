// The stored forms of the three preference kinds, and the first-launch test.
#include "shells/linux/host/host_prefs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "script/values/decimal.h"

namespace tavlo_host {
namespace {

// Carries preferences both ways between the core, which holds them as text, and the user defaults,
// which hold typed values. load() fills the core and notes its change counter and locale; start()
// then has the loop call poll(), which writes back when the counter differs from the noted one.
// Run load() before start(): a poll that sees the core's untouched defaults would remove the
// stored entries.
constexpr int kBool = 0;
// Kinds other than kBool and this one are stored as plain text by poll().
constexpr int kInteger = 2;
constexpr int kAppearanceLight = 0;
constexpr int kAppearanceDark = 1;
constexpr int kAppearanceSystem = 2;

// Keys an earlier edition of the editor left in the defaults.
constexpr std::array<const char*, 4> kLegacyKeys = {"inspectorPosition", "gamePreviewMode", "rightPanelWidth",
                                                    "assetBrowserLayout"};

// A number as the core reads it: the shortest decimal form, whole numbers without a
// fraction, whatever the process's locale.
std::string numberText(double value) {
  // The shortest text of a double takes at most 24 characters. to_chars writes no terminator, so
  // the string is cut at `end`.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// The timer's callback holds `this`, so it must not outlive the object.
HostPrefs::~HostPrefs() { loop_.cancel(timer_); }

std::vector<std::string> HostPrefs::keys() {
  std::vector<std::string> all;
  for (std::uint32_t index = 0; index < tvu_prefs_count(); ++index) {
    const char* key = tvu_prefs_key(index);
    // Entries without a usable key are left out, so the list can be shorter than the core's count.
    if (key != nullptr && *key != '\0') all.emplace_back(key);
  }
  return all;
}

int HostPrefs::appearance() {
  const char* value = tvu_prefs_get("tavlo.appearance");
  const std::string word = value != nullptr ? value : "";
  if (word == "light") return kAppearanceLight;
  if (word == "dark") return kAppearanceDark;
  return kAppearanceSystem;
}

void HostPrefs::sayDevice(std::uint64_t memoryBytes) { tvu_set_device(TVU_PLATFORM_WINDOWS, memoryBytes); }

void HostPrefs::load() {
  for (const std::string& key : keys()) {
    const DefaultValue* stored = defaults_.value(key);
    // Without a stored entry the core keeps its own value.
    if (stored == nullptr) continue;
    std::string text;
    if (const auto* flag = std::get_if<bool>(stored)) {
      // This is the same text poll() tests for when it turns a value back into a flag.
      text = *flag ? "1" : "0";
    } else if (const auto* number = std::get_if<double>(stored)) {
      text = numberText(*number);
    } else if (const auto* word = std::get_if<std::string>(stored)) {
      text = *word;
    } else {
      continue;  // bytes and lists are no preference's form
    }
    tvu_prefs_set(key.c_str(), text.c_str());
  }
  // Noted after the loop, because setting values may itself move the counter.
  generation_ = tvu_prefs_generation();
  locale_ = tvu_locale();
}

void HostPrefs::start() {
  if (timer_ != 0) return;
  timer_ = loop_.every(kPrefsPollInterval, [this] { poll(); });
}

void HostPrefs::poll() {
  const std::uint32_t generation = tvu_prefs_generation();
  if (generation == generation_) return;
  generation_ = generation;
  for (const std::string& key : keys()) {
    const char* value = tvu_prefs_get(key.c_str());
    if (value == nullptr) continue;
    const std::string now = value;
    const char* fallback = tvu_prefs_default(key.c_str());
    if (fallback == nullptr) continue;
    // Compares the text, not the pointers. With the entry removed, load() skips the key, so a
    // default that changes later reaches this person too.
    if (now == fallback) {
      defaults_.remove(key);
      continue;
    }
    switch (tvu_prefs_kind(key.c_str())) {
      case kBool: defaults_.set(key, now == "1"); break;
      case kInteger: {
        double number = 0;
        // Text that does not parse is stored as 0. A parsed "12" is kept as the double 12, which
        // load() hands back as "12".
        if (!tavlo_script::parse_whole_decimal_double(now, &number)) number = 0;
        defaults_.set(key, number);
        break;
      }
      default: defaults_.set(key, now); break;
    }
  }
  const std::string locale = tvu_locale();
  const bool localeChanged = locale != locale_;
  locale_ = locale;
  // Called after each write-back, whichever preference changed, with the defaults already updated.
  if (onChange) onChange(appearance(), localeChanged);
}

bool HostPrefs::usedBefore(const std::string& recentsFile) const {
  const std::vector<std::string> preferenceKeys = keys();
  for (const std::string& key : defaults_.keys()) {
    if (std::find(preferenceKeys.begin(), preferenceKeys.end(), key) != preferenceKeys.end()) return true;
    if (std::find(kLegacyKeys.begin(), kLegacyKeys.end(), key) != kLegacyKeys.end()) return true;
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Tests for a prefix in any letter case. The mark adoptRecents() sets,
    // "TavloDirect.appStoreRecentsTaken", matches as well.
    if (lower.rfind("tavlo", 0) == 0) return true;
  }
  std::error_code error;
  // The error code form does not throw; a path that cannot be examined counts as absent.
  return !recentsFile.empty() && std::filesystem::exists(recentsFile, error);
}

// Belongs before this run stores a key or writes the recents file, since its own traces would
// count as earlier use.
void HostPrefs::sayLaunch(const std::string& recentsFile) const {
  tvu_whats_new_launch(usedBefore(recentsFile) ? 1 : 0);
}

}  // namespace tavlo_host
