// The What's New panel state over the registered news source.
#include "editor/chrome/whats_new.h"

#include <algorithm>

#include "editor/base/app_version.h"
#include "editor/base/l10n.h"
#include "editor/kit/kit_words.h"
#include "editor/base/text_hash.h"

namespace tvu::news {
namespace {

// Indexed by the kind number that press, targetKey and targetName share: 0 close, 1 row, 2 link, 3
// site, 4 got-it. Reordering the names means changing the switches as well.
constexpr const char* kKeyNames[] = {"close", "row", "link", "site", "got-it"};
constexpr uint32_t kKindCount = sizeof kKeyNames / sizeof kKeyNames[0];

// Fills every member, so callers can invoke any of them without a null check. The lambdas capture
// nothing, which is what lets them convert to the plain function pointers of Source.
Source defaults() {
  Source s{};
  s.take = [] { return false; };
  s.seenNow = [] {};
  s.noteMessage = [] {
    char out[128];
    const L10nArg arg{"version", 0, kAppVersion, 0};
    const char* english = "Updated to Tavlo {version}";
    const uint32_t length = l10nFormat(out, sizeof out, l10nLookup(l10nHash(english), english), &arg, 1);
    // Caps the reported length at 127, the buffer less its last byte, so a length of 150 would
    // still construct the string from inside out.
    return std::string(out, std::min<uint32_t>(length, sizeof out - 1));
  };
  s.noteAction = [] { return std::string(l10nLookup(l10nHash("What's New"), "What's New")); };
  s.releases = [](uint32_t) { return std::vector<Release>{}; };
  s.siteUrl = [](const std::string&) { return std::string(); };
  return s;
}

// Built on first use, so a source that registers itself during static initialisation finds it
// ready whatever the order of the files.
Source& current() {
  static Source source = defaults();
  return source;
}

template <typename F>
void keep(F& into, F given, F fallback) {
  into = given ? given : fallback;
}

}  // namespace

void setSource(const Source& source) {
  // Taken fresh, so a null member returns to its default and not to what an earlier source had
  // registered.
  const Source d = defaults();
  Source& s = current();
  keep(s.take, source.take, d.take);
  keep(s.seenNow, source.seenNow, d.seenNow);
  keep(s.noteMessage, source.noteMessage, d.noteMessage);
  keep(s.noteAction, source.noteAction, d.noteAction);
  keep(s.releases, source.releases, d.releases);
  keep(s.siteUrl, source.siteUrl, d.siteUrl);
}

bool take() { return current().take(); }
void seenNow() { current().seenNow(); }
std::string noteMessage() { return current().noteMessage(); }
std::string noteAction() { return current().noteAction(); }

// Takes a snapshot of the releases and starts a new panel, dropping the earlier scroll offset and
// links. Entries are pushed in release order, so one index addresses both panel.entries and
// releases; press and targetName depend on that.
void WhatsNew::open(uint32_t platform, bool atLaunch) {
  releases = current().releases(platform);
  panel = kit::NewsPanel{};
  for (const Release& r : releases) panel.entries.push_back(r.entry);
  panel.gotIt = atLaunch;
  // Offered after an update, the panel opens on the release that was announced, not on later fixes.
  if (atLaunch) {
    for (uint32_t i = 0; i < releases.size(); ++i) {
      // With fixes set on the first two releases and clear on the third, the panel opens on index
      // 2. If all are fixes, panel.open keeps its initial value.
      if (!releases[i].entry.fixes) {
        panel.open = i;
        break;
      }
    }
  }
  siteLink.clear();
  helpLink.clear();
  shown = !releases.empty();
}

uint8_t WhatsNew::press(uint32_t kind, uint32_t index) {
  if (!shown) return kPressNothing;
  // An open index past the end falls back to the first release. With no releases this is still 0,
  // which is why the cases below test for empty before indexing.
  const uint32_t selected = panel.open < releases.size() ? panel.open : 0;
  switch (kind) {
    case 0:
    case 4: shown = false; return kPressClosed;
    case 1:
      // Pressing the row already open changes nothing, so it asks for no redraw and keeps the
      // scroll offset.
      if (index >= releases.size() || index == panel.open) return kPressNothing;
      panel.open = index;
      panel.scroll = 0;
      return kPressRedraw;
    case 2:
      if (releases.empty() || index >= releases[selected].help.size()) return kPressNothing;
      // A slug of "page#anchor" becomes "docs/page#anchor". The owner reads helpLink after
      // kPressHelp, just as it reads siteLink after kPressLink.
      helpLink = "docs/" + releases[selected].help[index];
      return kPressHelp;
    case 3:
      siteLink = current().siteUrl(releases.empty() ? std::string() : releases[selected].version);
      return kPressLink;
    default: return kPressNothing;
  }
}

// A positive dy moves back towards the top. With body edges 100 and 500 and a contentHeight of
// 1000, the offset ranges from 0 to 600: from 50, a dy of -30 gives 80 and a dy of 80 stops at 0.
// Content shorter than the body makes the limit 0. False means nothing moved.
bool WhatsNew::scrollBy(float dy) {
  const float visible = panel.body[3] - panel.body[1];
  const float most = std::max(0.0f, panel.contentHeight - visible);
  const float to = std::clamp(panel.scroll - dy, 0.0f, most);
  if (to == panel.scroll) return false;
  panel.scroll = to;
  return true;
}

std::string WhatsNew::targetKey(uint32_t kind, uint32_t index) {
  if (kind >= kKindCount) return "whats-new";
  std::string key = std::string("whats-new.") + kKeyNames[kind];
  // Only rows and links come in numbers, so the index is ignored for the other kinds.
  if (kind == 1 || kind == 2) key += "." + std::to_string(index);
  return key;
}

// Gives the localised wording, unlike targetKey, whose strings stay the same in every language. A
// row or link index out of range gives an empty string.
std::string WhatsNew::targetName(uint32_t kind, uint32_t index) const {
  const uint32_t selected = panel.open < panel.entries.size() ? panel.open : 0;
  switch (kind) {
    case 0: return l10nLookup(l10nHash("Close"), "Close");
    case 1: return index < panel.entries.size() ? panel.entries[index].title : std::string();
    case 2:
      return !panel.entries.empty() && index < panel.entries[selected].links.size()
                 ? panel.entries[selected].links[index]
                 : std::string();
    case 3: return kit::releaseNotesWord();
    case 4: return kit::gotItWord();
    default: return {};
  }
}

uint64_t WhatsNew::key() const {
  uint64_t k = kFnvOffsetBasis;
  // Each text with its terminating zero, so neighbouring texts cannot trade bytes.
  const auto text = [&k](const std::string& s) { hashBytes(&k, s.c_str(), s.size() + 1); };
  for (const kit::NewsEntry& e : panel.entries) {
    text(e.title);
    text(e.summary);
    for (const std::string& s : e.items) text(s);
    for (const std::string& s : e.links) text(s);
    // One bit per flag: isNew and fixes set with inEnglish clear give 1 + 4 = 5.
    const uint8_t flags = static_cast<uint8_t>(e.isNew | e.inEnglish << 1 | e.fixes << 2);
    hashBytes(&k, &flags, 1);
  }
  // The panel's body and contentHeight are not hashed, so a change in those alone leaves the key
  // as it was.
  hashBytes(&k, &panel.open, sizeof panel.open);
  hashBytes(&k, &panel.scroll, sizeof panel.scroll);
  hashBytes(&k, &panel.gotIt, 1);
  hashBytes(&k, &panel.sheet, 1);
  return k;
}

}  // namespace tvu::news
