// Building the asset index from a session's files, and its queries and thumbnails.
#include "editor/project/asset_index.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "editor/base/text_hash.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"
#include "formats/font_data.h"
#include "formats/sprite_metadata.h"
#include "formats/tilemap_data.h"

namespace tvu::assets {
namespace {

// Files with this ending are not indexed as assets themselves. rebuild() cuts the ending off to
// get the path that a bank's sounds lie under.
constexpr std::string_view kBankExtension = ".soundbank";
constexpr std::string_view kDefaultFontName = "_default";
constexpr std::string_view kSidecarExtension = ".meta.json";
constexpr std::string_view kJsonExtension = ".json";
constexpr std::string_view kPngExtension = ".png";
// An image's sidecar sets no grid but has clips: its cells are this size.
constexpr int32_t kClipGridSize = 8;
// Different seeds keep the cached picture of a font's atlas apart from that of an image file, even
// when both hold the same PNG bytes.
constexpr uint64_t kFontAtlasSeed = 99;
constexpr uint64_t kPictureSeed = 1;

// What the ending of a file name settles before a byte is read; classify() fills it and rebuild()
// uses it.
struct Classified {
  Kind kind = Kind::Image;
  size_t extension = 0;   // bytes of the name's kind extension
  std::string companion;  // the sidecar or atlas, when the kind has one
};

constexpr std::string_view kMusicExtensions[] = {".ogg", ".mid", ".midi", ".xm", ".mod", ".it", ".s3m"};

// Changes only A to Z and keeps the length, so an offset counted in the lowered text also fits the
// original name.
std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Endings are matched on `lower`, but the companion is cut from `name` and so keeps its case:
// "Hero.PNG" gives "Hero.meta.json". A font loses only ".json", so "hud.font.json" looks for
// "hud.font.png", while its extension counts all 10 bytes of ".font.json". When nothing matches,
// `out` is left untouched.
bool classify(std::string_view name, std::string_view lower, Classified* out) {
  if (lower.ends_with(".png")) {
    *out = {Kind::Image, 4, std::string(name.substr(0, name.size() - 4)) + std::string(kSidecarExtension)};
  } else if (lower.ends_with(".wav")) {
    *out = {Kind::Sound, 4, {}};
  } else if (lower.ends_with(".font.json")) {
    *out = {Kind::Font, 10, std::string(name.substr(0, name.size() - kJsonExtension.size())) + std::string(kPngExtension)};
  } else if (lower.ends_with(".tilemap")) {
    *out = {Kind::Tilemap, 8, {}};
  } else {
    for (std::string_view extension : kMusicExtensions) {
      if (lower.ends_with(extension)) {
        *out = {Kind::Music, extension.size(), {}};
        return true;
      }
    }
    return false;
  }
  return true;
}

// The view points into the vector, so it holds only while those bytes stay in place.
std::string_view textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string_view();
}

const uint8_t* dataOf(const std::vector<uint8_t>* bytes) { return bytes ? bytes->data() : nullptr; }
uint64_t sizeOf(const std::vector<uint8_t>* bytes) { return bytes ? bytes->size() : 0; }

// Reads what the index shows of one file; missing bytes read as empty.
void readFacts(Asset& asset, const std::vector<uint8_t>* file, const std::vector<uint8_t>* companion) {
  switch (asset.kind) {
    case Kind::Image: {
      pngSize(dataOf(file), sizeOf(file), &asset.width, &asset.height);
      if (companion == nullptr || companion->empty()) break;
      JsonCursor cursor = JsonCursor::over(textOf(companion));
      const SpriteMetadata meta = readSpriteMetadata(cursor);
      // A grid size set in the sidecar wins. Size 0 becomes 8 when there are clips and stays 0
      // without them.
      asset.gridSize = meta.gridSize == 0 && !meta.animations.empty() ? kClipGridSize : meta.gridSize;
      for (const SpriteMetadata::Animation& animation : meta.animations) {
        asset.clips.push_back({animation.name, animation.fps, animation.tiles});
      }
      break;
    }
    case Kind::Sound:
      asset.seconds = wavSeconds(dataOf(file), sizeOf(file));
      break;
    case Kind::Music:
      break;
    case Kind::Font: {
      JsonCursor cursor = JsonCursor::over(textOf(file));
      const FontData font = readFontData(cursor);
      asset.fontSize = font.size;
      asset.lineHeight = font.lineHeight;
      // A font's width and height are those of its atlas PNG, not of the JSON file.
      if (companion != nullptr) pngSize(companion->data(), companion->size(), &asset.width, &asset.height);
      break;
    }
    case Kind::Tilemap: {
      JsonCursor cursor = JsonCursor::over(textOf(file));
      const TilemapData map = readTilemap(cursor);
      asset.columns = static_cast<uint16_t>(map.columns);
      asset.rows = static_cast<uint16_t>(map.rows);
      asset.cellWidth = static_cast<uint16_t>(map.cellWidth);
      asset.cellHeight = static_cast<uint16_t>(map.cellHeight);
      asset.image = map.image;
      break;
    }
  }
}

// Only the first path part counts: "a/b/c.png" gives "a", and a name without a slash gives an
// empty folder.
std::string_view folderOf(std::string_view name) {
  const size_t slash = name.find('/');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// The bank a sound file lies directly inside, or null.
const std::string* bankOf(std::string_view file, const std::vector<std::string>& banks) {
  for (const std::string& bank : banks) {
    // The size test comes first, so the index at the bank's end is in range and at least one
    // character follows the slash. With bank "sfx/ui", "sfx/ui/click.wav" matches but
    // "sfx/ui/old/click.wav" does not.
    if (file.size() > bank.size() + 1 && file.starts_with(bank) && file[bank.size()] == '/' &&
        file.find('/', bank.size() + 1) == std::string_view::npos) {
      return &bank;
    }
  }
  return nullptr;
}

// Keeps an asset and its picture key together through the sort, as `assets` and `pictureKeys` must
// agree index by index afterwards.
struct Working {
  Asset asset;
  uint64_t pictureKey = 0;
};

}  // namespace

// Null bytes mix in the seed alone, while an empty file also mixes in its length 0, so a missing
// file and an empty one feed the hash different input.
uint64_t hashBytes(const std::vector<uint8_t>* bytes, uint64_t seed) {
  constexpr int kWordBytes = 8;
  uint64_t state = kFnvOffsetBasis;
  const auto mixWord = [&state](uint64_t word) {
    uint8_t little[kWordBytes];
    // Lowest byte first, whatever the machine's own byte order, so the same word gives the same
    // hash everywhere.
    for (int i = 0; i < kWordBytes; ++i) little[i] = static_cast<uint8_t>(word >> (8 * i));
    tvu::hashBytes(&state, little, sizeof little);
  };
  mixWord(seed);
  if (bytes != nullptr) {
    mixWord(bytes->size());
    tvu::hashBytes(&state, bytes->data(), bytes->size());
  }
  return state;
}

// Covers kinds, names and clip names in index order. A change to sizes, folders or pixels alone
// leaves the key as it was.
uint64_t AssetIndex::namesKey() const {
  uint64_t state = kFnvOffsetBasis;
  for (const Asset& asset : assets) {
    const auto kind = static_cast<uint8_t>(asset.kind);
    tvu::hashBytes(&state, &kind, sizeof kind);
    tvu::hashText(&state, asset.name.c_str());
    // The count marks where one asset's clips end and the next asset begins.
    const uint64_t clips = asset.clips.size();
    tvu::hashBytes(&state, &clips, sizeof clips);
    for (const Clip& clip : asset.clips) tvu::hashText(&state, clip.name.c_str());
  }
  return state;
}

// Rebuilds when the session pointer or its files generation differs from the last one seen, and
// returns true exactly when it did so.
bool AssetIndex::sync(game::Session* next) {
  if (next != session) {
    session = next;
    filesGeneration = next ? next->filesGeneration : 0;
    rebuild();
    return true;
  }
  if (next != nullptr && next->filesGeneration != filesGeneration) {
    filesGeneration = next->filesGeneration;
    rebuild();
    return true;
  }
  // Revision 0 means nothing was built yet. This lets a first call with no session still produce
  // the built-in font.
  if (revision == 0) {
    rebuild();
    return true;
  }
  return false;
}

// Works in two cached steps: change numbers decide whether a file must be hashed again, and the
// content hash decides whether it must be parsed again. Clearing `assets` ends the life of every
// pointer that of(), find() or the caller took from the last build.
void AssetIndex::rebuild() {
  ++revision;
  assets.clear();
  pictureKeys.clear();
  // Marks are cleared here and set again by each file that uses the entry; what stays unmarked is
  // dropped at the end.
  for (auto& [key, entry] : parsed) entry.seen = false;
  paletteId = session ? newasset::projectPalette(*session) : std::string(newasset::kDefaultPaletteId);

  Asset builtIn;
  builtIn.kind = Kind::Font;
  builtIn.name = kDefaultFontName;
  builtIn.builtIn = true;
  assets.push_back(std::move(builtIn));
  // The built-in font has no picture. The 0 only keeps the two lists in step.
  pictureKeys.push_back(0);
  if (session == nullptr) return;

  // Change numbers are compared only within one session. The parsed facts can stay, since they are
  // keyed by content.
  if (keysSession != session->id) {
    keys.clear();
    keysSession = session->id;
  }
  const std::vector<std::string>& names = session->fileNames();
  // Banks are gathered before the main loop, so a sound finds its bank wherever the two stand in
  // the name list.
  std::vector<std::string> banks;
  for (const std::string& name : names) {
    if (lowerAscii(name).ends_with(kBankExtension)) banks.push_back(name.substr(0, name.size() - kBankExtension.size()));
  }

  std::vector<Working> working;
  std::map<std::string, Keys, std::less<>> keysNow;
  for (const std::string& name : names) {
    if (fileHidden(name)) continue;
    const std::string lower = lowerAscii(name);
    Classified classified;
    if (!classify(name, lower, &classified)) continue;

    const std::vector<uint8_t>* file = session->file(name);
    const std::vector<uint8_t>* companion = classified.companion.empty() ? nullptr : session->file(classified.companion);
    const uint64_t fileChange = session->fileChange(name);
    const uint64_t companionChange = classified.companion.empty() ? 0 : session->fileChange(classified.companion);
    Keys fileKeys;
    const auto known = keys.find(name);
    // A change number of 0 never counts as a match, so such a file is hashed on every rebuild.
    if (known != keys.end() && fileChange != 0 && known->second.fileChange == fileChange &&
        known->second.companionChange == companionChange) {
      fileKeys = known->second;
    } else {
      const uint64_t kindSeed = static_cast<uint64_t>(classified.kind) + 1;
      // The hashes are chained: the kind seeds the file's hash, which seeds the companion's. A new
      // sidecar therefore changes the content key, but not an image's picture key, and its
      // thumbnail survives.
      fileKeys = {fileChange, companionChange, hashBytes(companion, hashBytes(file, kindSeed)),
                  classified.kind == Kind::Font ? hashBytes(companion, kFontAtlasSeed) : hashBytes(file, kPictureSeed)};
    }
    keysNow.emplace(name, fileKeys);

    auto entry = parsed.find(fileKeys.content);
    if (entry == parsed.end()) {
      Parsed fresh;
      fresh.asset.kind = classified.kind;
      readFacts(fresh.asset, file, companion);
      entry = parsed.emplace(fileKeys.content, std::move(fresh)).first;
    }
    entry->second.seen = true;

    // A copy, because files of equal kind and content share one parsed entry while name, file,
    // bank and folder belong to each file.
    Working item{entry->second.asset, fileKeys.picture};
    Asset& asset = item.asset;
    asset.name = name.substr(0, name.size() - classified.extension);
    asset.file = name;
    std::string_view folderSource = name;
    // The + 1 skips the dot: "theme.OGG" gives "ogg".
    if (asset.kind == Kind::Music) asset.format = lower.substr(lower.size() - classified.extension + 1);
    if (asset.kind == Kind::Sound) {
      if (const std::string* bank = bankOf(name, banks)) {
        const size_t slash = bank->rfind('/');
        asset.bank = slash == std::string::npos ? *bank : bank->substr(slash + 1);
        // The bank's own path decides the folder. "ui/click.wav" in bank "ui" has no folder, while
        // in bank "sfx/ui" a sound has folder "sfx" and bank name "ui".
        folderSource = *bank;
      }
    }
    asset.folder = folderOf(folderSource);
    working.push_back(std::move(item));
  }
  keys = std::move(keysNow);

  // Orders by kind, then files without a folder before those with one. Being stable, it otherwise
  // keeps the session's order.
  std::stable_sort(working.begin(), working.end(), [](const Working& a, const Working& b) {
    if (a.asset.kind != b.asset.kind) return a.asset.kind < b.asset.kind;
    return a.asset.folder.empty() && !b.asset.folder.empty();
  });
  for (Working& item : working) {
    assets.push_back(std::move(item.asset));
    pictureKeys.push_back(item.pictureKey);
  }

  std::erase_if(parsed, [](const auto& entry) { return !entry.second.seen; });
  // Sorted as a copy for the binary search, since `pictureKeys` itself must stay in asset order.
  std::vector<uint64_t> kept = pictureKeys;
  std::sort(kept.begin(), kept.end());
  std::erase_if(pictures, [&kept](const auto& entry) { return !std::binary_search(kept.begin(), kept.end(), entry.first); });
}

std::vector<const Asset*> AssetIndex::of(Kind kind) const {
  std::vector<const Asset*> found;
  for (const Asset& asset : assets) {
    if (asset.kind == kind) found.push_back(&asset);
  }
  return found;
}

const Asset* AssetIndex::find(Kind kind, std::string_view name) const {
  for (const Asset& asset : assets) {
    if (asset.kind == kind && asset.name == name) return &asset;
  }
  return nullptr;
}

const pixel::Palette& AssetIndex::palette() const { return pixel::paletteNamed(paletteId.c_str()); }

const Picture* AssetIndex::thumbnail(const Asset& asset) {
  // The asset must be an element of `assets` itself, not a copy, because its position there finds
  // its picture key.
  if (assets.empty() || &asset < assets.data() || &asset >= assets.data() + assets.size()) return nullptr;
  if (session == nullptr) return nullptr;
  if (asset.kind != Kind::Image && (asset.kind != Kind::Font || asset.builtIn)) return nullptr;
  const uint64_t key = pictureKeys[static_cast<size_t>(&asset - assets.data())];
  if (const auto cached = pictures.find(key); cached != pictures.end()) {
    return cached->second.pixels ? &cached->second : nullptr;
  }
  // The entry exists before decoding, so a missing or undecodable file is remembered as empty and
  // not tried again while its key stays in use.
  Picture& picture = pictures[key];
  const std::string source = asset.kind == Kind::Font
                                 ? asset.file.substr(0, asset.file.size() - kJsonExtension.size()) + std::string(kPngExtension)
                                 : asset.file;
  if (const std::vector<uint8_t>* bytes = session->file(source)) {
    ++decodes;
    if (!pixel::decodePng(bytes->data(), bytes->size(), &picture.pixels, &picture.width, &picture.height)) {
      // Clears whatever a failed decode may have written, so that null pixels mark the failure.
      picture = Picture{};
    }
  }
  return picture.pixels ? &picture : nullptr;
}

}  // namespace tvu::assets
