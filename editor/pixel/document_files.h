// The project files a sprite, tilemap or font view saves its document as: the
// bytes the host's edit sync would copy into the game, for a view that is about
// to go before the host has copied them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu {

class View;

namespace pixel {

struct DocumentFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The files of the document a pixel view shows as `shownFile` ("hero.png",
// "level.tilemap", "title.font.json"): a picture with its sidecar, a map's
// text, or a font's description, atlas and source font. Empty for any other
// view and for a document that has not changed since the view last took its
// file from the project.
std::vector<DocumentFile> editedDocumentFiles(View& view, std::string_view shownFile);

}  // namespace pixel
}  // namespace tvu
