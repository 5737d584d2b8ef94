// Reading a project's pack links from its settings.
#include "editor/pack_files/pack_links.h"

#include "editor/base/heap_json.h"
#include "editor/pack_files/pack_names.h"

namespace tvu::packs {

// An unusable element is skipped on its own and the rest still count. Two links with the same
// folder are both returned; placePackFiles settles which one fills it.
std::vector<PackLink> linkedPacks(const std::vector<uint8_t>* settings) {
  std::vector<PackLink> links;
  if (settings == nullptr || settings->empty()) return links;
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root)) return links;
  const sound::Json* list = root.type == JsonType::Object ? root.get("packs") : nullptr;
  if (list == nullptr || list->type != JsonType::Array) return links;
  for (const sound::Json& each : list->elements) {
    if (each.type != JsonType::Object) continue;
    PackLink link{each.str("id", ""), each.str("alias", "")};
    if (link.id.empty()) continue;
    if (link.folder.empty()) link.folder = link.id;
    // Tested after the fallback, so an id standing in for an empty alias has to pass as a folder
    // name too.
    if (!isPackFolderName(link.folder)) continue;
    links.push_back(std::move(link));
  }
  return links;
}

}  // namespace tvu::packs
