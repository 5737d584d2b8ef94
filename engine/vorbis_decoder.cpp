// The Ogg Vorbis decoder over stb_vorbis (Debian's libstb carries its code; only
// the declarations are taken here) with libsamplerate's streaming converter.

#include "engine/vorbis_decoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#include <samplerate.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kDecodeBlockFrames = 1024;
constexpr int kStereo = 2;
// libsamplerate converts between rates at most 256 times apart.
constexpr double kMaxResampleRatio = 256.0;

}  // namespace

TvVorbisDecoder::TvVorbisDecoder(const void* bytes, std::size_t length) {
  if (!bytes || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  bytes_.assign(first, first + length);
  int error = 0;
  stream_ = stb_vorbis_open_memory(bytes_.data(), static_cast<int>(bytes_.size()), &error, nullptr);
  if (!stream_) return;
  const stb_vorbis_info info = stb_vorbis_get_info(stream_);
  streamChannels_ = info.channels;
  if (info.channels <= 0 || info.sample_rate == 0) {
    close();
    return;
  }
  if (info.sample_rate != static_cast<unsigned>(kSampleRate)) {
    resampleRatio_ = static_cast<double>(kSampleRate) / info.sample_rate;
    int resamplerError = 0;
    if (resampleRatio_ > kMaxResampleRatio || resampleRatio_ < 1.0 / kMaxResampleRatio ||
        !(resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, kStereo, &resamplerError))) {
      close();
      return;
    }
  }
}

TvVorbisDecoder::~TvVorbisDecoder() { close(); }

void TvVorbisDecoder::close() {
  if (stream_) stb_vorbis_close(stream_);
  stream_ = nullptr;
  if (resampler_) src_delete(resampler_);
  resampler_ = nullptr;
}

float TvVorbisDecoder::duration() { return stream_ ? stb_vorbis_stream_length_in_seconds(stream_) : 0.0f; }

// Decodes up to frames stereo frames at the stream's own rate.
int TvVorbisDecoder::decodeStereo(float* out, int frames) {
  int done = 0;
  while (done < frames) {
    float* to = out + static_cast<std::size_t>(done) * kStereo;
    int got = 0;
    if (streamChannels_ == 1) {
      const int wanted = std::min(frames - done, kDecodeBlockFrames);
      mono_.resize(kDecodeBlockFrames);
      got = stb_vorbis_get_samples_float_interleaved(stream_, 1, mono_.data(), wanted);
      for (int i = 0; i < got; ++i) to[2 * i] = to[2 * i + 1] = mono_[i];
    } else {
      got = stb_vorbis_get_samples_float_interleaved(stream_, kStereo, to, (frames - done) * kStereo);
    }
    if (got <= 0) break;
    done += got;
  }
  return done;
}

int TvVorbisDecoder::render(float* out, int frames) {
  if (!stream_ || frames <= 0) return 0;
  if (!resampler_) return decodeStereo(out, frames);

  int written = 0;
  while (written < frames) {
    if (pendingRead_ >= pending_.size() / kStereo && !inputEnded_) {
      pending_.resize(static_cast<std::size_t>(kDecodeBlockFrames) * kStereo);
      const int got = decodeStereo(pending_.data(), kDecodeBlockFrames);
      pending_.resize(static_cast<std::size_t>(got) * kStereo);
      pendingRead_ = 0;
      inputEnded_ = got == 0;
    }
    const std::size_t available = pending_.size() / kStereo - pendingRead_;
    SRC_DATA data{};
    data.data_in = pending_.data() + pendingRead_ * kStereo;
    data.input_frames = static_cast<long>(available);
    data.data_out = out + static_cast<std::size_t>(written) * kStereo;
    data.output_frames = frames - written;
    data.end_of_input = inputEnded_ ? 1 : 0;
    data.src_ratio = resampleRatio_;
    if (src_process(resampler_, &data) != 0) break;
    pendingRead_ += static_cast<std::size_t>(data.input_frames_used);
    written += static_cast<int>(data.output_frames_gen);
    if (inputEnded_ && data.output_frames_gen == 0) break;
  }
  return written;
}

void TvVorbisDecoder::seekStart() {
  if (!stream_) return;
  stb_vorbis_seek_start(stream_);
  if (resampler_) src_reset(resampler_);
  pending_.clear();
  pendingRead_ = 0;
  inputEnded_ = false;
}
