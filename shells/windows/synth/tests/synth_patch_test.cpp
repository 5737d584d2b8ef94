// The patch table against the instrument values songs are written for: the
// names in index order, the base record, and every listed value of every patch.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shells/windows/synth/synth_patch.h"

namespace {

// Every field of the record, so that whole records can be compared by name.
struct Field {
  // Checks the synth patch table field by field against values written out here. kFields pairs
  // each field's name with a member pointer, kBase gives every field's default, and kListed holds
  // only what each patch changes, its row number being the patch index. expectedValues lays a
  // patch's changes over the base, and expectRecord reads the real record through kFields and
  // compares, so a mismatch is reported by patch and field name.
  const char* name;
  // Exactly one of the two pointers is set, by whichever constructor fits the member's type. read
  // depends on that, since it follows choice whenever number is null.
  float TvSynthPatch::*number = nullptr;
  std::uint8_t TvSynthPatch::*choice = nullptr;

  // Overload resolution picks the constructor from the member's type, so the field list need not
  // say which fields are floats and which are bytes. A member of any other type fails to compile
  // until it gets a pointer and a constructor of its own.
  Field(const char* n, float TvSynthPatch::*member) : name(n), number(member) {}
  Field(const char* n, std::uint8_t TvSynthPatch::*member) : name(n), choice(member) {}

