// Preset and instrument zones combined into the regions a note plays.

#include "platform/soundfont/sampler/sf2_regions.h"

#include <algorithm>

#include "platform/soundfont/sampler/low_pass.h"

namespace tavlo_soundfont::sampler {

namespace {

// A coarse offset counts in steps of this many points, so a coarse amount of 2 with a fine amount
// of 100 moves an edge by 65636 points.
constexpr int kCoarseOffsetPoints = 32768;
constexpr int kMaxAttenuation = 1440;  // centibels
constexpr int kMaxSustain = 1440;
constexpr int kRegionPanLimit = 500;
constexpr int kLowestCutoff = 1500;  // absolute cents: about 20 Hz
constexpr int kMaxFilterQ = 960;
constexpr int kLoopUntilRelease = 3;
constexpr int kLoopContinuous = 1;

// Generators a preset zone may not change: they place and loop the sample.
bool instrumentOnly(int op) {
  // For these operators makeRegion keeps the instrument's value as it is; the other operators get
  // the preset's amount added.
  switch (op) {
    case kStartOffset: case kEndOffset: case kLoopStartOffset: case kLoopEndOffset:
    case kStartCoarseOffset: case kEndCoarseOffset: case kLoopStartCoarseOffset: case kLoopEndCoarseOffset:
    case kKeynum: case kVelocity: case kSampleModes: case kExclusiveClass: case kOverridingRootKey:
    case kSampleId: case kInstrument:
      return true;
    default:
      return false;
  }
}

// The 64-bit result lets callers add it to an unsigned sample index: a negative offset can take
// the sum below zero without wrapping, and within() then clamps it.
std::int64_t offsetOf(const GeneratorSet& g, int fine, int coarse) {
  return static_cast<std::int64_t>(g.get(fine)) + static_cast<std::int64_t>(g.get(coarse)) * kCoarseOffsetPoints;
}

// Needs low <= high, so makeRegion settles the region's start before its end and both before the
// loop points.
std::uint32_t within(std::int64_t point, std::uint32_t low, std::uint32_t high) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(point, low, high));
}

// Returns false as soon as the zone proves unplayable, leaving the region partly filled;
// findRegions then drops it.
bool makeRegion(const Font& font, const InstrumentZone& zone, const GeneratorSet& presetGens, Region& region) {
  const Sample& sample = font.samples[zone.sample];
  if (sample.kind == SampleKind::kRom || sample.start >= sample.end || sample.sampleRate == 0) return false;
  GeneratorSet g = zone.generators;
  // A generator the preset never set is zero and adds nothing. The sum is made in int and clamped,
  // so 30000 + 10000 becomes 32767 and does not wrap to a negative amount.
  for (std::size_t op = 0; op < kGeneratorCount; ++op) {
    if (!instrumentOnly(static_cast<int>(op))) g.value[op] = static_cast<std::int16_t>(std::clamp(
        g.value[op] + presetGens.value[op], -32768, 32767));
  }
  // Offsets may only narrow the sample's own span, never reach a neighbour's points.
  region.start = within(sample.start + offsetOf(g, kStartOffset, kStartCoarseOffset), sample.start, sample.end);
  // The moved start is the lower limit. With a sample at 1000 to 2000, a start offset of 600 and
  // an end offset of -500, both edges land on 1600 and the zone yields no region.
  region.end = within(sample.end + offsetOf(g, kEndOffset, kEndCoarseOffset), region.start, sample.end);
  if (region.start >= region.end) return false;
  region.loopStart = within(sample.loopStart + offsetOf(g, kLoopStartOffset, kLoopStartCoarseOffset), region.start,
                            region.end);
  region.loopEnd = within(sample.loopEnd + offsetOf(g, kLoopEndOffset, kLoopEndCoarseOffset), region.start,
                          region.end);
  // Only the low two bits count; 0 and 2 both mean no loop.
  const int mode = g.get(kSampleModes) & 3;
  region.loop = mode == kLoopContinuous ? LoopMode::kContinuous
                : mode == kLoopUntilRelease ? LoopMode::kUntilRelease
                                            : LoopMode::kNone;
  // A loop of less than two points cannot hold a note; it plays through once.
  if (region.loopEnd < region.loopStart + 2) region.loop = LoopMode::kNone;

  region.sampleRate = sample.sampleRate;
  // The instrument default of -1 falls outside the key range and so selects the sample's own key.
  const int overriding = g.get(kOverridingRootKey);
  region.rootKey = overriding >= 0 && overriding <= kHighestKey ? overriding : sample.originalKey;
  region.scaleTuning = g.get(kScaleTuning);
  region.tuneCents = g.get(kCoarseTune) * 100 + g.get(kFineTune) + sample.pitchCorrection;
  // The default of -1 passes this test unchanged, and a value above 127 also becomes -1.
  region.fixedKey = g.get(kKeynum) <= kHighestKey ? g.get(kKeynum) : -1;
  region.fixedVelocity = g.get(kVelocity) <= kHighestKey ? g.get(kVelocity) : -1;
  // Clamping follows the preset's addition, so 200 from the instrument and -300 from the preset
  // give 0, not a boost.
  region.attenuation = std::clamp<int>(g.get(kInitialAttenuation), 0, kMaxAttenuation);
  region.pan = std::clamp<int>(g.get(kPan), -kRegionPanLimit, kRegionPanLimit);
  region.filterCutoff = std::clamp<int>(g.get(kFilterCutoff), kLowestCutoff, kOpenCutoff);
  region.filterQ = std::clamp<int>(g.get(kFilterQ), 0, kMaxFilterQ);
  region.envelope = {g.get(kDelayVolEnv), g.get(kAttackVolEnv), g.get(kHoldVolEnv), g.get(kDecayVolEnv),
                     std::clamp<int>(g.get(kSustainVolEnv), 0, kMaxSustain), g.get(kReleaseVolEnv)};
  region.keyToHold = g.get(kKeyToVolEnvHold);
  region.keyToDecay = g.get(kKeyToVolEnvDecay);
  region.exclusiveClass = g.get(kExclusiveClass);
  return true;
}

}  // namespace

// Zones are matched on the played key and velocity, not on a region's fixed ones. Overlapping
// zones each add a region, so one note may start several.
void findRegions(const Font& font, const Preset& preset, int key, int velocity, std::vector<Region>& out) {
  for (const PresetZone& presetZone : preset.zones) {
    if (!presetZone.keys.holds(key) || !presetZone.velocities.holds(velocity)) continue;
    for (const InstrumentZone& zone : font.instruments[presetZone.instrument].zones) {
      if (!zone.keys.holds(key) || !zone.velocities.holds(velocity)) continue;
      Region region;
      if (makeRegion(font, zone, presetZone.generators, region)) out.push_back(region);
    }
  }
}

}  // namespace tavlo_soundfont::sampler
