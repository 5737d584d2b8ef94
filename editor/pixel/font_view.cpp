// The font view's editing: the selection that follows the glyphs, commits and
// undo, strokes painted straight into the atlas and committed as one step,
// setting changes (rasterised again when the font has a source file), file
// imports, the host's pixel commands and the try-out and glyph-grid pictures.
#include "editor/pixel/font_view.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/document_text.h"
#include "editor/pixel/font_raster.h"
#include "editor/pixel/view_words.h"

namespace tvu::font {
namespace {

constexpr uint32_t kPencilColour = 0xFFFFFFFFu;
// Zero has an empty low byte, and ensureGrid skips such words, so an erased pixel shows as
// nothing.
constexpr uint32_t kEraserColour = 0;
constexpr const char* kDefaultTryText = "SCORE 004200 \u00B7 Game Over!";
constexpr const char* kDefaultExtension = "ttf";

using pixel::mix;

// Reads the number at the start of the text: "12px" gives 12. Text that starts with no number, or
// one too large for 32 bits, gives 0.
int32_t decimalOf(const std::string& text) {
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

int32_t clampToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Empty pieces are dropped: ",a,,b" gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

}  // namespace

const char* setWords(const std::string& name) {
  if (name == "ascii") return pixel::localised("A\u2013Z, 0\u20139 and signs");
  if (name == "latin_extended") return pixel::localised("Accents");
  if (name == "from_scripts") return pixel::localised("Used in my code");
  // This pointer is the argument's own buffer, so it is valid only while that string lives
  // unchanged.
  return name.c_str();
}

FontView::FontView() : tryText(kDefaultTryText) {
  // Loading from nothing puts the document in its default state, so the view has a font to show
  // before any file is opened.
  document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  assetName = "font";
}

FontView::~FontView() = default;

const char* FontView::accessName() const { return pixel::localised("Font"); }

// ---- editing ----

void FontView::edited() {
  markLayout();
  const auto& glyphs = document.state.glyphs;
  // A font without glyphs keeps the old selection, and glyph() then returns null. Callers
  // therefore have to check for null even after this has run.
  if (glyphs.empty() || glyphs.contains(selected)) return;
  selected = glyphs.contains('A') ? 'A' : glyphs.begin()->first;
}

bool FontView::commit(const Op& op) { return commit(std::vector<Op>{op}); }

bool FontView::commit(const std::vector<Op>& ops) {
  const bool done = document.commit(ops);
  // Runs even when the document refused the edits, so layout and selection are refreshed either
  // way; only the return value tells the two apart.
  edited();
  return done;
}

void FontView::undo(bool redo) {
  // The painted pixels belong to no step yet, so they are put back first; the undo lists then work
  // on the atlas they were recorded against.
  if (stroking) endStroke(false);
  if (redo) document.redo();
  else document.undo();
  edited();
}

// The result points into the document's glyph map. Fetch it again after a commit or undo, which
// may replace the table.
const GlyphInfo* FontView::glyph() const {
  const auto found = document.state.glyphs.find(selected);
  return found == document.state.glyphs.end() ? nullptr : &found->second;
}

bool FontView::glyphBox(int32_t box[4]) const {
  const GlyphInfo* g = glyph();
  if (g == nullptr) return false;
  const FontState& s = document.state;
  // Both edges are clipped separately: a box at x -3 with width 8 becomes 0 to 5. A box wholly
  // outside collapses to zero width or height, which the last line reports as false.
  box[0] = std::clamp(g->x, 0, s.imageWidth);
  box[1] = std::clamp(g->y, 0, s.imageHeight);
  box[2] = clampToInt(std::clamp<int64_t>(int64_t{g->x} + std::max(g->w, 0), 0, s.imageWidth));
  box[3] = clampToInt(std::clamp<int64_t>(int64_t{g->y} + std::max(g->h, 0), 0, s.imageHeight));
  return box[2] > box[0] && box[3] > box[1];
}

void FontView::pick(uint32_t codepoint) {
  if (!document.state.glyphs.contains(codepoint) || codepoint == selected) return;
  selected = codepoint;
  // A zoom of 0 means the canvas has no placement yet; pixelCommand tests for it and calls
  // placeCanvas before zooming.
  zoom = 0;
  pan[0] = pan[1] = 0;
  edited();
}

void FontView::syncCanvas() {
  const FontState& s = document.state;
  pictureWidth = s.imageWidth;
  pictureHeight = s.imageHeight;
  // The zeroed rectangle stays when there is no selected glyph or when nothing of its cell lies
  // inside the atlas.
  std::fill(fitRect, fitRect + 4, 0);
  const GlyphInfo* g = glyph();
  if (g == nullptr) return;
  // The fitted area joins the glyph's box with its whole cell, advance wide and line height tall.
  // For a box at x 20 with xoff 1, width 5 and advance 7, the cell starts at 19, and the area runs
  // from 19 to 26. Working in 64 bits keeps extreme metrics from wrapping before the clamp.
  const int64_t cellX = int64_t{g->x} - g->xoff;
  const int64_t cellY = int64_t{g->y} - g->yoff;
  const int64_t x0 = std::min<int64_t>(cellX, g->x);
  const int64_t y0 = std::min<int64_t>(cellY, g->y);
  const int64_t x1 = std::max<int64_t>(cellX + std::max(g->advance, 1), int64_t{g->x} + std::max(g->w, 0));
  const int64_t y1 = std::max<int64_t>(cellY + std::max(s.lineHeight, 1), int64_t{g->y} + std::max(g->h, 0));
  const int32_t r[4] = {clampToInt(std::clamp<int64_t>(x0, 0, s.imageWidth)),
                        clampToInt(std::clamp<int64_t>(y0, 0, s.imageHeight)),
                        clampToInt(std::clamp<int64_t>(x1, 0, s.imageWidth)),
                        clampToInt(std::clamp<int64_t>(y1, 0, s.imageHeight))};
  if (r[2] > r[0] && r[3] > r[1]) std::copy(r, r + 4, fitRect);
}

void FontView::changeSetting(uint8_t key, const std::string& text) {
  if (!hasSource()) {
    // Size is held as a number, so it takes the numeric edit; the other keys are passed on as
    // text.
    if (key == kSize) commit(document.setNumber(kSize, decimalOf(text)));
    else commit(document.setText(key, text));
    return;
  }
  // The setting is changed on a copy and the live state stays as it is until the commit, so a
  // remake that fails loses nothing.
  FontState copy = document.state;
  if (key == kCharacters) copy.characters = splitAtCommas(text);
  else if (key == kAntialiasing) copy.antialiasing = text == "true";
  else if (key == kSize) copy.size = decimalOf(text);
  // No new bytes or extension are passed, because the copied state already carries the source
  // file.
  const Op op = document.remake(copy, nullptr, "");
  if (op.kind == OpKind::snapshot) commit(op);
}

bool FontView::importFile(const char* name, const uint8_t* data, uint64_t length) {
  if (data == nullptr || length == 0) return false;
  std::string ext;
  const std::string_view whole = name ? std::string_view(name) : std::string_view();
  // Only what follows the last dot counts: "Foo.Regular.OTF" gives "otf" after lowering. A name
  // with no dot, or ending in one, falls back to the default extension.
  if (const size_t dot = whole.rfind('.'); dot != std::string_view::npos) ext = whole.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext.empty()) ext = kDefaultExtension;
  // The bytes are copied into a shared vector, so the caller's buffer is not needed once this
  // returns.
  const Op op = document.remake(document.state, std::make_shared<const std::vector<uint8_t>>(data, data + length), ext);
  if (op.kind != OpKind::snapshot) return false;
  commit(op);
  zoom = 0;
  return true;
}

void FontView::toggleCharacters(uint32_t set) {
  static const char* const kSets[] = {"ascii", "latin_extended", "from_scripts"};
  if (set >= std::size(kSets)) return;
  const std::string name = kSets[set];
  std::vector<std::string> names = document.state.characters;
  const bool listed = std::find(names.begin(), names.end(), name) != names.end();
  if (!listed) {
    names.push_back(name);
  } else {
    const bool others = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n != name; });
    // The last remaining set cannot be switched off, since the font would then have no characters
    // listed.
    if (!others) return;
    std::erase(names, name);
  }
  // Sorting makes the joined text independent of the order of clicks: adding "ascii" to
  // "from_scripts" gives "ascii,from_scripts", just as the reverse does.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) {
    if (!joined.empty()) joined += ',';
    joined += n;
  }
  changeSetting(kCharacters, joined);
}

