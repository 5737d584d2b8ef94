// A sprite view made as the view factory makes it, with helpers to find its
// targets and the commands of a layer of its last frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
