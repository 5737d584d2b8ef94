// The pixel pane's geometry and gestures: fitting and placing the picture,
// zooming around a point along the zoom table or continuously, panning with the
// pane's own scroller (also from two-finger touch) and tracking the hovered pixel.
#include <algorithm>
#include <cmath>

#include "editor/pixel/pixel_pane.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {
namespace {

// Must stay in rising order, as fitScale and zoomStep keep the last level that still qualifies.
// The ends equal kMinZoom and kMaxZoom.
constexpr float kZoomLevels[kZoomLevelCount] = {0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 8,
                                                10,     12,    16,   20, 24, 32, 40, 48, 64};
// A zoom this close above a level counts as standing on it.
constexpr float kLevelSlack = 0.0001f;
// The magnification below which a pinch is read as this (so ln(1 + m) stays finite).
constexpr float kSmallestMagnify = -0.9f;
// A command-scroll's y delta in natural-log zoom units.
constexpr float kScrollZoomRate = 0.01f;

// The pan scroller's axes: no limits, no rubber band.
constexpr ScrollAxis kFreeAxis{};

}  // namespace

const float* zoomLevels(uint32_t* count) {
  if (count) *count = kZoomLevelCount;
  return kZoomLevels;
}

void clipOf(const float area[4], float out[4]) {
  out[0] = area[0];
  out[1] = area[1];
  out[2] = std::max(0.0f, area[2] - area[0]);
  out[3] = std::max(0.0f, area[3] - area[1]);
}

// Picks the largest table level within the fit share. A 16 x 16 picture in a 400 x 300 area could
// be scaled by 18.75; 0.85 of that is about 15.9, so the answer is 12. When even the lowest level
// is too large, that level is returned.
float PixelPane::fitScale() const {
  const bool whole = fitRectEmpty();
  const float w = static_cast<float>(whole ? pictureWidth : fitRect[2] - fitRect[0]);
  const float h = static_cast<float>(whole ? pictureHeight : fitRect[3] - fitRect[1]);
  const float aw = canvasArea[2] - canvasArea[0];
  const float ah = canvasArea[3] - canvasArea[1];
  if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0) return 1;
  const float s = kFitShare * std::min(aw / w, ah / h);
  float best = kZoomLevels[0];
  for (float level : kZoomLevels) {
    if (level <= s) best = level;
  }
  return best;
}

// Dropping the accumulator keeps half a snap step from an earlier gesture out of the next one. The
// origin is not updated here; that takes placeCanvas.
void PixelPane::fit() {
  zoom = fitScale();
  zoomAccumulator = 0;
  pan[0] = pan[1] = 0;
  dirty = 1;
}

// Derives origin from zoom, pan and the centre of the fit rectangle, or of the whole picture when
// there is none. It has to run after any of these change, because toPixel and imageRect read the
// stored origin. A zoom of 0 means not fitted yet.
void PixelPane::placeCanvas() {
  if (zoom <= 0) fit();
  float cx = pictureWidth * 0.5f;
  float cy = pictureHeight * 0.5f;
  if (!fitRectEmpty()) {
    cx = fitRect[0] + (fitRect[2] - fitRect[0]) * 0.5f;
    cy = fitRect[1] + (fitRect[3] - fitRect[1]) * 0.5f;
  }
  const float areaX = (canvasArea[0] + canvasArea[2]) * 0.5f;
  const float areaY = (canvasArea[1] + canvasArea[3]) * 0.5f;
  // Rounding down puts the picture's corner on a whole point, so at whole zoom levels the pixel
  // edges fall on whole points too.
  origin[0] = std::floor(areaX - zoom * cx + pan[0]);
  origin[1] = std::floor(areaY - zoom * cy + pan[1]);
}