void FontView::step(uint32_t row, int32_t by) {
  const FontState& s = document.state;
  // The font-wide rows come first because they work without a selected glyph. Line height stops at
  // 1 and advance at 0, while the baseline and the offsets may go negative.
  switch (row) {
    case kRowLineHeight: commit(document.setNumber(kLineHeight, std::max(s.lineHeight + by, 1))); return;
    case kRowBaseline: commit(document.setNumber(kBaseline, s.baseline + by)); return;
    default: break;
  }
  const GlyphInfo* g = glyph();
  if (g == nullptr) return;
  switch (row) {
    case kRowAdvance: commit(document.setGlyph(selected, kAdvance, std::max(g->advance + by, 0))); break;
    case kRowLeft: commit(document.setGlyph(selected, kXoff, g->xoff + by)); break;
    case kRowTop: commit(document.setGlyph(selected, kYoff, g->yoff + by)); break;
    default: break;
  }
}

// ---- strokes ----

void FontView::paintAt(int32_t x, int32_t y) {
  // A stroke stays on the glyph it started on, should the selection move meanwhile.
  const uint32_t codepoint = stroking ? strokeCodepoint : selected;
  const auto found = document.state.glyphs.find(codepoint);
  if (found == document.state.glyphs.end()) return;
  const GlyphInfo& g = found->second;
  FontState& s = document.state;
  // The box is half open, so x equal to g.x + g.w is already outside. The sums are 64-bit because
  // box values near the 32-bit limit would overflow.
  if (x < g.x || y < g.y || int64_t{x} >= int64_t{g.x} + g.w || int64_t{y} >= int64_t{g.y} + g.h) return;
  if (x < 0 || y < 0 || x >= s.imageWidth || y >= s.imageHeight || !s.pixels) return;
  // A change records its place in the box in 16 bits; a box reaching that far
  // into the atlas from outside it cannot be painted there.
  if (int64_t{x} - g.x > INT16_MAX || int64_t{y} - g.y > INT16_MAX) return;
  const uint32_t colour = eraser ? kEraserColour : kPencilColour;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s.imageWidth) + static_cast<size_t>(x);
  // A pixel that already has the colour records nothing, so going over the same place again adds
  // no change.
  if (at >= s.pixels->size() || (*s.pixels)[at] == colour) return;
  const auto dx = static_cast<int16_t>(x - g.x);
  const auto dy = static_cast<int16_t>(y - g.y);
  bool known = false;
  // Each pixel has one entry for the whole stroke. Painting it again updates only `after`, while
  // `before` keeps the value from before the stroke, which endStroke needs to restore it.
  for (PixelChange& change : strokeChanges) {
    if (change.dx == dx && change.dy == dy) {
      change.after = colour;
      known = true;
    }
  }
  if (!known) strokeChanges.push_back({dx, dy, (*s.pixels)[at], colour});
  // Other holders, such as a snapshot in the undo lists, may share these pixels. Writing without
  // this copy would change their picture too.
  if (s.pixels.use_count() > 1) s.pixels = std::make_shared<std::vector<uint32_t>>(*s.pixels);
  (*s.pixels)[at] = colour;
  // The try-out and grid pictures include this counter in their keys, so they are redrawn while
  // the stroke is still going on.
  ++document.atlasGeneration;
  dirty = 1;
}

