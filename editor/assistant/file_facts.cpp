// File versions, kinds and names, and the script check the write tools run.
#include "editor/assistant/file_facts.h"

#include <array>
#include <utility>

#include "editor/assistant/json_text.h"
#include "editor/base/sha256.h"
#include "editor/code/text_buffer.h"
#include "editor/project/game_session.h"
#include "editor/settings/project_settings_doc.h"
#include "script/bridge/mechanics.h"

namespace tvu::mcp {
namespace {

// A version is this many hex digits of the file's SHA-256.
constexpr size_t kVersionDigits = 16;

// One row of the kind table: a name that ends with ending has this kind. The comparison is by
// exact bytes, so case matters.
struct KindRule {
  std::string_view ending;
  const char* kind;
};

// Tested in order: a font's atlas is a font before it is a picture.
constexpr std::array<KindRule, 16> kKindRules{{
    {".py", "script"},
    {".font.json", "font"},
    {".font.png", "font"},
    {".png", "sprite"},
    {".meta.json", "sprite_meta"},
    {".tilemap", "tilemap"},
    {".soundbank", "sound_bank"},
    {".wav", "music_or_sound"},
    {".ogg", "music_or_sound"},
    {".mid", "music_or_sound"},
    {".midi", "music_or_sound"},
    {".mod", "music_or_sound"},
    {".xm", "music_or_sound"},
    {".it", "music_or_sound"},
    {".s3m", "music_or_sound"},
    {".md", "page"},
}};

}  // namespace

// The version depends on the bytes alone, not on the name or time, so writing the same content
// back gives the same version. Sixteen hex digits keep 64 bits of the hash.
std::string versionOf(std::string_view bytes) {
  return sha256Hex(bytes.data(), bytes.size()).substr(0, kVersionDigits);
}

const char* kindOf(std::string_view name) {
  // The first ending that fits decides: "hero.font.png" stops at ".font.png" and is a font, while
  // "hero.png" gets as far as ".png" and is a sprite. The settings file is recognised by its whole
  // name only after the table, and the results are string literals, so callers may keep the
  // pointer.
  for (const KindRule& rule : kKindRules) {
    if (name.ends_with(rule.ending)) return rule.kind;
  }
  if (name == game::kSettingsFile) return "settings";
  return "other";
}

bool plainName(std::string_view name) {
  // The emptiness test must stay first, because front() on an empty view is undefined.
  return !name.empty() && name.find('/') == std::string_view::npos && name.front() != '.';
}

bool fileNameOk(std::string_view name) {
  // plainName also rules out an empty name, which the call to back() at the end relies on.
  if (!plainName(name) || name.size() > kMaxFileName) return false;
  for (const char c : name) {
    // Where char is signed, bytes of 0x80 and up are negative. Without the cast they would count
    // as below 0x20, and names with accented or other non-ASCII letters would be refused.
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return name.back() != '.' && name.back() != ' ';
}

// The view borrows the vector's memory and holds only as long as the vector lives and isn't
// changed.
std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The text is passed in apart from the session, so a script can be checked before it is written.
// The session supplies only the surroundings: the other scripts and the mechanics in the settings.
std::vector<code::Diagnostic> checkScript(game::Session& session, std::string_view file, std::string_view text) {
  code::Checker checker;
  // Drops the three characters of ".py", so "enemy.py" is checked as module "enemy". A name
  // shorter than that gives an empty module name instead of a size that wraps round.
  checker.module_name = std::string(file.substr(0, file.size() >= 3 ? file.size() - 3 : 0));
  for (const std::string& name : session.fileNames()) {
    // The checked file is left out of its own siblings, since the session may hold an older text
    // of it than the one being checked.
    if (name == file || !plainName(name) || !name.ends_with(kScriptEnding)) continue;
    const std::vector<uint8_t>* bytes = session.file(name);
    // A listed script without bytes still goes in with an empty source, so the checker knows the
    // module's name.
    checker.siblings.emplace_back(name.substr(0, name.size() - kScriptEnding.size()),
                                  bytes ? std::string(textOf(*bytes)) : std::string());
  }
  const std::vector<uint8_t>* settings = session.file(game::kSettingsFile);
  checker.mechanic_modules = tavlo_script::mechanic_modules(
      tavlo_script::read_project_mechanics(settings ? textOf(*settings) : std::string_view(), nullptr));
  code::TextBuffer buffer;
  buffer.set_text(text);
  return checker.run(buffer);
}

std::string diagnosticsJson(std::string_view file, const std::vector<code::Diagnostic>& diagnostics,
                            int64_t* errors) {
  std::vector<std::string> items;
  int64_t count = 0;
  for (const code::Diagnostic& d : diagnostics) {
    std::string item = "{";
    addText(item, "file", file);
    // The checker counts from 0 and the client from 1. The conversion to double comes before the
    // addition, so adding 1 can't wrap in the integer type.
    addNumber(item, "line", double(d.range.start.line) + 1);
    addNumber(item, "column", double(d.range.start.column) + 1);
    addText(item, "severity", d.error ? "error" : "warning");
    addNumber(item, "code", d.code);
    addText(item, "message", d.sentence);
    addText(item, "english", d.english);
    items.push_back(closeObject(item));
    if (d.error) ++count;
  }
  // The count is optional: a caller that wants only the array passes null.
  if (errors) *errors = count;
  return arrayJson(items);
}

std::vector<std::string> stringsJson(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) {
    std::string item;
    jsonString(item, text);
    out.push_back(std::move(item));
  }
  return out;
}

// Each branch writes one complete JSON value. An unknown key leaves the result empty, which is no
// JSON value, so callers must test for that or pass only known keys.
std::string settingJson(const settings::ProjectSettingsDoc& document, std::string_view key) {
  std::string out;
  if (key == "title") {
    jsonString(out, document.title);
  } else if (key == "creator") {
    jsonString(out, document.creator);
  } else if (key == "palette") {
    jsonString(out, document.defaultPalette);
  } else if (key == "entry") {
    jsonString(out, document.mainScript);
  } else if (key == "render") {
    out = document.effectsOn ? "true" : "false";
  } else if (key == "scene_size") {
    out = "[" + numberText(document.width) + "," + numberText(document.height) + "]";
  } else {
    // A key that is none of the fixed ones is looked up among the effects by its name; if none has
    // it, out stays empty.
    for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
      if (key != settings::effectKey(i)) continue;
      out = "{";
      addFlag(out, "on", document.effects[i].on);
      addNumber(out, "amount", document.effects[i].intensity);
      out = closeObject(out);
    }
  }
  return out;
}

}  // namespace tvu::mcp
