// Where a press on a project window lands: the resize band at its edges, the
// empty toolbar that moves it, or the content.
#include <gtest/gtest.h>

#include "shells/linux/app/window/project_window.h"

namespace {

using tavlo_app::windowHit;

TEST(WindowHit, EdgesResizeTheEmptyToolbarDragsAndTheRestIsContent) {
  struct Case {
    int x;
    int y;
    int toolbar;
    bool sizable;
    SDL_HitTestResult hit;
  };
  constexpr int kNone = 0;
  constexpr int kEmptyToolbar = 1;
  constexpr int kText = 2;
  const Case cases[] = {
      {0, 0, kEmptyToolbar, true, SDL_HITTEST_RESIZE_TOPLEFT},
      {799, 0, kEmptyToolbar, true, SDL_HITTEST_RESIZE_TOPRIGHT},
      {0, 599, kNone, true, SDL_HITTEST_RESIZE_BOTTOMLEFT},
      {799, 599, kNone, true, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
      {400, 5, kEmptyToolbar, true, SDL_HITTEST_RESIZE_TOP},
      {400, 6, kEmptyToolbar, true, SDL_HITTEST_DRAGGABLE},
      {400, 594, kNone, true, SDL_HITTEST_RESIZE_BOTTOM},
      {400, 593, kNone, true, SDL_HITTEST_NORMAL},
      {5, 300, kNone, true, SDL_HITTEST_RESIZE_LEFT},
      {6, 300, kNone, true, SDL_HITTEST_NORMAL},
      {794, 300, kNone, true, SDL_HITTEST_RESIZE_RIGHT},
      {400, 20, kText, true, SDL_HITTEST_NORMAL},
      {400, 20, kNone, true, SDL_HITTEST_NORMAL},
      // A maximised or full-screen window has no band: its toolbar reaches the edge.
      {0, 0, kEmptyToolbar, false, SDL_HITTEST_DRAGGABLE},
      {400, 599, kNone, false, SDL_HITTEST_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.sizable ? "" : " maximised"));
    EXPECT_EQ(windowHit(c.x, c.y, 800, 600, c.toolbar, c.sizable), c.hit);
  }
}

}  // namespace
