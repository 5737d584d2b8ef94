// The sprite document's files: loading the ".png" and ".meta.json" pair,
// taking changed files as one undoable edit, the content hash, and writing
// both files back.
#include "editor/pixel/sprite_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "editor/base/json_tree.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "formats/number_conversions.h"

namespace tvu::pixel {
namespace {

constexpr int32_t kHexPerWord = 8;
constexpr float kShownOpacity = 0.999f;  // below this an opacity is written
// Nine significant digits are enough to bring any 32-bit float back exactly.
constexpr int kMaxFloatDigits = 9;
// Room reserved for a sidecar beside its rows: a layer's other keys, and the text's other keys.
constexpr size_t kLayerKeysChars = 128;
constexpr size_t kOtherKeysChars = 1024;

// Pass one keeps each usable id the first time it comes; pass two gives every
// other entry the smallest number from its own place up that nobody holds.
std::vector<uint32_t> assignIds(const std::vector<int64_t>& read, int64_t ceiling) {
  // Holds the nonzero ids as read, even unusable ones, so a number handed out below cannot clash
  // with one the file states. Read as {2, 2, 0}, the entries become {2, 3, 4}: the first keeps 2,
  // the second finds 2 taken, the third finds 3 just given.
  std::set<int64_t> taken;
  for (int64_t id : read) {
    if (id != 0) taken.insert(id);
  }
  std::vector<uint32_t> ids(read.size(), 0);
  std::set<int64_t> kept;
  for (size_t i = 0; i < read.size(); ++i) {
    if (read[i] > 0 && read[i] <= ceiling && kept.insert(read[i]).second) ids[i] = static_cast<uint32_t>(read[i]);
  }
  for (size_t i = 0; i < read.size(); ++i) {
    if (ids[i] != 0) continue;
    int64_t k = static_cast<int64_t>(i) + 1;
    while (taken.contains(k) || kept.contains(k)) ++k;
    kept.insert(k);
    ids[i] = static_cast<uint32_t>(k);
  }
  return ids;
}

// Any other character counts as 0, so a bad digit does not reject its row.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// `words` must already hold width * height entries. A row of the wrong length is skipped and rows
// beyond the height are ignored, so those words keep what the caller put there, which in load is
// transparent.
void decodeRows(const std::vector<std::string>& rows, int32_t width, int32_t height, std::vector<uint32_t>& words) {
  const size_t rowLength = static_cast<size_t>(width) * kHexPerWord;
  for (size_t y = 0; y < rows.size() && y < static_cast<size_t>(height); ++y) {
    const std::string& row = rows[y];
    if (row.size() != rowLength) continue;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t word = 0;
      // The first digit lands in the highest four bits, the same order appendRows writes.
      for (int32_t d = 0; d < kHexPerWord; ++d) word = word << 4 | static_cast<uint32_t>(hexDigit(row[static_cast<size_t>(x) * kHexPerWord + d]));
      // Transparent is 0 everywhere, as the PNG holds it.
      words[y * static_cast<size_t>(width) + static_cast<size_t>(x)] = (word & kAlphaMask) == 0 ? 0 : word;
    }
  }
}

// A plain text search, not a key lookup: the quoted word counts at any depth. load uses it to
// settle gridEnabled when that key is absent.
bool containsGridSizeWord(std::string_view text) { return text.find("\"gridSize\"") != std::string_view::npos; }

// Tells whether the loaded sidecar had this key. metaJson writes such keys back even at their
// default value, so a save does not drop them.
bool wasRead(const std::vector<MetaKey>& keys, std::string_view key) {
  return std::any_of(keys.begin(), keys.end(), [&](const MetaKey& k) { return k.key == key; });
}

// Tries one digit more each time until the text reads back to the same float: 0.5 stops at one
// digit, 0.25 needs two because "0.2" reads as another number.
std::string shortestFloat(float value) {
  char text[32];
  for (int digits = 1; digits <= kMaxFloatDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

// Each row as a quoted string of eight lowercase hex digits a word, rows
// separated by commas; written straight into `out`, since a save runs after
// every stroke.
void appendRows(std::string& out, const Pixels& pixels, int32_t width, int32_t height) {
  static constexpr char kHex[] = "0123456789abcdef";
  const size_t across = static_cast<size_t>(std::max(width, 0));
  const size_t rowChars = across * kHexPerWord + 2;  // and its quotes
  size_t at = out.size();
  // Makes room for a comma after each row, one more than is used, and the resize at the end cuts
  // it off. Two rows of two words reserve 2 * (18 + 1) = 38 characters and fill 37.
  out.resize(at + static_cast<size_t>(std::max(height, 0)) * (rowChars + 1));
  for (size_t y = 0; y < static_cast<size_t>(std::max(height, 0)); ++y) {
    if (y > 0) out[at++] = ',';
    out[at++] = '"';
    for (size_t x = 0; x < across; ++x) {
      // A layer without pixels is written as zeros, so its rows still have the full length that
      // decodeRows asks for.
      const uint32_t word = pixels ? (*pixels)[y * across + x] : 0;
      for (int digit = kHexPerWord - 1; digit >= 0; --digit) out[at++] = kHex[(word >> (4 * digit)) & 0xFu];
    }
    out[at++] = '"';
  }
  out.resize(at);
}

// Whether uids run exactly 1, 2, ..., n in order.
template <typename Items>
bool numberedInOrder(const Items& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].uid != i + 1) return false;
  }
  return true;
}

