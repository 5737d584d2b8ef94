// The sprite view's export sheet: opening on a sensible kind and clip, the
// normalised choice, the export bytes cached per document state and choice,
// the hand-over of bytes and name to the host (save, copy, drag), the GIF
// preview's frame, the animation menu, activations and events while open.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/sprite_export_words.h"
#include "editor/pixel/sprite_view.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {
namespace {

// Menu ids count from here by position in doc.clips, so the clip at index 3 has id 1003 even when
// clips without frames are left out of the menu.
constexpr uint32_t kClipMenuBase = 1000;
// Delays are in hundredths of a second, so 2 holds the preview to at most 50 frames a second.
constexpr int32_t kPreviewDelayFloor = 2;
constexpr int32_t kPreviewDelayWithoutFps = 10;

bool offeredScale(int32_t scale) {
  for (const int32_t s : kScales) {
    if (s == scale) return true;
  }
  return false;
}

// Doubles as the bounds check: -1 and an index past the end give false, so callers may index
// doc.clips once this is true.
bool hasFrames(const SpriteDoc& doc, int32_t clip) {
  return clip >= 0 && clip < static_cast<int32_t>(doc.clips.size()) &&
         !doc.clips[static_cast<size_t>(clip)].frames.empty();
}

int32_t firstClipWithFrames(const SpriteDoc& doc) {
  for (size_t i = 0; i < doc.clips.size(); ++i) {
    if (!doc.clips[i].frames.empty()) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

// 255 and -1 lie outside the valid kinds and clips, which leaves both choices to openExport.
bool SpriteView::perform(const char* command) {
  if (command == nullptr || std::strcmp(command, "file.export-sprite") != 0) return false;
  openExport(255, -1);
  return exportSheet.open;
}

void SpriteView::openExport(uint8_t kind, int32_t clip) {
  // A pane without a file has nothing to export.
  if (stroke.active || fingerPanning || emptyPane || damaged) return;
  doc.commitFloating();
  closeResize();
  ExportSheet& e = exportSheet;
  e.open = true;
  ExportChoice chosen;
  // A negative clip means no preference: the current clip and frame win if that clip has frames,
  // else the first clip that has some, from its start.
  if (clip < 0) {
    if (hasFrames(doc, doc.currentClip)) {
      chosen.clip = doc.currentClip;
      chosen.frame = doc.currentFrame;
    } else {
      chosen.clip = firstClipWithFrames(doc);
      chosen.frame = 0;
    }
  } else {
    chosen.clip = clip;
    chosen.frame = clip == doc.currentClip ? doc.currentFrame : 0;
  }
  // A kind past GIF falls back to the last one handed over; if that is past GIF too, the clip
  // decides between GIF and Sheet.
  if (kind > kExportGif) kind = e.lastKind;
  if (kind > kExportGif) kind = hasFrames(doc, chosen.clip) ? kExportGif : kExportSheet;
  chosen.kind = kind;
  const int32_t preferred = prefs::value(prefs::kRowSpriteExportScale);
  chosen.scale = offeredScale(preferred) ? preferred : 1;
  // setExportChoice restarts the preview only when kind or clip changes, so reopening on the same
  // choice needs its own restart here.
  e.previewStart = now;
  setExportChoice(chosen);
  focusId = 0;
  hovering = false;
  markLayout();
}

// The one place where a choice is made valid, and the order matters: the clip is settled first,
// then the kind that depends on it, then the frame that must lie within it. Without a clip that
// has frames only Sheet is left.
void SpriteView::setExportChoice(const ExportChoice& chosen) {
  ExportSheet& e = exportSheet;
  ExportChoice c = chosen;
  if (c.kind > kExportGif) c.kind = kExportSheet;
  if (!hasFrames(doc, c.clip)) c.clip = firstClipWithFrames(doc);
  if (c.clip < 0) c.kind = kExportSheet;
  const int32_t frames = c.clip < 0 ? 0 : static_cast<int32_t>(doc.clips[static_cast<size_t>(c.clip)].frames.size());
  if (c.frame < 0 || c.frame >= frames) c.frame = 0;
  if (!offeredScale(c.scale)) c.scale = 1;
  if (c.kind != e.choice.kind || c.clip != e.choice.clip) e.previewStart = now;
  e.choice = c;
  markLayout();
}

// Drops both caches and their keys but leaves handedBytes and handedName alone, because a save
// closes the sheet right after requesting the hand-over.
void SpriteView::closeExport() {
  ExportSheet& e = exportSheet;
  if (!e.open) return;
  e.open = false;
  e.bytes.clear();
  e.key = 0;
  e.strip.clear();
  e.stripKey = 0;
  focusId = 0;
  markLayout();
}

// Rebuilds only when the hash of document state and choice differs from the stored key. The
// reference points into the sheet, so a later rebuild or closeExport changes what it shows.
const std::vector<uint8_t>& SpriteView::exportBytes() {
  ExportSheet& e = exportSheet;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, instance);
  mix(&key, loads);
  mix(&key, doc.generation);
  mix(&key, doc.image.width);
  mix(&key, doc.image.height);
  mix(&key, e.choice.kind);
  mix(&key, e.choice.clip);
  mix(&key, e.choice.frame);
  mix(&key, e.choice.scale);
  if (key != e.key) {
    // The key is stored after a failure too, so a failed export stays empty and is not tried again
    // until the document or choice changes.
    if (!exportSprite(doc, e.choice, &e.bytes)) e.bytes.clear();
    e.key = key;
  }
  return e.bytes;
}

std::string SpriteView::exportName() const { return exportFileName(assetName, doc, exportSheet.choice); }

void SpriteView::exportHandOver(uint32_t request) {
  ExportSheet& e = exportSheet;
  // A pasted GIF keeps only its first frame in most applications.
  if (request == kOpenCopyExport && e.choice.kind == kExportGif) return;
  if (exportBytes().empty()) return;
  // exportBytes above has just refreshed e.bytes; the copy outlives the cache, which closeExport
  // clears below.
  e.handedBytes = e.bytes;
  e.handedName = exportName();
  e.lastKind = e.choice.kind;
  prefs::set(prefs::kRowSpriteExportScale, e.choice.scale);
  requestOpen(request, e.handedName.c_str(), nullptr);
  if (request == kOpenSaveExport) closeExport();
}

bool SpriteView::exportDragAt(float x, float y) {
  ExportSheet& e = exportSheet;
  if (!e.open || (hostPlatform != kPlatformMac && hostPlatform != kPlatformIpad)) return false;
  if (x < e.preview[0] || x >= e.preview[2] || y < e.preview[1] || y >= e.preview[3]) return false;
  if (exportBytes().empty()) return false;
  e.handedBytes = e.bytes;
  e.handedName = exportName();
  return true;
}

int32_t SpriteView::exportGifFrame() const {
  const ExportSheet& e = exportSheet;
  if (!hasFrames(doc, e.choice.clip)) return 0;
  // At 12 fps the delay is 100 / 12 rounded to 8 hundredths; after 1 second floor(100 / 8) is step
  // 12, which in a clip of 5 frames shows frame 2.
  const double t = now - e.previewStart;
  // Written as a negation so that a NaN time also gives frame 0.
  if (!(t > 0)) return 0;
  const Clip& clip = doc.clips[static_cast<size_t>(e.choice.clip)];
  int32_t delay = clip.fps < 1 ? kPreviewDelayWithoutFps : static_cast<int32_t>(std::lround(100.0 / clip.fps));
  if (delay < kPreviewDelayFloor) delay = kPreviewDelayFloor;
  const auto step = static_cast<int64_t>(std::floor(t * 100.0 / delay));
  return static_cast<int32_t>(step % static_cast<int64_t>(clip.frames.size()));
}

void SpriteView::openExportClipMenu(const Target& target) {
  std::vector<TVUMenuItem> items;
  for (size_t i = 0; i < doc.clips.size(); ++i) {
    if (doc.clips[i].frames.empty()) continue;
    const bool chosen = static_cast<int32_t>(i) == exportSheet.choice.clip;
    const uint16_t flags = TVU_MENU_ENABLED | (chosen ? TVU_MENU_CHECKED : 0);
    items.push_back(TVUMenuItem{kClipMenuBase + static_cast<uint32_t>(i), 0, flags, doc.clips[i].name.c_str()});
  }
  if (items.empty()) return;
  requestMenu(items.data(), static_cast<uint32_t>(items.size()), target.x0, target.y1);
}

// Cases that break go on to setExportChoice, which corrects a frame out of range; cases that act
// return at once. False means the tag is not the sheet's.
bool SpriteView::exportActivate(const Target& target) {
  ExportSheet& e = exportSheet;
  const uint32_t tag = target.data[1];
  const bool disabled = (target.flags & kTargetDisabled) != 0;
  ExportChoice c = e.choice;
  switch (target.data[0]) {
    case kTagExportKind:
      if (!disabled) c.kind = static_cast<uint8_t>(tag > kExportGif ? uint32_t{kExportSheet} : tag);
      break;
    case kTagExportAnimation:
      if (!disabled) openExportClipMenu(target);
      return true;
    case kTagExportFrame: c.frame = static_cast<int32_t>(tag); break;
    case kTagExportScale: c.scale = kScales[tag < std::size(kScales) ? tag : 0]; break;
    case kTagExportClose:
    case kTagExportCancel: closeExport(); return true;
    case kTagExportCopy: exportHandOver(kOpenCopyExport); return true;
    case kTagExportSave: exportHandOver(kOpenSaveExport); return true;
    default: return false;
  }
  setExportChoice(c);
  return true;
}

bool SpriteView::exportEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY:
    case TVU_EVENT_SECONDARY_PRESS:
    case TVU_EVENT_UNSENT_POINTER:
      return true;
    case TVU_EVENT_PRESS: return pressedTarget(e) < 0 ? true : View::event(e);
    case TVU_EVENT_KEY_DOWN:
      if (e.key == TVU_KEY_RETURN) {
        // Return saves unless a button still present holds the focus; that button then gets the
        // key through View.
        const int32_t focused = focusId == 0 ? -1 : targets.find(focusId);
        if (focused < 0 || targets.targets[focused].role != kRoleButton) {
          exportHandOver(kOpenSaveExport);
          return true;
        }
        return View::event(e);
      }
      if (e.key == TVU_KEY_ESCAPE) {
        closeExport();
        return true;
      }
      return View::event(e);
    default: return View::event(e);
  }
}

