// A painter over a fresh command buffer for the kit's control tests, with
// readers for what a control put into the buffer and measurers of our own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu::kit::testing {

// A control at rest: not hovered, pressed, selected, disabled or focused.
inline constexpr State kRest{0, 0, 0, 0, 0};

// A measurer whose widths come from a table of texts (others: 7 points a byte)
// and whose ascent and descent are fixed.
struct TableMeasurer {
  std::vector<std::pair<std::string, float>> widths;
  float ascent = 8;
  float descent = 2;

  static TVUTextMetrics measure(void* context, uint32_t, const char* text, uint32_t length, float) {
    const auto* self = static_cast<const TableMeasurer*>(context);
    const std::string s(text, length);
    for (const auto& [known, width] : self->widths) {
      if (known == s) return {width, self->ascent, self->descent};
    }
    return {7.0f * static_cast<float>(length), self->ascent, self->descent};
  }
  TVUPlatform platform() { return TVUPlatform{this, &TableMeasurer::measure}; }
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { buffer.init(nullptr); }
  void TearDown() override {
    setSystemColors(nullptr);
    buffer.destroy();
  }

  // Fixed metrics: 7 points a byte, ascent 8, descent 2.
  Painter fixed(Density density = Density::Regular, const Theme* theme = &storedLightTheme()) {
    return painter(buffer, *theme, TVUPlatform{nullptr, nullptr}, density);
  }
  Painter measured(TableMeasurer& m, Density density = Density::Regular) {
    return painter(buffer, storedLightTheme(), m.platform(), density);
  }
  // The high-contrast theme made from plain system colours.
  static const Theme* highContrast() {
    const SystemColors colours{0x000000FF, 0xFFFFFFFF, 0x00FFFFFF, 0x000000FF, 0xFFFF00FF, 0x808080FF, 0x202020FF, 0};
    setSystemColors(&colours);
    return themeFor(false);
  }

  const TVUCommand& at(uint32_t i) const { return buffer.commands[i]; }
  std::string textOf(const TVUCommand& c) const { return std::string(buffer.text.data + c.text_offset, c.text_length); }
  std::vector<const TVUCommand*> ofKind(uint8_t kind) const {
    std::vector<const TVUCommand*> found;
    for (uint32_t i = 0; i < buffer.count; ++i) {
      if (buffer.commands[i].kind == kind) found.push_back(&buffer.commands[i]);
    }
    return found;
  }
  std::vector<const TVUCommand*> texts() const { return ofKind(TVU_CMD_TEXT); }
  // The text command showing exactly `text`, or null.
  const TVUCommand* findText(const std::string& text) const {
    for (const TVUCommand* c : texts()) {
      if (textOf(*c) == text) return c;
    }
    return nullptr;
  }
  // Filled or outlined rectangles (outlines have the stroke flag) of one colour.
  std::vector<const TVUCommand*> rectsIn(uint32_t colour) const {
    std::vector<const TVUCommand*> found;
    for (const TVUCommand* c : ofKind(TVU_CMD_RECT)) {
      if (c->color == colour) found.push_back(c);
    }
    return found;
  }
  static bool outlined(const TVUCommand& c) { return (c.flags & TVU_RECT_OUTLINE) != 0; }
  // The two outlines of a focus ring around (x0, y0, x1, y1) in the accent colour.
  bool hasFocusRing(float x0, float y0, float x1, float y1, float radius, uint32_t accent) const {
    for (uint32_t i = 0; i + 1 < buffer.count; ++i) {
      const TVUCommand& a = buffer.commands[i];
      const TVUCommand& b = buffer.commands[i + 1];
      if (outlined(a) && outlined(b) && a.color == accent && b.color == accent && a.x0 == x0 - 4 && a.y0 == y0 - 4 &&
          a.x1 == x1 + 4 && a.y1 == y1 + 4 && a.radius == radius + 4 && b.x0 == x0 - 3 && b.y1 == y1 + 3 &&
          b.radius == radius + 3) {
        return true;
      }
    }
    return false;
  }
  bool anyFocusRing(uint32_t accent) const {
    uint32_t strokes = 0;
    for (const TVUCommand* c : ofKind(TVU_CMD_RECT)) strokes += outlined(*c) && c->color == accent;
    return strokes >= 2;
  }

  CommandBuffer buffer;
};

}  // namespace tvu::kit::testing
