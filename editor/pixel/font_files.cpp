// The font document's files: reading ".font.json", the atlas PNG and the
// source font; writing ".font.json" in the platform writer's form; the content
// hash, snapshots and the cached atlas PNG.
#include <algorithm>
#include <string_view>

#include "editor/base/text_hash.h"
#include "editor/pixel/font_doc.h"
#include "formats/font_data.h"

namespace tvu::font {
namespace {

// A usable side of a blank atlas: nothing for a non-positive size, never huge.
int32_t blankSide(int32_t stated) { return std::clamp(stated, 0, kMaxBlankAtlasSide); }

// Sets a top-level member once, dropping every earlier copy of the key.
void setMember(sound::Json& object, std::string_view key, sound::Json value) {
  while (object.get(key) != nullptr) jsonRemove(object, key);
  jsonField(object, key) = std::move(value);
}

// Writes the same seven values that readSettings takes from a parsed box.
sound::Json glyphObject(const GlyphInfo& glyph) {
  sound::Json object = jsonObject();
  const std::pair<const char*, int32_t> members[] = {{"x", glyph.x},       {"y", glyph.y},       {"w", glyph.w},
                                                     {"h", glyph.h},       {"xoff", glyph.xoff}, {"yoff", glyph.yoff},
                                                     {"advance", glyph.advance}};
  for (const auto& [key, value] : members) jsonField(object, key) = jsonNumber(value);
  return object;
}

// Members that were not given leave the state's value in place, but weight, slant, antialiasing
// and characters are taken over unconditionally.
void readSettings(const FontData& data, bool pngDecoded, FontState& state) {
  if (data.sourceGiven) state.source = data.source;
  if (!data.sourceType.empty()) {
    state.sourceType = data.sourceType;
  } else {
    // Without a stated type, a source other than "builtin" means "system". This reads
    // state.source, so it has to follow the assignment above.
    state.sourceType = data.hasSource && state.source != "builtin" ? "system" : "builtin";
  }
  if (data.sizeNumber.present) state.size = data.sizeNumber.value;
  state.weight = data.weight;
  state.slant = data.slant;
  state.antialiasing = data.antialiasing;
  state.characters = data.characters;
  if (data.nameGiven) state.name = data.name;
  if (data.lineHeightNumber.present) state.lineHeight = data.lineHeightNumber.value;
  if (data.baselineNumber.present) state.baseline = data.baselineNumber.value;
  // A stated size wins over the decoded image's and may differ from it; pixel access is bounded by
  // imageWidth and imageHeight, not by these.
  if (data.atlasWidthNumber.present) state.atlasWidth = data.atlasWidthNumber.value;
  else if (pngDecoded) state.atlasWidth = state.imageWidth;
  if (data.atlasHeightNumber.present) state.atlasHeight = data.atlasHeightNumber.value;
  else if (pngDecoded) state.atlasHeight = state.imageHeight;
  for (const auto& [codepoint, box] : data.boxes) {
    // The values are positional and must follow the order of GlyphInfo's fields.
    state.glyphs[codepoint] = {box.x, box.y, box.w, box.h, box.xoff, box.yoff, box.advance};
  }
}

// Feeds the bytes in a fixed order, so the hash is the same on any machine: 0x01020304 goes in as
// 04, 03, 02, 01.
void mixLittleEndian(uint64_t* hash, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  hashBytes(hash, bytes, sizeof bytes);
}

}  // namespace

bool FontDoc::load(const char* json, uint64_t jsonLength, const uint8_t* png, uint64_t pngLength,
                   const uint8_t* file, uint64_t fileLength, const char* ext) {
  // Everything starts over, undo and redo history included. Only the scripts and the two counters
  // carry on, and the counters move forward so that anyone holding an old number sees a change.
  FontDoc fresh;
  fresh.scripts = std::move(scripts);
  fresh.generation = generation + 1;
  fresh.atlasGeneration = atlasGeneration + 1;
  *this = std::move(fresh);

  if (file != nullptr && fileLength > 0) {
    // Takes a copy, so the caller's buffer need not outlive the call.
    state.file = std::make_shared<const std::vector<uint8_t>>(file, file + fileLength);
    state.fileExt = ext != nullptr && ext[0] != '\0' ? ext : "ttf";
  }
  bool pngDecoded = false;
  if (png != nullptr && pngLength > 0 &&
      pixel::decodePng(png, pngLength, &state.pixels, &state.imageWidth, &state.imageHeight)) {
    pngDecoded = true;
    // Keeps the bytes as given, so pngBytes returns the very same file until a pixel changes.
    state.pngCache = std::make_shared<const std::vector<uint8_t>>(png, png + pngLength);
    state.atlasWidth = state.imageWidth;
    state.atlasHeight = state.imageHeight;
  }
  bool read = false;
  if (json != nullptr) {
    sound::Json parsed;
    // When the text does not parse or is no object, the settings keep their defaults, yet the PNG
    // and font file stay loaded and the result is false.
    if (sound::parseJson(json, jsonLength, parsed) && parsed.type == JsonType::Object) {
      read = true;
      // The text is read twice: the parsed tree is kept so json() can carry unknown keys through,
      // while this cursor yields the typed settings.
      JsonCursor cursor = JsonCursor::over(std::string_view(json, jsonLength));
      readSettings(readFontData(cursor), pngDecoded, state);
      parsed.text.clear();
      kept = std::move(parsed);
    }
  }
  // Has to come after the settings, which supply the size. A stated 512 x 256 gives 131072 zero
  // words; a stated side of 9000 gives an image side of 4096, while atlasWidth or atlasHeight
  // still says 9000.
  if (!pngDecoded) {
    state.imageWidth = blankSide(state.atlasWidth);
    state.imageHeight = blankSide(state.atlasHeight);
    state.pixels = std::make_shared<std::vector<uint32_t>>(
        static_cast<size_t>(state.imageWidth) * static_cast<size_t>(state.imageHeight), 0u);
  }
  return read;
}

// Starts from a copy of the object last read and overwrites only the keys the editor knows.
std::string FontDoc::json() const {
  sound::Json object = kept.type == JsonType::Object ? kept : jsonObject();
  setMember(object, "name", jsonString(state.name));
  setMember(object, "size", jsonNumber(state.size));
  setMember(object, "lineHeight", jsonNumber(state.lineHeight));
  setMember(object, "baseline", jsonNumber(state.baseline));
  setMember(object, "atlasWidth", jsonNumber(state.atlasWidth));
  setMember(object, "atlasHeight", jsonNumber(state.atlasHeight));
  sound::Json glyphs = jsonObject();
  for (const auto& [codepoint, glyph] : state.glyphs) {
    // Keys are decimal code points, so "A" is stored under "65". The map holds each one once, so
    // no search for duplicates is needed before appending.
    glyphs.members.push_back({std::to_string(codepoint), glyphObject(glyph)});
  }
  setMember(object, "glyphs", std::move(glyphs));
  setMember(object, "sourceType", jsonString(state.sourceType));
  sound::Json characters;
  characters.type = JsonType::Array;
  // Sorts a copy, so the order in the state neither changes nor affects the text and the hash made
  // from it.
  std::vector<std::string> names = state.characters;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) characters.elements.push_back(jsonString(name));
  setMember(object, "characters", std::move(characters));
  setMember(object, "weight", jsonString(state.weight));
  setMember(object, "slant", jsonString(state.slant));
  setMember(object, "antialiasing", jsonBool(state.antialiasing));
  // A built-in font is written as "builtin" whatever name the state still holds.
  setMember(object, "source", jsonString(state.sourceType == "builtin" ? std::string("builtin") : state.source));
  return foundationJson(object, FoundationWriter::Serialization);
}

