// The project model reads and rewrites tilemaps through the tilemap document,
// so a rewritten file keeps its layout and every member the editor carries.
#include "editor/pixel/tilemap_services.h"

#include <set>

#include "editor/pixel/tilemap_doc.h"
#include "editor/project/project_services.h"

namespace tvu::pixel {

namespace {

bool loadText(TilemapDoc& doc, std::string_view text) {
  return text.size() <= UINT32_MAX && doc.load(text.data(), static_cast<unsigned>(text.size()));
}

}  // namespace

bool retargetTilemap(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  TilemapDoc doc;
  if (!loadText(doc, text)) return false;
  if (doc.image != oldBase) return false;
  doc.image = std::string(newBase);
  *out = doc.json();
  return true;
}

int32_t thingsDrawnWith(std::string_view text, std::string_view imageBase) {
  TilemapDoc doc;
  if (imageBase.empty() || !loadText(doc, text)) return 0;
  const std::string base(imageBase);
  int32_t count = doc.countNamed(base);
  // Kind names may repeat in a file; their things count once.
  std::set<std::string> counted{base};
  for (const TileKind& kind : doc.kinds) {
    if (kind.sprite == base && counted.insert(kind.name).second) count += doc.countNamed(kind.name);
  }
  return count;
}

bool renameTilemapThings(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  TilemapDoc doc;
  if (!loadText(doc, text) || !doc.renameThings(std::string(oldBase), std::string(newBase))) return false;
  *out = doc.json();
  return true;
}

void registerTilemapServices() {
  ProjectServices services = projectServices();
  services.retargetTilemap = retargetTilemap;
  services.thingsDrawnWith = thingsDrawnWith;
  services.renameThings = renameTilemapThings;
  setProjectServices(services);
}

}  // namespace tvu::pixel
