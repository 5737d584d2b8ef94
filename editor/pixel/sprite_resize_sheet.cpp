// The sprite view's resize sheet: the size entered with its aspect lock and
// square presets, Canvas or Scale with an anchor, and the events and
// activations it takes while open. Applying is one resize of the document.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/pixel/sprite_view.h"

namespace tvu::pixel {

namespace {

// Holds the size being entered until it is applied to the document or dropped. Typed text,
// presets, the lock and the mode all change resizeSheet alone and ask for a new layout; only
// applyResize touches the picture, and only when canResize agrees. While the sheet is open its
// event handler also swallows scrolling and stray presses so that they do not reach the canvas.
// This limit bounds both sides, whether typed or derived from the ratio.
constexpr int32_t kSheetMaxSide = 1024;
// Typed sizes above this are capped before the clamp to 1..1024.
constexpr long kTypedCap = 4096;

}  // namespace

// Accepts plain decimal digits only. The first character is tested because strtol would let a sign
// or leading spaces through, and "12a" fails on the rest left over. On failure value is left
// untouched.
bool readResizeNumber(const char* text, int32_t* value) {
  if (!text || *text < '0' || *text > '9') return false;
  // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would be
  // mistaken for a new one.
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') return false;
  // Capping before the cast keeps a huge number from wrapping: 99999999999 becomes 4096, which
  // setResizeSize then brings down to 1024.
  if (errno == ERANGE || n > kTypedCap) n = kTypedCap;
  *value = static_cast<int32_t>(n);
  return true;
}

void SpriteView::openResize() {
  if (busy()) return;
  // Writes a floating paste into the picture first, so that the resize takes it along.
  doc.commitFloating();
  resizeSheet = ResizeSheet{};
  resizeSheet.open = true;
  resizeSheet.width = resizeSheet.widthBefore = doc.image.width;
  resizeSheet.height = resizeSheet.heightBefore = doc.image.height;
  focusId = 0;
  hovering = false;
  markLayout();
}

void SpriteView::closeResize() {
  if (!resizeSheet.open) return;
  resizeSheet.open = false;
  // Only a field of this sheet is ended; fieldKind may belong to another one.
  if (fieldKind == kFieldResizeWidth || fieldKind == kFieldResizeHeight) fieldKind = 0;
  focusId = 0;
  markLayout();
}

// Both sides must be in range, the last typed text readable, and at least one side different from
// the picture's.
bool SpriteView::canResize() const {
  const ResizeSheet& r = resizeSheet;
  const bool valid = r.width >= 1 && r.width <= kSheetMaxSide && r.height >= 1 && r.height <= kSheetMaxSide;
  return valid && !r.typedUnreadable && (r.width != doc.image.width || r.height != doc.image.height);
}

bool SpriteView::resizeTyped(std::string_view text, uint8_t kind) {
  ResizeSheet& r = resizeSheet;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t value = 0;
  // Unreadable text, an empty field included, leaves the last good size in place and only blocks
  // applying.
  r.typedUnreadable = !readResizeNumber(std::string(text).c_str(), &value);
  if (r.typedUnreadable) {
    markLayout();
    return false;
  }
  // Each keystroke counts from the size the field opened on, so a locked side follows the whole number typed.
  if (kind == kFieldResizeWidth) {
    // With a 32 by 16 picture and the lock on, typing 64 passes through 6 by 3 and ends at 64 by
    // 32.
    setResizeSize(value, r.heightBefore, true);
  } else {
    setResizeSize(r.widthBefore, value, false);
  }
  return true;
}

void SpriteView::applyResize() {
  if (!canResize()) return;
  const bool changed = doc.resize(resizeSheet.width, resizeSheet.height, resizeSheet.mode, resizeSheet.anchor);
  closeResize();
  if (changed) zoom = 0;
  edited();
}

void SpriteView::setResizeSize(int32_t w, int32_t h, bool widthDrives) {
  ResizeSheet& r = resizeSheet;
  r.width = std::clamp(w, 1, kSheetMaxSide);
  r.height = std::clamp(h, 1, kSheetMaxSide);
  const int64_t pw = doc.image.width;
  const int64_t ph = doc.image.height;
  if (r.keepRatio && pw > 0 && ph > 0) {
    // The ratio is always the picture's, not that of the numbers entered, so rounding does not
    // build up. The division drops the fraction: 100 by 33 with a width of 50 gives 16. The 64-bit
    // product cannot overflow here.
    const int64_t follows = widthDrives ? r.width * ph / pw : r.height * pw / ph;
    const auto fitted = static_cast<int32_t>(std::clamp<int64_t>(follows, 1, kSheetMaxSide));
    (widthDrives ? r.height : r.width) = fitted;
  }
  markLayout();
}

bool SpriteView::resizeActivate(const Target& target) {
  ResizeSheet& r = resizeSheet;
  const uint32_t tag = target.data[1];
  switch (target.data[0]) {
    case kTagResizeWidth:
    case kTagResizeHeight: {
      const bool width = target.data[0] == kTagResizeWidth;
      const float rect[4] = {target.x0, target.y0, target.x1, target.y1};
      // Remembers the size on opening the field, the starting point for each resizeTyped call.
      r.widthBefore = r.width;
      r.heightBefore = r.height;
      r.typedUnreadable = false;
      askField(width ? kFieldResizeWidth : kFieldResizeHeight, 0, rect, std::to_string(width ? r.width : r.height),
               width ? "Width" : "Height");
      return true;
    }
    case kTagResizeLock:
      r.keepRatio = !r.keepRatio;
      // Turning the lock on keeps the width and refits the height at once.
      if (r.keepRatio) setResizeSize(r.width, r.height, true);
      break;
    case kTagResizePreset:
      // Sets a square directly, without the ratio, even while the lock is on.
      r.width = r.height = static_cast<int32_t>(tag);
      break;
    case kTagResizeMode: r.mode = tag != 0 ? 1 : 0; break;
    case kTagResizeAnchor: r.anchor = static_cast<uint8_t>(std::min<uint32_t>(tag, 8)); break;
    // Returns at once because closing already asks for a layout.
    case kTagResizeCancel: closeResize(); return true;
    case kTagResizeApply: applyResize(); return true;
    default: return false;
  }
  markLayout();
  return true;
}

bool SpriteView::resizeEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_SCROLL:
    case TVU_EVENT_MAGNIFY:
    case TVU_EVENT_SECONDARY_PRESS:
    case TVU_EVENT_UNSENT_POINTER:
      return true;
    case TVU_EVENT_PRESS: {
      // Touch gets 6 units of tolerance around a target, other pointers none.
      const int32_t index = targets.hitAt(e.x, e.y, scrollY, e.pointer == TVU_POINTER_TOUCH ? 6.0f : 0.0f);
      return index < 0 ? true : View::event(e);
    }
    case TVU_EVENT_KEY_DOWN:
      if (e.key == TVU_KEY_RETURN) {
        // Return applies the size whatever has the focus, except on Cancel, where it closes.
        if (focusId != 0 && focusId == targetId("sprite.resize.cancel")) {
          closeResize();
        } else {
          applyResize();
        }
      } else if (e.key == TVU_KEY_ESCAPE) {
        closeResize();
      } else {
        View::event(e);
      }
      return true;
    default:
      return View::event(e);
  }
}

}  // namespace tvu::pixel
