// A pack's words: contents counts, licence line, byte counts, credit lines and
// the link entry.
#include "editor/settings/pack_words.h"

#include <cstdio>

#include "editor/base/heap_json.h"
#include "editor/settings/pack_library_parts.h"

namespace tvu::packs {
namespace {

// Builds the texts shown or stored for a pack. Contents counts and the licence line go through the
// localisation tables and `formatted`, while sizes, credits and the link entry are the same in
// every language. `creditsText` looks packs up in the shared library; the other functions work
// only from their arguments.
constexpr uint64_t kKilo = 1000;
constexpr uint64_t kTenKilo = 10000;
constexpr uint64_t kMega = 1000000;
constexpr std::string_view kSeparator = " \u00B7 ";

struct CountWords {
  const char* singular;
  const char* plural;
};

// tavlo-texts: counts at 1, 2 (a pack's contents, through a variable)
constexpr CountWords kCountWords[kAssetKindCount] = {
    {"{count} image", "{count} images"},     {"{count} sound", "{count} sounds"},
    {"{count} font", "{count} fonts"},       {"{count} tilemap", "{count} tilemaps"},
    {"{count} file", "{count} files"},
};

L10nLiteral byProvider = l10nLiteral("By {provider}");
L10nLiteral publicDomain = l10nLiteral("CC0 (public domain)");

}  // namespace

// Formats twice: the first call, without a buffer, returns the length, and the second fills a
// string of that size. The extra byte in the second call is for the terminator, which lands on the
// string's own. Both calls need the same arguments.
std::string formatted(const char* format, const L10nArg* arguments, uint32_t count) {
  std::string out(l10nFormat(nullptr, 0, format, arguments, count), '\0');
  l10nFormat(out.data(), static_cast<uint32_t>(out.size()) + 1, format, arguments, count);
  return out;
}

std::string countWords(const uint32_t (&counts)[kAssetKindCount]) {
  std::string words;
  for (uint32_t kind = 0; kind < kAssetKindCount; ++kind) {
    if (counts[kind] == 0) continue;
    // Rows are found by the number of the `AssetKind`, so the table must keep the enum's order.
    // Counts {0, 0, 1, 0, 3} give "1 font · 3 files" in English.
    const CountWords& forms = kCountWords[kind];
    // The singular text is the look-up key for both forms, so rewording it also changes which
    // translation is found.
    const char* format = l10nLookupPlural(l10nHash(forms.singular), forms.singular, forms.plural, counts[kind]);
    const L10nArg argument{"count", 1, nullptr, counts[kind]};
    if (!words.empty()) words += kSeparator;
    words += formatted(format, &argument, 1);
  }
  return words;
}

std::string sizeWords(uint64_t bytes) {
  char text[48];
  const auto value = static_cast<double>(bytes);
  if (bytes < kKilo) {
    std::snprintf(text, sizeof text, "%u B", static_cast<unsigned>(bytes));
  } else if (bytes < kTenKilo) {
    // One decimal is kept only below 10,000 bytes: 4,200 gives "4.2 KB" and 12,345 gives "12 KB".
    std::snprintf(text, sizeof text, "%.1f KB", value / kKilo);
  } else if (bytes < kMega) {
    std::snprintf(text, sizeof text, "%.0f KB", value / kKilo);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", value / kMega);
  }
  return text;
}

std::string summary(const Pack& pack) {
  // Assets come from the archive, so before installation there is nothing to count.
  if (!pack.installed) return pack.contents;
  uint32_t counts[kAssetKindCount] = {};
  for (uint32_t kind = 0; kind < kAssetKindCount; ++kind) counts[kind] = pack.count(static_cast<AssetKind>(kind));
  return countWords(counts);
}

std::string licenceLine(const Pack& pack) {
  std::string line;
  if (!pack.provider.empty()) {
    const L10nArg argument{"provider", 0, pack.provider.c_str(), 0};
    line = formatted(byProvider.text(), &argument, 1);
  }
  if (!pack.license.empty()) {
    if (!line.empty()) line += kSeparator;
    // Either the short name or the identifier selects the translated words; other names appear as
    // the manifest wrote them.
    line += pack.license == "CC0" || pack.licence == "CC0-1.0" ? std::string(publicDomain.text()) : pack.license;
  }
  return line;
}

std::string creditsText(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) {
    const Pack* pack = find(id);
    // An id the library does not hold adds no line, and a repeated id adds its line again.
    if (pack == nullptr) continue;
    std::string head = pack->credit;
    // The pack's own credit is used unaltered. Without one, title "Caves", author "North Tiles"
    // and license "CC0" give "Caves by North Tiles, CC0".
    if (head.empty()) {
      head = pack->title;
      if (!pack->author.empty()) head += " by " + pack->author;
      if (!pack->license.empty()) head += ", " + pack->license;
    }
    text += "- " + head;
    if (!pack->sourceURL.empty()) text += " <" + pack->sourceURL + ">";
    if (pack->creditRequired) text += " (credit required by its licence)";
    text += "\n";
  }
  return text;
}

std::string refJson(const Pack& pack) {
  sound::Json entry = jsonObject();
  jsonField(entry, "id") = jsonString(pack.id);
  jsonField(entry, "title") = jsonString(pack.title);
  jsonField(entry, "version") = jsonString(pack.version);
  jsonField(entry, "revision") = jsonNumber(pack.revision);
  return sound::jsonWrite(entry);
}

}  // namespace tvu::packs
