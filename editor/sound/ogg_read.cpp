// readOgg over libvorbisfile, the engine's Ogg library, which is made for files
// from anywhere. The whole file decodes at once as 16-bit samples.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "editor/sound/sound_decode.h"
#include "engine/sound_resample.h"
#include "engine/vorbis_decoder.h"

namespace tvu::sound {
namespace {

constexpr int kReadBytes = 4096 * 2 * 2;  // 4096 stereo frames of 16 bits a read
constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;
// Many channels shorten the frame limit so that a file's samples never take
// more memory than a stereo file of the longest length would.
constexpr uint64_t kMaxDecodedSamples = uint64_t{kMaxDecodedFrames} * 2;

}  // namespace

bool readOgg(const unsigned char* bytes, unsigned long length, Pcm* out) {
  if (bytes == nullptr || out == nullptr || length == 0) return false;
  TvVorbisDecoder::MemorySource source;
  source.bytes.assign(bytes, bytes + length);
  OggVorbis_File stream;
  if (!TvVorbisDecoder::openMemory(source, &stream)) return false;

  const vorbis_info* info = ov_info(&stream, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  if (channels <= 0 || rate <= 0 || rate > UINT32_MAX || !convertibleTo44100(static_cast<uint32_t>(rate))) {
    ov_clear(&stream);
    return false;
  }
  const uint64_t maxSamples = std::min(uint64_t{kMaxDecodedFrames} * static_cast<uint64_t>(channels),
                                       kMaxDecodedSamples / static_cast<uint64_t>(channels) * channels);

  std::vector<float> samples;
  char buffer[kReadBytes];
  while (samples.size() < maxSamples) {
    int link = 0;
    const long got = ov_read(&stream, buffer, kReadBytes, kLittleEndian, kWordBytes, kSigned, &link);
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got <= 0) break;
    // A chained stream that changes its layout ends the sound where it changes.
    const vorbis_info* linkInfo = ov_info(&stream, link);
    if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != rate) break;
    const size_t values = std::min<size_t>(static_cast<size_t>(got) / kWordBytes, maxSamples - samples.size());
    for (size_t i = 0; i < values; ++i) {
      int16_t value;
      std::memcpy(&value, buffer + i * kWordBytes, sizeof value);
      samples.push_back(static_cast<float>(value) * kSixteenBitScale);
    }
  }
  ov_clear(&stream);

  if (samples.size() < static_cast<size_t>(channels)) return false;
  samples.resize(samples.size() / channels * channels);
  out->samples = std::move(samples);
  out->rate = static_cast<uint32_t>(rate);
  out->channels = static_cast<uint32_t>(channels);
  return true;
}

}  // namespace tvu::sound
