// What the pack library's own files share: manifest reading, archive reading,
// pictures and the title order. Not for readers of the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/pack_files/pack_manifest_id.h"
#include "editor/settings/pack_library.h"

namespace tvu::packs {

// The object's member under `key` when it has that type, else null.
inline const sound::Json* member(const sound::Json& object, std::string_view key, JsonType type) {
  const sound::Json* value = object.get(key);
  return value != nullptr && value->type == type ? value : nullptr;
}

// False when the manifest's facts refuse the entry.
bool readPack(const sound::Json& object, Pack* out);
bool readMechanic(const sound::Json& object, Mechanic* out);

// The archive's files as assets of their kinds (`readPackArchive`).
bool readArchive(const uint8_t* bytes, uint32_t length, std::vector<Asset>* out);

// Decodes the pack's pictures and its cover into the library.
void makePictures(Library& library, Pack& pack);
// The cover decoded from picture bytes; 0 when they do not decode.
uint32_t addCover(Library& library, const std::vector<uint8_t>& bytes);
// Frees the pictures a pack or mechanic holds.
void dropPictures(Library& library, const Pack& pack);
void dropPicture(Library& library, uint32_t id);

// Puts the entry before the first one whose folded title is greater.
void insertByTitle(std::vector<Pack>& packs, Pack pack);
void insertByTitle(std::vector<Mechanic>& mechanics, Mechanic mechanic);

// The pack of that id with its pictures freed, removed from the library.
void removePack(Library& library, size_t index);

// A localised format with its named arguments filled in.
std::string formatted(const char* format, const L10nArg* arguments, uint32_t count);

// "2 images · 1 sound": the counts of the five asset kinds, in kind order.
std::string countWords(const uint32_t (&counts)[kAssetKindCount]);

}  // namespace tvu::packs