// Walks a Bresenham line from the last point, so fast pointer moves leave no gaps. From (0,0) to
// (3,1) the error starts at 2 and the points painted are (0,0), (1,0), (2,1) and (3,1). The shared
// start point of two segments is harmless, as paintAt ignores a pixel that already has the colour.
void FontView::strokeTo(int32_t x, int32_t y) {
  int32_t cx = strokePoint[0];
  int32_t cy = strokePoint[1];
  paintAt(cx, cy);
  const int32_t dx = std::abs(x - cx);
  const int32_t dy = std::abs(y - cy);
  const int32_t sx = cx < x ? 1 : -1;
  const int32_t sy = cy < y ? 1 : -1;
  int32_t error = dx - dy;
  while (cx != x || cy != y) {
    const int32_t e2 = 2 * error;
    if (e2 >= -dy) {
      error -= dy;
      cx += sx;
    }
    if (e2 <= dx) {
      error += dx;
      cy += sy;
    }
    paintAt(cx, cy);
  }
  strokePoint[0] = x;
  strokePoint[1] = y;
}

void FontView::endStroke(bool commitIt) {
  if (!stroking) return;
  stroking = false;
  FontState& s = document.state;
  const auto found = s.glyphs.find(strokeCodepoint);
  if (found != s.glyphs.end() && !strokeChanges.empty()) {
    const GlyphInfo& g = found->second;
    if (s.pixels && s.pixels.use_count() > 1) s.pixels = std::make_shared<std::vector<uint32_t>>(*s.pixels);
    // The old pixels go back before the commit because the document applies edits by compare and
    // set: the step has to find each `before` value in the atlas. This also makes a dropped stroke
    // vanish without a step.
    for (const PixelChange& change : strokeChanges) {
      const int64_t x = int64_t{g.x} + change.dx;
      const int64_t y = int64_t{g.y} + change.dy;
      if (!s.pixels || x < 0 || y < 0 || x >= s.imageWidth || y >= s.imageHeight) continue;
      (*s.pixels)[static_cast<size_t>(y * s.imageWidth + x)] = change.before;
    }
    if (commitIt) {
      Op op;
      op.kind = OpKind::pixels;
      op.codepoint = strokeCodepoint;
      op.changes = strokeChanges;
      commit(op);
    }
  }
  // Raised for a dropped stroke as well, since its pixels have just changed back and the pictures
  // made from them are out of date.
  ++document.atlasGeneration;
  strokeChanges.clear();
  dirty = 1;
}

