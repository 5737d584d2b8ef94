// Any bytes as a sound brought into the editor: read as WAV (for the bank and
// for the effects, with every effect applied), as Ogg Vorbis, decoded as audio
// under an extension its first byte chooses (music for a bounded number of
// steps, SoundFonts from a small fixture), and as float blocks recorded into a
// microphone take.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/sound/audio_decode.h"
#include "editor/sound/sound_decode.h"
#include "editor/sound/sound_fx.h"
#include "editor/sound/take.h"
#include "test-support/soundfont_writer.h"

namespace {

constexpr unsigned kStepFrames = 4096;
constexpr int kMaxSteps = 8;
constexpr unsigned kBlockFrames = 512;
constexpr unsigned kMaxTakeChannels = 4;
constexpr unsigned kRates[] = {8000, 22050, 44100, 48000, 96000, 1, 0, 4000000000u};

const char* extensionFor(std::uint8_t first) {
  // The formats' own first bytes pick them, so real files decode as what they are.
  switch (first) {
    case 'R': return "wav";
    case 'O': return "ogg";
    case 'M': return "mid";
    case 'E': return "xm";
    case 'I': return "it";
    default: break;
  }
  static const char* const others[] = {"s3m", "mod", "midi", "mp3", ""};  // "t" of the MOD seed: "mod"
  return others[first % (sizeof others / sizeof others[0])];
}

const std::vector<std::uint8_t>& font() {
  static const std::vector<std::uint8_t> bytes = tavlo_test::writeSf2({});
  return bytes;
}

tvu::sound::FxParams panelStarts() {
  tvu::sound::FxParams p;
  const float starts[tvu::sound::kFxParamCount] = {0.1f, 0.9f, 0.1f, 0.1f, 5.0f, 0.5f, 0.3f, 3.0f, 8.0f, 3.0f};
  std::memcpy(p.values, starts, sizeof starts);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tvu::sound;

  Pcm pcm;
  if (readWav(data, size, &pcm)) {
    if (pcm.channels != 1 && pcm.channels != 2) std::abort();
    const unsigned frames = static_cast<unsigned>(pcm.samples.size() / pcm.channels);
    makeClip(pcm.samples.data(), frames, pcm.channels, pcm.rate);
    if (peaksOf(pcm.samples.data(), frames, pcm.channels, 150, true).size() > 150) std::abort();
  }

  const std::vector<std::uint8_t> bytes(data, data + size);
  std::vector<float> mono;
  std::uint32_t rate = 0;
  if (fxReadWav(bytes, &mono, &rate)) {
    const FxParams params = panelStarts();
    for (unsigned fx = 0; fx < kFxCount; ++fx) {
      const std::vector<std::uint8_t> out = applyFx(bytes, fx, params);
      if (out != bytes && (out.size() < 44 || std::memcmp(out.data(), "RIFF", 4) != 0)) std::abort();
    }
  }

  Pcm ogg;
  if (readOgg(data, size, &ogg) && (ogg.channels == 0 || ogg.samples.size() % ogg.channels != 0)) std::abort();

  if (size > 0) {
    AudioDecode decode;
    const AssetReader reader = [](const std::string& name, std::vector<std::uint8_t>& out) {
      if (name.rfind("instruments/000.", 0) != 0 && name != "GeneralUser_GS.sf2") return false;
      out = font();
      return true;
    };
    const std::string name = std::string("asset.") + extensionFor(data[0]);
    if (decode.start(name, data, size, reader)) {
      for (int step = 0; step < kMaxSteps && decode.step(kStepFrames); ++step) {
      }
      const float progress = decode.progress();
      if (!(progress >= 0.0f && progress <= 1.0f)) std::abort();
    } else if (decode.error.empty()) {
      std::abort();
    }
  }

  if (size >= 2) {
    Take take;
    take.begin();
    const unsigned channels = 1 + data[0] % kMaxTakeChannels;
    const unsigned takeRate = kRates[data[1] % (sizeof kRates / sizeof kRates[0])];
    std::vector<float> floats((size - 2) / sizeof(float));
    if (!floats.empty()) std::memcpy(floats.data(), data + 2, floats.size() * sizeof(float));
    const unsigned frames = static_cast<unsigned>(floats.size() / channels);
    for (unsigned at = 0; at < frames; at += kBlockFrames) {
      const unsigned count = std::min(kBlockFrames, frames - at);
      if (!take.feed(floats.data() + std::size_t{at} * channels, count, channels, takeRate)) break;
    }
    take.stop();
    if (take.samples.size() > kMaxTakeSamples || take.levels.size() > kMaxLevels) std::abort();
    take.wav();
  }
  return 0;
}
