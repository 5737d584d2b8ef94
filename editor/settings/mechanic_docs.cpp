// A mechanic's title, line, about paragraph, labels and docstrings in the
// interface language, its category names and the Mechanics list's search.
#include <array>
#include <cstring>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/settings/mechanic_text.h"

namespace tvu::mechanics {
namespace {

constexpr std::string_view kFullStop = "\u3002";  // "。"
constexpr std::string_view kWideColon = "\uFF1A";  // "："

struct Category {
  const char* key;
  L10nLiteral name;
};

// The order here is the order categories() returns.
std::array<Category, 6> categoryTable = {{
    {"movement", l10nLiteral("Movement")},
    {"combat", l10nLiteral("Combat")},
    {"collect", l10nLiteral("Collect")},
    {"interface", l10nLiteral("Interface")},
    {"camera", l10nLiteral("Camera")},
    {"world", l10nLiteral("World")},
}};

// Returns a view into `s`, so the text behind it must outlive the result.
std::string_view trimmed(std::string_view s, std::string_view blanks) {
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A missing asset and an empty one both give an empty string, which callers take as a sign to fall
// back.
std::string assetText(const packs::Mechanic& m, const std::string& name) {
  const packs::Asset* asset = m.asset(name);
  return asset == nullptr ? std::string() : std::string(textOf(asset->bytes));
}

// Changes A to Z only. Bytes of multi-byte UTF-8 characters lie outside that range and pass
// through intact.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// A locale code that is missing or empty counts as English.
bool englishInterface() {
  const char* code = l10nLocaleCode();
  return code == nullptr || code[0] == '\0' || std::strcmp(code, "en") == 0;
}

// With `noFallback` an absent translation gives empty text, so the caller can use the mechanic's
// own English fields instead of the English page.
std::string docText(const packs::Mechanic& m, bool noFallback) {
  const char* code = l10nLocaleCode();
  std::string text = assetText(m, "docs/" + std::string(code == nullptr ? "" : code) + ".md");
  if (text.empty() && !noFallback) text = assetText(m, "docs/en.md");
  return text;
}

// Takes the first "# " heading and the first paragraph of a page and ignores what follows. The
// lines of the paragraph are joined with single spaces.
DocHead readDoc(std::string_view page) {
  DocHead head;
  bool begun = false;
  size_t start = 0;
  while (start <= page.size()) {
    size_t end = page.find('\n', start);
    if (end == std::string_view::npos) end = page.size();
    const std::string_view line = trimmed(page.substr(start, end - start), " \t\r\n");
    start = end + 1;
    // A heading counts as the title only before the paragraph has begun. Later or deeper headings
    // fall to the next branch.
    if (line.starts_with("# ") && head.title.empty() && !begun) {
      head.title = trimmed(line.substr(2), " \t\r\n");
    } else if (line.empty() || line.starts_with("#") || line.starts_with("```")) {
      // Blank lines, headings and fences are skipped ahead of the paragraph and end it once it has
      // begun.
      if (begun) break;
    } else {
      if (!head.about.empty()) head.about += ' ';
      head.about += line;
      begun = true;
    }
    if (end == page.size()) break;
  }
  return head;
}

std::string title(const packs::Mechanic& m) {
  if (englishInterface()) return m.title;
  std::string translated = readDoc(docText(m, true)).title;
  return translated.empty() ? m.title : translated;
}

// Shortens the translated paragraph to its first sentence, and uses the English description when
// there is no translated paragraph.
std::string line(const packs::Mechanic& m) {
  if (englishInterface()) return m.description;
  const std::string paragraph = readDoc(docText(m, true)).about;
  if (paragraph.empty()) return m.description;
  size_t cut = std::string::npos;
  if (paragraph.size() >= 2) {
    // The space after the stop is required, so "1.5" doesn't end the sentence. In "Jump high. Then
    // land." the match is at 9, cut becomes 10 and the result is "Jump high." with its stop.
    const size_t stop = paragraph.find(". ");
    if (stop != std::string::npos) cut = stop + 1;
  }
  if (paragraph.size() >= kFullStop.size()) {
    const size_t stop = paragraph.find(kFullStop);
    // cut - 1 is the position of the ASCII stop, so the wide stop wins only when it comes earlier.
    // It spans several bytes, hence the cut after its full size.
    if (stop != std::string::npos && (cut == std::string::npos || stop < cut - 1)) cut = stop + kFullStop.size();
  }
  return cut == std::string::npos ? paragraph : paragraph.substr(0, cut);
}

// Unlike title() and line(), this lets docText fall back to the English page before it resorts to
// the description.
std::string about(const packs::Mechanic& m) {
  std::string paragraph = readDoc(docText(m, false)).about;
  return paragraph.empty() ? m.description : paragraph;
}

// The English docstring is itself the key into the translation table, so editing the English text
// loses its translation until the table follows. Each failed lookup returns the English.
std::string docstring(const packs::Mechanic& m, std::string_view english) {
  // Also guards the next line: past this check the locale code can't be null.
  if (englishInterface() || english.empty()) return std::string(english);
  const packs::Asset* table = m.asset("l10n/" + std::string(l10nLocaleCode()) + ".json");
  sound::Json json;
  if (table == nullptr || !sound::parseJson(reinterpret_cast<const char*>(table->bytes.data()), table->bytes.size(), json) ||
      json.type != JsonType::Object) {
    return std::string(english);
  }
  if (const sound::Json* docstrings = json.get("docstrings"); docstrings != nullptr && docstrings->type == JsonType::Object) {
    const sound::Json* translated = docstrings->get(english);
    if (translated != nullptr && translated->type == JsonType::String && !translated->text.empty()) {
      return translated->text;
    }
  }
  return std::string(english);
}

// Reads the label from the setting's list item in the translated page: "- `speed`: Tempo" gives
// "Tempo".
std::string settingLabel(const packs::Mechanic& m, const packs::MechanicSetting& s) {
  if (englishInterface()) return s.label;
  const std::string page = docText(m, true);
  const std::string marker = "- `" + s.name + "`";
  const size_t found = page.find(marker);
  if (found == std::string::npos) return s.label;
  const size_t from = found + marker.size();
  // Limits the search for a colon to this one line, so an item without a label can't borrow text
  // from the next.
  const size_t lineEnd = page.find('\n', from);
  const std::string_view rest =
      std::string_view(page).substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
  const size_t colon = rest.find(':');
  const size_t wide = rest.find(kWideColon);
  if (colon == std::string_view::npos && wide == std::string_view::npos) return s.label;
  // Whichever colon comes first separates the label. The wide one is skipped by its byte length,
  // not by 1.
  const size_t after = (wide == std::string_view::npos || (colon != std::string_view::npos && colon < wide))
                           ? colon + 1
                           : wide + kWideColon.size();
  return std::string(trimmed(rest.substr(after), " \t\r\n"));
}

std::string code(const packs::Mechanic& m) {
  const std::vector<uint8_t> bytes = fileFor(m, m.module + ".py", l10nLocaleCode());
  return std::string(textOf(bytes));
}

std::string testScene(const packs::Mechanic& m) { return assetText(m, "test/main.py"); }

// Each word of the query has to occur somewhere, in any order and also inside longer words.
// English and translated texts are both searched, so either language finds the mechanic; an empty
// query matches.
bool matches(const packs::Mechanic& m, std::string_view query) {
  std::string haystack = m.title + "\n" + title(m) + "\n" + line(m) + "\n" + m.description;
  for (const packs::MechanicFunction& f : m.functions) haystack += "\n" + f.name;
  haystack = lowerAscii(haystack);
  const std::string words = lowerAscii(query);
  size_t start = 0;
  while (start < words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    // Leading or doubled spaces give empty words, which are skipped.
    if (end > start && haystack.find(std::string_view(words).substr(start, end - start)) == std::string::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Built once from the table on the first call; later calls return the same list.
const std::vector<std::string>& categories() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> list;
    for (const Category& c : categoryTable) list.emplace_back(c.key);
    return list;
  }();
  return keys;
}

const char* categoryName(std::string_view key) {
  for (Category& c : categoryTable) {
    if (key == c.key) return c.name.text();
  }
  // An unknown key gives an empty string, not null.
  return "";
}

}  // namespace tvu::mechanics
