// Reads a SoundFont 2 font from bytes: the sample points of "sdta" and the preset,
// instrument and sample records of "pdta". A record list whose size is not a whole
// number of records, a bag or generator index that runs backwards or past its list,
// and a zone that names a missing instrument or sample all refuse the font: a
// half-read font would play the wrong instruments.

#include <algorithm>

#include "platform/soundfont/sampler/riff_chunks.h"
#include "platform/soundfont/sampler/sf2_font.h"

namespace tavlo_soundfont::sampler {

namespace {

constexpr std::size_t kHeaderRecord = 38;      // phdr
constexpr std::size_t kInstrumentRecord = 22;  // inst
constexpr std::size_t kBagRecord = 4;          // pbag, ibag
constexpr std::size_t kGeneratorRecord = 4;    // pgen, igen
constexpr std::size_t kSampleRecord = 46;      // shdr
constexpr std::size_t kNameBytes = 20;
constexpr int kUnpitched = 255;
constexpr int kMiddleC = 60;
constexpr std::uint16_t kRomSample = 0x8000;
constexpr std::uint16_t kCompressedSample = 0x10;
constexpr std::int16_t kShortestDefaultTime = -12000;  // timecents: a millisecond
constexpr std::int16_t kOpenFilter = 13500;      // absolute cents: about 20 kHz, no filtering

// A list of fixed-size records; the last one of a header list is its terminal.
struct Records {
  ByteView bytes;
  std::size_t width = 0;
  std::size_t count() const { return bytes.size / width; }
  std::size_t at(std::size_t index) const { return index * width; }
};

std::optional<Records> records(ByteView pdta, std::string_view id, std::size_t width, std::size_t least) {
  const std::optional<ByteView> chunk = findChunk(pdta, id);
  if (!chunk || chunk->size % width != 0 || chunk->size / width < least) return std::nullopt;
  return Records{*chunk, width};
}

Range rangeFrom(std::uint16_t amount) {
  return {std::min<int>(amount & 0xFF, kHighestKey), std::min<int>(amount >> 8, kHighestKey)};
}

struct ReadZone {
  GeneratorSet generators;
  Range keys, velocities;
  bool keysSet = false, velocitiesSet = false;
  bool hasTerminal = false;
  std::size_t target = 0;
};

// The zones of header `index` in a header list whose bag index sits at `bagField`,
// or false when any index runs backwards or past its list.
bool readZones(const Records& headers, std::size_t bagField, std::size_t index, const Records& bags,
               const Records& generators, Generator terminal, std::vector<ReadZone>& zones) {
  const std::size_t firstBag = headers.bytes.u16(headers.at(index) + bagField);
  const std::size_t endBag = headers.bytes.u16(headers.at(index + 1) + bagField);
  // The bag after a zone's last one says where its generators end.
  if (firstBag > endBag || endBag >= bags.count()) return false;
  zones.clear();
  for (std::size_t bag = firstBag; bag < endBag; ++bag) {
    const std::size_t firstGen = bags.bytes.u16(bags.at(bag));
    const std::size_t endGen = bags.bytes.u16(bags.at(bag + 1));
    if (firstGen > endGen || endGen > generators.count()) return false;
    ReadZone zone;
    for (std::size_t gen = firstGen; gen < endGen && !zone.hasTerminal; ++gen) {
      const std::uint16_t op = generators.bytes.u16(generators.at(gen));
      const std::uint16_t amount = generators.bytes.u16(generators.at(gen) + 2);
      if (op == kKeyRange) {
        zone.keys = rangeFrom(amount);
        zone.keysSet = true;
      } else if (op == kVelRange) {
        zone.velocities = rangeFrom(amount);
        zone.velocitiesSet = true;
      } else if (op == terminal) {
        zone.hasTerminal = true;
        zone.target = amount;
      } else if (op < kGeneratorCount) {
        zone.generators.put(op, static_cast<std::int16_t>(amount));
      }
    }
    zones.push_back(zone);
  }
  // A global zone's ranges hold for the zones that set none of their own.
  if (!zones.empty() && !zones.front().hasTerminal) {
    for (ReadZone& zone : zones) {
      if (!zone.keysSet) zone.keys = zones.front().keys;
      if (!zone.velocitiesSet) zone.velocities = zones.front().velocities;
    }
  }
  return true;
}

GeneratorSet instrumentDefaults() {
  GeneratorSet defaults;
  for (int op : {kDelayVolEnv, kAttackVolEnv, kHoldVolEnv, kDecayVolEnv, kReleaseVolEnv}) {
    defaults.value[static_cast<std::size_t>(op)] = kShortestDefaultTime;
  }
  defaults.value[kFilterCutoff] = kOpenFilter;
  defaults.value[kScaleTuning] = 100;
  defaults.value[kOverridingRootKey] = -1;
  defaults.value[kKeynum] = -1;
  defaults.value[kVelocity] = -1;
  return defaults;
}

// Generators of `local` over those of `global` over `base`.
GeneratorSet layered(const GeneratorSet& base, const GeneratorSet* global, const GeneratorSet& local) {
  GeneratorSet result = base;
  for (std::size_t op = 0; op < kGeneratorCount; ++op) {
    if (local.set[op]) {
      result.put(static_cast<int>(op), local.value[op]);
    } else if (global && global->set[op]) {
      result.put(static_cast<int>(op), global->value[op]);
    }
  }
  return result;
}

bool readInstruments(ByteView pdta, std::size_t sampleCount, Font& font) {
  const auto headers = records(pdta, "inst", kInstrumentRecord, 2);
  const auto bags = records(pdta, "ibag", kBagRecord, 1);
  const auto generators = records(pdta, "igen", kGeneratorRecord, 0);
  if (!headers || !bags || !generators) return false;
  const GeneratorSet defaults = instrumentDefaults();
  std::vector<ReadZone> zones;
  for (std::size_t index = 0; index + 1 < headers->count(); ++index) {
    if (!readZones(*headers, kNameBytes, index, *bags, *generators, kSampleId, zones)) return false;
    Instrument instrument;
    const GeneratorSet* global = !zones.empty() && !zones.front().hasTerminal ? &zones.front().generators : nullptr;
    for (const ReadZone& zone : zones) {
      if (!zone.hasTerminal) continue;
      if (zone.target >= sampleCount) return false;
      instrument.zones.push_back({layered(defaults, global, zone.generators), zone.keys, zone.velocities, zone.target});
    }
    font.instruments.push_back(std::move(instrument));
  }
  return true;
}

bool readPresets(ByteView pdta, Font& font) {
  const auto headers = records(pdta, "phdr", kHeaderRecord, 2);
  const auto bags = records(pdta, "pbag", kBagRecord, 1);
  const auto generators = records(pdta, "pgen", kGeneratorRecord, 0);
  if (!headers || !bags || !generators) return false;
  std::vector<ReadZone> zones;
  constexpr std::size_t kProgramField = kNameBytes, kBankField = kNameBytes + 2, kBagField = kNameBytes + 4;
  for (std::size_t index = 0; index + 1 < headers->count(); ++index) {
    if (!readZones(*headers, kBagField, index, *bags, *generators, kInstrument, zones)) return false;
    Preset preset;
    preset.program = headers->bytes.u16(headers->at(index) + kProgramField);
    preset.bank = headers->bytes.u16(headers->at(index) + kBankField);
    const GeneratorSet* global = !zones.empty() && !zones.front().hasTerminal ? &zones.front().generators : nullptr;
    for (const ReadZone& zone : zones) {
      if (!zone.hasTerminal) continue;
      if (zone.target >= font.instruments.size()) return false;
      preset.zones.push_back({layered(GeneratorSet{}, global, zone.generators), zone.keys, zone.velocities, zone.target});
    }
    font.presets.push_back(std::move(preset));
  }
  return !font.presets.empty();
}

bool readSamples(ByteView pdta, Font& font) {
  const auto headers = records(pdta, "shdr", kSampleRecord, 1);
  if (!headers) return false;
  const auto points = static_cast<std::uint32_t>(font.points.size());
  for (std::size_t index = 0; index + 1 < headers->count(); ++index) {
    const std::size_t at = headers->at(index) + kNameBytes;
    const ByteView& bytes = headers->bytes;
    const std::uint16_t type = bytes.u16(at + 24);
    // Compressed samples need a decoder this sampler does not carry.
    if (type & kCompressedSample) return false;
    Sample sample;
    sample.end = std::min(bytes.u32(at + 4), points);
    sample.start = std::min(bytes.u32(at), sample.end);
    sample.loopStart = std::clamp(bytes.u32(at + 8), sample.start, sample.end);
    sample.loopEnd = std::clamp(bytes.u32(at + 12), sample.start, sample.end);
    sample.sampleRate = bytes.u32(at + 16);
    const int key = bytes.u8(at + 20);
    sample.originalKey = key > kHighestKey || key == kUnpitched ? kMiddleC : key;
    sample.pitchCorrection = static_cast<std::int8_t>(bytes.u8(at + 21));
    sample.kind = (type & kRomSample) ? SampleKind::kRom : SampleKind::kMono;
    font.samples.push_back(sample);
  }
  return true;
}

}  // namespace

std::shared_ptr<const Font> readFont(const std::uint8_t* bytes, std::size_t length) {
  if (!bytes) return nullptr;
  const std::optional<ByteView> form = riffForm({bytes, length}, "sfbk");
  if (!form) return nullptr;
  const std::optional<ByteView> sdta = findChunk(*form, "LIST", "sdta");
  const std::optional<ByteView> pdta = findChunk(*form, "LIST", "pdta");
  if (!sdta || !pdta) return nullptr;
  const std::optional<ByteView> smpl = findChunk(*sdta, "smpl");
  if (!smpl) return nullptr;

  auto font = std::make_shared<Font>();
  font->points.resize(smpl->size / 2);
  for (std::size_t i = 0; i < font->points.size(); ++i) font->points[i] = static_cast<std::int16_t>(smpl->u16(2 * i));
  if (!readSamples(*pdta, *font) || !readInstruments(*pdta, font->samples.size(), *font) || !readPresets(*pdta, *font)) {
    return nullptr;
  }
  return font;
}

}  // namespace tavlo_soundfont::sampler
