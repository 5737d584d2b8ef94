// Reading the release notes for a platform and locale, and the launch
// bookkeeping: what the person saw last lives in preference row 22, and an
// announced release newer than that is offered once.
#include <algorithm>

#include "editor/base/heap_json.h"
#include "editor/home/library/help_document.h"
#include "editor/home/library/help_front_matter.h"
#include "editor/home/news/news.h"
#include "editor/home/news/news_data.h"
#include "editor/prefs/prefs.h"

namespace tvu::news {
namespace {

// The second and third parts of a version are two digits each in its number.
constexpr uint32_t kMaxMinorPart = 99;
// Parts a version text may have; versionNumber leaves the missing ones at zero, so "26.7" reads as
// 26.7.0.
constexpr uint32_t kVersionParts = 3;
// The largest first part whose number still fits 32 bits with both other parts at 99. It works out
// to 429495, giving at most 4294959999; 429496 could pass UINT32_MAX.
constexpr uint32_t kMaxMajorPart = (UINT32_MAX - kMaxMinorPart * 100 - kMaxMinorPart) / 10000;

// One per process. The text and the launch fields have separate lifetimes: setJson changes only
// the text, reset only the launch fields.
struct State {
  std::string text;
  // Says whether text is in force, since an empty text may have been set on purpose.
  bool textSet = false;
  bool launched = false;
  // The preference row as launch found it. It is kept apart because takeOffer and markSeen
  // overwrite the row while entries still needs the old value to mark what is new.
  uint32_t seenBefore = 0;
  // Zero means that no offer waits.
  uint32_t pendingNumber = 0;
};

State& state() {
  static State s;
  return s;
}

// A value of the wrong type counts as absent, which lets callers read malformed notes without
// checks of their own. The result points into the parsed tree and is good only while that tree
// lives.
const sound::Json* member(const sound::Json& object, std::string_view key, JsonType type) {
  if (object.type != JsonType::Object) return nullptr;
  const sound::Json* v = object.get(key);
  return v && v->type == type ? v : nullptr;
}

std::string textOf(const sound::Json& object, std::string_view key) {
  const sound::Json* v = member(object, key, JsonType::String);
  return v ? v->text : std::string();
}

std::vector<std::string> textsOf(const sound::Json& object, std::string_view key) {
  std::vector<std::string> out;
  if (const sound::Json* list = member(object, key, JsonType::Array)) {
    for (const sound::Json& e : list->elements) {
      if (e.type == JsonType::String) out.push_back(e.text);
    }
  }
  return out;
}

// The locale's member of "locales"; English (noting so) when the locale has none.
const sound::Json* localeMember(const sound::Json& locales, const char* locale, bool* inEnglish) {
  *inEnglish = false;
  if (locales.type != JsonType::Object) return nullptr;
  const std::string code = locale ? locale : "";
  if (!code.empty()) {
    if (const sound::Json* exact = member(locales, code, JsonType::Object)) return exact;
    // "zh-Hans-CN" gives "zh", which accepts the key "zh" or one such as "zh-Hans", but not "zho".
    // The first match in member order wins. A code without a separator is its own prefix.
    const std::string prefix = code.substr(0, code.find_first_of("-_"));
    for (const sound::JsonMember& m : locales.members) {
      if (m.value.type != JsonType::Object) continue;
      if (m.key == prefix || (m.key.size() > prefix.size() && m.key.compare(0, prefix.size(), prefix) == 0 &&
                              m.key[prefix.size()] == '-')) {
        return &m.value;
      }
    }
  }
  const sound::Json* english = member(locales, "en", JsonType::Object);
  // A missing locale, or one beginning with "en", did not ask for another language, so English is
  // no substitute there.
  if (english && !code.empty() && code.compare(0, 2, "en") != 0) *inEnglish = true;
  return english;
}

// Every flag must agree, and a line with an "only" list must also name the platform. For "!net"
// the line is hidden when flagShown("net") is true; for "net", when it is false.
bool lineShown(const sound::Json& line, const char* platform) {
  for (const std::string& flag : textsOf(line, "flags")) {
    const bool negated = !flag.empty() && flag[0] == '!';
    if (help::flagShown(std::string_view(flag).substr(negated ? 1 : 0)) == negated) return false;
  }
  if (member(line, "only", JsonType::Array)) {
    const std::vector<std::string> only = textsOf(line, "only");
    if (!platform || std::find(only.begin(), only.end(), platform) == only.end()) return false;
  }
  return true;
}

// Keeps the first block alone, so a line of the notes should be a single paragraph. Text that
// parses to no block comes back unchanged.
std::string plainLine(const std::string& text) {
  const help::Document doc = help::parse(text);
  return doc.blocks.empty() ? text : help::plainText(doc.blocks[0].runs);
}

// Raises the row and never lowers it, so running an older build does not forget what a newer one
// recorded.
void storeBuildNumberIfLower() {
  if (static_cast<uint32_t>(prefs::value(prefs::kRowWhatsNewSeen)) < buildNumber()) {
    prefs::set(prefs::kRowWhatsNewSeen, static_cast<int32_t>(buildNumber()));
  }
}

}  // namespace

// Packs the parts so that plain integer comparison orders versions: "26.6.1" becomes 26 * 10000 +
// 6 * 100 + 1 = 260601. Zero stands for a malformed text, and callers treat it as no version.
uint32_t versionNumber(const char* text) {
  if (!text || !*text) return 0;
  uint32_t part[kVersionParts] = {};
  uint32_t i = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '.') {
      // The third dot is refused here, before part could be indexed past its end.
      if (++i == kVersionParts) return 0;
    } else if (*p >= '0' && *p <= '9') {
      const uint64_t grown = uint64_t{part[i]} * 10 + static_cast<uint32_t>(*p - '0');
      // The first part has no limit of its own; it only must not wrap the number.
      if (grown > (i == 0 ? kMaxMajorPart : kMaxMinorPart)) return 0;
      part[i] = static_cast<uint32_t>(grown);
    } else {
      return 0;
    }
  }
  return part[0] * 10000 + part[1] * 100 + part[2];
}

