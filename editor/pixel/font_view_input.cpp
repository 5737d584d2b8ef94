// The font view's input: strokes on the canvas, zooming and panning it, the
// keys for undo, tools and moving through the glyph grid, and the activations,
// menu rows and text field answers of its controls.
#include <algorithm>
#include <iterator>
#include <string>

#include "editor/pixel/font_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::font {
namespace {

constexpr uint32_t kEventCancel = 11;
constexpr uint32_t kOpenFile = 1;

}  // namespace

// A damaged font hands every event to damagedEvent, so no stroke, key or zoom below can reach the
// document.
bool FontView::event(const TVUEvent& e) {
  if (damaged) return damagedEvent(e);
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      // Controls are tested first because the tool buttons lie on top of the canvas, and a press
      // on one must not paint.
      if (pressedTarget(e) >= 0 || !insideCanvas(e.x, e.y)) return View::event(e);
      int32_t column = 0;
      int32_t row = 0;
      toPixel(e.x, e.y, &column, &row);
      // A stroke whose release never arrived is ended unkept before a new one starts. The glyph
      // and the first pixel are then stored ahead of paintAt, so the stroke has its starting state
      // in place.
      endStroke(false);
      stroking = true;
      strokeCodepoint = selected;
      strokePoint[0] = column;
      strokePoint[1] = row;
      paintAt(column, row);
      return true;
    }
    case TVU_EVENT_DRAG: {
      if (!stroking) return View::event(e);
      int32_t column = 0;
      int32_t row = 0;
      toPixel(e.x, e.y, &column, &row);
      // The canvas bounds are not tested again here, so a stroke goes on when the pointer leaves
      // the canvas and comes back.
      strokeTo(column, row);
      hoverAt(e.x, e.y);
      return true;
    }
    case TVU_EVENT_RELEASE:
      if (!stroking) return View::event(e);
      endStroke(true);
      return true;
    case TVU_EVENT_MOVE: hoverAt(e.x, e.y); return View::event(e);
    case TVU_EVENT_SCROLL:
      // Right of the split the wheel scrolls the side panel, and left of it the canvas gets the
      // first chance to use the event.
      if (e.x >= split) return View::event(e);
      return navigate(e) || View::event(e);
    case TVU_EVENT_MAGNIFY: return navigate(e) || View::event(e);
    case TVU_EVENT_KEY_DOWN: return keyDown(e);
    case TVU_EVENT_EXIT: return exitEvent(e);
    case kEventCancel:
      if (!stroking) return View::event(e);
      endStroke(false);
      return true;
    default: return View::event(e);
  }
}

bool FontView::keyDown(const TVUEvent& e) {
  const uint32_t ch = e.key == TVU_KEY_CHARACTER ? e.character : 0;
  if (e.modifiers & TVU_MOD_COMMAND) {
    // Shift turns undo into redo and also makes the letter a capital, so both cases are accepted.
    if (ch != 'z' && ch != 'Z') return View::event(e);
    undo((e.modifiers & TVU_MOD_SHIFT) != 0);
    return true;
  }
  if (ch == 'B' || ch == 'b' || ch == 'p' || ch == 'E' || ch == 'e') {
    eraser = ch == 'E' || ch == 'e';
    edited();
    return true;
  }
  const bool arrow = e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT || e.key == TVU_KEY_UP || e.key == TVU_KEY_DOWN;
  // Arrows move the selection only while no control has the focus.
  if (!arrow || focusId != 0 || gridCodepoints.empty()) return View::event(e);
  const auto count = static_cast<int64_t>(gridCodepoints.size());
  const auto place = std::find(gridCodepoints.begin(), gridCodepoints.end(), selected);
  const int64_t from = place == gridCodepoints.end() ? 0 : std::distance(gridCodepoints.begin(), place);
  const int64_t columns = std::max(gridColumns, 1);
  const int64_t by = e.key == TVU_KEY_LEFT ? -1 : e.key == TVU_KEY_RIGHT ? 1 : e.key == TVU_KEY_UP ? -columns : columns;
  // With 10 glyphs in 4 columns, Right from place 3 goes to 4, the start of the next row, while
  // Down from 7 would give 11 and leaves the selection alone. The arithmetic is signed because
  // Left and Up can go below zero. A selection missing from the grid counts as place 0.
  const int64_t to = from + by;
  if (to >= 0 && to < count) pick(gridCodepoints[static_cast<size_t>(to)]);
  return true;
}

bool FontView::activate(const Target& target, uint32_t how) {
  // A refused activation still returns true, so nothing else acts on it.
  if (activationRefused(target)) {
    edited();
    return true;
  }
  const uint32_t tag = target.data[1];
  switch (target.data[0]) {
    case pixel::kTagPaneKind: return true;
    case pixel::kTagPaneMore: openPaneMenu(target); return true;
    case kTagTool:
      eraser = tag != 0;
      edited();
      return true;
    case kTagTry: {
      const float rect[4] = {target.x0, target.y0, target.x1, target.y1};
      requestField(rect, tryText.c_str(), pixel::localised("Try it"), 0, false);
      return true;
    }
    case kTagGlyph: pick(tag); return true;
    case kTagChoose: requestOpen(kOpenFile, "font", nullptr); return true;
    case kTagSize: {
      std::vector<std::string> titles;
      for (int32_t size : kMenuSizes) titles.push_back(pixel::filled("{size} px", {pixel::numberArg("size", size)}));
      // The rows keep pointers into the titles, so every title is in place before the first
      // c_str(): a growing vector moves its strings and would leave earlier pointers dangling.
      std::vector<TVUMenuItem> rows;
      for (uint32_t i = 0; i < std::size(kMenuSizes); ++i) {
        uint16_t flags = TVU_MENU_ENABLED;
        if (kMenuSizes[i] == document.state.size) flags |= TVU_MENU_CHECKED;
        // Ids start at 1, and menuChosen takes the 1 off again and ignores an id outside the list.
        rows.push_back({i + 1, 0, flags, titles[i].c_str()});
      }
      // Targets in the panel are stored unscrolled: a bottom edge at 400 with scrollY 150 opens
      // the menu at 250.
      const float y = target.scrolls ? target.y1 - scrollY : target.y1;
      requestMenu(rows.data(), static_cast<uint32_t>(rows.size()), target.x0, y);
      return true;
    }
    case kTagCharacters: toggleCharacters(tag); return true;
    case kTagSmooth: changeSetting(kAntialiasing, document.state.antialiasing ? "false" : "true"); return true;
    case kTagStepper: {
      // Tag 5 is row 2 with its low bit set, so it steps up by 1, unless the action asked for is a
      // decrement.
      const bool up = (tag & 1) != 0 && how != kActionDecrement;
      step(tag / 2, up ? 1 : -1);
      return true;
    }
    default: return View::activate(target, how);
  }
}

void FontView::menuChosen(uint32_t id) {
  if (id < 1 || id > std::size(kMenuSizes)) return;
  changeSetting(kSize, std::to_string(kMenuSizes[id - 1]));
}

void FontView::fieldEnded(const char* text, uint32_t how) {
  // Cancelling keeps the earlier text, and a null answer counts as empty.
  if (how != kFieldCancelled) tryText = text ? text : "";
  edited();
}

}  // namespace tvu::font
