// The font document's edits: compare-and-set operations, undo steps, the ops
// that change one setting or metric, the code points of the character sets,
// and rasterising again from the source font.
#include <algorithm>
#include <utility>

#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_raster.h"

namespace tvu::font {
namespace {

// Sizes the table of seen code points in codepoints(), so a value above it has to be turned away
// before it is used as an index.
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kAsciiFirst = 32, kAsciiLast = 126;
// Starts right after the last ASCII value, 126, so the two sets never overlap; the range holds 465
// code points.
constexpr uint32_t kLatinExtendedFirst = 127, kLatinExtendedLast = 591;

// Templates so the const getters and the appliers share one key table.
template <class State>
auto* textSetting(State& state, uint8_t key) {
  using Field = decltype(&state.source);
  switch (key) {
    case kSourceType: return &state.sourceType;
    case kSource: return &state.source;
    case kWeight: return &state.weight;
    case kSlant: return &state.slant;
    // The null is typed because a function returning auto* must deduce the same pointer type from
    // every return. Settings not stored as strings, such as kCharacters, end here and are handled
    // by the callers.
    default: return Field{nullptr};
  }
}

// For a const state this yields a pointer to const, so setNumber can read through the same table
// that apply writes through.
template <class State>
auto* numberSetting(State& state, uint8_t key) {
  using Field = decltype(&state.size);
  switch (key) {
    case kLineHeight: return &state.lineHeight;
    case kBaseline: return &state.baseline;
    case kSize: return &state.size;
    default: return Field{nullptr};
  }
}

// Only the three metrics can be reached; the cell's x, y, w and h cannot, so a metric op never
// moves a glyph within the atlas.
int32_t* metricField(GlyphInfo& glyph, uint8_t key) {
  switch (key) {
    case kAdvance: return &glyph.advance;
    case kXoff: return &glyph.xoff;
    case kYoff: return &glyph.yoff;
    default: return nullptr;
  }
}

const char* boolText(bool value) { return value ? "true" : "false"; }

// Undoes charactersJoined. Empty pieces are skipped, so "ascii,,from_scripts" gives two names and
// empty text gives none.
std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  // For "a,b" the pieces start at 0 and 2; the second finds no comma, ends at 3, and start becomes
  // 4, which stops the loop.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) names.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

// Lets commit drop ops that would write the value already there, so they make no undo step. A
// snapshot always counts as a change.
bool changesNothing(const Op& op) {
  switch (op.kind) {
    case OpKind::text: return op.oldText == op.newText;
    case OpKind::number:
    case OpKind::metric: return op.oldValue == op.newValue;
    case OpKind::pixels: return op.changes.empty();
    default: return false;
  }
}

// The write happens only while the current value still equals oldText; a mismatch or an unknown
// key returns false with nothing changed.
bool applyText(FontDoc& doc, const Op& op) {
  FontState& state = doc.state;
  if (std::string* field = textSetting(state, op.key)) {
    if (*field != op.oldText) return false;
    *field = op.newText;
    return true;
  }
  if (op.key == kCharacters) {
    // The list is compared in its joined form, so the same names in another order count as a
    // mismatch.
    if (doc.charactersJoined() != op.oldText) return false;
    state.characters = splitNames(op.newText);
    return true;
  }
  if (op.key == kAntialiasing) {
    if (op.oldText != boolText(state.antialiasing)) return false;
    state.antialiasing = op.newText == "true";
    return true;
  }
  return false;
}

// Every change is checked before the first word is written, so a refused op leaves the atlas as it
// was.
bool applyPixels(FontDoc& doc, const Op& op) {
  FontState& state = doc.state;
  const auto found = state.glyphs.find(op.codepoint);
  if (found == state.glyphs.end()) return false;
  const GlyphInfo& glyph = found->second;
  for (const PixelChange& change : op.changes) {
    // Offsets are relative to the glyph's cell: with x = 10 and w = 8, dx runs from 0 to 7 and
    // reaches atlas columns 10 to 17.
    if (change.dx < 0 || change.dy < 0 || change.dx >= glyph.w || change.dy >= glyph.h) return false;
    if (doc.pixel(glyph.x + change.dx, glyph.y + change.dy) != change.before) return false;
  }
  if (!state.pixels) return false;
  // Snapshots in the undo history share these words, so a shared buffer is copied before writing;
  // changing it in place would rewrite the history.
  if (state.pixels.use_count() > 1) state.pixels = std::make_shared<std::vector<uint32_t>>(*state.pixels);
  for (const PixelChange& change : op.changes) {
    const int64_t x = int64_t{glyph.x} + change.dx;
    const int64_t y = int64_t{glyph.y} + change.dy;
    // A cell read from a file may hang over the atlas edge. pixel() reads 0 there, so such a
    // change can pass the check above and is skipped here.
    if (x < 0 || y < 0 || x >= state.imageWidth || y >= state.imageHeight) continue;
    (*state.pixels)[static_cast<size_t>(y * state.imageWidth + x)] = change.after;
  }
  doc.pngStale = true;
  ++doc.atlasGeneration;
  return true;
}

}  // namespace

// Swapping both sides makes the inverse expect what the op wrote: 12 to 14 becomes 14 to 12, and
// apply accepts it only while the value is 14.
Op Op::inverse() const {
  Op op = *this;
  std::swap(op.oldText, op.newText);
  std::swap(op.oldValue, op.newValue);
  for (PixelChange& change : op.changes) std::swap(change.before, change.after);
  std::swap(op.before, op.after);
  return op;
}

// Changes the state without recording anything; commit, undo and redo all go through here and look
// after the stacks themselves.
bool FontDoc::apply(const Op& op) {
  bool applied = false;
  switch (op.kind) {
    case OpKind::text: applied = applyText(*this, op); break;
    case OpKind::number: {
      int32_t* field = numberSetting(state, op.key);
      applied = field != nullptr && *field == op.oldValue;
      if (applied) *field = op.newValue;
      break;
    }
    case OpKind::metric: {
      const auto found = state.glyphs.find(op.codepoint);
      // A missing glyph and a key that is no metric both give null, and the op is then refused.
      int32_t* field = found != state.glyphs.end() ? metricField(found->second, op.key) : nullptr;
      applied = field != nullptr && *field == op.oldValue;
      if (applied) *field = op.newValue;
      break;
    }
    case OpKind::pixels: applied = applyPixels(*this, op); break;
    case OpKind::snapshot:
      // Unlike the other kinds, a snapshot is not compared with the current state; it replaces it
      // whole.
      applied = op.after != nullptr;
      if (applied) {
        state = *op.after;
        // snapshot() leaves out an outdated PNG, so a cache that arrives with the state matches
        // its pixels; without one the PNG has to be encoded again.
        pngStale = !state.pngCache;
        ++atlasGeneration;
      }
      break;
    case OpKind::none: break;
  }
  if (applied) ++generation;
  return applied;
}

// Groups the ops that applied into one undo step, and returns true when there was at least one.
bool FontDoc::commit(const std::vector<Op>& ops) {
  Step step;
  for (const Op& op : ops) {
    if (changesNothing(op)) continue;
    // A refused op ends the batch: later ops are not tried, while earlier ones stay applied and
    // form the step.
    if (!apply(op)) break;
    step.push_back(op);
  }
  if (step.empty()) return false;
  // Drops the oldest step first, so the stack stays at kMaxUndoSteps after the push.
  if (undoStack.size() >= kMaxUndoSteps) undoStack.erase(undoStack.begin());
  undoStack.push_back(std::move(step));
  // Undone steps expect the values that stood before this commit, so they can no longer be
  // replayed.
  redoStack.clear();
  return true;
}

bool commitReplace(FontDoc& doc, const Op& op) { return doc.commit({op}); }

bool FontDoc::undo() {
  if (undoStack.empty()) return false;
  Step step = std::move(undoStack.back());
  undoStack.pop_back();
  // Runs backwards so each inverse finds the value its op left: 10 to 12 and 12 to 14 are undone
  // as 14 to 12, then 12 to 10.
  for (auto op = step.rbegin(); op != step.rend(); ++op) apply(op->inverse());
  redoStack.push_back(std::move(step));
  return true;
}

bool FontDoc::redo() {
  if (redoStack.empty()) return false;
  Step step = std::move(redoStack.back());
  redoStack.pop_back();
  for (const Op& op : step) apply(op);
  undoStack.push_back(std::move(step));
  return true;
}

// Only builds the op; oldText records the value at this moment, so the op is refused if the
// setting changes before it is applied.
Op FontDoc::setText(uint8_t key, const std::string& text) const {
  Op op;
  op.kind = OpKind::text;
  op.key = key;
  op.newText = text;
  if (const std::string* field = textSetting(state, key)) {
    op.oldText = *field;
  } else if (key == kCharacters) {
    op.oldText = charactersJoined();
  } else if (key == kAntialiasing) {
    op.oldText = boolText(state.antialiasing);
  }
  return op;
}

Op FontDoc::setNumber(uint8_t key, int32_t value) const {
  Op op;
  op.kind = OpKind::number;
  op.key = key;
  op.newValue = value;
  if (const int32_t* field = numberSetting(state, key)) op.oldValue = *field;
  return op;
}

Op FontDoc::setGlyph(uint32_t codepoint, uint8_t key, int32_t value) const {
  Op op;
  op.kind = OpKind::metric;
  op.key = key;
  op.codepoint = codepoint;
  op.newValue = value;
  const auto found = state.glyphs.find(codepoint);
  if (found != state.glyphs.end()) {
    // Works on a copy because metricField needs a mutable glyph and this method is const.
    GlyphInfo glyph = found->second;
    if (const int32_t* field = metricField(glyph, key)) op.oldValue = *field;
  }
  return op;
}

std::vector<uint32_t> FontDoc::codepoints(const FontState& from) const {
  std::vector<std::string> names = from.characters;
  // Sorting makes the result independent of the order the names were stored in. That order matters
  // later, as makeFont keeps it among cells of equal height.
  std::sort(names.begin(), names.end());
  std::vector<bool> seen(kLastCodePoint + 1, false);
  std::vector<uint32_t> result;
  auto add = [&](uint32_t codepoint) {
    // The range test must come first, since it guards the index into seen.
    if (codepoint > kLastCodePoint || seen[codepoint]) return;
    seen[codepoint] = true;
    result.push_back(codepoint);
  };
  for (const std::string& name : names) {
    if (name == "ascii") {
      for (uint32_t c = kAsciiFirst; c <= kAsciiLast; ++c) add(c);
    } else if (name == "latin_extended") {
      for (uint32_t c = kLatinExtendedFirst; c <= kLatinExtendedLast; ++c) add(c);
    } else if (name == "from_scripts") {
      for (uint32_t c : scriptCharacters(scripts)) add(c);
    }
  }
  return result;
}

Op FontDoc::remake(const FontState& from, const Bytes& file, const std::string& ext) const {
  // A newly given file wins over the document's own. With neither, the returned op has kind none,
  // which apply refuses.
  const Bytes& bytes = file ? file : state.file;
  if (!bytes || bytes->empty()) return {};
  FontState copy = from;
  copy.file = bytes;
  copy.fileExt = file ? ext : state.fileExt;
  copy.sourceType = "custom";
  std::string full = fontFullName(bytes->data(), bytes->size());
  // A font without a readable full name keeps the source name it had.
  if (!full.empty()) copy.source = std::move(full);
  MakeConfig config;
  config.size = copy.size;
  config.codepoints = codepoints(copy);
  config.antialiasing = copy.antialiasing;
  config.padding = 1;
  // Works on the copy, so a font that cannot be rasterised leaves the document untouched.
  if (!makeFont(bytes->data(), bytes->size(), config, &copy)) return {};
  Op op;
  op.kind = OpKind::snapshot;
  op.before = snapshot();
  op.after = std::make_shared<const FontState>(std::move(copy));
  return op;
}

}  // namespace tvu::font
