// What the sound panes' tests share: a pane set up as a host sets one up, the
// texts a frame's layer draws, and the preview voice mixed by hand as the audio
// thread would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/kit/view.h"
#include "editor/project/game_session.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_bank.h"
#include "test-support/wav_writer.h"

namespace tvu::sound::testing {

// The layers a pane's frame draws its bar and its content in.
inline constexpr uint32_t kBarLayer = 1;
inline constexpr uint32_t kContentLayer = 2;

inline void setUp(View& view, uint32_t kind, float width = 600, float height = 500) {
  const TVUPlatform platform{nullptr, nullptr};
  view.init(kind, &platform);
  view.setSize(width, height);
}

// The texts of one layer of the frame, in drawing order; none when the layer is not in it.
inline std::vector<std::string> textsOf(const TVUFrame* frame, uint32_t layerId) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    const TVULayer& layer = frame->layers[i];
    if (layer.id != layerId) continue;
    for (uint32_t c = 0; c < layer.command_count; ++c) {
      const TVUCommand& command = layer.commands[c];
      if (command.kind == TVU_CMD_TEXT) texts.emplace_back(layer.text + command.text_offset, command.text_length);
    }
  }
  return texts;
}

// Whether one of the texts is `text` whole.
inline bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A square wave of `seconds` at 44100 Hz, as 16-bit WAV bytes.
inline std::vector<uint8_t> toneWav(double seconds) {
  std::vector<double> samples(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 == 0 ? 0.5 : -0.5;
  return tavlo_test::writeWav(samples, tavlo_test::WavOptions{});
}

// A coin made by the synthesizer with a fixed seed.
inline Recipe coinRecipe() {
  Recipe recipe;
  recipe.present = 1;
  recipe.preset = 0;
  Dice dice(7);
  recipe.params = makePreset(0, dice);
  return recipe;
}

inline bool hasLayer(const TVUFrame* frame, uint32_t layerId) {
  for (uint32_t i = 0; i < frame->layer_count; ++i) {
    if (frame->layers[i].id == layerId) return true;
  }
  return false;
}

// The audio thread's part: `frames` stereo frames of the session's sound.
inline std::vector<float> mixVoice(game::Session& session, uint32_t frames) {
  std::vector<float> out(size_t{frames} * 2, 0.0f);
  session.audition.mix(out.data(), frames);
  return out;
}

}  // namespace tvu::sound::testing
