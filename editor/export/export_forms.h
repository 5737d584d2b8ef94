// What the exporter reads of a project's files: whether a sprite's sidecar
// goes into an export, the instruments a MIDI file uses, and the exported form
// of the settings. A sound bank's manifest is read as every runner reads it
// (formats/bank_manifest.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/export/swift_json.h"
#include "editor/base/json_tree.h"

namespace tvu::exporter {

// Numbers below this size hold whole values exactly (2^53).
inline constexpr double kWholeLimit = 9007199254740992.0;

// Whether the value is there and is a string.
inline bool isString(const JsonValue* v) { return v != nullptr && v->type == JsonType::String; }

// True when a ".meta.json" is well-formed and holds at least one animation.
bool metaKeepsAnimations(const uint8_t* bytes, uint64_t length);
// Sets the flag of every program a Standard MIDI File's melodic channels select
// (their program changes, and program 0 where a channel sounds before its
// first change), and the drum flag when it plays notes on channel 10. The
// flags start cleared by the caller.
void analyzeMidi(const uint8_t* bytes, uint64_t length, std::array<bool, 256>* programs, bool* drums);

// The writer's tree of a parsed value; nulls are left out, a null root is "".
SwiftJson fromJsonValue(const JsonValue* value);
// The settings as a game carries them: only the keys the player reads, with
// ids for the given asset names. False, writing nothing, when a text is given
// and is no JSON object; an absent text reads as an empty document.
bool settingsForExport(const char* text, uint64_t length, const std::vector<std::string>& assetNames,
                       std::string* out, uint64_t* randomState);

}  // namespace tvu::exporter
