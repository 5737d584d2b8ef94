// File-list visibility, asset types by ending, read-me files, the file a tab
// names, and the project's default palette.
#include "editor/project/asset_names.h"

#include <algorithm>
#include <cstring>

#include "editor/base/l10n.h"

#include "editor/base/heap_json.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

// Answers questions about project files from their names alone, except the default palette, which
// comes from the settings file's JSON. Small ASCII folding helpers carry the ending and read-me
// tests, so those ignore letter case. The read-me functions build on each other: readMeFiles keeps
// the names that pass fileHidden and readMeFile, and readMeFor picks one from such a list. Nothing
// is remembered between calls.
constexpr std::string_view kHiddenNames[] = {"settings.tavloproj", "cover.png", "storage.json", "pack.json"};
constexpr std::string_view kHiddenEndings[] = {".font.png", ".meta.json", ".ttf", ".otf"};
constexpr std::string_view kGuide = "guide.json";
constexpr std::string_view kReadMeStart = "readme.";
constexpr std::string_view kReadMeEnd = "md";
constexpr std::string_view kReadMeLanguageEnd = ".md";
constexpr const char* kEnglish = "en";

// The suffix must be in lower case, since only the file name is folded before the comparison.
struct Ending {
  const char* suffix;
  const char* type;
};

// ".font.json" is tested before anything that a plain ".json" could match.
constexpr Ending kEndings[] = {
    {".py", "script"},      {".md", "script"},      {".font.json", "font"}, {".png", "image"},  {".jpg", "image"},
    {".jpeg", "image"},     {".tilemap", "tilemap"}, {".soundbank", "sounds"}, {".wav", "audio"}, {".ogg", "audio"},
    {".mp3", "audio"},      {".mod", "audio"},      {".xm", "audio"},       {".it", "audio"},   {".s3m", "audio"},
    {".mid", "audio"},      {".midi", "audio"},
};

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` equals `lower` (written in lower case), `text` folded.
bool sameNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lowerAscii(text[i]) != lower[i]) return false;
  return true;
}

// The length test must come first: for a shorter text the subtraction would wrap and substr would
// throw.
bool endsNoCase(std::string_view text, std::string_view lower) {
  return text.size() >= lower.size() && sameNoCase(text.substr(text.size() - lower.size()), lower);
}

}  // namespace

bool fileHidden(std::string_view name) {
  // Compared with the whole name, so "docs/guide.json" is not hidden by this rule.
  if (name == kGuide) return true;
  const size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // A name ending in "/" leaves an empty last part, which must be caught before front() reads it.
  if (last.empty() || last.front() == '.') return true;
  for (std::string_view hidden : kHiddenNames) {
    // This match is case-sensitive: "cover.png" is hidden but "Cover.png" is not, unlike the
    // endings below.
    if (last == hidden) return true;
  }
  for (std::string_view ending : kHiddenEndings) {
    if (endsNoCase(last, ending)) return true;
  }
  return false;
}

bool endsWithNoCase(const char* name, const char* suffix) {
  if (!name || !suffix) return false;
  const size_t nameLength = std::strlen(name);
  const size_t suffixLength = std::strlen(suffix);
  if (nameLength < suffixLength) return false;
  const char* tail = name + nameLength - suffixLength;
  for (size_t i = 0; i < suffixLength; ++i)
    if (lowerAscii(tail[i]) != suffix[i]) return false;
  return true;
}

const char* fileAssetType(const char* name) {
  // The first matching row wins; a null name matches no row and ends in the empty type.
  for (const Ending& each : kEndings)
    if (endsWithNoCase(name, each.suffix)) return each.type;
  return "";
}

bool readMeFile(std::string_view name, std::string* language) {
  if (name.find('/') != std::string_view::npos) return false;
  if (name.size() < kReadMeStart.size() || !sameNoCase(name.substr(0, kReadMeStart.size()), kReadMeStart)) return false;
  const std::string_view rest = name.substr(kReadMeStart.size());
  // "README.md" leaves "md", without a dot, and is English; "readme.de.md" leaves "de.md", whose
  // code is "de".
  if (sameNoCase(rest, kReadMeEnd)) {
    if (language) *language = kEnglish;
    return true;
  }
  if (!endsNoCase(rest, kReadMeLanguageEnd)) return false;
  const std::string code(rest.substr(0, rest.size() - kReadMeLanguageEnd.size()));
  // "readme..md" gives an empty code, refused here before the locale lookup.
  if (code.size() < 2) return false;
  const int locale = l10nLocaleFind(code.c_str());
  if (locale < 0) return false;
  // Handing out the table's own spelling lets readMeFiles and readMeFor compare codes with ==.
  if (language) *language = l10nLocaleAt(static_cast<uint32_t>(locale)).code;
  return true;
}

std::vector<std::string> readMeFiles(const std::vector<std::string>& names) {
  std::vector<std::string> found;
  std::string language;
  // Locales form the outer loop, so the result follows the table; names of one language keep their
  // given order.
  for (uint32_t locale = 0; locale < l10nLocaleCount(); ++locale) {
    const std::string_view code = l10nLocaleAt(locale).code;
    for (const std::string& name : names) {
      if (!fileHidden(name) && readMeFile(name, &language) && language == code) found.push_back(name);
    }
  }
  return found;
}

std::string readMeFor(const std::vector<std::string>& readMes, std::string_view localeCode) {
  std::string language;
  // The whole list is searched for the wanted locale before English gets a turn, so an earlier
  // "readme.md" cannot win over a matching translation.
  for (std::string_view wanted : {localeCode, std::string_view(kEnglish)}) {
    for (const std::string& name : readMes) {
      if (readMeFile(name, &language) && language == wanted) return name;
    }
  }
  return readMes.empty() ? std::string() : readMes.front();
}

namespace {

// The name less its last extension; a name whose last part has none, or only a leading dot, as it is.
std::string_view withoutExtension(std::string_view name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  // In "v1.2/notes" the last dot belongs to the folder, so the name is returned whole.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return name;
  if (dot == (slash == std::string_view::npos ? 0 : slash + 1)) return name;
  return name.substr(0, dot);
}

}  // namespace

std::string fileForTab(const std::vector<std::string>& names, std::string_view tab) {
  if (tab.empty()) return {};
  const auto has = [&names](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  if (has(tab)) return std::string(tab);
  // The script is tried before other extensions: "hero" means "hero.py" even when "hero.png" comes
  // first in the list.
  std::string script = std::string(tab) + ".py";
  if (has(script)) return script;
  for (const std::string& file : names) {
    if (withoutExtension(file) == tab) return file;
  }
  // This name is not among `names`, so a non-empty result does not prove that the file exists.
  return script;
}

namespace newasset {

std::string projectPalette(const game::Session& session) {
  const std::vector<uint8_t>* settings = session.file(game::kSettingsFile);
  if (settings == nullptr || settings->empty()) return std::string(kDefaultPaletteId);
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root) ||
      root.type != JsonType::Object) {
    return std::string(kDefaultPaletteId);
  }
  const sound::Json* palette = root.get("defaultPalette");
  if (palette == nullptr || palette->type != JsonType::String || palette->text.empty()) {
    return std::string(kDefaultPaletteId);
  }
  // The id is returned as written, without checking that such a palette exists.
  return palette->text;
}

}  // namespace newasset
}  // namespace tvu
