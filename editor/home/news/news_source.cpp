// The news service as the What's New panels' source: releases with their
// headings and help link labels, the update note's words and the address of
// the release notes on the product site.
#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/home/library/help_library.h"
#include "editor/home/news/news.h"
#include "editor/prefs/maker_links.h"

namespace tvu::news {
namespace {

// Byte limits of the formatted heading and note, their NUL included.
constexpr uint32_t kHeadingBytes = 96;
constexpr uint32_t kNoteBytes = 128;

std::string formatted(const char* english, const char* version, uint32_t capacity) {
  std::string out(capacity, '\0');
  const L10nArg arg{"version", 0, version, 0};
  const uint32_t length = l10nFormat(out.data(), capacity, l10nLookup(l10nHash(english), english), &arg, 1);
  out.resize(std::min(length, capacity - 1));
  return out;
}

// The help page's title, else the slug's last part: a link to a page the library lacks still shows.
std::string linkLabel(const std::string& slug) {
  const std::string page = slug.substr(0, slug.find('#'));
  if (const help::Page* p = help::library().page("docs/" + page); p && !p->title.empty()) return p->title;
  const size_t slash = page.rfind('/');
  return slash == std::string::npos ? page : page.substr(slash + 1);
}

}  // namespace

std::string updatedMessage() { return formatted("Updated to Tavlo {version}", kBuildVersion, kNoteBytes); }

std::string updatedAction() { return l10nLookup(l10nHash("What's New"), "What's New"); }

std::string siteBase() { return std::string(prefs::maker::kWebSite) + "/"; }

std::string siteUrl(const std::string& anchor) {
  std::string url = siteBase();
  const std::string locale = l10nLocaleCode();
  if (!locale.empty() && locale != "en") url += locale + "/";
  url += "news";
  if (!anchor.empty()) url += "#" + anchor;
  return url;
}

std::vector<Release> releases(uint32_t platform) {
  std::vector<Release> out;
  for (const Entry& e : entries(platform, l10nLocaleCode())) {
    Release r;
    r.entry.title = formatted("Tavlo {version}", e.version.c_str(), kHeadingBytes);
    r.entry.summary = e.title;
    r.entry.items = e.lines;
    for (const std::string& slug : e.help) r.entry.links.push_back(linkLabel(slug));
    r.entry.isNew = e.isNew;
    r.entry.inEnglish = e.inEnglish;
    r.entry.fixes = !e.notice;
    r.help = e.help;
    r.version = e.version;
    out.push_back(std::move(r));
  }
  return out;
}

void registerNews() {
  Source s{};
  s.take = takeOffer;
  s.seenNow = markSeen;
  s.noteMessage = updatedMessage;
  s.noteAction = updatedAction;
  s.releases = releases;
  s.siteUrl = siteUrl;
  setSource(s);
}

}  // namespace tvu::news
