// AudioDecode's start (the extension chooses the decoder; MIDI finds its
// SoundFonts through the asset reader) and its stepping through music.
#include "editor/sound/audio_decode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "editor/base/l10n.h"
#include "engine/midi_decoder.h"
#include "engine/midi_file.h"
#include "engine/saturating.h"
#include "engine/tracker_decoder.h"

namespace tvu::sound {
namespace {

// Decodes an asset whole or in steps, depending on its kind. WAV and Ogg Vorbis are read
// completely in start, which leaves no decoder and nothing for step to do. Tracker modules and
// MIDI leave a decoder and a frame total, and each step appends rendered frames to pcm until the
// total is reached or the decoder gives no more. start resets every field except frameLimit, which
// it reads, so one object can be started again.
constexpr uint32_t kMusicChannels = 2;
constexpr float kFramesPerSecond = 44100.0f;
constexpr uint32_t kRingOutFrames = 44100;  // one second for a song's last notes
constexpr int kDrumProgram = TvMidiDecoder::kDrumKitKey;
constexpr uint8_t kNoteOnFirst = 0x90;
constexpr uint8_t kNoteOnLast = 0x9F;
constexpr uint8_t kChannelMask = 0x0F;
constexpr const char* kGeneralMidiFont = "GeneralUser_GS.sf2";
constexpr std::array<const char*, 2> kInstrumentKinds = {"sf3", "sf2"};  // in the order they are tried

const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }

std::string extensionOf(const std::string& name) {
  // Only the text after the last dot counts: "Theme.Final.MID" gives "mid". A name without a dot
  // gives an empty extension, which start refuses as unsupported.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned first.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

uint32_t usedMidiChannels(const TvMidiFile& midi) {
  uint32_t marked = 0;
  for (const TvMidiEvent& event : midi.events) {
    // A note-on with velocity 0 is a note-off in MIDI and does not count. Each channel has one
    // bit, so 0x93 sets bit 3, and many notes on channels 0 and 9 still count as 2.
    if (event.status >= kNoteOnFirst && event.status <= kNoteOnLast && event.data2 > 0) {
      marked |= 1u << (event.status & kChannelMask);
    }
  }
  return static_cast<uint32_t>(__builtin_popcount(marked));
}

std::unique_ptr<TvSoundFontSynth> loadFont(const AssetReader& reader, const std::string& name) {
  std::vector<uint8_t> bytes;
  // No reader, a missing file and an empty one all end as null, so the caller simply tries its
  // next choice.
  if (!reader || !reader(name, bytes) || bytes.empty()) return nullptr;
  return TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size());
}

// The first instrument file of a program that loads, SF3 before SF2.
std::unique_ptr<TvSoundFontSynth> loadInstrument(const AssetReader& reader, int program) {
  for (const char* kind : kInstrumentKinds) {
    // Program 5 gives "instruments/005.sf3", 19 characters, well within the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "instruments/%03d.%s", program, kind);
    if (auto font = loadFont(reader, name)) return font;
  }
  return nullptr;
}

// Whole frames of music to decode for a length in seconds.
uint32_t framesOf(float seconds) { return tvToUint32(seconds * kFramesPerSecond); }

}  // namespace

// Defined here because the header only declares TvMusicDecoder, and destroying the unique_ptr
// needs the complete type.
AudioDecode::AudioDecode() = default;
AudioDecode::~AudioDecode() = default;

