// What a pack or mechanic manifest is, as far as where its files go depends on
// it: which object holds its facts, its kind, and the id a pack is kept under.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/heap_json.h"

namespace tvu::packs {

// The manifest's object: the root, or the first element of a root array; null
// for anything else (an empty array included).
const sound::Json* manifestObject(const sound::Json& root);
// The manifest's "kind": "pack" when absent or not a text.
std::string manifestKind(const sound::Json& object);
// The "id" of a pack manifest's object when it can name a folder; else empty,
// and the pack is refused.
std::string packIdOf(const sound::Json& object);
// The id under which the pack that a manifest's bytes describe is kept; empty
// when they are no manifest, describe a mechanic or anything but a pack, or
// name a refused id.
std::string manifestPackId(const char* text, uint64_t length);

}  // namespace tvu::packs
