// A manifest's object, kind and pack id.
#include "editor/pack_files/pack_manifest_id.h"

#include "editor/pack_files/pack_names.h"

namespace tvu::packs {

const sound::Json* manifestObject(const sound::Json& root) {
  if (root.type == JsonType::Object) return &root;
  if (root.type == JsonType::Array && !root.elements.empty() && root.elements.front().type == JsonType::Object) {
    return &root.elements.front();
  }
  return nullptr;
}

std::string manifestKind(const sound::Json& object) { return object.str("kind", "pack"); }

std::string packIdOf(const sound::Json& object) {
  std::string id = object.str("id", "");
  // The id names the pack's folder in a game and its files in the packs folder.
  return isPackFolderName(id) ? id : std::string();
}

std::string manifestPackId(const char* text, uint64_t length) {
  if (text == nullptr || length == 0) return {};
  sound::Json root;
  if (!sound::parseJson(text, length, root)) return {};
  const sound::Json* object = manifestObject(root);
  if (object == nullptr || manifestKind(*object) != "pack") return {};
  return packIdOf(*object);
}

}  // namespace tvu::packs
