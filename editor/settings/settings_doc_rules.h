// What the settings document's own files share: the keys it owns, how a link
// is made from its entry object, and how kept values compare.
#pragma once

#include <array>
#include <string_view>

#include "editor/base/heap_json.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {

// Top-level keys the document owns; a kept-value edit may not touch them.
inline constexpr std::array<std::string_view, 10> kModelledKeys = {
    "title",  "creator", "player", "packs", "mechanics", "defaultPalette", "sceneSize", "midiSoundfontQuality",
    "render", "experimental"};

bool isModelledKey(std::string_view key);

// A link made from its entry object, which it keeps as it was read.
PackLink packLink(sound::Json entry);
MechanicLink mechanicLink(sound::Json entry);

// The value without the source texts the reader keeps with every object, so a
// kept value holds only what it says.
void dropSourceText(sound::Json& value);

// Same kind and value: numbers numerically, arrays element by element in
// order, objects with the same members in any order.
bool sameJson(const sound::Json& a, const sound::Json& b);

// Generation counts changes and wraps rather than overflowing.
inline void bumpGeneration(int32_t& generation) {
  generation = static_cast<int32_t>(static_cast<uint32_t>(generation) + 1u);
}

}  // namespace tvu::settings
