// tvu::assets::AssetIndex: a game session's pictures, sounds, music, fonts and
// tilemaps by the names scripts write, with the facts a script editor shows
// (sizes, animations, lengths, formats, metrics) and decoded thumbnails. It
// follows the session's file generation and reads again only what changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/picture/palette.h"
#include "editor/picture/png_codec.h"
#include "editor/project/asset_facts.h"

namespace tvu {

namespace game {
class Session;
}

namespace assets {

struct Clip {
  std::string name;
  float fps = 0;
  std::vector<int16_t> tiles;
};

// Fields that do not apply to an asset's kind stay zero or empty.
struct Asset {
  Kind kind = Kind::Image;
  std::string name;    // the file name less its kind's extension, as scripts write it
  std::string file;    // the project file
  std::string folder;  // before the first "/" of the file (of the bank, for a bank's sound)
  bool builtIn = false;  // the built-in default font
  int32_t width = 0;     // image: its PNG; font: its atlas
  int32_t height = 0;
  int32_t gridSize = 0;     // image: 8 when the sidecar says none and the picture has clips
  std::vector<Clip> clips;  // image: the sidecar's animations
  std::string bank;         // sound inside a bank: the bank's name without folders
  float seconds = 0;        // sound
  std::string format;       // music: its extension in lower case, without the dot
  int32_t fontSize = 0;     // font
  int32_t lineHeight = 0;
  int32_t columns = 0;  // tilemap
  int32_t rows = 0;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  std::string image;  // tilemap: the tileset picture
};

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  pixel::Pixels pixels;  // empty when the bytes did not decode
};

// FNV-1a 64 of the seed's eight bytes, then, when the bytes exist, their
// length's eight bytes and the bytes (both numbers least significant byte first).
uint64_t hashBytes(const std::vector<uint8_t>* bytes, uint64_t seed);

struct AssetIndex {
  // Whether the index was rebuilt: for another session, a new file generation, or the first time.
  bool sync(game::Session* session);
  void rebuild();
  // The assets of one kind, in index order.
  std::vector<const Asset*> of(Kind kind) const;
  // The first asset of the kind whose name is `name` byte for byte, or null.
  const Asset* find(Kind kind, std::string_view name) const;
  const pixel::Palette& palette() const;
  // A key of every name a script can give an asset (each asset's kind and name,
  // an image's animations): it moves only when such a name comes or goes.
  uint64_t namesKey() const;
  // The decoded picture of an image or font asset of this index, or null when
  // it has none or does not decode; a failure is remembered until the bytes change.
  const Picture* thumbnail(const Asset& asset);

  struct Parsed {
    Asset asset;
    bool seen = false;
  };
  // A file's keys, kept while neither it nor its companion changes, so a
  // rebuild after one edit hashes only the edited file.
  struct Keys {
    uint64_t fileChange = 0;
    uint64_t companionChange = 0;
    uint64_t content = 0;
    uint64_t picture = 0;
  };

  game::Session* session = nullptr;  // borrowed; may be null
  uint32_t filesGeneration = 0;      // the session's, at the last rebuild
  uint32_t revision = 0;             // rebuilds so far
  uint32_t decodes = 0;              // thumbnail decodes so far
  std::vector<Asset> assets;
  std::vector<uint64_t> pictureKeys;  // beside `assets`
  std::string paletteId;
  std::map<uint64_t, Parsed> parsed;     // by content key
  std::map<uint64_t, Picture> pictures;  // by picture key
  std::map<std::string, Keys, std::less<>> keys;  // by file name, for `keysSession`
  uint32_t keysSession = 0;                        // the id of the session `keys` belongs to
};

}  // namespace assets
}  // namespace tvu
