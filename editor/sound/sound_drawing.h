// Drawings the sound panes share with the rest of the editor: the bar waveform
// with its played part, the editor's own horizontal slider (also drawn by the
// inspector, the preview's effect panel and both settings views) and the little
// pictures of the eight synthesizer presets. They need only the kit's painter,
// so any pane may call them. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/kit/command_buffer.h"
#include "editor/kit/kit_painter.h"

namespace tvu::sound {

// Thin rounded bars on a 3-point pitch, each the largest of its share of the
// peaks; bars before the `played` fraction in the accent colour unless `dim`.
// No peaks draw a centre line.
void drawWaveform(const kit::Painter& p, float x0, float y0, float x1, float y1, const std::vector<float>& peaks,
                  float played, bool dim);

// Track, fill and knob for a value of 0 to 1 (clamped); a `centred` slider fills
// from the middle and marks it with a tick. Disabled fades all but the pressed ring.
void drawSlider(const kit::Painter& p, float x0, float y0, float x1, float y1, float value, bool centred,
                const kit::State& state);

// The picture of synthesizer preset `preset` (7 and any unknown value: the die),
// centred at (cx, cy) on a 16-unit grid of `size` points.
void drawPresetGlyph(CommandBuffer& commands, unsigned preset, float cx, float cy, float size, uint32_t colour);

}  // namespace tvu::sound
