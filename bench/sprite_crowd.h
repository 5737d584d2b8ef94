// The script-driven sprite crowd the engine and session benchmarks share: a game
// that spawns N sprites with a marker component, gives each an hour-long spin,
// and moves every marked entity one pixel a tick from its update.
#pragma once

#include <string>

namespace tavlo_bench {

inline constexpr int kCrowdSpriteSide = 16;

inline std::string spriteCrowdScript(int count) {
  return "COUNT = " + std::to_string(count) +
         "\n"
         "def start():\n"
         "    for i in range(COUNT):\n"
         "        e = world.spawn(sprite=Sprite('hero'), x=i % 320, y=(i // 320) % 180)\n"
         "        e.mover = True\n"
         "        e.tween('rotation', to=360, duration=3600)\n"
         "def update():\n"
         "    for e in world.all('mover'):\n"
         "        e.x = e.x + 1\n";
}

}  // namespace tavlo_bench
