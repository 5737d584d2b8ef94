/*
 * Maps three help commands to pages under kWebSiteRoot, with a folder for the locale in between
 * unless it is empty or "en": "help.reference" with "de" gives the root followed by
 * "de/reference/".
 */
#include "shells/linux/app/home/help_site.h"

namespace tavlo_app {

std::optional<std::string> helpSiteURL(const std::string& command, const std::string& locale) {
  const char* page = command == "help.tavlo-help"  ? "docs"
                     : command == "help.reference" ? "reference"
                     : command == "help.whats-new" ? "news"
                                                   : nullptr;
  if (page == nullptr) return std::nullopt;
  std::string address = kWebSiteRoot;
  // English pages stand at the site's root.
  if (!locale.empty() && locale != "en") address += locale + "/";
  return address + page + "/";
}

}  // namespace tavlo_app
