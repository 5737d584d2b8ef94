// The shared sound drawings, read back from the commands they emit.
#include <gtest/gtest.h>

#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/theme.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

// Draws waveforms, sliders and preset glyphs into a command buffer and checks the emitted
// commands: their kind, place, radius and colour. A Canvas supplies the buffer, the light theme
// and a painter for each drawing. Parts are recognised by their theme colour, and since a colour's
// lowest byte is its alpha, comparisons that must survive fading force that byte to 0xFF on both
// sides.
constexpr uint32_t kAlpha = 0xFF;

// Ties the buffer's init and destroy to a scope. The painter draws into this buffer, so the canvas
// must outlive it.
struct Canvas {
  CommandBuffer buffer;
  const Theme& theme = storedLightTheme();
  Canvas() { buffer.init(nullptr); }
  ~Canvas() { buffer.destroy(); }
  kit::Painter painter(kit::Density density = kit::Density::Regular) {
    return kit::painter(buffer, theme, TVUPlatform{}, density);
  }
  // Returns a copy, so the vector stays valid after the buffer is cleared.
  std::vector<TVUCommand> commands() const { return {buffer.commands, buffer.commands + buffer.count}; }
};

float halfHeight(const TVUCommand& c) { return (c.y1 - c.y0) / 2; }

TEST(SoundDrawing, WaveformBarsTakeTheLargestPeakOfTheirShare) {
  Canvas canvas;
  // With no peaks the waveform is a single line in the separator colour.
  drawWaveform(canvas.painter(), 10, 0, 60, 40, {}, 0, false);
  ASSERT_EQ(canvas.buffer.count, 1u);
  EXPECT_EQ(canvas.buffer.commands[0].kind, TVU_CMD_LINE);
  EXPECT_EQ(canvas.buffer.commands[0].color, canvas.theme.separator);

  canvas.buffer.clear();
  drawWaveform(canvas.painter(), 10, 0, 12, 40, {0.1f, 0.5f, 0.3f}, 0, false);
  ASSERT_EQ(canvas.buffer.count, 1u) << "two points wide hold one bar";
  // The bar reads the largest of its three peaks, 0.5. Half the height of 40 is 20, of which a
  // full peak uses nine tenths, giving 9.
  EXPECT_FLOAT_EQ(halfHeight(canvas.buffer.commands[0]), 0.5f * 20 * 0.9f);

  canvas.buffer.clear();
  // Bars are two wide and start every three points, so the tenth spans 27 to 29. Negative peaks
  // add no height, and each bar keeps the minimum half height of 1.
  drawWaveform(canvas.painter(), 0, 0, 29, 40, std::vector<float>(25, -0.5f), 0, false);
  ASSERT_EQ(canvas.buffer.count, 10u);
  for (const TVUCommand& bar : canvas.commands()) EXPECT_FLOAT_EQ(halfHeight(bar), 1.0f);

  // Fewer peaks than bars: each bar still reads one peak, in order.
  canvas.buffer.clear();
  drawWaveform(canvas.painter(), 0, 0, 11, 40, {1.0f, 0.5f}, 0, false);
  const std::vector<TVUCommand> bars = canvas.commands();
  // Four bars start at 0, 3, 6 and 9 but share two peaks: the first two read 1.0 and reach 18, the
  // third reads 0.5 and reaches 9.
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_FLOAT_EQ(halfHeight(bars[0]), 18);
  EXPECT_FLOAT_EQ(halfHeight(bars[1]), 18);
  EXPECT_FLOAT_EQ(halfHeight(bars[2]), 9);
  EXPECT_FLOAT_EQ(bars[3].x0, 9);
  EXPECT_FLOAT_EQ(bars[3].x1, 11);
}

TEST(SoundDrawing, TheWaveformsPlayedPartIsInTheAccentUnlessDimmed) {
  struct Case {
    float played;
    bool dim;
    unsigned accentBars;
  };
  // A played share of 0.35 ends at x 10.15 of 29, inside the fourth bar from 9 to 11, and that bar
  // already counts as played. Dimming removes the accent even at 1.0.
  for (const Case c : {Case{0.0f, false, 0}, Case{0.35f, false, 4}, Case{1.0f, false, 10}, Case{1.0f, true, 0}}) {
    Canvas canvas;
    drawWaveform(canvas.painter(), 0, 0, 29, 40, std::vector<float>(10, 0.5f), c.played, c.dim);
    unsigned accent = 0;
    for (const TVUCommand& bar : canvas.commands()) {
      if (bar.color == canvas.theme.accent) {
        ++accent;
      } else {
        EXPECT_EQ(bar.color, canvas.theme.textTertiary);
      }
    }
    EXPECT_EQ(accent, c.accentBars) << c.played << " dim " << c.dim;
  }
}

// The knob is the filled circle in the knob's face colour.
const TVUCommand* knobOf(const Canvas& canvas, float r) {
  // Ignores alpha, so a faded knob would match too. The pointer leads into the canvas's buffer and
  // is valid only while that buffer is unchanged; null means no knob of this radius was drawn.
  for (uint32_t i = 0; i < canvas.buffer.count; ++i) {
    const TVUCommand& c = canvas.buffer.commands[i];
    if (c.kind == TVU_CMD_RECT && c.flags == 0 && c.radius == r &&
        (c.color | kAlpha) == (canvas.theme.raised | kAlpha)) {
      return &c;
    }
  }
  return nullptr;
}