void FontView::dropStroke() {
  stroking = false;
  strokePoint[0] = strokePoint[1] = 0;
  strokeChanges.clear();
}

void FontView::siblingsChanged() {
  std::vector<std::string> texts;
  texts.reserve(siblings.size());
  for (const auto& [name, bytes] : siblings) texts.emplace_back(bytes.begin(), bytes.end());
  // The whole list is replaced, so scripts that were removed or renamed leave nothing behind. No
  // glyphs are made here.
  document.scripts = std::move(texts);
  edited();
}

// ---- the host's pixel commands ----

bool FontView::pixelCommand(uint32_t command) {
  // Zoom commands carry no pointer position, so they zoom about the middle of the canvas area.
  const float cx = (canvasArea[0] + canvasArea[2]) * 0.5f;
  const float cy = (canvasArea[1] + canvasArea[3]) * 0.5f;
  switch (command) {
    case TVU_PIXEL_UNDO:
    case TVU_PIXEL_REDO: undo(command == TVU_PIXEL_REDO); return true;
    case TVU_PIXEL_ZOOM_IN:
    case TVU_PIXEL_ZOOM_OUT:
      if (zoom <= 0) placeCanvas();
      zoomStep(command == TVU_PIXEL_ZOOM_IN ? 1 : -1, cx, cy);
      return true;
    case TVU_PIXEL_FIT: fit(); return true;
    default: return false;
  }
}