// Lays the clip's cells side by side in one image, n cells wide and one high. With 3 frames of
// side 8 it is 24 by 8, and row 2 of frame 1 starts at word 2 * 24 + 8 = 56.
const std::vector<uint32_t>* SpriteView::exportStripPixels(uint32_t* generation) {
  ExportSheet& e = exportSheet;
  if (!e.open || !hasFrames(doc, e.choice.clip)) return nullptr;
  const Clip& clip = doc.clips[static_cast<size_t>(e.choice.clip)];
  const int32_t g = std::max(1, doc.gridSize);
  if (!doc.image.dirty.empty()) doc.changed();
  uint64_t key = kFnvOffsetBasis;
  mix(&key, doc.image.generation);
  mix(&key, e.choice.clip);
  mix(&key, g);
  for (const int32_t f : clip.frames) mix(&key, f);
  if (key != e.stripKey || e.strip.empty()) {
    const size_t n = clip.frames.size();
    const size_t side = static_cast<size_t>(g);
    e.strip.assign(side * n * side, 0);
    for (size_t i = 0; i < n; ++i) {
      const std::vector<uint32_t>* cell = tilePixels(clip.frames[i], nullptr);
      // A missing cell or one of another size stays transparent but keeps its place, so later
      // frames do not shift.
      if (cell == nullptr || cell->size() != side * side) continue;
      for (size_t y = 0; y < side; ++y) {
        std::copy_n(cell->begin() + static_cast<std::ptrdiff_t>(y * side), side,
                    e.strip.begin() + static_cast<std::ptrdiff_t>(y * side * n + i * side));
      }
    }
    e.stripKey = key;
    // Rises on a rebuild and is not reset by closeExport, so a caller can compare it across
    // openings.
    e.stripGeneration += 1;
  }
  if (generation) *generation = e.stripGeneration;
  return &e.strip;
}

}  // namespace tvu::pixel
