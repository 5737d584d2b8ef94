// What the panes' tests share: a tiny project written into a real game session,
// input events, and building a view's frame at a chosen time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/capi/tvu.h"
#include "editor/kit/view.h"
#include "editor/project/game_session.h"

namespace tvu_panes_test {

inline void setText(tvu::game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A main.py that names three entities (the hero a 16 x 16 sprite of "hero.png"
// at (40, 30)), prints on its first frame and fails in update() at `failFrame`
// (never when 0).
inline std::string gameScript(uint32_t failFrame) {
  std::string s =
      "def start():\n"
      "    world.spawn(name=\"hero\", sprite=Sprite(\"hero\"), x=40, y=30)\n"
      "    world.spawn(name=\"coin\", sprite=Sprite(\"hero\"), x=200, y=100)\n"
      "    world.spawn(name=\"score\", x=4, y=4)\n"
      "\n"
      "def update():\n"
      "    if time.frame == 1:\n"
      "        print(\"hello\")\n";
  if (failFrame > 0) {
    s += "    if time.frame == " + std::to_string(failFrame) + ":\n";
    s += "        x = 1 / 0\n";
  }
  return s;
}

inline TVUEvent pointerEvent(uint32_t kind, float x, float y, uint32_t pointer = TVU_POINTER_MOUSE,
                             uint32_t touchId = 0) {
  TVUEvent e{};
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
  e.pointer = pointer;
  e.touch_id = touchId;
  return e;
}

inline TVUEvent keyEvent(uint32_t kind, uint32_t key, uint32_t character, uint32_t modifiers = 0) {
  TVUEvent e{};
  e.kind = kind;
  e.key = key;
  e.character = character;
  e.modifiers = modifiers;
  return e;
}

inline TVUEvent wheelEvent(float x, float y, float dy) {
  TVUEvent e{};
  e.kind = TVU_EVENT_SCROLL;
  e.x = x;
  e.y = y;
  e.dy = dy;
  return e;
}

// A press and a release at one point, as a click.
inline void click(tvu::View& view, float x, float y) {
  view.handleEvent(pointerEvent(TVU_EVENT_PRESS, x, y));
  view.handleEvent(pointerEvent(TVU_EVENT_RELEASE, x, y));
}

}  // namespace tvu_panes_test
