#pragma once
// The SoundFont synthesizer as the engine names it (our layer over fluidsynth).

#include "platform/soundfont/soundfont.h"

using TvSoundFontSynth = tavlo_soundfont::SoundFontSynth;
