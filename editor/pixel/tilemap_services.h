// The tilemap document's part of the project services: rewriting a tilemap's
// text when its tileset picture gets a new name, and counting and renaming the
// things drawn with a picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::pixel {

// The tilemap's text with "image" `newBase` when it was `oldBase`; false when
// the text does not load or names another picture.
bool retargetTilemap(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out);

// Things named `imageBase`, and things named after a kind drawn with it under
// another name; 0 when the text does not load.
int32_t thingsDrawnWith(std::string_view text, std::string_view imageBase);

// The tilemap's text with the things named `oldBase` and the kinds drawn with
// it renamed; false when the text does not load or nothing uses `oldBase`.
bool renameTilemapThings(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out);

// Registers the tilemap members of tvu::ProjectServices with this document.
void registerTilemapServices();

}  // namespace tvu::pixel