bool plainLayer(const Layer& layer) { return layer.visible && !layer.locked && layer.opacity >= kShownOpacity; }

// A single layer the PNG alone would bring back as it is: the first layer of
// a fresh picture, shown, unlocked and opaque.
bool pictureAlone(const Layer& layer) {
  // The name is compared with the looked-up word for Background; a layer called anything else has
  // its name kept in the sidecar.
  return plainLayer(layer) && layer.uid == 1 && layer.name == l10nLookup(l10nHash("Background"), "Background");
}

// Opacities are kept within 0..1, and one written as full (0.999 and above) is full.
float readOpacity(float opacity) {
  // NaN is tested by itself because it fails each comparison and std::max would hand it on.
  if (std::isnan(opacity) || opacity >= kShownOpacity) return 1.0f;
  return std::max(opacity, 0.0f);
}

// Feeds the bytes lowest first whatever the machine's byte order, so equal values hash alike on
// each platform.
void hashValue(uint64_t* state, uint32_t value) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  hashBytes(state, bytes, sizeof bytes);
}

void hashFlag(uint64_t* state, bool flag) {
  const uint8_t byte = flag ? 1 : 0;
  hashBytes(state, &byte, 1);
}

}  // namespace

// Unknown members are carried through only when their value is well-formed JSON,
// so a written file is always JSON and reads back to itself.
constexpr uint64_t kRawCheckBlock = 4096;

