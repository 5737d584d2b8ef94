// The replace-by-picture and art-style sheets' state: a picture of the
// person's own taken in and fitted to the file's size (or replaced at once
// when the sizes match), the styles a starter-art role can be drawn in with
// their previews, and the project changes both end in.
#include <algorithm>

#include "editor/assets/art_record.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/project/game_session.h"
#include "editor/project/import_batch.h"

namespace tvu::pixel {
namespace {

// The largest side of a picture the host may hand in.
constexpr int32_t kMaxPictureSide = 4096;

// Only the area shared by both sizes is copied, row by row because the two strides may differ. A
// made image of 16 by 24 asked for at 16 by 16 loses rows 16 to 23, and one smaller than asked
// leaves zero words at its right and bottom.
std::vector<uint32_t> topLeftOf(const art::Image& made, int32_t width, int32_t height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int32_t y = 0; y < std::min(height, made.h); ++y) {
    for (int32_t x = 0; x < std::min(width, made.w); ++x) {
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          made.rgba[static_cast<size_t>(y) * static_cast<size_t>(made.w) + static_cast<size_t>(x)];
    }
  }
  return out;
}

}  // namespace

bool SpriteView::picturePixels(const char* name, const uint8_t* rgba, int32_t w, int32_t h) {
  // The sides are bounded before they are multiplied, so the buffer below holds at most 4096 *
  // 4096 = 16,777,216 words.
  if (rgba == nullptr || w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t* p = rgba + 4 * i;
    // Red goes in the top byte and alpha in the lowest, so the bytes 255, 128, 0, 255 become
    // 0xFF8000FF. A pixel with zero alpha drops its hidden colour, so all such pixels share the
    // word 0.
    words[i] = p[3] == 0 ? 0 : uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  openReplace(importFileName(name ? name : ""), std::move(words), w, h);
  return true;
}

// Returns 1 once the bytes decode as PNG, whether or not openReplace then opens a sheet. Bytes
// that do not decode give 2 when the name's kind is none, PNG or picture, and 0 for other kinds;
// null or empty input is also 0.
uint32_t SpriteView::pictureBytes(const char* name, const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr || length == 0) return 0;
  Pixels pixels;
  int32_t w = 0;
  int32_t h = 0;
  const std::string given = name ? name : "";
  if (decodePng(bytes, length, &pixels, &w, &h)) {
    openReplace(importFileName(given.c_str()), *pixels, w, h);
    return 1;
  }
  const ImportKind kind = importKind(given);
  return kind == kImportNone || kind == kImportPng || kind == kImportPicture ? 2 : 0;
}

void SpriteView::openReplace(const std::string& pictureName, std::vector<uint32_t> words, int32_t w, int32_t h) {
  if (session == nullptr || fileName.empty() || words.empty()) return;
  const std::vector<uint8_t>* file = session->file(fileName);
  int32_t targetWidth = 0;
  int32_t targetHeight = 0;
  if (file == nullptr || !art::pngHeaderSize(*file, &targetWidth, &targetHeight)) return;
  // A picture of the file's own size needs no fitting, so it is written at once and no sheet
  // opens. The size compared is the one in the file's PNG header, not the open document's.
  if (w == targetWidth && h == targetHeight) {
    if (art::replaceWith(*session, fileName, words, w, h, true)) {
      showSwapNote(filled("{file} replaced with {picture}",
                          {textArg("file", fileName.c_str()), textArg("picture", pictureName.c_str())}));
    }
    return;
  }
  closeResize();
  closeStyle();
  // Starting from a fresh sheet drops the picture and choices of one that was still open.
  replaceSheet = ReplaceSheet{};
  ReplaceSheet& r = replaceSheet;
  r.open = true;
  r.pictureName = pictureName;
  r.picture = std::move(words);
  r.pictureWidth = w;
  r.pictureHeight = h;
  r.targetWidth = targetWidth;
  r.targetHeight = targetHeight;
  r.isSheet = art::isSheet(*session, fileName);
  // The document's own size: it differs from the file's until an edit is saved.
  r.current = doc.gameComposite();
  r.currentWidth = doc.image.width;
  r.currentHeight = doc.image.height;
  // Planned only now, because it reads the picture, both sizes and keepSize from the sheet.
  planReplace();
  focusId = 0;
  markLayout();
}

