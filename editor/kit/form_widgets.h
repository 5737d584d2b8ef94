// Small input widgets that many views share: a switch, a checkbox and a button
// that opens a host menu. They only draw; the view lays them out with the size
// functions and registers their hit targets.
#pragma once

#include "editor/kit/kit_painter.h"

namespace tvu::form {

void switchSize(kit::Density density, float* width, float* height);
// The switch with its top-left corner at (x, y).
void drawSwitch(const kit::Painter& p, float x, float y, bool on, const kit::State& state);
// The side of a checkbox.
float checkboxSize(kit::Density density);
void drawCheckbox(const kit::Painter& p, float x, float y, bool checked, const kit::State& state);
// A secondary button's width with room for the chevron.
float menuButtonWidth(const kit::Painter& p, const char* title);
void drawMenuButton(const kit::Painter& p, float x0, float y0, float x1, float y1, const char* title,
                    const kit::State& state);

}  // namespace tvu::form