bool FontView::unreadable(const char* json, uint64_t length) {
  // A null pointer counts as empty text whatever the length says.
  const std::string_view text = json != nullptr ? std::string_view(json, length) : std::string_view();
  return pixel::documentText(text, {"glyphs", "size", "lineHeight", "baseline", "atlasWidth", "atlasHeight", "source",
                                    "sourceType"}) == pixel::DocumentText::kDamaged;
}

bool FontView::runsCommand(uint32_t command) const {
  // Keep this list equal to the cases of pixelCommand, or the host is told the wrong thing about
  // what the view can run.
  return command == TVU_PIXEL_UNDO || command == TVU_PIXEL_REDO || command == TVU_PIXEL_ZOOM_IN ||
         command == TVU_PIXEL_ZOOM_OUT || command == TVU_PIXEL_FIT;
}

uint32_t FontView::pixelState() const {
  return (document.undoStack.empty() ? 0 : TVU_PIXEL_STATE_CAN_UNDO) | (document.redoStack.empty() ? 0 : TVU_PIXEL_STATE_CAN_REDO);
}

// ---- pictures ----

void FontView::ensureTry() {
  uint64_t key = kFnvOffsetBasis;
  hashText(&key, tryText.c_str());
  mix(&key, document.generation);
  mix(&key, document.atlasGeneration);
  // The test for empty words forces the first drawing, before any key has been stored.
  if (key == tryPicture.key && !tryPicture.words.empty()) return;
  tryPicture.key = key;
  drawText(document.state, tryText.c_str(), &tryPicture.words, &tryPicture.width, &tryPicture.height);
  ++tryPicture.generation;
}

void FontView::ensureGrid() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, document.generation);
  mix(&key, document.atlasGeneration);
  mix(&key, gridColumns);
  mix(&key, gridCell);
  if (key == gridPicture.key && !gridPicture.words.empty()) return;
  gridPicture.key = key;
  const int64_t cell = std::max(gridCell, 1);
  const int64_t columns = std::max(gridColumns, 1);
  const auto count = static_cast<int64_t>(gridCodepoints.size());
  // Rounded up so that a partly filled last row gets its space: 95 glyphs in 16 columns give 110 /
  // 16 = 6 rows.
  const int64_t rows = (count + columns - 1) / columns;
  const int64_t width = std::max<int64_t>(cell * columns, 1);
  const int64_t height = std::clamp<int64_t>(cell * rows, 1, kMaxGridPictureHeight);
  gridPicture.width = static_cast<int32_t>(width);
  gridPicture.height = static_cast<int32_t>(height);
  gridPicture.words.assign(static_cast<size_t>(width * height), 0);
  const FontState& s = document.state;
  const std::vector<uint32_t>* atlas = s.pixels.get();
  for (int64_t i = 0; i < count && atlas != nullptr; ++i) {
    const auto found = s.glyphs.find(gridCodepoints[static_cast<size_t>(i)]);
    if (found == s.glyphs.end()) continue;
    const GlyphInfo& g = found->second;
    const int64_t column = i % columns;
    const int64_t row = i / columns;
    // Rows only grow with the index, so once one starts below the capped picture, the rest do too.
    if (cell * row >= height) break;
    // Glyphs are centred, and one larger than its cell gets a negative margin: width 14 in a cell
    // of 10 starts at -2. The limits below then copy its columns 2 to 11, so it cannot spill into
    // its neighbours.
    const int64_t left = cell * column + (cell - g.w) / 2;
    const int64_t top = cell * row + (cell - g.h) / 2;
    // Only what lies inside its own cell, inside the atlas and inside the picture is copied.
    const int64_t j0 = std::max<int64_t>({0, cell * row - top, -int64_t{g.y}});
    const int64_t j1 = std::min<int64_t>({g.h, cell * (row + 1) - top, int64_t{s.imageHeight} - g.y, height - top});
    const int64_t i0 = std::max<int64_t>({0, cell * column - left, -int64_t{g.x}});
    const int64_t i1 = std::min<int64_t>({g.w, cell * (column + 1) - left, int64_t{s.imageWidth} - g.x});
    for (int64_t j = j0; j < j1; ++j) {
      for (int64_t k = i0; k < i1; ++k) {
        const uint32_t word = (*atlas)[static_cast<size_t>((g.y + j) * s.imageWidth + g.x + k)];
        if ((word & 0xFF) == 0) continue;
        gridPicture.words[static_cast<size_t>((top + j) * width + left + k)] = word;
      }
    }
  }
  // pixels() hands this number on with the picture, so it has to rise whenever the words were
  // rebuilt.
  ++gridPicture.generation;
}

