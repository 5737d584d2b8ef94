// The kinds table and the rules that turn a typed name into a usable base name.
#include <algorithm>
#include <cstring>

#include "editor/assets/new_asset/new_asset.h"
#include "editor/base/l10n.h"

namespace tvu::newasset {
namespace {

// Answers what each kind of asset is called and turns a typed name into one that can be used. The
// kind number indexes one constant table, and the lookups answer with fixed fallbacks for a number
// past its end. A typed name goes through cleanName, which strips what need not have been typed,
// and then through nameProblem, which judges it against the project's files; an empty answer means
// the name can be used. freeName puts its numbered suggestions through the same judgement, so
// suggested and typed names obey one rule.
struct KindRow {
  const char* key;
  const char* title;
  const char* subtitle;
  const char* extension;
  const char* base;
};

// tavlo-texts: texts at 2, 3 (title and subtitle are shown, through a variable)
constexpr KindRow kKinds[kKindCount] = {
    {"script", "Script", "Python code", "py", "script"},
    {"page", "Page", "Markdown page", "md", "notes"},
    {"font", "Font", "Bitmap font", "font.json", "font"},
    {"image", "Image", "Pixel art", "png", "sprite"},
    {"sound-bank", "Sound Bank", "Sound effects", "soundbank", "sounds"},
    {"tilemap", "Tilemap", "Grid of tiles", "tilemap", "level"},
};

struct Alias {
  const char* key;
  uint32_t kind;
};

constexpr Alias kAliases[] = {{"sounds", kSoundBank}, {"sound_bank", kSoundBank}, {"soundbank", kSoundBank},
                              {"sprite", kImage},     {"png", kImage},            {"code", kScript},
                              {"py", kScript},        {"md", kPage},              {"markdown", kPage}};

constexpr const char* kUnknownBase = "asset";
constexpr std::string_view kFontSuffix = ".font";
constexpr std::string_view kFontAtlasEnding = ".font.png";
constexpr std::string_view kSidecarEnding = ".meta.json";
constexpr std::string_view kTrimmed = " \t\n\r";
constexpr char kFirstPrintable = 0x20;

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string kindKey(uint32_t kind) { return kind < kKindCount ? kKinds[kind].key : ""; }
std::string kindName(uint32_t kind) { return kind < kKindCount ? localised(kKinds[kind].title) : ""; }
std::string kindSubtitle(uint32_t kind) { return kind < kKindCount ? localised(kKinds[kind].subtitle) : ""; }
std::string extension(uint32_t kind) { return kind < kKindCount ? kKinds[kind].extension : ""; }
std::string defaultBase(uint32_t kind) { return kind < kKindCount ? kKinds[kind].base : kUnknownBase; }

// Compares exactly, case included, and looks at the table's own keys before the aliases. Null and
// unknown keys both give -1, so the result must be tested before it is used as a kind.
int kindByKey(const char* key) {
  if (key == nullptr) return -1;
  for (uint32_t i = 0; i < kKindCount; ++i) {
    if (std::strcmp(kKinds[i].key, key) == 0) return static_cast<int>(i);
  }
  for (const Alias& alias : kAliases) {
    if (std::strcmp(alias.key, key) == 0) return static_cast<int>(alias.kind);
  }
  return -1;
}

// Endings are compared in lower case but cut from the name as typed, so " Notes.MD " for a page
// becomes "Notes" with its capital kept. Text of nothing but blanks gives an empty name.
std::string cleanName(uint32_t kind, const std::string& typed) {
  const size_t first = typed.find_first_not_of(kTrimmed);
  if (first == std::string::npos) return std::string();
  std::string name = typed.substr(first, typed.find_last_not_of(kTrimmed) - first + 1);
  const std::string suffix = "." + extension(kind);
  // The name must be longer than the ending: ".md" alone stays whole for a page, and nameProblem
  // then refuses its leading dot.
  if (name.size() > suffix.size() && endsWith(lower(name), suffix)) name.resize(name.size() - suffix.size());
  // Catches the half-typed ending of a font: "title.font" becomes "title" here, while
  // "title.font.json" was already cut by the line above.
  if (kind == kFont && name.size() >= kFontSuffix.size() + 1 && endsWith(lower(name), kFontSuffix)) {
    name.resize(name.size() - kFontSuffix.size());
  }
  return name;
}

std::string nameProblem(uint32_t kind, const std::string& name, const std::vector<std::string>& files) {
  if (name.empty()) return localised("Give it a name.");
  // Control characters would end up in file names (a line feed in the middle of
  // one), so they are refused with the other characters a name cannot hold.
  const bool badByte = std::any_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes of 0x80 and up would be negative where char is signed, and accented
    // letters in UTF-8 would be refused as control characters.
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < kFirstPrintable;
  });
  if (name.front() == '.' || badByte) return localised("A name can't hold / \\ or : or start with a dot.");
  if (name.size() > kMaxNameBytes) return localised("That name is too long.");
  // Gathers the files this name would claim, in lower case, so "Hero" collides with an existing
  // "hero.png". A font also claims its atlas and an image its sidecar: "hero" is refused for an
  // image when "hero.meta.json" exists.
  std::vector<std::string> made = {lower(name + "." + extension(kind))};
  if (kind == kFont) made.push_back(lower(name + std::string(kFontAtlasEnding)));
  if (kind == kImage) made.push_back(lower(name + std::string(kSidecarEnding)));
  for (const std::string& file : files) {
    // The claimed names hold no folder, so files inside folders can't collide with them.
    if (file.find('/') != std::string::npos) continue;
    if (std::find(made.begin(), made.end(), lower(file)) != made.end()) {
      return localised("The project already has a file with that name.");
    }
  }
  return std::string();
}

// With "script.py" in the project, "script" is refused and "script2" is tried next. When each
// number up to the last is refused too, the plain start comes back although it still has a
// problem, so a caller has to check the result.
std::string freeName(uint32_t kind, const std::string& base, const std::vector<std::string>& files) {
  const std::string start = base.empty() ? defaultBase(kind) : base;
  if (nameProblem(kind, start, files).empty()) return start;
  for (int32_t n = 2; n <= kLastFreeNumber; ++n) {
    std::string numbered = start + std::to_string(n);
    if (nameProblem(kind, numbered, files).empty()) return numbered;
  }
  return start;
}

}  // namespace tvu::newasset
