// The Engine's music: finding a music file by name, choosing the decoder that plays
// it and the SoundFonts a MIDI file needs, and saying in words why a music plays
// silence.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/midi_decoder.h"
#include "engine/tracker_decoder.h"
#include "engine/vorbis_decoder.h"

namespace {

constexpr std::size_t kInstrumentNameBuffer = 32;
// A missing instrument is named by its SoundFont 2 file, the form most tools write.
constexpr const char* kNamedInstrumentExtension = ".sf2";

// A music's warning: printed on its own line and logged against the entity.
void sayMusicWarning(World& world, TvEntityId entity, const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
  world.log(kTvLogWarning, line, entity);
}

// The whole file when the host has it and it is not empty; the host's buffer is
// handed back as soon as it is copied.
std::vector<std::uint8_t> readWholeAsset(EngineDelegate& delegate, std::string_view name) {
  std::vector<std::uint8_t> bytes;
  if (!delegate.hasAsset(name)) return bytes;
  std::size_t length = 0;
  const std::uint8_t* data = delegate.readAsset(name, &length);
  if (!data) return bytes;
  if (length != 0) bytes.assign(data, data + length);
  delegate.closeAsset(data);
  return bytes;
}

std::unique_ptr<TvSoundFontSynth> loadSoundFont(EngineDelegate& delegate, std::string_view name, bool& found) {
  const std::vector<std::uint8_t> bytes = readWholeAsset(delegate, name);
  found = !bytes.empty();
  return found ? TvSoundFontSynth::loadFromMemory(bytes.data(), bytes.size()) : nullptr;
}

TvMusicData playingMusic(std::uint64_t nameId) {
  TvMusicData music;
  music.music = static_cast<std::uint32_t>(nameId);
  music.volume = 1.0f;
  return music;
}

}  // namespace

bool Engine::addMusicKind(TvHostMusicKind kind) {
  if (kind.kind < kTvFirstHostMusicKind || kind.extensions.empty() || !kind.makeDecoder) return false;
  const auto sameNumber = [&](const TvHostMusicKind& added) { return added.kind == kind.kind; };
  if (std::any_of(hostMusicKinds.begin(), hostMusicKinds.end(), sameNumber)) return false;
  hostMusicKinds.push_back(std::move(kind));
  return true;
}

const TvHostMusicKind* Engine::hostMusicKind(std::uint8_t kind) const {
  for (const TvHostMusicKind& added : hostMusicKinds) {
    if (added.kind == kind) return &added;
  }
  return nullptr;
}

TvMusicInfo* Engine::getMusic(std::uint64_t nameId) {
  const auto cached = musicData.find(nameId);
  if (cached != musicData.end()) return &cached->second;
  TvMusicInfo& info = musicData[nameId];
  info.nameId = nameId;
  const std::string name = resolvePythonString(nameId);
  for (const TvHostMusicKind& host : hostMusicKinds) {
    for (const std::string& extension : host.extensions) {
      const std::string file = name + extension;
      if (!delegate->hasAsset(file)) continue;
      info.bytes = readWholeAsset(*delegate, file);
      info.kind = host.kind;
      if (!host.companionSuffix.empty()) info.companion = readWholeAsset(*delegate, name + host.companionSuffix);
      return &info;
    }
  }
  for (const TvMusicExtension& candidate : kTvMusicExtensions) {
    const std::string file = name + candidate.extension;
    if (!delegate->hasAsset(file)) continue;
    info.bytes = readWholeAsset(*delegate, file);
    info.kind = candidate.kind;
    break;
  }
  return &info;
}

TvMusicDecoder* Engine::getMusicDecoder(TvEntityId entity) {
  const auto found = musicDecoders.find(entity);
  return found == musicDecoders.end() ? nullptr : found->second.get();
}

const TvMusicDecoder* Engine::getMusicDecoder(TvEntityId entity) const {
  const auto found = musicDecoders.find(entity);
  return found == musicDecoders.end() ? nullptr : found->second.get();
}

void Engine::setMusicDecoder(TvEntityId entity, std::unique_ptr<TvMusicDecoder> decoder) {
  musicDecoders[entity] = std::move(decoder);
}

void Engine::destroyMusicDecoder(TvEntityId entity) { musicDecoders.erase(entity); }

void Engine::dropDeadMusicDecoders() {
  // A MIDI decoder holds up to 16 synthesizers: one left behind by a destroyed entity
  // would hold them for the rest of the run.
  std::erase_if(musicDecoders, [&](const auto& entry) { return !world.isAlive(entry.first); });
}

TvSoundFontSynth* Engine::getMidiSoundFont() {
  if (!midiSoundFont) {
    bool found = false;
    midiSoundFont = loadSoundFont(*delegate, kTvGeneralMidiSoundFont, found);
  }
  return midiSoundFont.get();
}

