// The UI kit's painter: the command buffer being filled, the theme, the host's
// text measurer and the density, with the text operations, the type scale, the
// per-density sizes, the disabled fading rule and the kit's vector icons.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/kit/command_buffer.h"
#include "editor/kit/theme.h"

namespace tvu::kit {

// Any value other than Touch behaves as Regular.
enum class Density : uint8_t { Regular = 0, Touch = 1 };

enum class TypeRole : uint8_t { LargeTitle = 0, Title, Headline, Body, Label, Caption, Mono, MonoSmall };

// A text style: font id of the host's font set and size in points.
struct Type {
  uint32_t font;
  float size;
};

struct Sizes {
  float buttonHeight;
  float smallButtonHeight;
  float iconSize;
  float largeControlHeight;
  float segmentedHeight;
  float segmentHeight;
  float toolCellSize;
  float toolIconSize;
  float swatchSize;
  float gap;
  float rowHeight;
  float fieldHeight;
  float dotSize;
  float touchBarHeight;
  float barHeight;
};

// Interaction state of one control, each byte 0 or 1.
struct State {
  uint8_t hovered;
  uint8_t pressed;
  uint8_t selected;
  uint8_t disabled;
  uint8_t focused;
};

enum class ButtonKind : uint8_t { Primary = 0, Secondary = 1, Plain = 2, Destructive = 3, IconOnly = 4 };
enum class Status : uint8_t { Info = 0, Success = 1, Warning = 2, Danger = 3 };

// X-macro of the icons in value order with their English names.
#define TVU_KIT_ICONS(X)                          \
  X(None, "")                                     \
  X(Run, "Run")                                   \
  X(Stop, "Stop")                                 \
  X(Pencil, "Pencil")                             \
  X(Eraser, "Eraser")                             \
  X(Fill, "Fill")                                 \
  X(Line, "Line")                                 \
  X(Rectangle, "Rectangle")                       \
  X(Circle, "Circle")                             \
  X(Eyedropper, "Eyedropper")                     \
  X(Select, "Select")                             \
  X(Move, "Move")                                 \
  X(Settings, "Settings")                         \
  X(Close, "Close")                               \
  X(Add, "Add")                                   \
  X(Grid, "Grid")                                 \
  X(Search, "Search")                             \
  X(More, "More")                                 \
  X(Done, "Done")                                 \
  X(Warning, "Warning")                           \
  X(Info, "Info")                                 \
  X(Error, "Error")                               \
  X(Success, "Success")                           \
  X(Restart, "Restart")                           \
  X(Layers, "Layers")                             \
  X(Files, "Files")                               \
  X(File, "File")                                 \
  X(Help, "Help")                                 \
  X(Pause, "Pause")                               \
  X(PreviousFrame, "Previous Frame")              \
  X(NextFrame, "Next Frame")                      \
  X(ShowMenu, "Show Menu")                        \
  X(Expand, "Expand")                             \
  X(Preview, "Preview")                           \
  X(Console, "Console")                           \
  X(Time, "Time")                                 \
  X(Outliner, "Outliner")                         \
  X(Inspector, "Inspector")                       \
  X(Keys, "Keys")                                 \
  X(Touch, "Touch")                               \
  X(OneButton, "One button")                      \
  X(MakeSoundEffect, "Make a Sound Effect")       \
  X(RecordSound, "Record a Sound\u2026")          \
  X(ImportSounds, "Import Sounds\u2026")          \
  X(Browser, "Browser")                           \
  X(Clipboard, "Clipboard")                       \
  X(PC, "PC")                                     \
  X(Mac, "Mac")                                   \
  X(Offline, "Offline")

enum class Icon : uint8_t {
#define TVU_KIT_ICON_MEMBER(member, name) member,
  TVU_KIT_ICONS(TVU_KIT_ICON_MEMBER)
#undef TVU_KIT_ICON_MEMBER
};

struct Painter {
  CommandBuffer* buffer;
  const Theme* theme;
  TVUPlatform platform;  // the callback may be null: fixed metrics
  Density density;

  TVUTextMetrics measure(Type type, const char* text, uint32_t length) const;
  // A NUL-terminated text; null counts as empty.
  TVUTextMetrics measure(Type type, const char* text) const;
  // The baseline that centres the type's glyph box ("Ag") between y0 and y1.
  float baseline(Type type, float y0, float y1) const;
  // One text command at baseline y when the text is not empty.
  void words(float x, float y, Type type, uint32_t flags, const char* text, uint32_t colour) const;
  // A left-aligned text clipped at `right` (CLIP_END, x1 = right) when it does not fit.
  void wordsTo(float x, float y, Type type, const char* text, uint32_t length, float right, uint32_t colour) const;
  void wordsTo(float x, float y, Type type, const char* text, float right, uint32_t colour) const;
};

Painter painter(CommandBuffer& buffer, const Theme& theme, const TVUPlatform& platform, Density density);
// Role values of 8 or more give Body.
Type type(TypeRole role, Density density);
Type labelBold(Density density);
const Sizes& sizes(Density density);
// The colour drawn for a disabled control: alpha at 40 %.
uint32_t faded(uint32_t colour, const State& state);

// Draws an icon centred on (x, y) in a size x size square; None, unknown values
// and a size that is not a positive finite number draw nothing.
void drawIcon(CommandBuffer& buffer, Icon icon, float x, float y, float size, uint32_t colour);
// The localised name; "" above the last icon.
const char* iconName(Icon icon);

}  // namespace tvu::kit