// The parser takes a 32-bit length, hence the upper limit. The parsed tree lives in the arena, so
// only whether there was one is kept past destroy.
bool wellFormed(const std::string& raw) {
  if (raw.empty() || raw.size() > UINT32_MAX) return false;
  Arena arena;
  arena.init(kRawCheckBlock);
  const bool ok = jsonParse(raw.data(), static_cast<uint32_t>(raw.size()), &arena) != nullptr;
  arena.destroy();
  return ok;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '/': out += "\\/"; break;
      case '\\': out += "\\\\"; break;
      default:
        // Compared as unsigned, since with a signed char the bytes of UTF-8 text beyond ASCII
        // would be negative and be escaped as controls. They pass through unchanged instead.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// The PNG decides success: if it cannot be decoded the document becomes a blank picture and the
// result is false. The sidecar is optional, and without one the record's defaults apply. Layers
// listed there replace the one made from the PNG, which then supplies just the size.
bool SpriteDoc::load(const uint8_t* pngBytes, uint64_t pngLength, const char* meta, uint64_t metaLength) {
  Pixels decoded;
  int32_t width = 0;
  int32_t height = 0;
  if (!decodePng(pngBytes, pngLength, &decoded, &width, &height)) {
    blank(kBlankSide, kBlankSide);
    return false;
  }
  const std::string_view metaText = meta && metaLength > 0 ? std::string_view(meta, metaLength) : std::string_view();
  SpriteMetadata record;
  if (!metaText.empty()) {
    JsonCursor cursor = JsonCursor::over(metaText);
    record = readSpriteMetadata(cursor);
  }
  const int32_t gridRead = record.gridSize == 0 && !record.animations.empty() ? kDefaultGridSize : record.gridSize;

  image.startFresh();
  image.reset(width, height, decoded, nullptr);

  uint32_t referenceUid = 0;
  if (!record.layers.empty()) {
    // The bottom layer always, then as many more as keep the words within bounds.
    const uint64_t area = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    size_t kept = 1;
    while (kept < record.layers.size() && (kept + 1) * area <= kMaxLayerWords) ++kept;
    std::vector<int64_t> readIds;
    for (size_t i = 0; i < kept; ++i) readIds.push_back(record.layers[i].id);
    // Only the kept layers take part, so uids[i] belongs to record.layers[i] in the loop below.
    const std::vector<uint32_t> uids = assignIds(readIds, kMaxLayerUid);
    image.layers.clear();
    uint32_t largest = 0;
    for (size_t i = 0; i < kept; ++i) {
      const SpriteMetadata::Layer& read = record.layers[i];
      Layer layer;
      layer.uid = uids[i];
      layer.name = read.name;
      layer.visible = read.visible;
      layer.opacity = readOpacity(read.opacity);
      layer.locked = read.locked;
      // Starts fully transparent, which is what rows that are missing or of the wrong length leave
      // behind.
      layer.pixels = makePixels(width, height, 0);
      decodeRows(read.pixels, width, height, *layer.pixels);
      image.layers.push_back(std::move(layer));
      largest = std::max(largest, uids[i]);
      // The reference follows its layer when that layer's id was renumbered.
      if (referenceUid == 0 && record.reference.layer != 0 && read.id == static_cast<int64_t>(record.reference.layer)) {
        referenceUid = uids[i];
      }
    }
    // A reference to an id no layer read names the layer numbered so.
    if (referenceUid == 0 && record.reference.layer != 0 && image.byUid(record.reference.layer) != nullptr) {
      // With two layers that have no ids and a reference to 2, nothing matches in the loop; the
      // layers are numbered 1 and 2, and the reference then means the second.
      referenceUid = record.reference.layer;
    }
    image.nextUid = static_cast<int32_t>(largest + 1);
    image.active = 0;
    // The layers were put in directly, so the whole picture is marked as touched before it is
    // composed again.
    image.touch(image.bounds());
    image.recomposite();
  } else if (record.reference.layer == image.layers[0].uid) {
    referenceUid = image.layers[0].uid;
  }

  gridSize = gridRead == 0 ? kDefaultGridSize : gridRead;
  // Without its own key the grid is on only when the text mentions gridSize and the size read is
  // not 0. metaJson relies on this rule to leave gridEnabled out.
  gridEnabled = wasRead(record.keys, "gridEnabled") ? record.gridEnabled
                                                    : containsGridSizeWord(metaText) && record.gridSize != 0;
  gridColor = record.gridColor.empty() ? "white" : record.gridColor;
  gridSubdivisions = std::max(record.gridSubdivisions, 1);
  palette = record.palette.empty() ? "pico8" : record.palette;
  // Kept in the order read, so that metaJson can write the members back in that order.
  keys = record.keys;

  referenceLayer = referenceUid;
  referenceCellWidth = referenceUid != 0 ? record.reference.cellWidth : 0;
  referenceCellHeight = referenceUid != 0 ? record.reference.cellHeight : 0;

  std::vector<int64_t> clipIds;
  for (const SpriteMetadata::Animation& animation : record.animations) clipIds.push_back(animation.id);
  // The ceiling is one below the largest uint32_t so that the uid plus 1, taken for nextClipUid
  // below, cannot wrap to 0.
  const std::vector<uint32_t> clipUids = assignIds(clipIds, UINT32_MAX - 1);
  clips.clear();
  nextClipUid = 1;
  for (size_t i = 0; i < record.animations.size(); ++i) {
    const SpriteMetadata::Animation& animation = record.animations[i];
    Clip clip;
    clip.uid = clipUids[i];
    clip.name = animation.name;
    // Fractions are cut off: 12.9 becomes 12, while 0.5 becomes 0 and so takes the default rate.
    const int32_t fps = truncateToInt32(animation.fps);
    clip.fps = fps < 1 ? kDefaultFps : fps;
    // Read as 16 bits without a sign, so a stored -1 becomes frame 65535 and not a negative index.
    for (int16_t tile : animation.tiles) clip.frames.push_back(static_cast<uint16_t>(tile));
    clips.push_back(std::move(clip));
    nextClipUid = std::max(nextClipUid, clipUids[i] + 1);
  }

  // Selection, floating pixels and undo steps refer to the picture that was just replaced, so none
  // may survive a load.
  selection = Selection{};
  floating = Floating{};
  savedFloating = Floating{};
  savedFloatingLayer = 0;
  undo.clear();
  currentClip = -1;
  currentFrame = 0;
  playing = false;
  cellRevs.clear();
  changed();
  return true;
}

// Loads into a scratch document first, so files that cannot be read leave this one and its open
// edit untouched.
bool SpriteDoc::replace(const uint8_t* pngBytes, uint64_t pngLength, const char* meta, uint64_t metaLength) {
  SpriteDoc scratch;
  if (!scratch.load(pngBytes, pngLength, meta, metaLength)) return false;
  if (undo.open) cancelEdit();
  // Taken over before the comparison because the hash leaves the keys out: a file that differs
  // just in member order or unknown members changes the next save but makes no undo step.
  keys = scratch.keys;
  if (hash() == scratch.hash()) return true;

  beginEdit();
  undo.layersChanged = true;
  floating = Floating{};
  selection = Selection{};
  const bool hadActive = image.active >= 0 && image.active < static_cast<int32_t>(image.layers.size());
  // The active layer is remembered by uid, since its index may differ in the new list; if it is
  // gone, the bottom layer becomes active.
  const uint32_t activeUid = hadActive ? image.layers[static_cast<size_t>(image.active)].uid : 0;
  std::vector<Layer> layers = scratch.image.layers;
  for (Layer& layer : layers) {
    // Raises the version above that of the layer being replaced, so the same uid and version do
    // not stand for two contents. It must run while image.layers still holds the old list.
    if (const Layer* old = image.byUid(layer.uid)) layer.version = old->version + 1;
  }
  image.layers = std::move(layers);
  image.width = scratch.image.width;
  image.height = scratch.image.height;
  // The counter does not go down, so an id given out earlier in this document is not reused for a
  // new layer.
  image.nextUid = std::max(image.nextUid, scratch.image.nextUid);
  image.active = 0;
  for (size_t i = 0; i < image.layers.size(); ++i) {
    if (hadActive && image.layers[i].uid == activeUid) image.active = static_cast<int32_t>(i);
  }
  image.composite.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
  image.dirty = {};
  image.touch(image.bounds());

  // Applies the change and records it for undo only if applySettings accepts it. Clip changes
  // below go through it as well.
  const auto record = [this](SpriteOp op) {
    if (applySettings(op)) undo.pending.push_back(std::move(op));
  };
  // The reference travels like the other settings: the hash compares it, and
  // an outside change of it would otherwise be saved over.
  for (uint8_t setting = kSettingGridSize; setting <= kSettingReference; ++setting) {
    const std::string before = settingText(setting);
    const std::string after = scratch.settingText(setting);
    if (before == after) continue;
    SpriteOp op;
    op.kind = kOpSetting;
    op.setting = setting;
    op.textBefore = before;
    op.textAfter = after;
    record(std::move(op));
  }

  if (clips != scratch.clips) {
    // With the same uids in the same order, only the clips that differ get a step. Otherwise all
    // clips are removed and the new ones added, which also covers reordering.
    bool sameUids = clips.size() == scratch.clips.size();
    for (size_t i = 0; sameUids && i < clips.size(); ++i) sameUids = clips[i].uid == scratch.clips[i].uid;
    if (sameUids) {
      for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i] == scratch.clips[i]) continue;
        SpriteOp op;
        op.kind = kOpSetClip;
        op.clipBefore = clips[i];
        op.clipAfter = scratch.clips[i];
        record(std::move(op));
      }
    } else {
      // Goes from the last clip to the first so that each recorded index is still right when its
      // turn comes: 2, 1, 0 for three clips.
      for (size_t i = clips.size(); i-- > 0;) {
        SpriteOp op;
        op.kind = kOpRemoveClip;
        op.index = static_cast<int32_t>(i);
        op.clipBefore = clips[i];
        record(std::move(op));
      }
      for (size_t i = 0; i < scratch.clips.size(); ++i) {
        SpriteOp op;
        op.kind = kOpAddClip;
        op.index = static_cast<int32_t>(i);
        op.clipBefore = scratch.clips[i];
        record(std::move(op));
      }
    }
  }

  nextClipUid = std::max(nextClipUid, scratch.nextClipUid);
  ++settingsGeneration;
  fixCurrentClip();
  cellRevs.clear();
  endEdit();
  return true;
}