std::unique_ptr<TvSoundFontSynth> Engine::getInstrumentSoundFont(int program) {
  for (const char* extension : kTvInstrumentSoundFontExtensions) {
    char name[kInstrumentNameBuffer];
    std::snprintf(name, sizeof name, kTvInstrumentSoundFontFormat, program, extension);
    bool found = false;
    std::unique_ptr<TvSoundFontSynth> font = loadSoundFont(*delegate, name, found);
    if (found) return font;
  }
  return nullptr;
}

TvMusicData Engine::createMusicDecoder(TvEntityId entity, TvMusicInfo* info) {
  if (!info || info->bytes.empty()) return {};
  // Reading a song's SoundFont can take seconds: that is not the game's own time.
  struct UncountedLoad {
    ScriptRuntime* runtime;
    explicit UncountedLoad(ScriptRuntime* r) : runtime(r) {
      if (runtime) runtime->pauseTimeLimit();
    }
    ~UncountedLoad() {
      if (runtime) runtime->resumeTimeLimit();
    }
    UncountedLoad(const UncountedLoad&) = delete;
    UncountedLoad& operator=(const UncountedLoad&) = delete;
  } uncounted(runtime_);
  const std::vector<std::uint8_t>& bytes = info->bytes;
  std::unique_ptr<TvMusicDecoder> decoder;
  const char* reason = nullptr;
  switch (info->kind) {
    case kTvMusicTracker: {
      auto tracker = std::make_unique<TvTrackerDecoder>(bytes.data(), bytes.size());
      if (tracker->loaded()) decoder = std::move(tracker);
      else reason = "it is not a tracker module Tavlo can read";
      break;
    }
    case kTvMusicMidi: {
      TvMidiFile midi;
      if (!parseMidiFile(bytes.data(), bytes.size(), midi)) {
        reason = "it is not a MIDI file Tavlo can read";
        break;
      }
      if (TvSoundFontSynth* generalMidi = getMidiSoundFont()) {
        // A copy that cannot be made leaves the music silent without a word.
        if (std::unique_ptr<TvSoundFontSynth> copy = generalMidi->copy()) {
          decoder = std::make_unique<TvMidiDecoder>(std::move(copy), midi);
        }
        break;
      }
      TvProgramSynths instruments;
      std::string missing;  // the instruments that are not there, for the one warning
      const auto addInstrument = [&](int program, std::uint8_t key) {
        if (std::unique_ptr<TvSoundFontSynth> font = getInstrumentSoundFont(program)) {
          instruments[key] = std::move(font);
          return;
        }
        char name[kInstrumentNameBuffer];
        std::snprintf(name, sizeof name, kTvInstrumentSoundFontFormat, program, kNamedInstrumentExtension);
        if (!missing.empty()) missing += ", ";
        missing += name;
      };
      for (std::uint8_t program : TvMidiDecoder::collectPrograms(midi)) addInstrument(program, program);
      if (TvMidiDecoder::usesDrumChannel(midi) && !instruments.contains(TvMidiDecoder::kDrumKitKey)) {
        addInstrument(kTvDrumKitProgram, TvMidiDecoder::kDrumKitKey);
      }
      if (instruments.empty()) {
        reason =
            "it is General MIDI and no SoundFont was found to play it (an export from Tavlo carries the "
            "instruments it uses)";
      } else {
        // Part of the song would play silence without a word: say which instruments are missing.
        if (!missing.empty()) {
          sayMusicWarning(world, entity, std::string("Music '") + resolvePythonString(info->nameId) +
                                      "' has no instrument for some of its parts; they play silence: " + missing +
                                      " not found");
        }
        decoder = std::make_unique<TvMidiDecoder>(std::move(instruments), midi);
      }
      break;
    }
    case kTvMusicOggVorbis: {
      auto vorbis = std::make_unique<TvVorbisDecoder>(bytes.data(), bytes.size());
      if (vorbis->opened()) decoder = std::move(vorbis);
      else reason = "it is not an Ogg Vorbis file Tavlo can read";
      break;
    }
    default: {
      const TvHostMusicKind* host = hostMusicKind(info->kind);
      if (!host) return {};
      decoder = host->makeDecoder(bytes, info->companion);
      if (!decoder && !host->silenceReason.empty()) reason = host->silenceReason.c_str();
      break;
    }
  }
  if (decoder) {
    setMusicDecoder(entity, std::move(decoder));
    return playingMusic(info->nameId);
  }
  if (reason) {
    sayMusicWarning(world, entity, std::string("Music '") + resolvePythonString(info->nameId) + "' plays silence: " + reason);
  }
  return {};
}


