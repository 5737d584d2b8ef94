// The built-in patches: each name beside the values in which its sound differs
// from the base record. Songs refer to them by name or by index in this order.

#include "shells/player/synth/synth_patch.h"

namespace {

// Holds a constant table that pairs a name with a complete instrument record, and hands out either
// half by index. Records are written with designated initialisers, so a field left out takes its
// default from TvSynthPatch; changing a default there changes every patch that omits the field.
// synthPatch and synthPatchName share one range check, so the same index gives a record and a name
// from the same row, or the base record and "unknown" outside the table. The data is fixed at
// compile time, so lookups need no set-up.
struct NamedPatch {
  // Points at a string literal, which lives as long as the program, so the table owns nothing and
  // synthPatchName can hand the pointer out directly.
  const char* name;
  // Gain multiplies level, so compare patches by the product: "mod_lead" has 0.119 * 5.42, about
  // 0.645, and "hat" 11.033 * 0.09, about 0.993, though their levels lie far apart. Omitted fields
  // matter as much as written ones: "kick" leaves modSustain at 0, so its 26.6 semitones of pitch
  // envelope, a factor of about 4.6 in frequency at full envelope, fade out completely as the
  // envelope decays.
  TvSynthPatch patch;
};

// "mod_bass_low" is this bass an octave lower.
constexpr TvSynthPatch kModBass{
    .osc1Wave = kSynthWaveSine, .osc1Level = 0.6f, .osc2Level = 0.3f, .osc2Semitones = 12.0f,
    .osc3Wave = kSynthWavePulse, .osc3Level = 0.16f, .osc3Semitones = 24.0f, .osc3Shape = 0.28f,
    .cutoff = 2600.0f, .resonance = 0.14f, .keyTrack = 0.25f, .filterEnvAmount = 16.0f, .ampAttack = 0.003f,
    .ampDecay = 0.4f, .ampSustain = 1.0f, .ampRelease = 0.09f, .modAttack = 0.001f, .modDecay = 0.085f,
    .modSustain = 0.12f, .modRelease = 0.06f, .level = 1.069f, .gain = 0.661f, .drive = 2.2f,
    .priority = 0.95f};

// Works on its own copy, so the patch passed in keeps its values and both basses can stand in the
// table. Being constexpr, it can run inside the table's constant initialiser; later edits to
// kModBass reach the low version too.
constexpr TvSynthPatch octaveDown(TvSynthPatch patch) {
  // Sets the transposition instead of adding to it, so the result is an octave below the source
  // only when the source has none, as with kModBass. Twelve semitones halve the frequency: note 69
  // at 440 Hz becomes 57 at 220 Hz.
  patch.transpose = -12.0f;
  return patch;
}

// A row's position is its index, and songs may refer to it by that number, so inserting, removing
// or reordering rows changes what existing songs play; a new patch belongs at the end.
// kSynthDefaultPatch is 11 and must keep landing on "mod_lead", counted from "warm_pad" at 0.
// kSynthPatchCount has to grow with the table: a surplus row does not compile, but a missing one
// does, leaving a last entry with a null name and the base record. Designators must follow the
// order in which TvSynthPatch declares its fields.
constexpr NamedPatch kPatches[kSynthPatchCount] = {
    {"warm_pad",
     TvSynthPatch{
        .osc1Level = 0.5f, .osc1Semitones = -0.07f, .osc2Level = 0.5f, .osc2Semitones = 0.07f,
        .osc3Level = 0.28f, .cutoff = 900.0f, .resonance = 0.12f, .keyTrack = 0.45f, .filterEnvAmount = 26.0f,
        .filterLfoAmount = 7.0f, .ampAttack = 1.1f, .ampDecay = 2.5f, .ampSustain = 0.82f, .ampRelease = 2.6f,
        .modAttack = 2.4f, .modDecay = 4.0f, .modSustain = 0.55f, .modRelease = 2.0f, .lfoRate = 0.17f,
        .lfoPitch = 0.03f, .level = 0.379f, .panKeyTrack = 0.35f, .reverbSend = 0.62f, .delaySend = 0.18f,
        .priority = 0.85f}},
    {"glass_pad",
     TvSynthPatch{
        .osc1Wave = kSynthWaveSine, .osc2Wave = kSynthWaveSine, .osc2Level = 1.0f, .osc2Semitones = 19.02f,
        .oscMix = kSynthMixFm, .fmAmount = 0.06f, .fmEnvAmount = 0.55f, .cutoff = 5200.0f, .resonance = 0.05f,
        .keyTrack = 0.6f, .filterEnvAmount = 8.0f, .ampAttack = 0.55f, .ampDecay = 3.2f, .ampSustain = 0.6f,
        .ampRelease = 3.4f, .modAttack = 0.02f, .modDecay = 2.6f, .modSustain = 0.18f, .modRelease = 1.6f,
        .lfoRate = 0.23f, .lfoAmp = 0.1f, .level = 0.311f, .panKeyTrack = 0.45f, .reverbSend = 0.72f,
        .delaySend = 0.3f, .priority = 0.8f}},
    {"sweep_pad",
     TvSynthPatch{
        .osc1Wave = kSynthWavePulse, .osc1Level = 0.55f, .osc2Level = 0.38f, .osc2Semitones = -0.11f,
        .osc3Level = 0.18f, .cutoff = 620.0f, .resonance = 0.34f, .keyTrack = 0.35f, .filterEnvAmount = 30.0f,
        .filterLfoAmount = 19.0f, .ampAttack = 1.6f, .ampDecay = 3.0f, .ampSustain = 0.78f, .ampRelease = 3.2f,
        .modAttack = 3.2f, .modDecay = 5.0f, .modSustain = 0.45f, .modRelease = 2.4f,
        .lfoWave = kSynthLfoTriangle, .lfoRate = 0.075f, .lfoShape = 0.34f, .level = 0.533f,
        .panKeyTrack = 0.4f, .reverbSend = 0.68f, .delaySend = 0.24f, .priority = 0.85f}},
    {"choir_pad",
     TvSynthPatch{
        .osc1Wave = kSynthWaveTriangle, .osc1Level = 0.85f, .osc1Semitones = -0.05f, .osc2Level = 0.22f,
        .osc2Semitones = 0.09f, .noiseLevel = 0.05f, .filterMode = kSynthFilterBandPass, .cutoff = 760.0f,
        .resonance = 0.52f, .keyTrack = 0.7f, .filterEnvAmount = 12.0f, .filterLfoAmount = 5.0f,
        .ampAttack = 0.85f, .ampDecay = 2.2f, .ampSustain = 0.8f, .ampRelease = 2.2f, .modAttack = 1.6f,
        .modDecay = 3.0f, .modSustain = 0.5f, .modRelease = 1.8f, .lfoRate = 4.6f, .lfoDelay = 0.9f,
        .lfoPitch = 0.09f, .level = 1.762f, .panKeyTrack = 0.3f, .reverbSend = 0.7f, .delaySend = 0.12f,
        .priority = 0.8f}},
    {"reese_bass",
     TvSynthPatch{
        .osc1Level = 0.5f, .osc1Semitones = -0.11f, .osc2Level = 0.5f, .osc2Semitones = 0.11f,
        .osc3Wave = kSynthWavePulse, .osc3Level = 0.24f, .osc3Semitones = 12.0f, .osc3Shape = 0.3f,
        .cutoff = 1100.0f, .resonance = 0.26f, .keyTrack = 0.4f, .filterEnvAmount = 20.0f,
        .filterLfoAmount = 3.0f, .ampAttack = 0.012f, .ampDecay = 0.6f, .ampSustain = 0.85f,
        .ampRelease = 0.22f, .modAttack = 0.01f, .modDecay = 0.7f, .modSustain = 0.3f, .modRelease = 0.2f,
        .lfoWave = kSynthLfoTriangle, .lfoRate = 0.35f, .lfoPitch = 0.015f, .level = 0.728f, .drive = 2.0f,
        .priority = 0.95f}},
    {"sub_bass",
     TvSynthPatch{
        .osc1Wave = kSynthWaveSine, .osc3Wave = kSynthWaveSaw, .osc3Level = 0.26f, .osc3Semitones = 12.0f,
        .cutoff = 900.0f, .resonance = 0.08f, .keyTrack = 0.55f, .ampAttack = 0.008f, .ampDecay = 0.3f,
        .ampSustain = 0.9f, .ampRelease = 0.16f, .level = 0.711f, .drive = 1.9f, .priority = 1.0f}},
    {"pluck",
     TvSynthPatch{
        .osc1Level = 0.7f, .osc2Wave = kSynthWavePulse, .osc2Level = 0.3f, .osc2Semitones = 11.9f,
        .osc2Shape = 0.35f, .cutoff = 500.0f, .resonance = 0.42f, .keyTrack = 0.6f, .filterEnvAmount = 44.0f,
        .ampAttack = 0.004f, .ampDecay = 0.42f, .ampSustain = 0.0f, .ampRelease = 0.2f, .modAttack = 0.002f,
        .modDecay = 0.2f, .modRelease = 0.16f, .level = 0.65f, .panKeyTrack = 0.25f, .reverbSend = 0.26f,
        .delaySend = 0.34f, .priority = 0.55f}},
    {"bell",
     TvSynthPatch{
        .osc1Wave = kSynthWaveSine, .osc2Wave = kSynthWaveSine, .osc2Level = 1.0f, .osc2Semitones = 24.35f,
        .oscMix = kSynthMixFm, .fmAmount = 0.02f, .fmEnvAmount = 0.85f, .filterMode = kSynthFilterOff,
        .ampAttack = 0.002f, .ampDecay = 2.8f, .ampSustain = 0.0f, .ampRelease = 1.6f, .modAttack = 0.002f,
        .modDecay = 0.85f, .modRelease = 0.6f, .level = 0.399f, .panKeyTrack = 0.5f, .reverbSend = 0.55f,
        .delaySend = 0.4f, .priority = 0.45f}},
    {"mod_bass", kModBass},
    {"mod_bass_low", octaveDown(kModBass)},
    {"mod_acid",
     TvSynthPatch{
        .osc1Level = 0.72f, .osc2Wave = kSynthWavePulse, .osc2Level = 0.28f, .osc2Shape = 0.22f,
        .cutoff = 520.0f, .resonance = 0.68f, .keyTrack = 0.55f, .filterEnvAmount = 34.0f, .ampAttack = 0.003f,
        .ampDecay = 0.4f, .ampSustain = 1.0f, .ampRelease = 0.1f, .modAttack = 0.002f, .modDecay = 0.2f,
        .modSustain = 0.16f, .modRelease = 0.09f, .level = 0.673f, .drive = 1.6f, .transpose = -12.0f,
        .priority = 0.95f}},
    {"mod_lead",
     TvSynthPatch{
        .osc1Level = 0.71f, .osc2Wave = kSynthWavePulse, .osc2Level = 0.28f, .cutoff = 2400.0f,
        .resonance = 0.16f, .keyTrack = 0.3f, .filterEnvAmount = 14.0f, .ampAttack = 0.006f, .ampDecay = 0.4f,
        .ampSustain = 1.0f, .ampRelease = 0.13f, .modAttack = 0.003f, .modDecay = 0.22f, .modSustain = 0.35f,
        .modRelease = 0.11f, .lfoWave = kSynthLfoTriangle, .lfoRate = 0.09f, .lfoShape = 0.12f, .level = 0.119f,
        .gain = 5.42f, .reverbSend = 0.2f, .delaySend = 0.16f, .priority = 0.7f}},
    {"mod_hoover",
     TvSynthPatch{
        .osc1Level = 0.55f, .osc2Level = 0.27f, .osc2Semitones = 12.0f, .osc3Wave = kSynthWavePulse,
        .osc3Level = 0.18f, .osc3Semitones = 19.02f, .osc3Shape = 0.22f, .cutoff = 7000.0f, .resonance = 0.1f,
        .keyTrack = 0.12f, .filterEnvAmount = 8.0f, .ampAttack = 0.004f, .ampDecay = 0.4f, .ampSustain = 1.0f,
        .ampRelease = 0.12f, .modAttack = 0.002f, .modDecay = 0.18f, .modSustain = 0.45f, .modRelease = 0.1f,
        .level = 0.184f, .gain = 5.42f, .reverbSend = 0.18f, .delaySend = 0.2f, .priority = 0.7f}},
    {"mod_quil",
     TvSynthPatch{
        .osc1Wave = kSynthWavePulse, .osc1Level = 0.85f, .cutoff = 420.0f, .resonance = 0.72f, .keyTrack = 0.5f,
        .filterEnvAmount = 40.0f, .ampAttack = 0.003f, .ampDecay = 0.4f, .ampSustain = 1.0f, .ampRelease = 0.1f,
        .modAttack = 0.002f, .modDecay = 0.18f, .modSustain = 0.1f, .modRelease = 0.09f, .level = 0.104f,
        .gain = 5.42f, .drive = 1.4f, .reverbSend = 0.16f, .delaySend = 0.22f, .priority = 0.7f}},
    {"kick",
     TvSynthPatch{
        .osc1Wave = kSynthWaveSine, .noiseLevel = 0.13f, .noiseRate = 8287.0f, .cutoff = 5200.0f,
        .ampAttack = 0.0008f, .ampDecay = 0.12f, .ampSustain = 0.0f, .ampRelease = 0.08f, .modAttack = 0.0004f,
        .modDecay = 0.075f, .modRelease = 0.03f, .pitchEnvAmount = 26.6f, .level = 0.276f, .gain = 2.607f,
        .drive = 3.2f, .priority = 1.0f}},
    {"snare",
     TvSynthPatch{
        .osc1Wave = kSynthWaveTriangle, .osc1Level = 0.6f, .noiseLevel = 0.7f, .noiseRate = 8287.0f,
        .filterMode = kSynthFilterBandPass, .cutoff = 450.0f, .resonance = 0.1f, .filterEnvAmount = 6.0f,
        .ampAttack = 0.0008f, .ampDecay = 0.16f, .ampSustain = 0.0f, .ampRelease = 0.07f, .modAttack = 0.0004f,
        .modDecay = 0.055f, .modRelease = 0.04f, .pitchEnvAmount = 7.0f, .level = 0.636f, .gain = 2.607f,
        .reverbSend = 0.2f, .priority = 0.9f}},
    {"clap",
     TvSynthPatch{
        .osc1Level = 0.0f, .noiseLevel = 1.0f, .noiseRate = 8287.0f, .filterMode = kSynthFilterBandPass,
        .cutoff = 1500.0f, .resonance = 0.16f, .filterEnvAmount = 8.0f, .ampAttack = 0.0015f,
        .ampSustain = 0.0f, .ampRelease = 0.1f, .modAttack = 0.0008f, .modDecay = 0.07f, .modRelease = 0.05f,
        .level = 0.478f, .gain = 2.607f, .reverbSend = 0.34f, .priority = 0.85f}},
    {"hat",
     TvSynthPatch{
        .osc1Level = 0.0f, .noiseLevel = 1.0f, .noiseRate = 8287.0f, .filterMode = kSynthFilterBandPass,
        .cutoff = 6500.0f, .resonance = 0.12f, .ampAttack = 0.0004f, .ampDecay = 0.038f, .ampSustain = 0.0f,
        .ampRelease = 0.02f, .level = 11.033f, .gain = 0.09f, .reverbSend = 0.1f, .priority = 0.3f}},
    {"ride",
     TvSynthPatch{
        .osc1Level = 0.0f, .noiseLevel = 1.0f, .noiseRate = 8287.0f, .filterMode = kSynthFilterBandPass,
        .cutoff = 4500.0f, .resonance = 0.1f, .ampAttack = 0.0006f, .ampDecay = 0.42f, .ampSustain = 0.0f,
        .ampRelease = 0.18f, .level = 10.889f, .gain = 0.09f, .reverbSend = 0.26f, .delaySend = 0.08f,
        .priority = 0.35f}},
};

// The index is signed, so both ends need testing: 0 to 18 pass, while -1 and 19 do not. Both
// lookups ask here before they touch the table.
bool isPatchIndex(int index) { return index >= 0 && index < kSynthPatchCount; }

}  // namespace

// Returns a copy, so a caller can adjust the record without affecting the table or other callers.
// An index outside the table yields the plain base record, a saw at level 0.5, and not the default
// patch; a caller that wants "mod_lead" instead has to pass kSynthDefaultPatch.
TvSynthPatch synthPatch(int index) {
  return isPatchIndex(index) ? kPatches[index].patch : TvSynthPatch{};
}

// The result is never null while every row is filled, and the caller must not free it. No row is
// called "unknown", so that text tells an index outside the table from a real patch.
const char* synthPatchName(int index) {
  return isPatchIndex(index) ? kPatches[index].name : "unknown";
}