// Covers what the files store, with layers taken from fileLayers as png and metaJson do. replace
// treats equal hashes as no change, so a new saved property has to be added here or an outside
// change of it goes unnoticed.
uint64_t SpriteDoc::hash() const {
  uint64_t state = kFnvOffsetBasis;
  hashValue(&state, static_cast<uint32_t>(image.width));
  hashValue(&state, static_cast<uint32_t>(image.height));
  const std::vector<Layer> layers = fileLayers();
  hashValue(&state, static_cast<uint32_t>(layers.size()));
  for (const Layer& layer : layers) {
    hashValue(&state, layer.uid);
    hashText(&state, layer.name.c_str());
    hashFlag(&state, layer.visible);
    uint32_t opacity = 0;
    // Hashes the exact bits of the float, so even the smallest change of opacity counts.
    std::memcpy(&opacity, &layer.opacity, sizeof opacity);
    hashValue(&state, opacity);
    hashFlag(&state, layer.locked);
    if (layer.pixels) {
      for (uint32_t word : *layer.pixels) hashValue(&state, word);
    }
  }
  hashValue(&state, static_cast<uint32_t>(gridSize));
  hashFlag(&state, gridEnabled);
  hashText(&state, gridColor.c_str());
  hashValue(&state, static_cast<uint32_t>(gridSubdivisions));
  hashText(&state, palette.c_str());
  hashValue(&state, referenceLayer);
  hashValue(&state, static_cast<uint32_t>(referenceCellWidth));
  hashValue(&state, static_cast<uint32_t>(referenceCellHeight));
  for (const Clip& clip : clips) {
    hashValue(&state, clip.uid);
    hashText(&state, clip.name.c_str());
    hashValue(&state, static_cast<uint32_t>(clip.fps));
    // The count comes before the frames, so the end of one list cannot be mistaken for the start
    // of the next clip.
    hashValue(&state, static_cast<uint32_t>(clip.frames.size()));
    for (int32_t frame : clip.frames) hashValue(&state, static_cast<uint32_t>(frame));
  }
  return state;
}