// Fits from the untouched picture each time, never from the previous result, so repeated planning
// does not add up losses. The generation count goes up with each new fitted buffer.
void SpriteView::planReplace() {
  ReplaceSheet& r = replaceSheet;
  r.fitted = art::fitPicture(r.picture, r.pictureWidth, r.pictureHeight, r.targetWidth, r.targetHeight, r.keepSize,
                             &r.fittedWidth, &r.fittedHeight);
  r.fittedGeneration += 1;
  dirty = 1;
}

void SpriteView::applyReplace() {
  if (session == nullptr || !replaceSheet.open) return;
  // The sheet's contents are moved out before it is reset: the picture is still needed for the
  // replacement, while the view already counts the sheet as closed. The original picture is passed
  // on with keepSize, not the fitted preview.
  const ReplaceSheet r = std::move(replaceSheet);
  replaceSheet = ReplaceSheet{};
  const bool done = art::replaceWith(*session, fileName, r.picture, r.pictureWidth, r.pictureHeight, r.keepSize);
  focusId = 0;
  markLayout();
  if (done) {
    showSwapNote(filled("{file} replaced with {picture}",
                        {textArg("file", fileName.c_str()), textArg("picture", r.pictureName.c_str())}));
  }
}

void SpriteView::closeReplace() {
  // Other sheets call this without checking first, so a closed sheet must leave focus and layout
  // alone.
  if (!replaceSheet.open) return;
  replaceSheet = ReplaceSheet{};
  focusId = 0;
  markLayout();
}

void SpriteView::openStyle() {
  if (session == nullptr || fileName.empty() || pack.fromPack) return;
  art::Record record;
  if (!art::readRecord(*session, &record)) return;
  const art::Role* role = record.role(fileName);
  if (role == nullptr) return;
  closeResize();
  closeReplace();
  StyleSheet s;
  s.currentStyle = record.styleOf(fileName);
  s.edited = art::fileState(record, fileName, session->file(fileName)) == art::kEdited;
  // A file already generated is offered the seed that follows its own; otherwise the project's
  // seed serves if the project's style is generated. Zero stands for no seed yet and falls through
  // to the first listed seed, or 1 if the list is empty.
  if (s.currentStyle == art::kGenerated) {
    s.seed = art::nextSeed(record.seedOf(fileName));
  } else if (record.style == art::kGenerated) {
    s.seed = record.seed;
  }
  if (s.seed == 0) {
    uint32_t count = 0;
    const uint32_t* seeds = art::firstSeeds(&count);
    s.seed = count > 0 ? seeds[0] : 1;
  }
  s.roleWidth = role->w;
  s.roleHeight = role->h;
  for (uint32_t style = 0; style < art::kStyleCount; ++style) {
    // A style that cannot be made, or fails to be, is skipped before either push, so styles and
    // previews stay matched index by index.
    if (!art::canMake(record, fileName, style)) continue;
    art::Image made;
    if (!art::makeRole(record, fileName, style, style == art::kGenerated ? s.seed : 0, &made)) continue;
    s.styles.push_back(style);
    s.previews.push_back(topLeftOf(made, s.roleWidth, s.roleHeight));
  }
  // A choice needs two styles, and the next line may read the second. With styles 0 and 2 and
  // current style 0, the one preselected is 2; with styles 1 and 2 it is 1.
  if (s.styles.size() < 2) return;
  s.chosenStyle = s.styles[0] == s.currentStyle ? s.styles[1] : s.styles[0];
  s.open = true;
  styleSheet = std::move(s);
  focusId = 0;
  markLayout();
}

void SpriteView::applyStyle() {
  if (session == nullptr || !styleSheet.open) return;
  const uint32_t style = styleSheet.chosenStyle;
  // Choosing the current style again does nothing and leaves the sheet open, except for the
  // generated style, where another seed can still change the art.
  if (style == styleSheet.currentStyle && style != art::kGenerated) return;
  // Style and seed are copied out first because closeStyle resets the sheet that holds them.
  const uint32_t seed = style == art::kGenerated ? styleSheet.seed : 0;
  closeStyle();
  if (art::useStyle(*session, fileName, style, seed)) {
    showSwapNote(filled("{file} made in {style}",
                        {textArg("file", fileName.c_str()), textArg("style", styleDisplayName(style))}));
  }
}

void SpriteView::closeStyle() {
  if (!styleSheet.open) return;
  styleSheet = StyleSheet{};
  focusId = 0;
  markLayout();
}

}  // namespace tvu::pixel
