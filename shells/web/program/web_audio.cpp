// Reading the mixer's blocks and queuing them into OpenAL.
#include "shells/web/program/web_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio_format.h"

namespace {

// Five ticks queued (about 170 ms): enough for a page that skips a frame now and
// then, little enough that a sound plays soon after its tick.
constexpr int kQueuedBuffers = 5;
constexpr ALenum kStereoFloat32 = 0x10011;  // AL_EXT_float32
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
constexpr float kShortScale = 32767.0f;

}  // namespace

// The source goes before the buffers, and the context must stop being current before it is
// destroyed; the device is closed last. If open never succeeded, nothing here has anything to do.
WebAudioOutput::~WebAudioOutput() {
  if (source_ != 0) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  if (!freeBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
  if (context_ != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudioOutput::open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return false;
  // The list holds pairs of a name and a value and ends with a zero.
  const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(kAudioSampleRate), 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || !alcMakeContextCurrent(context)) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // The members are set only once the context is current, so a failed open leaves source_ at 0 and
  // pump goes on without sound.
  device_ = device;
  context_ = context;
  alGenSources(1, &source_);
  freeBuffers_.resize(kQueuedBuffers);
  alGenBuffers(kQueuedBuffers, freeBuffers_.data());
  floatFormat_ = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
  return true;
}

// The transport is read and counted before source_ is looked at, so the checksum does not depend
// on whether sound is open.
void WebAudioOutput::pump(AudioTransport& transport) {
  block_.resize(std::size_t{kAudioBlockFrames} * kAudioChannels);
  transport.process(block_.data(), kAudioBlockFrames);
  ++count_.blocks;
  bool audible = false;
  for (const float sample : block_) {
    // The loop does not stop at the first audible sample, because the checksum needs them all.
    audible = audible || sample != 0.0f;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(sample);
    for (int byte = 0; byte < 4; ++byte) {
      count_.checksum ^= (bits >> (8 * byte)) & 0xFFu;
      count_.checksum *= kFnvPrime;
    }
  }
  if (audible) ++count_.audible;
  if (source_ != 0) queue(block_.data(), kAudioBlockFrames);
}

void WebAudioOutput::queue(const float* samples, std::uint32_t frames) {
  // Buffers already played are taken back first, since they are what the new block is written
  // into.
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    freeBuffers_.push_back(buffer);
  }
  // A page that fell behind drops a tick of sound rather than drifting further behind.
  if (freeBuffers_.empty()) return;
  const ALuint buffer = freeBuffers_.back();
  freeBuffers_.pop_back();
  const std::size_t count = std::size_t{frames} * kAudioChannels;
  if (floatFormat_) {
    alBufferData(buffer, kStereoFloat32, samples, static_cast<ALsizei>(count * sizeof(float)),
                 static_cast<ALsizei>(kAudioSampleRate));
  } else {
    shorts_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Clamping first keeps the result inside 16 bits: 2.0 becomes 32767 and -1.0 becomes -32767.
      // 0.5 scales to 16383.5 and rounds to 16384.
      shorts_[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * kShortScale));
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, shorts_.data(), static_cast<ALsizei>(count * sizeof(std::int16_t)),
                 static_cast<ALsizei>(kAudioSampleRate));
  }
  alSourceQueueBuffers(source_, 1, &buffer);
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source stops by itself when its queue runs dry, so this both starts the first block and
  // resumes after a gap.
  if (state != AL_PLAYING) alSourcePlay(source_);
}
