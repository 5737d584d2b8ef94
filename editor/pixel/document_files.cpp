// A pixel view's document as the project files it is saved in, for the window
// root to hand to the game before it lets the view go.
#include "editor/pixel/document_files.h"

#include "editor/pixel/font_view.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/tilemap_view.h"

namespace tvu::pixel {
namespace {

constexpr std::string_view kPictureExtension = ".png";
constexpr std::string_view kFontExtension = ".font.json";

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The name less its extension, or empty when it does not end so.
std::string stemOf(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size() || !name.ends_with(extension)) return {};
  return std::string(name.substr(0, name.size() - extension.size()));
}

}  // namespace

std::vector<DocumentFile> editedDocumentFiles(View& view, std::string_view shownFile) {
  std::vector<DocumentFile> files;
  if (auto* sprite = dynamic_cast<SpriteView*>(&view)) {
    const std::string stem = stemOf(shownFile, kPictureExtension);
    if (stem.empty() || sprite->doc.generation == sprite->filesGeneration) return files;
    files.push_back({std::string(shownFile), sprite->doc.png()});
    files.push_back({stem + ".meta.json", bytesOf(sprite->doc.metaJson())});
  } else if (auto* map = dynamic_cast<TilemapView*>(&view)) {
    if (map->document.generation == map->filesGeneration) return files;
    files.push_back({std::string(shownFile), bytesOf(map->document.json())});
  } else if (auto* font = dynamic_cast<font::FontView*>(&view)) {
    const std::string stem = stemOf(shownFile, kFontExtension);
    if (stem.empty() || static_cast<uint32_t>(font->document.generation) == font->filesGeneration) return files;
    files.push_back({std::string(shownFile), bytesOf(font->document.json())});
    files.push_back({stem + ".font.png", font->document.pngBytes()});
    if (font->document.state.file) {
      files.push_back({stem + "." + font->document.state.fileExt, *font->document.state.file});
    }
  }
  return files;
}

}  // namespace tvu::pixel
