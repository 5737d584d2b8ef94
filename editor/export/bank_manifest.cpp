// The sounds a sound bank's manifest lists, read all or nothing.
#include <limits>

#include "editor/export/export_forms.h"
#include "editor/export/scoped_arena.h"
#include "editor/export/stored_zip.h"

namespace tvu::exporter {
namespace {

// Lists the sounds named by the manifest inside a zipped sound bank held in memory. The result is
// cleared, the archive unpacked, and the first entry with the manifest's name checked while a
// local list fills; that list is handed over only once every sound has passed. One malformed sound
// therefore leaves the result empty.
bool readSounds(const Entry& manifest, std::vector<BankSound>* out) {
  if (manifest.bytes.empty() || manifest.bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
  // The parsed tree lives in this arena, so no node may be used after the function returns.
  ScopedArena scoped;
  const JsonValue* root = jsonParse(reinterpret_cast<const char*>(manifest.bytes.data()),
                                    static_cast<uint32_t>(manifest.bytes.size()), &scoped.arena);
  // The bank's own name must be a string, although it is not passed on.
  if (root == nullptr || root->type != JsonType::Object || !isString(root->get("name"))) return false;
  const JsonValue* sounds = root->get("sounds");
  if (sounds == nullptr || sounds->type != JsonType::Array) return false;
  std::vector<BankSound> read;
  for (const JsonValue* sound = sounds->first; sound != nullptr; sound = sound->next) {
    if (sound->type != JsonType::Object) return false;
    const JsonValue* name = sound->get("name");
    const JsonValue* file = sound->get("file");
    if (!isString(name) || !isString(file)) return false;
    const JsonValue* tags = sound->get("tags");
    // Absent or null tags pass. Otherwise they must be an array of strings: ["a", 3] rejects the
    // whole manifest.
    if (tags != nullptr && tags->type != JsonType::Null) {
      if (tags->type != JsonType::Array) return false;
      for (const JsonValue* tag = tags->first; tag != nullptr; tag = tag->next) {
        if (tag->type != JsonType::String) return false;
      }
    }
    read.push_back({name->text, file->text});
  }
  *out = std::move(read);
  return true;
}

}  // namespace

bool bankManifest(const uint8_t* bytes, uint64_t length, std::vector<BankSound>* out) {
  if (out == nullptr) return false;
  out->clear();
  std::vector<Entry> entries;
  if (!unzip(bytes, length, &entries)) return false;
  for (const Entry& entry : entries) {
    if (entry.name == "manifest.json") {
      // The outcome is not passed on: true from this function means the archive opened, and an
      // unreadable or absent manifest shows as an empty list.
      readSounds(entry, out);
      break;
    }
  }
  return true;
}

}  // namespace tvu::exporter
