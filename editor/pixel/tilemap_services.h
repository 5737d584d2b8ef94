// The tilemap document's part of the project services: rewriting a tilemap's
// text when its tileset picture gets a new name.
#pragma once

#include <string>
#include <string_view>

namespace tvu::pixel {

// The tilemap's text with "image" `newBase` when it was `oldBase`; false when
// the text does not load or names another picture.
bool retargetTilemap(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out);

// Registers the tilemap members of tvu::ProjectServices with this document.
void registerTilemapServices();

}  // namespace tvu::pixel
