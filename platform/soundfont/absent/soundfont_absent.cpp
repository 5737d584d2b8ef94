// The SoundFont synthesizer of a build without fluidsynth (the web runtime): no
// font loads, so MIDI music that needs one plays nothing, as it does on the
// desktop when its font is missing. No synthesizer object can exist, so the
// calls on one are never made.

#include "platform/soundfont/soundfont.h"

namespace tavlo_soundfont {

struct SoundFontSynth::SharedBytes {};
struct SoundFontSynth::Fluid {};

std::unique_ptr<SoundFontSynth> SoundFontSynth::loadFromMemory(const void*, std::size_t) { return nullptr; }
std::unique_ptr<SoundFontSynth> SoundFontSynth::load(std::shared_ptr<const SharedBytes>, int) { return nullptr; }
SoundFontSynth::~SoundFontSynth() = default;
void SoundFontSynth::selectFirstPresetEverywhere() {}
std::unique_ptr<SoundFontSynth> SoundFontSynth::copy() const { return nullptr; }
void SoundFontSynth::reset() {}
bool SoundFontSynth::setOutput(int, float) { return false; }
void SoundFontSynth::setMaxVoices(int) {}
void SoundFontSynth::channelSetPitchRange(int, float) {}
bool SoundFontSynth::channelSetPresetNumber(int, int, bool) { return false; }
void SoundFontSynth::channelNoteOn(int, int, float) {}
void SoundFontSynth::channelNoteOff(int, int) {}
void SoundFontSynth::channelNoteOffAll(int) {}
void SoundFontSynth::channelMidiControl(int, int, int) {}
void SoundFontSynth::channelSetPitchWheel(int, int) {}
void SoundFontSynth::renderFloat(float* out, int frames, bool mix) {
  if (!mix) {
    for (int i = 0; i < 2 * frames; ++i) out[i] = 0.0f;
  }
}
int SoundFontSynth::activeVoiceCount() const { return 0; }

}  // namespace tavlo_soundfont