// Keeps the picture point under (x, y) in place. With the origin at 100, going from zoom 2 to 4
// around x 150, the wanted origin is 150 - 4 * 50 / 2 = 50, so picture column 25 stays at 150.
void PixelPane::zoomTo(float z, float x, float y) {
  if (!(z > 0) || z == zoom) return;
  // Brings the origin up to date and makes the zoom positive before it is used as a divisor.
  placeCanvas();
  const float oldX = origin[0];
  const float oldY = origin[1];
  const float oldZoom = zoom;
  zoom = z;
  pan[0] = pan[1] = 0;
  const float wantX = x - z * (x - oldX) / oldZoom;
  const float wantY = y - z * (y - oldY) / oldZoom;
  // Placed with no pan first, to learn where the picture would sit by itself; the distance from
  // there to the wanted origin is the new pan.
  placeCanvas();
  pan[0] = wantX - origin[0];
  pan[1] = wantY - origin[1];
  placeCanvas();
  dirty = 1;
}

// Starts from the highest level not above the current zoom, so from a continuous zoom of 7 one
// step up leads to 8. Steps past either end stop at the last level, where zoomTo finds nothing to
// change.
void PixelPane::zoomStep(int32_t steps, float x, float y) {
  int32_t index = 0;
  for (uint32_t i = 0; i < kZoomLevelCount; ++i) {
    if (kZoomLevels[i] <= zoom + kLevelSlack) index = static_cast<int32_t>(i);
  }
  index = std::clamp(index + steps, 0, static_cast<int32_t>(kZoomLevelCount) - 1);
  zoomTo(kZoomLevels[index], x, y);
}

// The column and row are written even when the answer is false, so callers can use positions
// outside the picture.
bool PixelPane::toPixel(float x, float y, int32_t* column, int32_t* row) const {
  const float z = zoom > 0 ? zoom : 1;
  const auto c = static_cast<int32_t>(std::floor((x - origin[0]) / z));
  const auto r = static_cast<int32_t>(std::floor((y - origin[1]) / z));
  if (column) *column = c;
  if (row) *row = r;
  return c >= 0 && c < pictureWidth && r >= 0 && r < pictureHeight;
}

void PixelPane::imageRect(float out[4]) const {
  out[0] = origin[0];
  out[1] = origin[1];
  out[2] = origin[0] + pictureWidth * zoom;
  out[3] = origin[1] + pictureHeight * zoom;
}

// Asks for a redraw when the pointer enters, leaves or reaches another pixel, not for moves within
// one. After leaving, hoverPixel keeps its last value and means something only while hovering is
// set.
void PixelPane::hoverAt(float x, float y) {
  int32_t column = 0;
  int32_t row = 0;
  const bool over = insideCanvas(x, y) && toPixel(x, y, &column, &row);
  if (over != hovering) {
    dirty = 1;
    hovering = over;
    if (over) {
      hoverPixel[0] = column;
      hoverPixel[1] = row;
    }
    return;
  }
  if (over && (column != hoverPixel[0] || row != hoverPixel[1])) {
    dirty = 1;
    hoverPixel[0] = column;
    hoverPixel[1] = row;
  }
}

bool PixelPane::panGesture(const TVUEvent& ev) {
  // The scroller works on a scroll offset, which runs opposite to pan, so the sign is turned on
  // the way in and again on the way out.
  float x = -pan[0];
  float y = -pan[1];
  paneScroller.scroll(ev, &x, &y, kFreeAxis, kFreeAxis);
  if (-x != pan[0] || -y != pan[1]) {
    pan[0] = -x;
    pan[1] = -y;
    dirty = 1;
  }
  return true;
}

void PixelPane::fingerPanStart(const TVUEvent& ev) {
  fingerPanning = true;
  lastFinger[0] = ev.x;
  lastFinger[1] = ev.y;
  fingerPhase = TVU_PHASE_BEGAN;
}

// Recasts finger moves as scroll events so that they take the same path as the trackpad: a finger
// going from x 10 to 14 becomes dx 4. Any kind other than a drag ends the pan.
bool PixelPane::fingerPan(const TVUEvent& ev) {
  TVUEvent scroll = ev;
  scroll.kind = TVU_EVENT_SCROLL;
  scroll.dx = ev.x - lastFinger[0];
  scroll.dy = ev.y - lastFinger[1];
  lastFinger[0] = ev.x;
  lastFinger[1] = ev.y;
  // A lift that also moved delivers that last movement before the end is announced below; a lift
  // in place skips straight to the end.
  if (ev.kind == TVU_EVENT_DRAG || scroll.dx != 0 || scroll.dy != 0) {
    scroll.phase = fingerPhase;
    panGesture(scroll);
    fingerPhase = TVU_PHASE_CHANGED;
  }
  if (ev.kind == TVU_EVENT_DRAG) return true;
  fingerPanning = false;
  scroll.phase = TVU_PHASE_PAN_ENDED;
  scroll.dx = scroll.dy = 0;
  panGesture(scroll);
  return true;
}

