// The bytes each new asset starts with: a one-line script, a welcome page, the
// built-in font (or one made from a font file), a plain picture with its
// sidecar, an empty sound bank and a blank map.
#include <algorithm>
#include <memory>
#include <string>

#include "editor/assets/new_asset/new_asset.h"
#include "editor/base/heap_json.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/font_doc.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/project/game_session.h"
#include "editor/sound/sound_bank.h"

namespace tvu::newasset {
namespace {

// Builds the names and bytes of a new asset's files in memory and adds nothing to the project
// itself. startingFiles() chooses by kind and passes fonts, pictures and maps to a helper each. In
// every list the asset's main file comes first, and an empty list means the asset could not be
// made; create() relies on both.
constexpr std::string_view kPageText = "# New page\n\nWelcome to **Tavlo**.";
constexpr const char* kDefaultFontExtension = "ttf";
constexpr std::string_view kDefaultPalette = "pico8";
// Indexed by the fill option, in the order of the sheet's Transparent, Black and White segments,
// with alpha in the lowest byte.
constexpr uint32_t kFillWords[] = {0x00000000u, 0x000000FFu, 0xFFFFFFFFu};
constexpr int32_t kSmallestGrid = 2;  // the least grid the sprite editor keeps

std::vector<uint8_t> bytesOf(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Without a source file the built-in font is copied and its json relabelled, giving two files.
// With one, the built-in font is only the starting document for a remake, and the source file
// joins the result as a third.
std::vector<StartingFile> fontFiles(const Options& options) {
  const uint8_t* json = nullptr;
  const uint8_t* png = nullptr;
  uint32_t jsonSize = 0;
  uint32_t pngSize = 0;
  game::Session::defaultFont(&json, &jsonSize, &png, &pngSize);
  const std::string& name = options.name;
  if (options.fontSource.empty()) {
    sound::Json font;
    if (json == nullptr || !sound::parseJson(reinterpret_cast<const char*>(json), jsonSize, font) ||
        font.type != JsonType::Object) {
      return {};
    }
    font.text.clear();
    jsonField(font, "name") = jsonString(name);
    jsonField(font, "sourceType") = jsonString("builtin");
    jsonField(font, "characters") = jsonString("ascii");
    return {{name + ".font.json", bytesOf(foundationJson(font, FoundationWriter::Serialization))},
            {name + ".font.png", std::vector<uint8_t>(png, png + pngSize)}};
  }
  font::FontDoc doc;
  if (!doc.load(reinterpret_cast<const char*>(json), jsonSize, png, pngSize, nullptr, 0, nullptr)) return {};
  doc.state.name = name;
  const std::string ext = options.fontExtension.empty() ? kDefaultFontExtension : options.fontExtension;
  const font::Op op =
      doc.remake(doc.state, std::make_shared<const std::vector<uint8_t>>(options.fontSource), ext);
  // Any other kind of operation counts as a failed remake, and a refused commit also yields no
  // files.
  if (op.kind != font::OpKind::snapshot || !doc.commit({op})) return {};
  // Set again after the commit, so the json carries the asset's name whatever state the commit
  // left.
  doc.state.name = name;
  const std::string sourceExt = doc.state.fileExt.empty() ? kDefaultFontExtension : doc.state.fileExt;
  // The document's own copy of the font file is preferred; the chosen bytes stand in when it holds
  // none.
  std::vector<uint8_t> source = doc.state.file ? *doc.state.file : options.fontSource;
  return {{name + ".font.json", bytesOf(doc.json())},
          {name + ".font.png", doc.pngBytes()},
          {name + "." + sourceExt, std::move(source)}};
}

std::vector<StartingFile> imageFiles(const Options& options) {
  const int32_t width = std::clamp(options.width, kMinPictureSide, kMaxPictureSide);
  const int32_t height = std::clamp(options.height, kMinPictureSide, kMaxPictureSide);
  // A fill outside the table becomes transparent.
  const uint32_t word = options.fill < std::size(kFillWords) ? kFillWords[options.fill] : 0;
  // Both sides are widened before multiplying, so the pixel count is not computed in 32-bit signed
  // arithmetic.
  const std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), word);
  std::vector<uint8_t> png = pixel::encodePng(words.data(), width, height);
  if (png.empty()) return {};
  // The grid is the picture's shorter side, so its first animation frame is the
  // whole of a square picture and a strip's frames are squares; it stays hidden.
  const int32_t grid = std::max(kSmallestGrid, std::min(width, height));
  // A 48 by 16 picture, for instance, gets a gridSize of 16.
  std::string sidecar = "{\"gridSize\":" + std::to_string(grid) + ",\"gridEnabled\":false,";
  // The default palette is left out of the sidecar; another id is quoted as a json string.
  if (!options.palette.empty() && options.palette != kDefaultPalette) {
    sidecar += "\"palette\":" + sound::jsonQuote(options.palette) + ",";
  }
  sidecar += "\"editorMode\":\"edit\"}";
  return {{options.name + ".png", std::move(png)}, {options.name + ".meta.json", bytesOf(sidecar)}};
}

std::vector<StartingFile> tilemapFiles(const Options& options) {
  const auto side = [](int32_t value) {
    // Zero or less asks for the default side, while a positive value is brought into the allowed
    // range.
    return value <= 0 ? kDefaultGridSide : std::clamp(value, kMinGridSide, kMaxGridSide);
  };
  const int32_t cell = options.cellSize <= 0 ? kDefaultCellSize : std::min(options.cellSize, kMaxCellSize);
  pixel::TilemapDoc map;
  map.blank(side(options.rows), side(options.columns), cell);
  map.image = options.tileset;
  return {{options.name + ".tilemap", bytesOf(map.json())}};
}

}  // namespace

// The order matters to create(): it returns the first name, and takes the second file of an image
// as its sidecar.
std::vector<StartingFile> startingFiles(const Options& options) {
  const std::string& name = options.name;
  switch (options.kind) {
    case kScript:
      return {{name + ".py", bytesOf("# " + name + ".py\n")}};
    case kPage:
      return {{name + ".md", bytesOf(kPageText)}};
    case kFont:
      return fontFiles(options);
    case kImage:
      return imageFiles(options);
    case kSoundBank: {
      sound::SoundBank bank;
      bank.name = name;
      return {{name + ".soundbank", bank.save()}};
    }
    case kTilemap:
      return tilemapFiles(options);
    default:
      return {};
  }
}

}  // namespace tvu::newasset
