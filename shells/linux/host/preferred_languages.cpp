// Reading the preferred languages from the locale variables.
#include "shells/linux/host/preferred_languages.h"

#include <algorithm>
#include <cstdlib>

namespace tavlo_host {

// Cuts at the first "." or "@": "de_DE.UTF-8" becomes "de_DE", then "de-DE". "C.UTF-8" is cut to
// "C" and so names no language.
std::string languageTag(const std::string& locale) {
  std::string tag = locale.substr(0, locale.find_first_of(".@"));
  if (tag == "C" || tag == "POSIX") return {};
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

std::vector<std::string> preferredLanguages(const Environment& environment) {
  std::vector<std::string> languages;
  const auto add = [&languages](const std::string& locale) {
    std::string tag = languageTag(locale);
    if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end()) {
      languages.push_back(std::move(tag));
    }
  };
  if (const char* list = environment("LANGUAGE"); list != nullptr) {
    const std::string text = list;
    for (std::size_t start = 0; start <= text.size();) {
      // For the last entry find answers npos, which min turns into the size; start then passes the
      // size and the loop ends. Empty entries, as in "de::en", are dropped by `add`.
      const std::size_t end = std::min(text.find(':', start), text.size());
      add(text.substr(start, end - start));
      start = end + 1;
    }
    // A LANGUAGE that yields no tag, being empty or only "C", falls through to the locale
    // variables.
    if (!languages.empty()) return languages;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (value == nullptr || *value == '\0') continue;
    add(value);
    // The first variable with a value decides, even when it adds nothing: LC_ALL=C with LANG=de_DE
    // gives an empty list.
    break;
  }
  return languages;
}

std::vector<std::string> preferredLanguages() {
  return preferredLanguages([](const char* name) { return std::getenv(name); });
}

}  // namespace tavlo_host