const TVUPixels* FontView::pixels(uint32_t id) {
  const FontState& s = document.state;
  switch (id) {
    case pixel::kPictureMain:
      if (!s.pixels || s.pixels->empty()) return nullptr;
      return pixelsOf(id, static_cast<uint32_t>(document.atlasGeneration), s.imageWidth, s.imageHeight,
                      s.pixels->data());
    case kPictureTry:
      ensureTry();
      // The words stay owned by the view, and the next rebuild may move them, so the pointer is
      // good only until then.
      return pixelsOf(id, tryPicture.generation, tryPicture.width, tryPicture.height, tryPicture.words.data());
    case kPictureGrid:
      ensureGrid();
      return pixelsOf(id, gridPicture.generation, gridPicture.width, gridPicture.height, gridPicture.words.data());
    default: return nullptr;
  }
}

// ---- keys and captions ----

uint64_t FontView::layoutKey() const {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, touch);
  mix(&key, inPane);
  mix(&key, damaged);
  mix(&key, document.generation);
  mix(&key, selected);
  const uint8_t erasing = eraser ? 1 : 0;
  mix(&key, erasing);
  hashText(&key, assetName.c_str());
  hashText(&key, tryText.c_str());
  const uint8_t source = hasSource() ? 1 : 0;
  mix(&key, source);
  const auto scripts = static_cast<uint32_t>(siblings.size());
  mix(&key, scripts);
  return key;
}

std::string FontView::caption() {
  const FontState& s = document.state;
  const auto count = static_cast<int64_t>(s.glyphs.size());
  const char* glyphWords = l10nLookupPlural(l10nHash("{count} glyph"), "{count} glyph", "{count} glyphs", count);
  const L10nArg countArg = pixel::numberArg("count", count);
  char glyphs[64];
  l10nFormat(glyphs, sizeof glyphs, glyphWords, &countArg, 1);
  // The PNG's size is used when one is held; otherwise one byte per pixel serves as the figure, so
  // a 128 x 128 atlas counts as 16384 bytes, or 16 KB.
  const uint64_t bytes = s.pngCache ? s.pngCache->size()
                             : static_cast<uint64_t>(std::max(s.imageWidth, 0)) * std::max(s.imageHeight, 0);
  // Rounds up, so 1025 bytes show as 2 KB and a tiny file never shows as 0.
  const auto kb = static_cast<int64_t>((bytes + 1023) / 1024);
  return pixel::filled("{size} px \u00B7 {glyphs} \u00B7 {width} \u00D7 {height} atlas \u00B7 {kb} KB",
                       {pixel::numberArg("size", s.size), pixel::textArg("glyphs", glyphs),
                        pixel::numberArg("width", s.atlasWidth), pixel::numberArg("height", s.atlasHeight),
                        pixel::numberArg("kb", kb)});
}

// The caller takes ownership of the new view.
View* makeFontView() { return new FontView(); }

}  // namespace tvu::font
