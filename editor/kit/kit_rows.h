// The rest of the kit's shared controls: list rows with their unsaved dot,
// section headers, text fields, sheet headers, status banners, the Run chip
// that stands for the Run button inside texts, tool strips, colour swatches and
// the floating capsule. Rectangles handed back are four floats x0, y0, x1, y1.
#pragma once

#include <cstdint>

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

void unsavedDot(const Painter& p, float cx, float cy);
void listRow(const Painter& p, float x0, float y0, float x1, float y1, const char* title, Icon icon, bool unsaved,
             const State& state);
// Returns the height the header takes.
float sectionHeader(const Painter& p, float x, float y, const char* title);
// The state's `selected` byte means the field is being edited. Returns the
// height taken, the error line included.
float textField(const Painter& p, float x0, float y0, float x1, const char* value, const char* placeholder,
                const char* error, const State& state);
// A 60-point title band with a close button; closeRect may be null.
void sheetHeader(const Painter& p, float x0, float y0, float x1, const char* title, const State& closeState,
                 float* closeRect);

uint32_t statusColor(const Theme& theme, Status status);
float bannerHeight(Density density);
// The corner radius of a banner.
inline constexpr float kBannerRadius = 12;
// The width that shows the whole message, the action and the close button.
float bannerWidth(const Painter& p, const char* message, const char* actionLabel);
// Without an action label, actionRect is written as four zeros. Either rectangle may be null.
void banner(const Painter& p, float x0, float y0, float x1, Status status, const char* message, const char* actionLabel,
            const State& actionState, const State& closeState, float* actionRect, float* closeRect);

float runChipWidth(const Painter& p);
// The chip with its left edge at x and its vertical centre at cy.
void runChip(const Painter& p, float x, float cy);

float toolStripPadding(Density density);
float toolStripSpacing(Density density);
void toolStrip(const Painter& p, float x0, float y0, float x1, float y1);
void toolCell(const Painter& p, float x0, float y0, float x1, float y1, Icon icon, const State& state);
void toolDivider(const Painter& p, float x, float y, bool horizontal);

// A side at or below 0 means the density's swatch size.
void swatch(const Painter& p, float x, float y, float side, uint32_t colour, const State& state);
void capsule(const Painter& p, float x0, float y0, float x1, float y1);

}  // namespace tvu::kit
