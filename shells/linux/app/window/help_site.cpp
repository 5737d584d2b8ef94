#include "shells/linux/app/window/help_site.h"

#include "editor/capi/tvu.h"
#include "editor/prefs/maker_links.h"

namespace tavlo_app {

std::optional<std::string> helpSiteURL(const std::string& command, const std::string& locale) {
  const char* page = command == "help.tavlo-help"  ? "docs"
                     : command == "help.reference" ? "reference"
                     : command == "help.whats-new" ? "news"
                                                   : nullptr;
  if (page == nullptr) return std::nullopt;
  std::string address = std::string(tvu::prefs::maker::kWebSite) + "/";
  // English pages stand at the site's root.
  if (!locale.empty() && locale != "en") address += locale + "/";
  return address + page + "/";
}

std::optional<std::string> helpSiteURLNow(const std::string& command) {
  const char* locale = tvu_locale();
  return helpSiteURL(command, locale != nullptr ? locale : "");
}

}  // namespace tavlo_app
