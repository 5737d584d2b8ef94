// Which styles can fill a list, and the art lists of a starters file.
#include "editor/assets/art_list.h"
#include "editor/assets/house.h"
#include "editor/base/heap_json.h"

namespace tvu {
namespace art {

bool canFill(const std::vector<Role>& roles, uint32_t style) {
  if (style >= kStyleCount) return false;
  if (style == kGenerated || style == kFlat || style == kPlaceholders) return true;
  // Pixel and 1-bit only redraw pictures that exist.
  for (const Role& role : roles) {
    if (role.house == nullptr && !role.tiles) return false;
  }
  return true;
}

std::vector<StarterList> starterLists(const char* text, size_t length) {
  std::vector<StarterList> lists;
  sound::Json root;
  if (text != nullptr && sound::parseJson(text, length, root) && root.type == JsonType::Array) {
    for (const sound::Json& element : root.elements) {
      const sound::Json* art = element.get("art");
      const std::string id = element.str("id", "");
      if (art == nullptr || id.empty()) continue;
      const std::string artText = sound::jsonWrite(*art);
      StarterList list{id, {}};
      if (parseArtList(artText.data(), artText.size(), &list.roles, nullptr)) lists.push_back(std::move(list));
    }
  }
  lists.push_back({"house", houseList()});
  return lists;
}

}  // namespace art
}  // namespace tvu