uint32_t buildNumber() { return versionNumber(kBuildVersion); }

// The pieces are joined on first use and kept. The reference is to the shared text, which a later
// setJson changes in place.
const std::string& json() {
  State& s = state();
  if (!s.textSet) {
    s.text.clear();
    for (const char* piece : kNewsPieces) s.text += piece;
    s.textSet = true;
  }
  return s.text;
}

// Null drops the override, and the next json() joins the built-in pieces again. An empty text is
// an override of its own and yields no entries.
void setJson(const char* text) {
  State& s = state();
  s.textSet = text != nullptr;
  s.text = text ? text : "";
}

// The index is the platform's number, so the order matters; the words are those the "only" lists
// use. An unknown platform gives null, which makes lineShown hide every line that has such a list.
const char* platformName(uint32_t platform) {
  constexpr const char* kNames[] = {"mac", "windows", "ipad", "web"};
  return platform < std::size(kNames) ? kNames[platform] : nullptr;
}

// Parses the text anew on each call. Text that fails to parse gives an empty list, and a faulty
// entry is skipped without losing the others.
std::vector<Entry> entries(uint32_t platform, const char* locale) {
  std::vector<Entry> out;
  const std::string& text = json();
  sound::Json root;
  if (!sound::parseJson(text.data(), text.size(), root)) return out;
  const sound::Json* list = member(root, "entries", JsonType::Array);
  if (!list) return out;
  const char* platformWord = platformName(platform);
  for (const sound::Json& e : list->elements) {
    Entry entry;
    entry.version = textOf(e, "version");
    entry.number = versionNumber(entry.version.c_str());
    // Drops malformed versions, whose number is 0, and releases later than this build.
    if (entry.number < 1 || entry.number > buildNumber()) continue;
    const sound::Json* locales = member(e, "locales", JsonType::Object);
    const sound::Json* texts = locales ? localeMember(*locales, locale, &entry.inEnglish) : nullptr;
    if (!texts) continue;
    entry.title = textOf(*texts, "title");
    entry.alt = textOf(*texts, "alt");
    if (const sound::Json* lines = member(*texts, "lines", JsonType::Array)) {
      for (const sound::Json& line : lines->elements) {
        if (!lineShown(line, platformWord)) continue;
        std::string shown = plainLine(textOf(line, "text"));
        if (!shown.empty()) entry.lines.push_back(std::move(shown));
      }
    }
    entry.help = textsOf(e, "help");
    const sound::Json* notice = member(e, "notice", JsonType::Boolean);
    entry.notice = notice && notice->boolean;
    entry.still = textOf(e, "still");
    out.push_back(std::move(entry));
  }
  // Sorting comes before the cut so that the newest releases survive it; equal versions keep their
  // order in the text.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.number > b.number; });
  if (out.size() > kMaxEntries) out.resize(kMaxEntries);
  const State& s = state();
  for (size_t i = 0; i < out.size(); ++i) {
    // With 260601 seen before, 26.8 and 26.7 are new and 26.6.1 is not. Without a launch or an
    // earlier record there is nothing to compare with, so the newest alone is marked.
    out[i].isNew = s.launched && s.seenBefore != 0 ? out[i].number > s.seenBefore : i == 0;
  }
  return out;
}

// Runs once until reset, and must read the row before anything here writes it.
void launch(bool usedBefore) {
  State& s = state();
  if (s.launched) return;
  const uint32_t seen = static_cast<uint32_t>(prefs::value(prefs::kRowWhatsNewSeen));
  s.seenBefore = seen;
  s.launched = true;
  s.pendingNumber = 0;
  // A zero row alone is ambiguous: a first use stores this build and offers nothing, while someone
  // who used the editor before goes on, with every announced release counting as unseen.
  if (seen == 0 && !usedBefore) {
    prefs::set(prefs::kRowWhatsNewSeen, static_cast<int32_t>(buildNumber()));
    return;
  }
  uint32_t newest = 0;
  // Just the number and the notice are used, so the locale matters only in that an entry needs
  // English texts to count.
  for (const Entry& e : entries(prefs::devicePlatform(), "en")) {
    if (e.notice && e.number > seen) newest = std::max(newest, e.number);
  }
  s.pendingNumber = newest;
  // While an offer waits the row keeps its old value; takeOffer or markSeen moves it.
  if (newest == 0) storeBuildNumberIfLower();
}

bool pending() { return state().pendingNumber != 0; }
uint32_t pendingVersion() { return state().pendingNumber; }

// Clearing the number first makes a second call return false. The row gets this build's number,
// not the offered one, so fixes newer than the announced release count as seen too.
bool takeOffer() {
  State& s = state();
  if (s.pendingNumber == 0) return false;
  s.pendingNumber = 0;
  prefs::set(prefs::kRowWhatsNewSeen, static_cast<int32_t>(buildNumber()));
  return true;
}

void markSeen() {
  State& s = state();
  s.pendingNumber = 0;
  // Before launch the row stays untouched, as launch still has to compare against it.
  if (s.launched) storeBuildNumberIfLower();
}

uint32_t seenBefore() { return state().seenBefore; }

// Lets launch run again; the notes' text and the preference row stay as they are.
void reset() {
  State& s = state();
  s.launched = false;
  s.pendingNumber = 0;
  s.seenBefore = 0;
}

}  // namespace tvu::news
