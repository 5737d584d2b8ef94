// The product site's pages that the help commands open, in the interface's
// language; the one place the shell builds them, over the maker's site.
#pragma once

#include <optional>
#include <string>

namespace tavlo_app {

// The product site's page for a help command in a locale: the site's root,
// the locale and "/" unless it is empty or "en", the page and "/". None for a
// command without a page ("help.tavlo-help" docs, "help.reference" reference,
// "help.whats-new" news).
std::optional<std::string> helpSiteURL(const std::string& command, const std::string& locale);
// The page in the interface's language now.
std::optional<std::string> helpSiteURLNow(const std::string& command);

// Where a link to the product site's help lands in the help that ships with
// the application: "contents" for the help's root ("docs/", "help/"),
// "reference/tavlo" for the reference's root, else the page's slug (and its
// anchor) when the folder holds that page in English, which every page has.
// None for any other address, or a page that does not ship.
std::optional<std::string> shippedHelpTarget(const std::string& link, const std::string& helpFolder);

}  // namespace tavlo_app