// One plain layer without a reference is encoded from its own words; anything else is composed
// first. The test matches the one in metaJson that leaves such a layer out of the sidecar, so the
// two files together always hold the drawing.
std::vector<uint8_t> SpriteDoc::png() {
  // A floating paste is saved as if it were dropped in, so a file written
  // while it floats never holds the hole it was lifted from.
  if (savedFloating.pixels) {
    const std::vector<Layer> layers = fileLayers();
    if (layers.size() == 1 && pictureAlone(layers[0]) && layers[0].pixels && referenceIndex() < 0) {
      return encodePng(layers[0].pixels->data(), image.width, image.height);
    }
    const std::vector<uint32_t> picture = gamePictureOf(layers);
    return encodePng(picture.data(), image.width, image.height);
  }
  // A plain single layer is the picture: its words go out as they are.
  if (image.layers.size() == 1 && pictureAlone(image.layers[0]) && image.layers[0].pixels && referenceIndex() < 0) {
    return encodePng(image.layers[0].pixels->data(), image.width, image.height);
  }
  const std::vector<uint32_t> picture = gameComposite();
  return encodePng(picture.data(), image.width, image.height);
}

// Writes in two passes: first the keys the file had, in their old order, then in a fixed order
// those that have become necessary. An empty string from a helper means the member is left out.
std::string SpriteDoc::metaJson() const {
  const bool gridSizeOut = wasRead(keys, "gridSize") || gridSize != kDefaultGridSize;
  const bool referenceOut = referenceIndex() >= 0;
  const auto known = [&](std::string_view key) -> std::string {
    if (key == "gridSize") return gridSizeOut ? std::to_string(gridSize) : "";
    if (key == "gridEnabled") {
      // Written only where load's fallback would guess wrong: with gridSize in the text and the
      // grid on it can be left out, but with the grid off "false" is needed.
      return wasRead(keys, key) || gridEnabled != gridSizeOut ? (gridEnabled ? "true" : "false") : "";
    }
    if (key == "palette") {
      if (wasRead(keys, key)) return jsonString(palette.empty() ? "pico8" : palette);
      return palette.empty() || palette == "pico8" ? "" : jsonString(palette);
    }
    if (key == "gridColor") {
      if (wasRead(keys, key)) return jsonString(gridColor.empty() ? "white" : gridColor);
      return gridColor.empty() || gridColor == "white" ? "" : jsonString(gridColor);
    }
    if (key == "gridSubdivisions") {
      return wasRead(keys, key) || gridSubdivisions >= 2 ? std::to_string(std::max(gridSubdivisions, 1)) : "";
    }
    if (key == "animations") {
      if (!wasRead(keys, key) && clips.empty()) return "";
      const bool numbered = numberedInOrder(clips);
      std::string out = "[";
      for (const Clip& clip : clips) {
        if (out.size() > 1) out += ",";
        out += "{\"name\":" + jsonString(clip.name) + ",\"fps\":" + std::to_string(clip.fps) + ",\"tiles\":[";
        for (size_t i = 0; i < clip.frames.size(); ++i) out += (i ? "," : "") + std::to_string(clip.frames[i]);
        out += "]";
        // Clips numbered 1, 2, 3 need no ids because assignIds gives them the same numbers again;
        // with 1 and 3 each id is written.
        if (!numbered && clip.uid != 0) out += ",\"id\":" + std::to_string(clip.uid);
        out += "}";
      }
      return out + "]";
    }
    return "";
  };
  const auto reference = [&]() -> std::string {
    if (!referenceOut) return "";
    return "{\"cell\":[" + std::to_string(referenceCellWidth) + "," + std::to_string(referenceCellHeight) +
           "],\"layer\":" + std::to_string(referenceLayer) + "}";
  };

  std::string out = "{";
  // Each row takes 8 characters a word plus two quotes and a comma: 16 by 16 pixels come to 16 *
  // (128 + 3) = 2096 per layer. Reserving this up front avoids copying the long text as it grows.
  const size_t rowsChars = static_cast<size_t>(std::max(image.height, 0)) *
                           (static_cast<size_t>(std::max(image.width, 0)) * kHexPerWord + 3);
  out.reserve(image.layers.size() * (rowsChars + kLayerKeysChars) + kOtherKeysChars);
  const auto member = [&out](std::string_view key, const std::string& value) {
    if (value.empty()) return;
    // A length above 1 means a member already follows the opening brace, so a comma is due.
    if (out.size() > 1) out += ',';
    out += jsonString(key);
    out += ':';
    out += value;
  };
  // Layer rows are most of a sidecar: written straight into the text.
  const std::vector<Layer> saved = fileLayers();
  const auto layers = [&]() {
    // A single layer that is hidden, locked, see-through, renamed or
    // renumbered keeps those in the sidecar: hiding the only layer never
    // saves a blank picture over the drawing, and nothing of it is lost.
    const bool single = saved.size() == 1 && !pictureAlone(saved[0]);
    if (saved.size() < 2 && !single) return;
    const bool numbered = numberedInOrder(saved);
    out += out.size() > 1 ? ",\"layers\":[" : "\"layers\":[";
    for (size_t i = 0; i < saved.size(); ++i) {
      const Layer& layer = saved[i];
      out += i > 0 ? ",{\"name\":" : "{\"name\":";
      out += jsonString(layer.name);
      if (!layer.visible) out += ",\"visible\":false";
      // Opacities left out here are the ones readOpacity takes as full, so the next load agrees.
      if (layer.opacity < kShownOpacity) out += ",\"opacity\":" + shortestFloat(layer.opacity);
      if (layer.locked) out += ",\"locked\":true";
      out += ",\"pixels\":[";
      appendRows(out, layer.pixels, image.width, image.height);
      out += ']';
      if (!numbered && layer.uid != 0) out += ",\"id\":" + std::to_string(layer.uid);
      out += '}';
    }
    out += ']';
  };
  // The branches go from special to general: layers and reference are built from the document,
  // known keys from their current values, and other members keep their raw text if it is valid
  // JSON.
  for (const MetaKey& key : keys) {
    if (key.key == "layers") {
      layers();
    } else if (key.known) {
      member(key.key, known(key.key));
    } else if (key.key == "reference") {
      member(key.key, reference());
    } else if (wellFormed(key.raw)) {
      member(key.key, key.raw);
    }
  }
  if (!wasRead(keys, "reference")) member("reference", reference());
  for (std::string_view key : {"gridSize", "gridEnabled", "palette", "gridColor", "gridSubdivisions", "layers", "animations"}) {
    if (wasRead(keys, key)) continue;
    if (key == "layers") {
      layers();
    } else {
      member(key, known(key));
    }
  }
  out += '}';
  return out;
}

}  // namespace tvu::pixel