bool AudioDecode::start(const std::string& name, const unsigned char* bytes, unsigned long length,
                        const AssetReader& reader) {
  kind = kNothing;
  format.clear();
  error.clear();
  pcm = Pcm{};
  rate = channels = 0;
  duration = 0.0f;
  trackerChannels = 0;
  usedChannels = 0;
  bpm = beatsPerBar = -1;
  decoder.reset();
  totalFrames = 0;
  // Stays true until a decoder is ready, so after a failed start step does nothing and progress
  // reads 1.
  finished = true;

  const std::string extension = extensionOf(name);
  if (extension == "wav") {
    kind = kWav;
    format = "WAV PCM";
    if (!readWav(bytes, length, &pcm)) {
      error = localised("It is not a WAV file Tavlo can read.");
      return false;
    }
  } else if (extension == "ogg") {
    kind = kOgg;
    format = "OGG Vorbis";
    if (!readOgg(bytes, length, &pcm)) {
      error = localised("It is not an Ogg Vorbis file Tavlo can read.");
      return false;
    }
  } else if (extension == "mod" || extension == "xm" || extension == "it" || extension == "s3m") {
    kind = kTracker;
    format = localised("Tracker");
    // Null bytes go in with length 0, whatever length the caller gave.
    auto tracker = std::make_unique<TvTrackerDecoder>(bytes, bytes ? length : 0);
    if (!tracker->loaded()) {
      error = localised("It is not a tracker module Tavlo can read.");
      return false;
    }
    duration = tracker->duration();
    trackerChannels = tracker->channelCount();
    bpm = tracker->bpm();
    beatsPerBar = tracker->beatsPerBar();
    totalFrames = framesOf(duration);
    decoder = std::move(tracker);
  } else if (extension == "mid" || extension == "midi") {
    kind = kMidi;
    format = "MIDI";
    TvMidiFile midi;
    if (bytes == nullptr || !parseMidiFile(bytes, length, midi)) {
      error = localised("It is not a MIDI file Tavlo can read.");
      return false;
    }
    usedChannels = usedMidiChannels(midi);
    std::unique_ptr<TvMidiDecoder> music;
    // One font for the whole song is preferred; only without it are single instrument files
    // collected for the programs the song uses.
    if (auto font = loadFont(reader, kGeneralMidiFont)) {
      music = std::make_unique<TvMidiDecoder>(std::move(font), midi);
    } else {
      TvProgramSynths programs;
      for (const uint8_t program : TvMidiDecoder::collectPrograms(midi)) {
        if (auto instrument = loadInstrument(reader, program)) programs[program] = std::move(instrument);
      }
      // The drum kit has its own key beside the programs, and is loaded only if the loop above has
      // not already done so.
      if (TvMidiDecoder::usesDrumChannel(midi) && programs.count(kDrumProgram) == 0) {
        if (auto drums = loadInstrument(reader, kDrumProgram)) programs[kDrumProgram] = std::move(drums);
      }
      // A missing instrument alone is tolerated; start fails only when not one could be loaded.
      if (programs.empty()) {
        error = localised("It is General MIDI and no SoundFont was found to play it.");
        return false;
      }
      music = std::make_unique<TvMidiDecoder>(std::move(programs), midi);
    }
    duration = music->duration();
    trackerChannels = music->channelCount();
    bpm = music->bpm();
    beatsPerBar = music->beatsPerBar();
    const uint32_t songFrames = framesOf(duration);
    // The ring-out is added only where the sum fits in 32 bits, as a wrapped total would cut the
    // song short. Ten seconds give 441000 + 44100 = 485100 frames.
    totalFrames = songFrames > UINT32_MAX - kRingOutFrames ? UINT32_MAX : songFrames + kRingOutFrames;
    decoder = std::move(music);
  } else {
    error = localised("Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI.");
    return false;
  }

  if (decoder) {
    pcm.rate = kClipRate;
    pcm.channels = kMusicChannels;
    totalFrames = std::min({totalFrames, kMaxDecodedFrames, frameLimit});
    // Room for the whole song is set aside once, so the resizing in step does not have to move
    // samples already decoded.
    pcm.samples.reserve(size_t{totalFrames} * kMusicChannels);
    finished = false;
  } else if (pcm.channels > 0 && pcm.rate > 0) {
    // A frame holds one sample per channel: 88200 stereo samples are 44100 frames, one second at
    // 44100 Hz.
    const size_t frames = pcm.samples.size() / pcm.channels;
    duration = static_cast<float>(frames) / static_cast<float>(pcm.rate);
  }
  rate = pcm.rate;
  channels = pcm.channels;
  return true;
}

bool AudioDecode::step(unsigned budgetFrames) {
  if (finished || !decoder) return false;
  const size_t done = pcm.samples.size() / kMusicChannels;
  // With 1000 frames in total, 900 done and a budget of 300, this gives 100. The inner min keeps
  // the unsigned subtraction from going below zero.
  const size_t count = std::min<size_t>(budgetFrames, totalFrames - std::min<size_t>(done, totalFrames));
  pcm.samples.resize((done + count) * kMusicChannels);
  const int written = count > 0 ? decoder->render(pcm.samples.data() + done * kMusicChannels, static_cast<int>(count)) : 0;
  // The buffer was enlarged for count frames, so the decoder's answer is held between 0 and count
  // before the unused end is cut off.
  const size_t kept = static_cast<size_t>(std::clamp<long long>(written, 0, static_cast<long long>(count)));
  pcm.samples.resize((done + kept) * kMusicChannels);
  // A short render does not end the music; only a result of zero or less, or reaching the total,
  // does.
  if (written > 0 && done + kept < totalFrames) return true;

  finished = true;
  decoder.reset();
  // The length of a MIDI song becomes what was really decoded, ring-out included; a tracker module
  // keeps the duration its decoder reported.
  if (kind == kMidi) duration = static_cast<float>(done + kept) / static_cast<float>(pcm.rate);
  return false;
}

float AudioDecode::progress() const {
  if (finished) return 1.0f;
  // Avoids a division by zero for music whose total came out as 0 before its first step.
  if (totalFrames == 0) return 0.0f;
  return static_cast<float>(pcm.samples.size() / kMusicChannels) / static_cast<float>(totalFrames);
}

}  // namespace tvu::sound