TEST(SoundDrawing, TheSliderKnobStaysOnItsTrack) {
  constexpr float kRegularKnob = 9;
  struct Case {
    float value;
    float centre;
  };
  // Values outside 0 to 1 are clamped: -3 puts the centre at 29 and 7 puts it at 211, so the
  // knob's edge meets the track's end without passing it.
  for (const Case c : {Case{-3, 20 + kRegularKnob}, Case{7, 220 - kRegularKnob}, Case{0.5f, 120}}) {
    Canvas canvas;
    drawSlider(canvas.painter(), 20, 0, 220, 30, c.value, false, kit::State{});
    const TVUCommand* knob = knobOf(canvas, kRegularKnob);
    ASSERT_NE(knob, nullptr);
    EXPECT_FLOAT_EQ((knob->x0 + knob->x1) / 2, c.centre) << c.value;
  }
  Canvas touch;
  drawSlider(touch.painter(kit::Density::Touch), 20, 0, 220, 30, 0, false, kit::State{});
  // Touch density uses a larger knob, radius 14. At value 0 its left edge still sits at 20, the
  // track's start.
  ASSERT_NE(knobOf(touch, 14), nullptr);
  EXPECT_FLOAT_EQ(knobOf(touch, 14)->x0, 20);
}

TEST(SoundDrawing, ADisabledSliderFadesAllButThePressedRing) {
  Canvas canvas;
  kit::State state{};
  state.disabled = 1;
  state.pressed = 1;
  drawSlider(canvas.painter(), 0, 0, 200, 30, 0.5f, false, state);
  unsigned rings = 0;
  for (const TVUCommand& c : canvas.commands()) {
    if (c.color == canvas.theme.accentOutline) {
      ++rings;
      EXPECT_EQ(c.flags, TVU_RECT_OUTLINE) << "the ring is an outline";
      // The pressed ring keeps its full colour, so it must skip the alpha check below.
      continue;
    }
    EXPECT_LT(c.color & kAlpha, 0xFFu) << "command at x " << c.x0 << " is not faded";
  }
  EXPECT_EQ(rings, 1u);
  // The fill of a disabled slider is the tertiary text colour, faded.
  bool tertiaryFill = false;
  for (const TVUCommand& c : canvas.commands()) tertiaryFill |= (c.color | kAlpha) == (canvas.theme.textTertiary | kAlpha);
  EXPECT_TRUE(tertiaryFill);
}

TEST(SoundDrawing, ACentredSliderFillsFromTheMiddleAndMarksIt) {
  Canvas canvas;
  drawSlider(canvas.painter(), 0, 0, 218, 30, 0.25f, true, kit::State{});
  // Track from 9 to 209: the middle at 109, the knob at 59.
  bool tick = false;
  bool fill = false;
  for (const TVUCommand& c : canvas.commands()) {
    if (c.color == canvas.theme.textSecondary) {
      tick = true;
      EXPECT_FLOAT_EQ(c.x0, 108.5f);
      EXPECT_FLOAT_EQ(c.x1, 109.5f);
      EXPECT_FLOAT_EQ(c.y1 - c.y0, 10);
    }
    if (c.color == canvas.theme.accent) {
      fill = true;
      // The track's 200 points times 0.25, plus the inset of 9, put the knob at 59. As that lies
      // left of the middle, the fill runs from knob to middle and not from the track's start.
      EXPECT_FLOAT_EQ(c.x0, 59);
      EXPECT_FLOAT_EQ(c.x1, 109);
    }
  }
  EXPECT_TRUE(tick);
  EXPECT_TRUE(fill);

  Canvas plain;
  drawSlider(plain.painter(), 0, 0, 218, 30, 0.25f, false, kit::State{});
  for (const TVUCommand& c : plain.commands()) EXPECT_NE(c.color, plain.theme.textSecondary) << "no tick";
}

TEST(SoundDrawing, AnUnknownPresetDrawsTheDie) {
  // 7 is the last preset and 12 lies past the table; both must give the same four commands.
  for (const unsigned preset : {7u, 12u}) {
    CommandBuffer buffer;
    buffer.init(nullptr);
    drawPresetGlyph(buffer, preset, 50, 50, 16, 0x112233FF);
    ASSERT_EQ(buffer.count, 4u) << preset;
    EXPECT_EQ(buffer.commands[0].flags, TVU_RECT_OUTLINE);
    EXPECT_FLOAT_EQ(buffer.commands[0].x0, 44.5f);
    EXPECT_FLOAT_EQ(buffer.commands[0].radius, 2);
    // The dots lie on a diagonal, so one array serves for both x and y: the centre 50 and 2.5 to
    // either side.
    const float dots[] = {47.5f, 50, 52.5f};
    for (int i = 0; i < 3; ++i) {
      const TVUCommand& dot = buffer.commands[1 + i];
      EXPECT_FLOAT_EQ((dot.x0 + dot.x1) / 2, dots[i]);
      EXPECT_FLOAT_EQ((dot.y0 + dot.y1) / 2, dots[i]);
      EXPECT_EQ(dot.kind, TVU_CMD_RECT);
      EXPECT_EQ(dot.flags, 0) << "a filled dot";
      EXPECT_FLOAT_EQ(dot.radius, 1);
    }
    buffer.destroy();
  }
}

}  // namespace
}  // namespace tvu::sound
