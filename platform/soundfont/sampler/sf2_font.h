#pragma once
// A SoundFont 2 font as the sampler plays it: presets and instruments reduced to
// zones with their generators, and every sample's 16-bit points in one array. Only
// the reader (sf2_reader.cpp) makes one, and it checks every index it stores, so a
// zone's instrument and sample indices are always in range.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavlo_soundfont::sampler {

// The highest MIDI key and velocity.
inline constexpr int kHighestKey = 127;

// The generator operators the sampler reads or must recognise.
enum Generator : std::uint16_t {
  kStartOffset = 0,
  kEndOffset = 1,
  kLoopStartOffset = 2,
  kLoopEndOffset = 3,
  kStartCoarseOffset = 4,
  kFilterCutoff = 8,
  kFilterQ = 9,
  kEndCoarseOffset = 12,
  kPan = 17,
  kDelayVolEnv = 33,
  kAttackVolEnv = 34,
  kHoldVolEnv = 35,
  kDecayVolEnv = 36,
  kSustainVolEnv = 37,
  kReleaseVolEnv = 38,
  kKeyToVolEnvHold = 39,
  kKeyToVolEnvDecay = 40,
  kInstrument = 41,
  kKeyRange = 43,
  kVelRange = 44,
  kLoopStartCoarseOffset = 45,
  kKeynum = 46,
  kVelocity = 47,
  kInitialAttenuation = 48,
  kLoopEndCoarseOffset = 50,
  kCoarseTune = 51,
  kFineTune = 52,
  kSampleId = 53,
  kSampleModes = 54,
  kScaleTuning = 56,
  kExclusiveClass = 57,
  kOverridingRootKey = 58,
  kGeneratorCount = 61,  // operators at or above this are unknown and skipped
};

// One zone's generators: a value for every operator and which ones the zone set.
struct GeneratorSet {
  std::array<std::int16_t, kGeneratorCount> value{};
  std::array<bool, kGeneratorCount> set{};
  void put(int op, std::int16_t amount) {
    value[static_cast<std::size_t>(op)] = amount;
    set[static_cast<std::size_t>(op)] = true;
  }
  std::int16_t get(int op) const { return value[static_cast<std::size_t>(op)]; }
  bool has(int op) const { return set[static_cast<std::size_t>(op)]; }
};

struct Range {
  int low = 0;
  int high = 127;
  bool holds(int value) const { return value >= low && value <= high; }
};

// An instrument zone: generators with the instrument's global zone and the defaults
// already beneath them, so the zone alone says how its sample plays.
struct InstrumentZone {
  GeneratorSet generators;
  Range keys, velocities;
  std::size_t sample = 0;
};

// A preset zone: the preset's global and local generators, added to the
// instrument's when a note plays.
struct PresetZone {
  GeneratorSet generators;
  Range keys, velocities;
  std::size_t instrument = 0;
};

struct Instrument {
  std::vector<InstrumentZone> zones;
};

struct Preset {
  int bank = 0;
  int program = 0;
  std::vector<PresetZone> zones;
};

enum class SampleKind { kMono, kRom };

struct Sample {
  // Points into Font::points; start < end <= points.size() once the reader is done
  // (an empty sample has start == end and never sounds).
  std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
  std::uint32_t sampleRate = 0;
  int originalKey = 60;
  int pitchCorrection = 0;  // cents
  SampleKind kind = SampleKind::kMono;
};

struct Font {
  std::vector<Preset> presets;
  std::vector<Instrument> instruments;
  std::vector<Sample> samples;
  std::vector<std::int16_t> points;
};

// Null when the bytes are not a SoundFont 2 font with at least one preset, or when
// any of its counts, indices or offsets point outside what it holds.
std::shared_ptr<const Font> readFont(const std::uint8_t* bytes, std::size_t length);

}  // namespace tavlo_soundfont::sampler