// Loads into a separate document first, so unreadable JSON returns false and leaves this one
// alone. True means the files were accepted, even when nothing differed.
bool FontDoc::replace(const char* json, uint64_t jsonLength, const uint8_t* png, uint64_t pngLength,
                      const uint8_t* file, uint64_t fileLength, const char* ext) {
  FontDoc incoming;
  incoming.scripts = scripts;
  if (!incoming.load(json, jsonLength, png, pngLength, file, fileLength, ext)) return false;
  // Must precede the comparison: hash() covers json(), which starts from kept, so with equal kept
  // objects a difference in unknown keys alone makes no undo step. It also means undo does not
  // bring the earlier unknown keys back.
  kept = incoming.kept;
  if (incoming.hash() == hash()) return true;
  const Bytes& mine = state.file;
  const Bytes& theirs = incoming.state.file;
  // Reuses the buffer already held when the font bytes are equal, so the undo history does not
  // keep a second copy.
  if (mine && theirs && *mine == *theirs && state.fileExt == incoming.state.fileExt) incoming.state.file = mine;
  Op op;
  op.kind = OpKind::snapshot;
  op.before = snapshot();
  op.after = std::make_shared<const FontState>(incoming.state);
  commitReplace(*this, op);
  return true;
}

// Covers the written JSON, the atlas words and the source file, so a change in one of them shows.
uint64_t FontDoc::hash() const {
  uint64_t value = kFnvOffsetBasis;
  const std::string text = json();
  hashBytes(&value, text.data(), text.size());
  // The size goes in before the words, so that the same six words laid out as 2 x 3 and as 3 x 2
  // hash differently.
  mixLittleEndian(&value, static_cast<uint32_t>(state.imageWidth));
  mixLittleEndian(&value, static_cast<uint32_t>(state.imageHeight));
  if (state.pixels) {
    for (uint32_t word : *state.pixels) mixLittleEndian(&value, word);
  }
  if (state.file) hashBytes(&value, state.file->data(), state.file->size());
  hashText(&value, state.fileExt.c_str());
  return value;
}

// The copy is shallow: pixels and font bytes stay shared with the live state, which is why
// applyPixels checks the use count before writing.
SharedState FontDoc::snapshot() const {
  auto copy = std::make_shared<FontState>(state);
  // Only the copy loses the outdated PNG; the live state keeps it until pngBytes replaces it.
  if (pngStale) copy->pngCache.reset();
  return copy;
}

// Encodes only when the atlas changed or no PNG is held, and gives an empty vector without pixels.
// The reference points into the cache, so it must not be kept across an edit or a load.
const std::vector<uint8_t>& FontDoc::pngBytes() {
  if (pngStale || !state.pngCache) {
    const uint32_t* words = state.pixels ? state.pixels->data() : nullptr;
    state.pngCache = std::make_shared<const std::vector<uint8_t>>(
        words != nullptr ? pixel::encodePng(words, state.imageWidth, state.imageHeight) : std::vector<uint8_t>());
    pngStale = false;
  }
  return *state.pngCache;
}

uint32_t FontDoc::pixel(int32_t x, int32_t y) const {
  if (!state.pixels || x < 0 || y < 0 || x >= state.imageWidth || y >= state.imageHeight) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(state.imageWidth) + static_cast<size_t>(x);
  // Guards against a word buffer shorter than the stated image size.
  return index < state.pixels->size() ? (*state.pixels)[index] : 0;
}

// Keeps the stored order, unlike json(), because applyText compares this text with an op's
// oldText.
std::string FontDoc::charactersJoined() const {
  std::string joined;
  for (const std::string& name : state.characters) {
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

}  // namespace tvu::font
