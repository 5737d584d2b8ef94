// The handle-free calls of the C interface: the build's feature flags, the
// account test hook, the locale and the localised words the host uses for its
// own texts (alerts, menu items), which any thread may ask for.
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "editor/window/account.h"
#include "editor/capi/tvu.h"
#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"

namespace {

constexpr const char* kFeatureFlags =
    "tavlo-flags release=1 net=1/0 starters=1/1 mechanics=1/1 mcp=1/1 folder_projects=1/1 direct=1/1 account=0/0 "
    "debugger_values=0/0";

// Untranslated texts handed to the host are kept for the life of the process,
// so a caller may hold the pointer as long as it likes. Node-based, so a stored
// text never moves when the set grows.
struct InternedWords {
  std::mutex mutex;
  std::unordered_set<std::string> texts;
  InternedWords() { texts.max_load_factor(1.0f); }
};

InternedWords& internedWords() {
  static InternedWords words;
  return words;
}

}  // namespace

extern "C" {

const char* tvu_flags(void) { return kFeatureFlags; }

int tvu_test_flag_override(const char* name, int value) {
  if (name && std::strcmp(name, "account") == 0) return tvu::account::overrideVisible(value != 0) ? 1 : 0;
  return 0;
}

const char* tvu_set_locale(const char* tags) {
  // From here on the language preference reaches help too; help is told the
  // locale once more in case it changed before the hook was in place (a
  // same-locale call changes nothing there).
  tvu::prefs::setHelpLocaleHook(tvu_help_set_locale);
  tvu::prefs::setSystemLocaleTags(tags);
  tvu::prefs::applyLocale();
  tvu_help_set_locale(tvu::l10nLocaleCode());
  return tvu::l10nLocaleCode();
}

const char* tvu_locale(void) { return tvu::l10nLocaleCode(); }

const char* tvu_words(const char* text) {
  if (!text) return "";
  // tavlo-texts: from the host's tvu_words calls, listed where they are made
  const char* translated = tvu::l10nLookup(tvu::l10nHash(text), text);
  if (translated != text) return translated;
  InternedWords& words = internedWords();
  const std::lock_guard<std::mutex> lock(words.mutex);
  return words.texts.emplace(text).first->c_str();
}

}  // extern "C"
