// The parameter table in the order the sound-effect pane and bank edits number
// parameters (not the record's order).
#include "editor/sound/sfx_params.h"

namespace tvu::sound {
namespace {

// A row's position is the parameter's number, so moving or inserting a row changes what existing
// numbers mean. For instance repeatSpeed is row 21 here, though the record has it before the
// flanger fields. The waveform has no row: it is a byte, and `field` points to floats. A missing
// row would still compile and leave a null key at the end.
const SfxParamInfo kSfxParams[kSfxParamCount] = {
    {"attackTime", 0.0f, 1.0f, &SfxParams::attackTime},
    {"sustainTime", 0.0f, 1.0f, &SfxParams::sustainTime},
    {"sustainPunch", 0.0f, 1.0f, &SfxParams::sustainPunch},
    {"decayTime", 0.0f, 1.0f, &SfxParams::decayTime},
    {"baseFrequency", 0.0f, 1.0f, &SfxParams::baseFrequency},
    {"minFrequency", 0.0f, 1.0f, &SfxParams::minFrequency},
    {"frequencySlide", -1.0f, 1.0f, &SfxParams::frequencySlide},
    {"frequencySlideAccel", -1.0f, 1.0f, &SfxParams::frequencySlideAccel},
    {"vibratoDepth", 0.0f, 1.0f, &SfxParams::vibratoDepth},
    {"vibratoSpeed", 0.0f, 1.0f, &SfxParams::vibratoSpeed},
    {"arpeggioMod", -1.0f, 1.0f, &SfxParams::arpeggioMod},
    {"arpeggioSpeed", 0.0f, 1.0f, &SfxParams::arpeggioSpeed},
    {"dutyCycle", 0.0f, 1.0f, &SfxParams::dutyCycle},
    {"dutySweep", -1.0f, 1.0f, &SfxParams::dutySweep},
    {"lpFilterCutoff", 0.0f, 1.0f, &SfxParams::lpFilterCutoff},
    {"lpFilterSweep", -1.0f, 1.0f, &SfxParams::lpFilterSweep},
    {"lpFilterResonance", 0.0f, 1.0f, &SfxParams::lpFilterResonance},
    {"hpFilterCutoff", 0.0f, 1.0f, &SfxParams::hpFilterCutoff},
    {"hpFilterSweep", -1.0f, 1.0f, &SfxParams::hpFilterSweep},
    {"flangerOffset", -1.0f, 1.0f, &SfxParams::flangerOffset},
    {"flangerSweep", -1.0f, 1.0f, &SfxParams::flangerSweep},
    {"repeatSpeed", 0.0f, 1.0f, &SfxParams::repeatSpeed},
    {"masterVolume", 0.0f, 1.0f, &SfxParams::masterVolume},
};

}  // namespace

// Index 22 gives masterVolume and 23 falls back to attackTime. The result does not show that the
// index was too large, so loops must stop at kSfxParamCount.
const SfxParamInfo& paramInfo(unsigned int index) { return kSfxParams[index < kSfxParamCount ? index : 0]; }

}  // namespace tvu::sound
