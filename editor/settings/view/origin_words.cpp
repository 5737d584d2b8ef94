// The origin section's and the Origin page's texts.
#include "editor/settings/view/origin_words.h"

#include "editor/base/l10n.h"

namespace tvu::settings {
namespace {

// Holds the texts of the origin pages and builds the sentences that depend on the record or on
// counts. Plain labels are returned as they are; the others fill a pattern through format, and
// join strings the optional parts together. The tables indexed by state have to keep the order
// changed, new, removed, unchanged that the counters use.
L10nLiteral startedStarter = l10nLiteral("Started from the {title} starter");
L10nLiteral startedSample = l10nLiteral("Started from the {title} sample");
L10nLiteral startedSnippet = l10nLiteral("Started from the {title} snippet");
L10nLiteral startedLesson = l10nLiteral("Started from the lesson {title}");
L10nLiteral remixed = l10nLiteral("Remixed from {title}");
L10nLiteral remixedBy = l10nLiteral("Remixed from {title} by {author}");
L10nLiteral startedFrom = l10nLiteral("Started from {title}");
L10nLiteral simple = l10nLiteral("Simple");
L10nLiteral versionWords = l10nLiteral("version {version}");
L10nLiteral notShown = l10nLiteral("not shown on your page");
L10nLiteral originHeading = l10nLiteral("Origin");
L10nLiteral noOrigin = l10nLiteral("This project didn't start from another one.");
L10nLiteral whatButton = l10nLiteral("What I Changed");
L10nLiteral whatHeading = l10nLiteral("What I changed");
L10nLiteral nothingChanged = l10nLiteral("Nothing changed yet.");
L10nLiteral groups[origin::kStateCount] = {l10nLiteral("Changed"), l10nLiteral("New"), l10nLiteral("Removed"),
                                          l10nLiteral("Unchanged")};
L10nLiteral countsWords = l10nLiteral("{added}, {removed}");
L10nLiteral redrawn = l10nLiteral("redrawn");
L10nLiteral changed = l10nLiteral("changed");
L10nLiteral more = l10nLiteral("{count} more");
L10nLiteral sideBySide = l10nLiteral("Side by Side");
L10nLiteral inlineMode = l10nLiteral("Inline");
L10nLiteral sideCaption = l10nLiteral("The original on the left, yours on the right");
L10nLiteral inlineCaptionWords = l10nLiteral("The original's lines marked \u2212, yours marked +");
L10nLiteral notKept = l10nLiteral("The original of this script isn't kept in the project.");
L10nLiteral footFirst =
    l10nLiteral("From the copy of the original's scripts kept in the project (.origin/), so this works offline.");
L10nLiteral footSecond = l10nLiteral("Pictures and sounds are compared by their hash.");

constexpr const char* kSeparator = " \u00B7 ";

// Formats twice: the first call has no buffer and just returns the length, the second writes the
// text. The extra 1 in the size leaves room for the closing zero, which falls on the string's own
// terminator.
std::string format(const char* pattern, const L10nArg* args, uint32_t count) {
  std::string out(l10nFormat(nullptr, 0, pattern, args, count), '\0');
  l10nFormat(out.data(), static_cast<uint32_t>(out.size()) + 1, pattern, args, count);
  return out;
}

// One English text for one and many; the lookup still lets a locale tell them apart.
std::string countWords(const char* english, int64_t count) {
  // The 1 marks an argument that carries a number in its last field; text arguments have 0 there
  // and use the pointer.
  const L10nArg arg{"count", 1, nullptr, count};
  return format(l10nLookupPlural(l10nHash(english), english, english, count), &arg, 1);
}

// An empty part adds nothing, and the separator goes in only between two parts, so a missing
// version or licence leaves no stray dot.
void join(std::string* out, const std::string& part) {
  if (part.empty()) return;
  if (!out->empty()) *out += kSeparator;
  *out += part;
}

}  // namespace

std::string originLine(const origin::Origin& o) {
  // The blank starter gets a name of its own, whatever its title says. Otherwise the title is
  // used, and the id if the title is empty.
  std::string title = o.kind == "starter" && o.id == "StarterBlank" ? simple.text() : !o.title.empty() ? o.title : o.id;
  // The pattern for a kind that none of the checks below knows.
  const char* pattern = startedFrom.text();
  if (o.kind == "starter") pattern = startedStarter.text();
  if (o.kind == "sample") pattern = startedSample.text();
  if (o.kind == "snippet") pattern = startedSnippet.text();
  if (o.kind == "lesson") pattern = startedLesson.text();
  if (o.kind == "remix") pattern = o.author.empty() ? remixed.text() : remixedBy.text();
  // Both arguments are passed for all patterns; the ones without {author} make no use of it.
  const L10nArg args[2] = {{"title", 0, title.c_str(), 0}, {"author", 0, o.author.c_str(), 0}};
  return format(pattern, args, 2);
}

std::string originDetail(const origin::Origin& o) {
  std::string out;
  if (!o.version.empty()) {
    const L10nArg arg{"version", 0, o.version.c_str(), 0};
    join(&out, format(versionWords.text(), &arg, 1));
  }
  join(&out, o.licence);
  if (o.kind != "remix") join(&out, notShown.text());
  return out;
}

std::string summaryWords(const origin::Changes& changes) {
  // tavlo-texts: every text (countWords parts of the summary, through a variable)
  static constexpr const char* kParts[origin::kStateCount] = {"{count} changed", "{count} new", "{count} removed",
                                                             "{count} unchanged"};
  std::string out;
  for (uint32_t s = 0; s < origin::kStateCount; ++s)
    if (changes.counters[s] != 0) join(&out, countWords(kParts[s], changes.counters[s]));
  return out;
}

const char* changedWord(const std::string& name) {
  // The length is checked first, since size() - 4 would wrap around for a shorter name. The match
  // is case-sensitive, so "a.PNG" counts as changed, not redrawn.
  const bool picture = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  return picture ? redrawn.text() : changed.text();
}

// The value of a file row's target. A script with counted lines gives both numbers, even a zero:
// 12 and 0 give "12 added, 0 removed". Files without counts fall back to a word for their state.
std::string rowWords(const origin::Change& c) {
  if (c.script && c.added != -1) {
    const std::string added = countWords("{count} added", c.added);
    const std::string removed = countWords("{count} removed", c.removed);
    const L10nArg args[2] = {{"added", 0, added.c_str(), 0}, {"removed", 0, removed.c_str(), 0}};
    return format(countsWords.text(), args, 2);
  }
  if (c.state == origin::kChanged) return changedWord(c.name);
  return groupWords(c.state);
}

// A state outside the table reads as unchanged instead of indexing past its end.
const char* groupWords(uint8_t state) { return groups[state < origin::kStateCount ? state : uint8_t{origin::kUnchanged}].text(); }

std::string moreWords(int64_t count) {
  const L10nArg arg{"count", 1, nullptr, count};
  return format(more.text(), &arg, 1);
}

std::string unchangedLinesWords(int64_t count) {
  const L10nArg arg{"count", 1, nullptr, count};
  // Unlike countWords this has two English forms: 1 gives "1 unchanged line", 5 gives "5 unchanged
  // lines".
  return format(l10nLookupPlural(l10nHash("{count} unchanged line"), "{count} unchanged line",
                                 "{count} unchanged lines", count),
                &arg, 1);
}

const char* originHeadingWords() { return originHeading.text(); }
const char* noOriginWords() { return noOrigin.text(); }
const char* whatIChangedButtonWords() { return whatButton.text(); }
const char* whatIChangedHeadingWords() { return whatHeading.text(); }
const char* nothingChangedWords() { return nothingChanged.text(); }
const char* sideBySideWords() { return sideBySide.text(); }
const char* inlineWords() { return inlineMode.text(); }
const char* sideBySideCaption() { return sideCaption.text(); }
const char* inlineCaption() { return inlineCaptionWords.text(); }
const char* originalNotKeptWords() { return notKept.text(); }
std::string originFootnote() { return std::string(footFirst.text()) + " " + footSecond.text(); }

}  // namespace tvu::settings