  // Byte fields are widened to float so that one map type can hold the expected values of both
  // kinds. Every 8-bit value is exact as a float, so the equality check on the result loses
  // nothing.
  float read(const TvSynthPatch& patch) const {
    return number != nullptr ? patch.*number : static_cast<float>(patch.*choice);
  }
};

// Builds the name text and the member pointer from the same token, so the two cannot drift apart.
// The text must match the keys used in kBase and kListed letter for letter, because fields are
// looked up by it.
#define FIELD(name) Field(#name, &TvSynthPatch::name)
// A new field of the record is compared only once it is listed both here and in kBase, which hold
// 49 entries each. Listed in just one of them, it makes the size check in expectRecord fail.
const std::vector<Field> kFields = {
    FIELD(osc1Wave),
    FIELD(osc1Level),
    FIELD(osc1Semitones),
    FIELD(osc1Shape),
    FIELD(osc2Wave),
    FIELD(osc2Level),
    FIELD(osc2Semitones),
    FIELD(osc2Shape),
    FIELD(oscMix),
    FIELD(fmAmount),
    FIELD(fmEnvAmount),
    FIELD(osc3Wave),
    FIELD(osc3Level),
    FIELD(osc3Semitones),
    FIELD(osc3Shape),
    FIELD(noiseLevel),
    FIELD(noiseRate),
    FIELD(filterMode),
    FIELD(cutoff),
    FIELD(resonance),
    FIELD(keyTrack),
    FIELD(filterEnvAmount),
    FIELD(filterLfoAmount),
    FIELD(ampAttack),
    FIELD(ampDecay),
    FIELD(ampSustain),
    FIELD(ampRelease),
    FIELD(modAttack),
    FIELD(modDecay),
    FIELD(modSustain),
    FIELD(modRelease),
    FIELD(pitchEnvAmount),
    FIELD(lfoWave),
    FIELD(lfoRate),
    FIELD(lfoDelay),
    FIELD(lfoPitch),
    FIELD(lfoShape),
    FIELD(lfoAmp),
    FIELD(lfoPhase),
    FIELD(level),
    FIELD(gain),
    FIELD(drive),
    FIELD(pan),
    FIELD(panKeyTrack),
    FIELD(reverbSend),
    FIELD(delaySend),
    FIELD(glide),
    FIELD(transpose),
    FIELD(priority),
};
#undef FIELD

using Values = std::map<std::string, float>;

// The base record, field by field.
const Values kBase = {
    {"osc1Wave", 0},
    {"osc1Level", 1.0f},
    {"osc1Semitones", 0.0f},
    {"osc1Shape", 0.5f},
    {"osc2Wave", 0},
    {"osc2Level", 0.0f},
    {"osc2Semitones", 0.0f},
    {"osc2Shape", 0.5f},
    {"oscMix", 0},
    {"fmAmount", 0.0f},
    {"fmEnvAmount", 0.0f},
    {"osc3Wave", 3},
    {"osc3Level", 0.0f},
    {"osc3Semitones", -12.0f},
    {"osc3Shape", 0.5f},
    {"noiseLevel", 0.0f},
    {"noiseRate", 44100.0f},
    {"filterMode", 0},
    {"cutoff", 12000.0f},
    {"resonance", 0.0f},
    {"keyTrack", 0.0f},
    {"filterEnvAmount", 0.0f},
    {"filterLfoAmount", 0.0f},
    {"ampAttack", 0.005f},
    {"ampDecay", 0.2f},
    {"ampSustain", 0.7f},
    {"ampRelease", 0.3f},
    {"modAttack", 0.005f},
    {"modDecay", 0.3f},
    {"modSustain", 0.0f},
    {"modRelease", 0.3f},
    {"pitchEnvAmount", 0.0f},
    {"lfoWave", 0},
    {"lfoRate", 5.0f},
    {"lfoDelay", 0.0f},
    {"lfoPitch", 0.0f},
    {"lfoShape", 0.0f},
    {"lfoAmp", 0.0f},
    {"lfoPhase", 0.0f},
    {"level", 0.5f},
    {"gain", 1.0f},
    {"drive", 0.0f},
    {"pan", 0.0f},
    {"panKeyTrack", 0.0f},
    {"reverbSend", 0.0f},
    {"delaySend", 0.0f},
    {"glide", 0.0f},
    {"transpose", 0.0f},
    {"priority", 0.5f},
};

// Each patch's values that differ from the base record.
const std::vector<std::pair<std::string, Values>> kListed = {
    {"warm_pad",
     {{"osc1Level", 0.5f}, {"osc1Semitones", -0.07f}, {"osc2Level", 0.5f}, {"osc2Semitones", 0.07f},
      {"osc3Level", 0.28f}, {"cutoff", 900.0f}, {"resonance", 0.12f}, {"keyTrack", 0.45f},
      {"filterEnvAmount", 26.0f}, {"filterLfoAmount", 7.0f}, {"ampAttack", 1.1f}, {"ampDecay", 2.5f},
      {"ampSustain", 0.82f}, {"ampRelease", 2.6f}, {"modAttack", 2.4f}, {"modDecay", 4.0f},
      {"modSustain", 0.55f}, {"modRelease", 2.0f}, {"lfoRate", 0.17f}, {"lfoPitch", 0.03f}, {"level", 0.379f},
      {"panKeyTrack", 0.35f}, {"reverbSend", 0.62f}, {"delaySend", 0.18f}, {"priority", 0.85f}}},
    {"glass_pad",
     {{"osc1Wave", 3}, {"osc2Wave", 3}, {"osc2Level", 1.0f}, {"osc2Semitones", 19.02f}, {"oscMix", 2},
      {"fmAmount", 0.06f}, {"fmEnvAmount", 0.55f}, {"cutoff", 5200.0f}, {"resonance", 0.05f},
      {"keyTrack", 0.6f}, {"filterEnvAmount", 8.0f}, {"ampAttack", 0.55f}, {"ampDecay", 3.2f},
      {"ampSustain", 0.6f}, {"ampRelease", 3.4f}, {"modAttack", 0.02f}, {"modDecay", 2.6f},
      {"modSustain", 0.18f}, {"modRelease", 1.6f}, {"lfoRate", 0.23f}, {"lfoAmp", 0.1f}, {"level", 0.311f},
      {"panKeyTrack", 0.45f}, {"reverbSend", 0.72f}, {"delaySend", 0.3f}, {"priority", 0.8f}}},
    {"sweep_pad",
     {{"osc1Wave", 1}, {"osc1Level", 0.55f}, {"osc2Level", 0.38f}, {"osc2Semitones", -0.11f},
      {"osc3Level", 0.18f}, {"cutoff", 620.0f}, {"resonance", 0.34f}, {"keyTrack", 0.35f},
      {"filterEnvAmount", 30.0f}, {"filterLfoAmount", 19.0f}, {"ampAttack", 1.6f}, {"ampDecay", 3.0f},
      {"ampSustain", 0.78f}, {"ampRelease", 3.2f}, {"modAttack", 3.2f}, {"modDecay", 5.0f},
      {"modSustain", 0.45f}, {"modRelease", 2.4f}, {"lfoWave", 1}, {"lfoRate", 0.075f}, {"lfoShape", 0.34f},
      {"level", 0.533f}, {"panKeyTrack", 0.4f}, {"reverbSend", 0.68f}, {"delaySend", 0.24f},
      {"priority", 0.85f}}},
    {"choir_pad",
     {{"osc1Wave", 2}, {"osc1Level", 0.85f}, {"osc1Semitones", -0.05f}, {"osc2Level", 0.22f},
      {"osc2Semitones", 0.09f}, {"noiseLevel", 0.05f}, {"filterMode", 1}, {"cutoff", 760.0f},
      {"resonance", 0.52f}, {"keyTrack", 0.7f}, {"filterEnvAmount", 12.0f}, {"filterLfoAmount", 5.0f},
      {"ampAttack", 0.85f}, {"ampDecay", 2.2f}, {"ampSustain", 0.8f}, {"ampRelease", 2.2f},
      {"modAttack", 1.6f}, {"modDecay", 3.0f}, {"modSustain", 0.5f}, {"modRelease", 1.8f}, {"lfoRate", 4.6f},
      {"lfoDelay", 0.9f}, {"lfoPitch", 0.09f}, {"level", 1.762f}, {"panKeyTrack", 0.3f}, {"reverbSend", 0.7f},
      {"delaySend", 0.12f}, {"priority", 0.8f}}},
    {"reese_bass",
     {{"osc1Level", 0.5f}, {"osc1Semitones", -0.11f}, {"osc2Level", 0.5f}, {"osc2Semitones", 0.11f},
      {"osc3Wave", 1}, {"osc3Level", 0.24f}, {"osc3Semitones", 12.0f}, {"osc3Shape", 0.3f},
      {"cutoff", 1100.0f}, {"resonance", 0.26f}, {"keyTrack", 0.4f}, {"filterEnvAmount", 20.0f},
      {"filterLfoAmount", 3.0f}, {"ampAttack", 0.012f}, {"ampDecay", 0.6f}, {"ampSustain", 0.85f},
      {"ampRelease", 0.22f}, {"modAttack", 0.01f}, {"modDecay", 0.7f}, {"modSustain", 0.3f},
      {"modRelease", 0.2f}, {"lfoWave", 1}, {"lfoRate", 0.35f}, {"lfoPitch", 0.015f}, {"level", 0.728f},
      {"drive", 2.0f}, {"priority", 0.95f}}},
    {"sub_bass",
     {{"osc1Wave", 3}, {"osc3Wave", 0}, {"osc3Level", 0.26f}, {"osc3Semitones", 12.0f}, {"cutoff", 900.0f},
      {"resonance", 0.08f}, {"keyTrack", 0.55f}, {"ampAttack", 0.008f}, {"ampDecay", 0.3f},
      {"ampSustain", 0.9f}, {"ampRelease", 0.16f}, {"level", 0.711f}, {"drive", 1.9f}, {"priority", 1.0f}}},
    {"pluck",
     {{"osc1Level", 0.7f}, {"osc2Wave", 1}, {"osc2Level", 0.3f}, {"osc2Semitones", 11.9f},
      {"osc2Shape", 0.35f}, {"cutoff", 500.0f}, {"resonance", 0.42f}, {"keyTrack", 0.6f},
      {"filterEnvAmount", 44.0f}, {"ampAttack", 0.004f}, {"ampDecay", 0.42f}, {"ampSustain", 0.0f},
      {"ampRelease", 0.2f}, {"modAttack", 0.002f}, {"modDecay", 0.2f}, {"modRelease", 0.16f},
      {"level", 0.65f}, {"panKeyTrack", 0.25f}, {"reverbSend", 0.26f}, {"delaySend", 0.34f},
      {"priority", 0.55f}}},
    {"bell",
     {{"osc1Wave", 3}, {"osc2Wave", 3}, {"osc2Level", 1.0f}, {"osc2Semitones", 24.35f}, {"oscMix", 2},
      {"fmAmount", 0.02f}, {"fmEnvAmount", 0.85f}, {"filterMode", 3}, {"ampAttack", 0.002f},
      {"ampDecay", 2.8f}, {"ampSustain", 0.0f}, {"ampRelease", 1.6f}, {"modAttack", 0.002f},
      {"modDecay", 0.85f}, {"modRelease", 0.6f}, {"level", 0.399f}, {"panKeyTrack", 0.5f},
      {"reverbSend", 0.55f}, {"delaySend", 0.4f}, {"priority", 0.45f}}},
    {"mod_bass",
     {{"osc1Wave", 3}, {"osc1Level", 0.6f}, {"osc2Level", 0.3f}, {"osc2Semitones", 12.0f}, {"osc3Wave", 1},
      {"osc3Level", 0.16f}, {"osc3Semitones", 24.0f}, {"osc3Shape", 0.28f}, {"cutoff", 2600.0f},
      {"resonance", 0.14f}, {"keyTrack", 0.25f}, {"filterEnvAmount", 16.0f}, {"ampAttack", 0.003f},
      {"ampDecay", 0.4f}, {"ampSustain", 1.0f}, {"ampRelease", 0.09f}, {"modAttack", 0.001f},
      {"modDecay", 0.085f}, {"modSustain", 0.12f}, {"modRelease", 0.06f}, {"level", 1.069f}, {"gain", 0.661f},
      {"drive", 2.2f}, {"priority", 0.95f}}},
    {"mod_bass_low",
     {{"osc1Wave", 3}, {"osc1Level", 0.6f}, {"osc2Level", 0.3f}, {"osc2Semitones", 12.0f}, {"osc3Wave", 1},
      {"osc3Level", 0.16f}, {"osc3Semitones", 24.0f}, {"osc3Shape", 0.28f}, {"cutoff", 2600.0f},
      {"resonance", 0.14f}, {"keyTrack", 0.25f}, {"filterEnvAmount", 16.0f}, {"ampAttack", 0.003f},
      {"ampDecay", 0.4f}, {"ampSustain", 1.0f}, {"ampRelease", 0.09f}, {"modAttack", 0.001f},
      {"modDecay", 0.085f}, {"modSustain", 0.12f}, {"modRelease", 0.06f}, {"level", 1.069f}, {"gain", 0.661f},
      {"drive", 2.2f}, {"transpose", -12.0f}, {"priority", 0.95f}}},
    {"mod_acid",
     {{"osc1Level", 0.72f}, {"osc2Wave", 1}, {"osc2Level", 0.28f}, {"osc2Shape", 0.22f}, {"cutoff", 520.0f},
      {"resonance", 0.68f}, {"keyTrack", 0.55f}, {"filterEnvAmount", 34.0f}, {"ampAttack", 0.003f},
      {"ampDecay", 0.4f}, {"ampSustain", 1.0f}, {"ampRelease", 0.1f}, {"modAttack", 0.002f},
      {"modDecay", 0.2f}, {"modSustain", 0.16f}, {"modRelease", 0.09f}, {"level", 0.673f}, {"drive", 1.6f},
      {"transpose", -12.0f}, {"priority", 0.95f}}},
    {"mod_lead",
     {{"osc1Level", 0.71f}, {"osc2Wave", 1}, {"osc2Level", 0.28f}, {"cutoff", 2400.0f}, {"resonance", 0.16f},
      {"keyTrack", 0.3f}, {"filterEnvAmount", 14.0f}, {"ampAttack", 0.006f}, {"ampDecay", 0.4f},
      {"ampSustain", 1.0f}, {"ampRelease", 0.13f}, {"modAttack", 0.003f}, {"modDecay", 0.22f},
      {"modSustain", 0.35f}, {"modRelease", 0.11f}, {"lfoWave", 1}, {"lfoRate", 0.09f}, {"lfoShape", 0.12f},
      {"level", 0.119f}, {"gain", 5.42f}, {"reverbSend", 0.2f}, {"delaySend", 0.16f}, {"priority", 0.7f}}},
    {"mod_hoover",
     {{"osc1Level", 0.55f}, {"osc2Level", 0.27f}, {"osc2Semitones", 12.0f}, {"osc3Wave", 1},
      {"osc3Level", 0.18f}, {"osc3Semitones", 19.02f}, {"osc3Shape", 0.22f}, {"cutoff", 7000.0f},
      {"resonance", 0.1f}, {"keyTrack", 0.12f}, {"filterEnvAmount", 8.0f}, {"ampAttack", 0.004f},
      {"ampDecay", 0.4f}, {"ampSustain", 1.0f}, {"ampRelease", 0.12f}, {"modAttack", 0.002f},
      {"modDecay", 0.18f}, {"modSustain", 0.45f}, {"modRelease", 0.1f}, {"level", 0.184f}, {"gain", 5.42f},
      {"reverbSend", 0.18f}, {"delaySend", 0.2f}, {"priority", 0.7f}}},
    {"mod_quil",
     {{"osc1Wave", 1}, {"osc1Level", 0.85f}, {"cutoff", 420.0f}, {"resonance", 0.72f}, {"keyTrack", 0.5f},
      {"filterEnvAmount", 40.0f}, {"ampAttack", 0.003f}, {"ampDecay", 0.4f}, {"ampSustain", 1.0f},
      {"ampRelease", 0.1f}, {"modAttack", 0.002f}, {"modDecay", 0.18f}, {"modSustain", 0.1f},
      {"modRelease", 0.09f}, {"level", 0.104f}, {"gain", 5.42f}, {"drive", 1.4f}, {"reverbSend", 0.16f},
      {"delaySend", 0.22f}, {"priority", 0.7f}}},
    {"kick",
     {{"osc1Wave", 3}, {"noiseLevel", 0.13f}, {"noiseRate", 8287.0f}, {"cutoff", 5200.0f},
      {"ampAttack", 0.0008f}, {"ampDecay", 0.12f}, {"ampSustain", 0.0f}, {"ampRelease", 0.08f},
      {"modAttack", 0.0004f}, {"modDecay", 0.075f}, {"modRelease", 0.03f}, {"pitchEnvAmount", 26.6f},
      {"level", 0.276f}, {"gain", 2.607f}, {"drive", 3.2f}, {"priority", 1.0f}}},
    {"snare",
     {{"osc1Wave", 2}, {"osc1Level", 0.6f}, {"noiseLevel", 0.7f}, {"noiseRate", 8287.0f}, {"filterMode", 1},
      {"cutoff", 450.0f}, {"resonance", 0.1f}, {"filterEnvAmount", 6.0f}, {"ampAttack", 0.0008f},
      {"ampDecay", 0.16f}, {"ampSustain", 0.0f}, {"ampRelease", 0.07f}, {"modAttack", 0.0004f},
      {"modDecay", 0.055f}, {"modRelease", 0.04f}, {"pitchEnvAmount", 7.0f}, {"level", 0.636f},
      {"gain", 2.607f}, {"reverbSend", 0.2f}, {"priority", 0.9f}}},
    {"clap",
     {{"osc1Level", 0.0f}, {"noiseLevel", 1.0f}, {"noiseRate", 8287.0f}, {"filterMode", 1},
      {"cutoff", 1500.0f}, {"resonance", 0.16f}, {"filterEnvAmount", 8.0f}, {"ampAttack", 0.0015f},
      {"ampSustain", 0.0f}, {"ampRelease", 0.1f}, {"modAttack", 0.0008f}, {"modDecay", 0.07f},
      {"modRelease", 0.05f}, {"level", 0.478f}, {"gain", 2.607f}, {"reverbSend", 0.34f}, {"priority", 0.85f}}},
    {"hat",
     {{"osc1Level", 0.0f}, {"noiseLevel", 1.0f}, {"noiseRate", 8287.0f}, {"filterMode", 1},
      {"cutoff", 6500.0f}, {"resonance", 0.12f}, {"ampAttack", 0.0004f}, {"ampDecay", 0.038f},
      {"ampSustain", 0.0f}, {"ampRelease", 0.02f}, {"level", 11.033f}, {"gain", 0.09f}, {"reverbSend", 0.1f},
      {"priority", 0.3f}}},
    {"ride",
     {{"osc1Level", 0.0f}, {"noiseLevel", 1.0f}, {"noiseRate", 8287.0f}, {"filterMode", 1},
      {"cutoff", 4500.0f}, {"resonance", 0.1f}, {"ampAttack", 0.0006f}, {"ampDecay", 0.42f},
      {"ampSustain", 0.0f}, {"ampRelease", 0.18f}, {"level", 10.889f}, {"gain", 0.09f}, {"reverbSend", 0.26f},
      {"delaySend", 0.08f}, {"priority", 0.35f}}},
};

// Starts from the full base so that a field a patch does not list is still expected to hold its
// default. For sub_bass, osc1Wave becomes 3 while osc1Level, which is not listed, stays 1.0. The
// map is copied, so kBase is unchanged for the next patch.
Values expectedValues(const Values& listed) {
  Values all = kBase;
  // Indexing a map inserts a missing key, so a misspelt name in kListed does not fail here. It
  // grows the map from 49 entries to 50, and the size check in expectRecord then reports it.
  for (const auto& [name, value] : listed) all[name] = value;
  return all;
}

// Looks up every field by name and compares it with the record's own value. Differing values are
// reported without stopping, so one run shows all the fields that are wrong in a patch; `what`
// names the record in each message.
void expectRecord(const TvSynthPatch& patch, const Values& expected, const std::string& what) {
  // With equal sizes, finding every field name in the map also proves that the map holds no extra
  // name. This counts on kFields listing each field once.
  ASSERT_EQ(expected.size(), kFields.size()) << what << ": a listed field is not a field of the record";
  for (const Field& field : kFields) {
    const auto it = expected.find(field.name);
    // Has to be fatal, because the next line reads through the iterator and the end iterator must
    // not be dereferenced.
    ASSERT_NE(it, expected.end()) << what << ": " << field.name;
    // The comparison is exact, with no tolerance. A value written as the same float literal on
    // both sides matches, but one the table reached by arithmetic could differ in its last bit and
    // fail.
    EXPECT_EQ(field.read(patch), it->second) << what << ": " << field.name;
  }
}

// Ties the synth's table to kListed by position: patch i must carry the name in row i. A patch
// inserted in the middle of one table alone therefore shows up here, before its values are blamed.
TEST(SynthPatchTable, NamesRunInIndexOrderAndUnknownOutsideTheTable) {
  // Must end the test on a mismatch, since the loop below indexes kListed up to kSynthPatchCount
  // and a vector's operator[] does no bounds check.
  ASSERT_EQ(kListed.size(), static_cast<std::size_t>(kSynthPatchCount));
  // The right side is a std::string, so this compares text. The checks below have C strings on
  // both sides and need EXPECT_STREQ, as EXPECT_EQ would compare their addresses.
  for (int i = 0; i < kSynthPatchCount; ++i) EXPECT_EQ(synthPatchName(i), kListed[i].first) << i;
  // The rows run from 0 to 18, so 19 is the first index past the end; 255 is the largest value of
  // a byte, and -1 tries the negative side. Adding a patch makes 19 a valid index, and this
  // literal then has to move up, here and in the next test.
  for (int outside : {19, 255, -1}) EXPECT_STREQ(synthPatchName(outside), "unknown") << outside;
  // Pins the default patch by name rather than by number. It is row 11 now, and a reordering that
  // moves it without changing kSynthDefaultPatch fails here.
  EXPECT_STREQ(synthPatchName(kSynthDefaultPatch), "mod_lead");
}

// An index outside the table must still give a complete record, equal to the base in every field,
// and not a neighbouring patch.
TEST(SynthPatchTable, IndexOutsideTheTableGivesTheBaseRecord) {
  // The record's own member defaults are checked first, under their own label. If this passes and
  // an index below fails, the fault lies in how synthPatch treats the index and not in the
  // defaults.
  expectRecord(TvSynthPatch{}, kBase, "new record");
  for (int outside : {19, 255, -1}) expectRecord(synthPatch(outside), kBase, "index " + std::to_string(outside));
}

// Compares whole records, so a stray value in a field the patch does not list fails just as a
// wrong listed value does. Changing how a patch sounds therefore means editing both the synth's
// table and its row in kListed.
TEST(SynthPatchTable, EveryPatchHasItsListedValuesAndTheBaseElsewhere) {
  for (int i = 0; i < kSynthPatchCount; ++i) {
    const auto& [name, listed] = kListed[i];
    // A fatal check inside expectRecord returns from that function only, so the loop goes on and
    // the remaining patches are still compared.
    expectRecord(synthPatch(i), expectedValues(listed), name);
  }
}

// Holds mod_bass_low to being mod_bass with only its transpose changed. The two records are
// compared with each other and not with kListed, so an edit made to one bass alone fails here even
// when its listed row was updated to match.
TEST(SynthPatchTable, LowBassAndAcidPlayAnOctaveDown) {
  // The patches are fetched by number, and the fatal name checks below confirm that 8 and 9 are
  // still the intended pair. After a reordering the test stops there and does not compare two
  // unrelated patches.
  const TvSynthPatch bass = synthPatch(8);
  const TvSynthPatch low = synthPatch(9);
  ASSERT_STREQ(synthPatchName(8), "mod_bass");
  ASSERT_STREQ(synthPatchName(9), "mod_bass_low");
  for (const Field& field : kFields) {
    // The one field that is meant to differ is left to the checks after the loop. Wrapping the
    // name in std::string compares its text; two plain char pointers would be compared by address.
    if (std::string(field.name) == "transpose") continue;
    EXPECT_EQ(field.read(low), field.read(bass)) << field.name;
  }
  // Both ends are pinned, so shifting the two patches by the same amount fails too. Twelve
  // semitones make an octave, which is the distance from 0 to -12.
  EXPECT_EQ(bass.transpose, 0.0f);
  EXPECT_EQ(low.transpose, -12.0f);
  ASSERT_STREQ(synthPatchName(10), "mod_acid");
  // mod_acid has no untransposed twin in the table to be compared with, so only its transpose is
  // checked here. Its other fields are covered by the test that goes through every patch.
  EXPECT_EQ(synthPatch(10).transpose, -12.0f);
}

}  // namespace
