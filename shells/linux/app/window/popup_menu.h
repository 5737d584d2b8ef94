// A view's popup menu, drawn by the shell over its window: the menus built from
// the request's rows (nesting by depth, separators, enabled and checked rows,
// labels, and in a pane view's menus a one-character key equivalent), placed at
// the request's point and moved or flipped to stay inside the window, each
// submenu beside its row. While open it takes all of its window's input.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_view.h"
#include "shells/linux/app/window/overlay_frame.h"

namespace tavlo_app {

// Who asked: a pane view's menus show and take key equivalents, the window root's do not.
enum class MenuOwner : std::uint8_t { WindowRoot, PaneView };

struct MenuEntry {
  std::string title;
  std::string key;  // the key equivalent, one lower-cased character, or empty
  std::uint32_t id = 0;
  bool enabled = false;
  bool checked = false;
  bool separator = false;
  bool acts = false;  // a row with no action is a label
  int submenu = -1;   // index of the menu it opens, or -1
};

// The menus of one request; the first is the top menu.
struct MenuTree {
  std::vector<std::vector<MenuEntry>> menus;
};

MenuTree buildMenu(const TVUMenuItem* rows, std::uint32_t count, MenuOwner owner);

// Where a box of `size` goes along one axis of a window `room` long, wanting to
// start at `at`: there when it fits, else ending at `flipAt` when that fits,
// else pushed inside (never before 0).
float placeAlong(float at, float flipAt, float size, float room);

class PopupMenu {
 public:
  // What the popup did with an event.
  struct Outcome {
    enum Kind : std::uint8_t { Nothing, Changed, Chosen, Dismissed } kind = Nothing;
    std::uint32_t id = 0;  // the chosen row's
  };

  // Menus measured with the window's text metrics, opened at (x, y) of a window
  // of the given size in points.
  PopupMenu(MenuTree tree, MenuOwner owner, float x, float y, float width, float height, const TVUPlatform& platform);

  Outcome handle(const SDL_Event& event);
  // Hover (pointer moved to a point), press at a point, keys: the same paths as SDL's events.
  Outcome hover(float x, float y);
  Outcome press(float x, float y);
  Outcome key(SDL_Keycode key);

  // Draws the open menus into the overlay frame.
  void draw(OverlayFrame& overlay, float width, float height);

  struct Box {
    int menu = 0;
    float x = 0, y = 0, width = 0, height = 0;
    int highlighted = -1;  // the row under the pointer or the keys, -1 none
  };
  // The open menus, top first, and where their rows are.
  const std::vector<Box>& boxes() const { return open_; }
  // The row of an open box at a point: its box's index and the row's, or none.
  std::optional<std::pair<int, int>> rowAt(float x, float y) const;
  // A row's top and height in its box.
  float rowTop(int menu, int row) const;
  float rowHeight(const MenuEntry& entry) const;
  const MenuTree& tree() const { return tree_; }

 private:
  Box boxFor(int menu) const;
  void openSubmenu(int box, int row);
  void closeAfter(int box);
  int step(const Box& box, int from, int direction) const;
  Outcome activate(int box, int row);

  MenuTree tree_;
  MenuOwner owner_;
  TVUPlatform platform_;
  float windowWidth_;
  float windowHeight_;
  std::vector<float> widths_;  // each menu's width
  std::vector<Box> open_;
};

}  // namespace tavlo_app
