// The system's language tags and the choice of the interface locale from them
// and the language row; the help library follows through its hook.
#include <string>

#include "editor/base/l10n.h"
#include "editor/prefs/prefs.h"

namespace tvu::prefs {
namespace {

std::string systemTags;
HelpLocaleHook helpHook = nullptr;

}  // namespace

void setSystemLocaleTags(const char* text) { systemTags = text ? text : ""; }

const char* systemLocaleTags() { return systemTags.c_str(); }

void applyLocale() {
  const char* word = choice(kRowLanguage);
  const uint32_t locale = l10nResolve(word[0] != '\0' ? word : systemTags.c_str());
  if (locale == l10nLocale()) return;
  l10nSetLocale(locale);
  if (helpHook) helpHook(l10nLocaleCode());
}

void setHelpLocaleHook(HelpLocaleHook hook) { helpHook = hook; }

}  // namespace tvu::prefs