int32_t PixelPane::pressedTarget(const TVUEvent& e) const {
  return targets.hitAt(e.x, e.y, scrollY, e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0);
}

bool PixelPane::fingerPans(const TVUEvent& e) const {
  return e.pointer == TVU_POINTER_TOUCH && (penSeen || prefs::on(prefs::find("pencilOnlyDrawing")));
}

bool PixelPane::fingerPanPress(const TVUEvent& e) {
  if (fingerPans(e)) {
    fingerPanStart(e);
    return true;
  }
  if (e.pointer == TVU_POINTER_PEN) penSeen = true;
  return false;
}

bool PixelPane::exitEvent(const TVUEvent& e) {
  if (hovering) dirty = 1;
  hovering = false;
  return View::event(e);
}

bool PixelPane::navigate(const TVUEvent& ev) {
  float amount = 0;
  if (ev.kind == TVU_EVENT_MAGNIFY) {
    // Logarithms turn zoom factors into amounts that can be added up: a pinch of 0.1 adds ln 1.1,
    // about 0.095, and the exponential further down turns it back into a factor of 1.1.
    amount = std::log(1 + std::max(ev.dx, kSmallestMagnify));
  } else if (ev.kind == TVU_EVENT_SCROLL) {
    if (!insideCanvas(ev.x, ev.y)) return false;
    if (!(ev.modifiers & TVU_MOD_COMMAND)) return panGesture(ev);
    amount = ev.dy * kScrollZoomRate;
  } else {
    return false;
  }
  zoomAccumulator += amount;
  // A pinch outside the canvas area still zooms, but around the area's centre instead of the
  // pointer.
  float ax = (canvasArea[0] + canvasArea[2]) * 0.5f;
  float ay = (canvasArea[1] + canvasArea[3]) * 0.5f;
  if (insideCanvas(ev.x, ev.y)) {
    ax = ev.x;
    ay = ev.y;
  }
  if (prefs::on(prefs::kRowPixelSnapZoom)) {
    int32_t count = 0;
    // Whole steps are taken out and the rest waits for the next event: 0.4 gives two steps and
    // leaves 0.04. The event counts as taken even when no step is reached.
    while (zoomAccumulator > kSnapStep) {
      zoomAccumulator -= kSnapStep;
      count += 1;
    }
    while (zoomAccumulator < -kSnapStep) {
      zoomAccumulator += kSnapStep;
      count -= 1;
    }
    if (count != 0) zoomStep(count, ax, ay);
    return true;
  }
  // Without a fit first, a zoom of 0 would stay 0 under the multiplication and be clamped to the
  // smallest zoom.
  if (zoom <= 0) placeCanvas();
  const float z = std::clamp(zoom * std::exp(zoomAccumulator), kMinZoom, kMaxZoom);
  zoomAccumulator = 0;
  zoomTo(z, ax, ay);
  return true;
}

bool PixelPane::scrolling() { return paneScroller.moving() || View::scrolling(); }

void PixelPane::stopScrolling() {
  paneScroller.stop();
  View::stopScrolling();
}

// The base view's own scrolling advances first and in every case; the pan moves on only while its
// scroller still has momentum.
void PixelPane::stepScroll(double now) {
  View::stepScroll(now);
  if (!paneScroller.moving()) return;
  float x = -pan[0];
  float y = -pan[1];
  if (paneScroller.step(now, &x, &y, kFreeAxis, kFreeAxis)) {
    pan[0] = -x;
    pan[1] = -y;
    dirty = 1;
  }
}

}  // namespace tvu::pixel
