// tvu::font::FontDoc: the model behind the font editor. One bitmap font read
// from its ".font.json", ".font.png" atlas and source font file, edited through
// compare-and-set operations kept as undo steps, rasterised again from its
// source when a setting changes, and written back in the platform writer's form
// (unknown top-level keys carried through).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/pixel/font_state.h"

namespace tvu::font {

// Undo keeps at most this many steps.
inline constexpr size_t kMaxUndoSteps = 100;
// A blank atlas made from the stated size, for want of a usable PNG, is at most this a side.
inline constexpr int32_t kMaxBlankAtlasSide = 4096;

using Step = std::vector<Op>;

struct FontDoc {
  FontState state;
  sound::Json kept = jsonObject();  // the top-level object last read; the writer starts from it
  std::vector<std::string> scripts;  // the project's script texts, for "from_scripts"
  std::vector<Step> undoStack, redoStack;
  int32_t generation = 1;       // moves with every applied op and every load
  int32_t atlasGeneration = 1;  // moves whenever the atlas words may have changed
  bool pngStale = false;        // the atlas words changed since pngCache was made

  // True when the JSON text was given, parses and is an object.
  bool load(const char* json, uint64_t jsonLength, const uint8_t* png, uint64_t pngLength, const uint8_t* file,
            uint64_t fileLength, const char* ext);
  std::string json() const;
  // Files changed outside the editor, taken as one undoable step when they differ.
  bool replace(const char* json, uint64_t jsonLength, const uint8_t* png, uint64_t pngLength,
               const uint8_t* file, uint64_t fileLength, const char* ext);
  uint64_t hash() const;
  SharedState snapshot() const;
  const std::vector<uint8_t>& pngBytes();
  uint32_t pixel(int32_t x, int32_t y) const;
  std::string charactersJoined() const;

  bool apply(const Op& op);
  bool commit(const std::vector<Op>& ops);
  bool undo();
  bool redo();

  Op setText(uint8_t key, const std::string& text) const;
  Op setNumber(uint8_t key, int32_t value) const;
  Op setGlyph(uint32_t codepoint, uint8_t key, int32_t value) const;
  std::vector<uint32_t> codepoints(const FontState& from) const;
  // A snapshot op holding the font rasterised again from `file` (else the
  // document's own source) with `from`'s settings; an empty op when it cannot be.
  Op remake(const FontState& from, const Bytes& file, const std::string& ext) const;
};

// Commits one op as a step of its own.
bool commitReplace(FontDoc& doc, const Op& op);

}  // namespace tvu::font
