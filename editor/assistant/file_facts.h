// What the file tools tell about a project file: its version text, its kind,
// whether a client may name it, a script's check by the code editor's checker
// with its diagnostics as JSON, and a setting's current value as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/code/diagnostics.h"

namespace tvu::game {
class Session;
}
namespace tvu::settings {
struct ProjectSettingsDoc;
}

namespace tvu::mcp {

// A name longer than this is no project file's.
inline constexpr size_t kMaxFileName = 128;
// The ending of a script's file name.
inline constexpr std::string_view kScriptEnding = ".py";

// The first 16 lower-case hex digits of the SHA-256 of the bytes.
std::string versionOf(std::string_view bytes);
// "script", "font", "sprite", "sprite_meta", "tilemap", "sound_bank",
// "music_or_sound", "page", "settings" or "other", by the name's ending.
const char* kindOf(std::string_view name);
// Not empty, no "/", no leading ".": a top-level file of the project itself.
bool plainName(std::string_view name);
// A plain name a client may write: at most 128 bytes, no control character,
// none of \ : * ? " < > |, not ending in a full stop or a space.
bool fileNameOk(std::string_view name);
// File bytes seen as text.
std::string_view textOf(const std::vector<uint8_t>& bytes);

// One script checked as the code pane checks it, against the project's other
// scripts as they are now and its mechanics.
std::vector<code::Diagnostic> checkScript(game::Session& session, std::string_view file, std::string_view text);
// The diagnostics as a JSON array of {file, line, column, severity, code,
// message, english}, lines and columns from 1; `errors` gets how many are errors.
std::string diagnosticsJson(std::string_view file, const std::vector<code::Diagnostic>& diagnostics,
                            int64_t* errors);
// Each text as a JSON string, ready for arrayJson.
std::vector<std::string> stringsJson(const std::vector<std::string>& texts);
// A settings key's current value as JSON: title, creator, palette, entry,
// render, scene_size, or an effect's {"on","amount"}; empty for another key.
std::string settingJson(const settings::ProjectSettingsDoc& document, std::string_view key);

}  // namespace tvu::mcp
