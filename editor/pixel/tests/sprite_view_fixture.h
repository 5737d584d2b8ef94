// A sprite view made as the view factory makes it, with helpers to find its
// targets and the commands of a layer of its last frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/prefs/prefs.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::pixel::testing {

inline std::unique_ptr<SpriteView> spriteView(float width, float height, bool touchScreen = false) {
  std::unique_ptr<SpriteView> view(static_cast<SpriteView*>(makePixelView(kSpriteViewKind)));
  view->init(kSpriteViewKind, nullptr);
  view->setSize(width, height);
  if (touchScreen) view->setTouch(true);
  return view;
}

// A laid-out view showing a blank picture of the size, the canvas placed.
inline std::unique_ptr<SpriteView> shown(int32_t width, int32_t height, float viewWidth = 800, bool touch = false) {
  auto view = spriteView(viewWidth, 600, touch);
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const std::vector<uint8_t> png = encodePng(words.data(), width, height);
  EXPECT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
  view->build(1);
  return view;
}

inline Target tagged(uint32_t tagKind, uint32_t tag = 0) {
  Target t{};
  t.data[0] = tagKind;
  t.data[1] = tag;
  return t;
}

inline TVUEvent keyDown(uint32_t key) {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = key;
  return e;
}

// A click in the middle of a target, as a mouse makes it.
inline void click(SpriteView& view, const Target& t) {
  TVUEvent e{};
  e.x = (t.x0 + t.x1) / 2;
  e.y = (t.y0 + t.y1) / 2;
  e.clicks = 1;
  e.pointer = TVU_POINTER_MOUSE;
  e.kind = TVU_EVENT_PRESS;
  view.event(e);
  e.kind = TVU_EVENT_RELEASE;
  view.event(e);
}

inline const Target* targetNamed(const View& view, const char* name) {
  return tvu::testing::namedTarget(view.targets, name);
}

inline std::vector<const Target*> targetsTagged(const View& view, uint32_t tagKind) {
  std::vector<const Target*> found;
  for (uint32_t i = 0; i < view.targets.count; ++i) {
    if (view.targets.targets[i].data[0] == tagKind) found.push_back(&view.targets.targets[i]);
  }
  return found;
}

// The commands of a layer of the frame; empty when the frame has no such layer.
inline std::vector<TVUCommand> layerCommands(const TVUFrame& frame, uint32_t id) {
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    const TVULayer& layer = frame.layers[i];
    if (layer.id == id) return {layer.commands, layer.commands + layer.command_count};
  }
  return {};
}

inline bool hasLayer(const TVUFrame& frame, uint32_t id) {
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    if (frame.layers[i].id == id) return true;
  }
  return false;
}

// The texts of a layer's text commands.
inline std::vector<std::string> layerTexts(const TVUFrame& frame, uint32_t id) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    const TVULayer& layer = frame.layers[i];
    if (layer.id != id) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& cmd = layer.commands[c];
      if (cmd.kind == TVU_CMD_TEXT) texts.emplace_back(layer.text + cmd.text_offset, cmd.text_length);
    }
  }
  return texts;
}

}  // namespace tvu::pixel::testing
