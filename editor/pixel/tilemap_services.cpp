// The project model reads and rewrites tilemaps through the tilemap document,
// so a rewritten file keeps its layout and every member the editor carries.
#include "editor/pixel/tilemap_services.h"

#include "editor/pixel/tilemap_doc.h"
#include "editor/project/project_services.h"

namespace tvu::pixel {

bool retargetTilemap(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  TilemapDoc doc;
  if (text.size() > UINT32_MAX || !doc.load(text.data(), static_cast<unsigned>(text.size()))) return false;
  if (doc.image != oldBase) return false;
  doc.image = std::string(newBase);
  *out = doc.json();
  return true;
}

void registerTilemapServices() {
  ProjectServices services = projectServices();
  services.retargetTilemap = retargetTilemap;
  setProjectServices(services);
}

}  // namespace tvu::pixel
