// What the run pane tests share: a real game session over a small project written
// by the test, stepped tick by tick, and a painter with the kit's fixed metrics
// (7 points a byte) so widths are known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/kit/command_buffer.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/theme.h"
#include "editor/kit/view.h"
#include "editor/project/game_session.h"

namespace tvu_panes_test {

// Prints "hello" on ticks 5, 6 and 7, calls a method of a destroyed entity (a warning) on
// ticks 9 and 11, and fails on tick `failAt`; names a small hierarchy at the start.
inline std::string gameSource(uint32_t failAt = 0) {
  return "ticks = 0\n"
         "def start():\n"
         "    root = world.spawn(name=\"world\")\n"
         "    world.spawn(parent=root, name=\"hero\", layer=2)\n"
         "    world.spawn(parent=root)\n"
         "    world.spawn(name=\"Camera\", camera=Camera())\n"
         "def update():\n"
         "    global ticks\n"
         "    ticks += 1\n"
         "    if ticks in (5, 6, 7):\n"
         "        print(\"hello\")\n"
         "    if ticks == 9 or ticks == 11:\n"
         "        gone = world.spawn()\n"
         "        world.destroy(gone)\n"
         "        gone.cancel()\n"
         "    if ticks == " + std::to_string(failAt) + ":\n"
         "        print(1 // 0)\n";
}

inline void setMain(tvu::game::Session& session, std::string_view source) {
  session.setFile("main.py", reinterpret_cast<const uint8_t*>(source.data()), source.size());
}

// Runs the game and advances it until the frame is reached or it stops.
inline void runTo(tvu::game::Session& session, uint32_t frame) {
  if (session.state == tvu::game::kStopped) session.run(0);
  while (session.frame < frame && session.state == tvu::game::kRunning) session.advance();
}

struct FixedPainter {
  tvu::CommandBuffer buffer{};
  tvu::kit::Painter painter(tvu::kit::Density density = tvu::kit::Density::Regular) {
    return tvu::kit::painter(buffer, *tvu::themeFor(false), TVUPlatform{nullptr, nullptr}, density);
  }
};

// Every text the frame draws, layer by layer.
inline std::vector<std::string> frameTexts(const TVUFrame& frame) {
  std::vector<std::string> texts;
  for (uint32_t l = 0; l < frame.layer_count; ++l) {
    const TVULayer& layer = frame.layers[l];
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& command = layer.commands[c];
      if (command.kind == TVU_CMD_TEXT) texts.emplace_back(layer.text + command.text_offset, command.text_length);
    }
  }
  return texts;
}

inline bool draws(const TVUFrame& frame, std::string_view text) {
  for (const std::string& drawn : frameTexts(frame)) {
    if (drawn == text) return true;
  }
  return false;
}

// A pane of the kind at a size, measured with the fixed metrics, the session attached.
template <typename Pane>
void openPane(Pane& pane, uint32_t kind, float width, float height, tvu::game::Session* session) {
  const TVUPlatform fixed{nullptr, nullptr};
  pane.init(kind, &fixed);
  pane.setSize(width, height);
  pane.attachGame(session);
}

// The first target with the dotted name, or null.
inline const tvu::Target* targetNamed(const tvu::View& view, const char* name) {
  const int32_t index = view.targets.find(tvu::targetId(name));
  return index < 0 ? nullptr : &view.targets.targets[index];
}

}  // namespace tvu_panes_test
