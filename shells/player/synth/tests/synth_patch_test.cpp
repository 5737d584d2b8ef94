// The patch table: the names songs use, in index order; the base record outside
// the table; the low bass as the bass an octave down. How each patch sounds is
// checked by rendering it, beside the other signal tests.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "shells/player/synth/synth_patch.h"

namespace {

constexpr const char* kNames[] = {
    "warm_pad", "glass_pad", "sweep_pad", "choir_pad", "reese_bass", "sub_bass", "pluck",
    "bell",     "mod_bass",  "mod_bass_low", "mod_acid", "mod_lead", "mod_hoover", "mod_quil",
    "kick",     "snare",     "clap",      "hat",       "ride",
};
static_assert(std::size(kNames) == kSynthPatchCount);

constexpr int kModBass = 8;
constexpr int kModBassLow = 9;
constexpr int kModAcid = 10;

TEST(SynthPatchTable, NamesRunInIndexOrderAndUnknownOutsideTheTable) {
  for (int i = 0; i < kSynthPatchCount; ++i) EXPECT_STREQ(synthPatchName(i), kNames[i]) << i;
  for (int outside : {kSynthPatchCount, 255, -1}) EXPECT_STREQ(synthPatchName(outside), "unknown") << outside;
  EXPECT_STREQ(synthPatchName(kSynthDefaultPatch), "mod_lead");
}

TEST(SynthPatchTable, IndexOutsideTheTableGivesTheBaseRecordAndEveryPatchChangesIt) {
  for (int outside : {kSynthPatchCount, 255, -1}) EXPECT_TRUE(synthPatch(outside) == TvSynthPatch{}) << outside;
  for (int i = 0; i < kSynthPatchCount; ++i) EXPECT_FALSE(synthPatch(i) == TvSynthPatch{}) << kNames[i];
}

TEST(SynthPatchTable, LowBassIsTheBassAnOctaveDownAndAcidPlaysLowToo) {
  TvSynthPatch lowered = synthPatch(kModBass);
  EXPECT_EQ(lowered.transpose, 0.0f);
  lowered.transpose = -12.0f;
  EXPECT_TRUE(synthPatch(kModBassLow) == lowered);
  EXPECT_EQ(synthPatch(kModAcid).transpose, -12.0f);
}

}  // namespace
