// A small game for the run and time-travel tools: a hero sprite that walks
// right while the right key is down, and renderer hooks for the tests.
#pragma once

#include <string>
#include <vector>

#include "editor/picture/png_codec.h"

#include "editor/assistant/tests/tool_session.h"

namespace tvu::mcp::test {

inline constexpr std::string_view kWalkingGame =
    "hero = [None]\n"
    "def start():\n"
    "    hero[0] = world.spawn(name=\"hero\", sprite=Sprite(\"hero\"), x=10, y=5)\n"
    "def update():\n"
    "    if input.keyboard.right.down:\n"
    "        hero[0].x += 1\n";

// Paints the whole picture one colour made from where the first quad stands,
// so pictures of frames where something moved differ.
inline Server::RendererHook flatHook() {
  return [](const TVUGameFrame& frame, const Server::TextureLookup&, int32_t scale, uint8_t* pixels) {
    const uint8_t shade = frame.quad_count > 0 ? static_cast<uint8_t>(frame.quads[0].v[0].x * 7) : 0;
    const size_t count = size_t{frame.width} * frame.height * size_t(scale) * size_t(scale);
    for (size_t i = 0; i < count; ++i) {
      pixels[i * 4] = shade;
      pixels[i * 4 + 1] = 40;
      pixels[i * 4 + 2] = 80;
      pixels[i * 4 + 3] = 0;
    }
    return true;
  };
}

inline Server::RendererHook failingHook() {
  return [](const TVUGameFrame&, const Server::TextureLookup&, int32_t, uint8_t*) { return false; };
}

class RunSession : public ToolSession {
 protected:
  void SetUp() override {
    ToolSession::SetUp();
    put("main.py", kWalkingGame);
    const std::vector<uint32_t> red(16, 0xFF0000FFu);
    const std::vector<uint8_t> png = pixel::encodePng(red.data(), 4, 4);
    put("hero.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  }
};

}  // namespace tvu::mcp::test
