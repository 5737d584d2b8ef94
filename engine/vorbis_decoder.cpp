// The Ogg Vorbis decoder over libvorbisfile, reading from memory through its
// callbacks, with libsamplerate's streaming converter for other rates.

#include "engine/vorbis_decoder.h"

#include "engine/sound_resample.h"

#include <samplerate.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Decodes Ogg Vorbis from a private copy of the bytes and delivers float stereo at kSampleRate.
// libvorbisfile reads that copy through the callbacks below, which share one position in the
// MemorySource. A stream already at the target rate is decoded straight into the caller's buffer;
// another rate goes through pending_ and a libsamplerate converter whose state carries over
// between render calls. Rewinding must therefore reset the stream, the converter and the pending
// input together.
constexpr int kDecodeBlockFrames = 1024;
constexpr int kStereo = 2;

using MemorySource = TvVorbisDecoder::MemorySource;

// Follows fread: it copies whole items and returns their number, 0 at the end. With 10 bytes left,
// 5 items of 4 bytes yield 2 items. The subtraction cannot wrap because position never exceeds the
// size.
std::size_t readMemory(void* to, std::size_t size, std::size_t count, void* data) {
  auto* source = static_cast<MemorySource*>(data);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (source->bytes.size() - source->position) / size);
  std::memcpy(to, source->bytes.data() + source->position, items * size);
  source->position += items * size;
  return items;
}

// Returns -1 and leaves the position unchanged when the target lies outside the data; the end
// itself is a valid target. For 100 bytes at position 40, moving by -50 is refused.
int seekMemory(void* data, ogg_int64_t offset, int whence) {
  auto* source = static_cast<MemorySource*>(data);
  const auto size = static_cast<ogg_int64_t>(source->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(source->position);
  else if (whence == SEEK_END) base = size;
  else if (whence != SEEK_SET) return -1;
  // Bounding the offset first keeps the addition below from overflowing.
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  source->position = static_cast<std::size_t>(target);
  return 0;
}

// The cast keeps the value because openMemory() refuses sources larger than a long can express.
long tellMemory(void* data) { return static_cast<long>(static_cast<MemorySource*>(data)->position); }

}  // namespace

bool TvVorbisDecoder::openMemory(MemorySource& source, OggVorbis_File* stream) {
  if (source.bytes.empty() || source.bytes.size() > static_cast<std::size_t>(std::numeric_limits<long>::max())) {
    return false;
  }
  // There is no close callback, since the bytes belong to the source. The stream keeps the pointer
  // to it, so the source must stay in place until ov_clear.
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  return ov_open_callbacks(&source, stream, nullptr, 0, callbacks) == 0;
}

// The bytes are copied, so the caller's buffer is not needed afterwards. On failure opened_ stays
// or becomes false, and the public methods then yield 0 or do nothing.
TvVorbisDecoder::TvVorbisDecoder(const void* bytes, std::size_t length) : stream_(std::make_unique<OggVorbis_File>()) {
  if (!bytes || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<long>::max())) return;
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  source_.bytes.assign(first, first + length);
  if (!openMemory(source_, stream_.get())) return;
  opened_ = true;
  const vorbis_info* info = ov_info(stream_.get(), -1);
  if (!info || info->channels <= 0 || info->rate <= 0) {
    close();
    return;
  }
  if (info->rate != kSampleRate) {
    // Output rate over input rate, as libsamplerate expects: a 22050 Hz stream gives 2.0. A null
    // resampler_ later tells render() to skip conversion.
    resampleRatio_ = static_cast<double>(kSampleRate) / static_cast<double>(info->rate);
    int resamplerError = 0;
    if (!convertibleTo44100(static_cast<std::uint32_t>(info->rate)) ||
        !(resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, kStereo, &resamplerError))) {
      close();
      return;
    }
  }
}

TvVorbisDecoder::~TvVorbisDecoder() { close(); }

// May run more than once: the constructor calls it on failure and the destructor calls it again,
// so both handles are marked as gone after release.
void TvVorbisDecoder::close() {
  if (opened_) ov_clear(stream_.get());
  opened_ = false;
  if (resampler_) src_delete(resampler_);
  resampler_ = nullptr;
}

float TvVorbisDecoder::duration() {
  if (!opened_) return 0.0f;
  const double seconds = ov_time_total(stream_.get(), -1);
  // A failed query returns a negative code, which becomes 0 here.
  return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

// Decodes up to frames stereo frames at the stream's own rate: a mono link feeds
// both sides, a link of more channels gives its first two.
int TvVorbisDecoder::decodeStereo(float* out, int frames) {
  int done = 0;
  while (done < frames) {
    float** channels = nullptr;
    int link = 0;
    // A call may return fewer frames than requested, hence the loop.
    const long got = ov_read_float(stream_.get(), &channels, std::min(frames - done, kDecodeBlockFrames), &link);
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got <= 0) break;
    // Asked again for the link just decoded, because chained streams may change their channel
    // count between links.
    const vorbis_info* info = ov_info(stream_.get(), link);
    if (!info || info->channels <= 0) break;
    const int right = info->channels > 1 ? 1 : 0;
    float* to = out + static_cast<std::size_t>(done) * kStereo;
    for (long i = 0; i < got; ++i) {
      to[2 * i] = channels[0][i];
      to[2 * i + 1] = channels[right][i];
    }
    done += static_cast<int>(got);
  }
  return done;
}

// Returns fewer frames than asked at the end or on a converter error. Input the converter has not
// taken stays in pending_ for the next round or call.
int TvVorbisDecoder::render(float* out, int frames) {
  if (!opened_ || frames <= 0) return 0;
  if (!resampler_) return decodeStereo(out, frames);

  int written = 0;
  while (written < frames) {
    if (pendingRead_ >= pending_.size() / kStereo && !inputEnded_) {
      pending_.resize(static_cast<std::size_t>(kDecodeBlockFrames) * kStereo);
      const int got = decodeStereo(pending_.data(), kDecodeBlockFrames);
      // Shrinks to what was really decoded, as the size of pending_ defines how much input is
      // available. Zero frames mark the end of the input.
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
    // At the end of input this makes the converter release the frames it still holds, so the loop
    // goes on until it produces none.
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
  if (!opened_) return;
  // Tries the sample-exact seek first and falls back to the raw start of the data if that fails.
  if (ov_pcm_seek(stream_.get(), 0) != 0) ov_raw_seek(stream_.get(), 0);
  // Drops the converter's history, so that sound from the old position does not bleed into the new
  // start.
  if (resampler_) src_reset(resampler_);
  pending_.clear();
  pendingRead_ = 0;
  inputEnded_ = false;
}
