// tavlo-view's window root (view kind 192): a whole project window, optionally
// with a project, a layout text, commands performed and controls pressed, as a picture composed
// the way a host composes it or as its accessibility text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_render {
class FontSet;
}

namespace tavlo_view {

// One step run on the window before its picture or text: a command performed
// by its id, or a control pressed by its target's id text as an accessibility
// client presses it.
struct WindowStep {
  bool press = false;
  std::string name;
  uint8_t answer = 0;  // a single view's press then answered: 1 its menu's row `text`, 2 its field with `text`
  std::string text;
};

struct WindowOptions {
  bool picture = false;
  std::string out;
  uint32_t width = 0;
  uint32_t height = 0;
  bool dark = false;
  bool touch = false;
  uint32_t scale = 1;
  bool boxes = false;
  uint32_t platform = 0;
  std::string project;
  std::string layout;
  std::vector<WindowStep> steps;  // in the order given
  uint32_t ticks = 0;             // ticks of the running game before the frames
  uint32_t keyboard = 0;          // points of a shown on-screen keyboard; 0 none
  uint32_t hint = 0;              // a hint card shown; 0 none
  bool converted = false;         // a converted project's card, with its kind, name and the name it came from
  uint32_t convertedKind = 0;
  std::string convertedName{};
  std::string convertedFrom{};
  std::string whatsNew{};  // "note": an update's note is due; "panel": What's New is open
  // A pane's bar dragged by the mouse to a point and held there (pane id 0: none).
  uint32_t dragPane = 0;
  float dragX = 0;
  float dragY = 0;
  std::string open{};  // a project file opened in its pane after the steps, as a host opens it
};

int runWindow(const WindowOptions& o, const TVUPlatform& platform, const std::shared_ptr<tavlo_render::FontSet>& fonts,
              std::string* out, std::string* err);

}  // namespace tavlo_view
