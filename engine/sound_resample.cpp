// convertTo44100 over libsamplerate's one-call interface.

#include "engine/sound_resample.h"

#include <samplerate.h>

#include <cmath>

#include "engine/audio_format.h"

namespace {

// libsamplerate converts only within this factor either way.
constexpr double kMaxRatio = 256.0;

}  // namespace

bool convertibleTo44100(std::uint32_t sampleRate) {
  if (sampleRate == 0) return false;
  // The ratio is output frames per input frame. A rate of 173 Hz gives about 254.9 and passes,
  // while 172 Hz gives about 256.4 and is refused.
  const double ratio = static_cast<double>(kAudioSampleRate) / sampleRate;
  return ratio <= kMaxRatio && ratio >= 1.0 / kMaxRatio;
}

bool convertTo44100(WavData& wav) {
  if (wav.sampleRate == kAudioSampleRate) return true;
  if (wav.channels == 0 || !convertibleTo44100(wav.sampleRate)) return false;
  const double ratio = static_cast<double>(kAudioSampleRate) / wav.sampleRate;
  const std::uint64_t frames = wav.samples.size() / wav.channels;
  // The converter may give a frame more than the exact product; room for it.
  const std::uint64_t outFrames = static_cast<std::uint64_t>(std::ceil(static_cast<double>(frames) * ratio)) + 1;
  // Checked before the buffer is allocated, so an oversized result costs no memory; the limit
  // counts samples of all channels together.
  if (outFrames * wav.channels > kMaxConvertedSamples) return false;

  std::vector<float> converted(static_cast<std::size_t>(outFrames * wav.channels));
  SRC_DATA data{};
  data.data_in = wav.samples.data();
  data.input_frames = static_cast<long>(frames);
  data.data_out = converted.data();
  data.output_frames = static_cast<long>(outFrames);
  data.src_ratio = ratio;
  data.end_of_input = 1;
  // A sound without frames skips the converter; output_frames_gen then stays 0 from the braces
  // above, and the sound ends up empty but at the new rate.
  if (frames > 0 && src_simple(&data, SRC_SINC_MEDIUM_QUALITY, wav.channels) != 0) return false;
  // Cuts the spare room down to the frames really produced. The sound is first changed after this,
  // which keeps it whole on every failing return.
  converted.resize(static_cast<std::size_t>(data.output_frames_gen) * wav.channels);
  wav.samples = std::move(converted);
  wav.sampleRate = kAudioSampleRate;
  return true;
}
