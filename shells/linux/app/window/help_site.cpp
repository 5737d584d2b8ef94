/*
 * Translates between help commands, addresses on the product site and pages in the local help
 * folder. One direction builds an address from a command and a locale; the other takes an address
 * apart, dropping site, query, locale and trailing slashes in turn, and checks the remaining slug
 * against the folder's English pages.
 */
#include "shells/linux/app/window/help_site.h"

#include <cctype>
#include <filesystem>

#include "editor/capi/tvu.h"
#include "editor/prefs/maker_links.h"

namespace tavlo_app {
namespace {

// A language tag as the site's addresses carry it ("fr", "zh-Hans", "pt_BR").
bool isLocaleSegment(const std::string& segment) {
  if (segment.size() < 2 || !std::islower(static_cast<unsigned char>(segment[0])) ||
      !std::islower(static_cast<unsigned char>(segment[1]))) {
    return false;
  }
  for (const char c : segment) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  // The third character tells a tag from a page name: "zh-Hans" passes, "docs" does not.
  return segment.size() == 2 || segment[2] == '-' || segment[2] == '_';
}

bool helpPageShips(const std::string& folder, const std::string& slug) {
  // Slugs come from links, which anyone may write: no step may leave the folder.
  for (const std::string& step : {std::string("/../"), std::string("/./")}) {
    // The added slashes let a step at either end match too: a slug of ".." becomes "/../".
    if (("/" + slug + "/").find(step) != std::string::npos) return false;
  }
  std::error_code error;
  const std::filesystem::path english = std::filesystem::path(folder) / "en";
  // A page is either slug.md or slug/index.md. With the error code passed, a failed lookup counts
  // as no page instead of throwing.
  return std::filesystem::is_regular_file(english / (slug + ".md"), error) ||
         std::filesystem::is_regular_file(english / slug / "index.md", error);
}

}  // namespace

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

// For example, the site followed by "fr/reference/#keys" leaves "reference" with the anchor
// "#keys", and gives "reference/tavlo#keys" if that page ships.
std::optional<std::string> shippedHelpTarget(const std::string& link, const std::string& helpFolder) {
  const std::string site = std::string(tvu::prefs::maker::kWebSite) + "/";
  if (!link.starts_with(site)) return std::nullopt;
  const std::string rest = link.substr(site.size());
  const std::size_t hash = rest.find('#');
  const std::string anchor = hash == std::string::npos ? std::string() : rest.substr(hash);
  // The anchor is cut off before the query is looked for, so a '?' after the '#' stays in the
  // anchor. Without a '#', the whole rest is the path.
  std::string path = rest.substr(0, hash);
  if (const std::size_t query = path.find('?'); query != std::string::npos) path.resize(query);
  const std::size_t first = path.find('/');
  if (first != std::string::npos && isLocaleSegment(path.substr(0, first))) path.erase(0, first + 1);
  while (path.ends_with('/')) path.pop_back();
  // The contents need no page in the folder, and any anchor is dropped.
  if (path == "docs" || path == "help") return std::string("contents");
  if (path == "reference") path = "reference/tavlo";
  if (path.empty() || !helpPageShips(helpFolder, path)) return std::nullopt;
  return path + anchor;
}

}  // namespace tavlo_app
