// The KitBoard's fixed contents shared by its layout and drawing files: section
// names and labels, the live buttons, the segment, tool and swatch tables, the
// list rows and the texts of the containers.
#pragma once

#include <cstdint>

#include "editor/kit/kit_painter.h"

namespace tvu::kit_board {

// Room inside a section card and between the board's parts (points).
inline constexpr float kCardInset = 16;
inline constexpr float kHeadingGap = 12;  // below a section heading
inline constexpr float kSectionGap = 16;  // between two section cards
inline constexpr float kMinBoardWidth = 200;
inline constexpr float kMargin = 24;
inline constexpr float kTouchMargin = 20;
inline constexpr float kCardRadius = 12;
// Between the rows of the button gallery, and from a row to its caption.
inline constexpr float kGalleryRowGap = 12;
inline constexpr float kGalleryCaptionGap = 8;

struct Section {
  const char* name;
  const char* label;
};
inline constexpr Section kSections[6] = {
    {"kit.buttons", "Buttons"}, {"kit.segments", "Segmented control"}, {"kit.tools", "Tools and swatches"},
    {"kit.list", "List rows"},  {"kit.fields", "Text fields"},         {"kit.containers", "Sheets, banners, cards"},
};

struct LiveButton {
  const char* name;
  const char* label;
  kit::ButtonKind kind;
  kit::Icon icon;
  uint32_t flags;
};
// The target flag bit that tells assistive software a button opens a menu.
inline constexpr uint32_t kOpensMenu = 8;

inline constexpr const char* kWaveLabels[4] = {"Square", "Triangle", "Saw", "Noise"};
inline constexpr const char* kPanelLabels[3] = {"Search", "Help", "Guide"};
inline constexpr uint32_t kToolCount = 9;
inline constexpr kit::Icon kFirstTool = kit::Icon::Pencil;  // the nine tools follow it in icon order
// The fourth and seventh tools start a group: the gap before them is wider by a spacing and this.
inline constexpr float kToolGroupExtra = 5;
inline constexpr bool startsToolGroup(uint32_t index) { return index == 3 || index == 6; }

struct SwatchColour {
  uint32_t rgb;
  const char* name;
};
inline constexpr uint32_t kSwatchCount = 16;
inline constexpr uint32_t kSwatchesPerRow = 8;
inline constexpr SwatchColour kSwatches[kSwatchCount] = {
    {0x000000, "Black"}, {0x1D2B53, "Dark Blue"}, {0x7E2553, "Dark Purple"}, {0x008751, "Dark Green"},
    {0xAB5236, "Brown"}, {0x5F574F, "Dark Grey"}, {0xC2C3C7, "Light Grey"},  {0xFFF1E8, "White"},
    {0xFF004D, "Red"},   {0xFFA300, "Orange"},    {0xFFEC27, "Yellow"},      {0x00E436, "Green"},
    {0x29ADFF, "Blue"},  {0x83769C, "Lavender"},  {0xFF77A8, "Pink"},        {0xFFCCAA, "Peach"},
};

struct ListRow {
  const char* title;
  kit::Icon icon;
};
inline constexpr uint32_t kRowCount = 4;
inline constexpr ListRow kRows[kRowCount] = {{"main.py", kit::Icon::File},
                                             {"player.png", kit::Icon::File},
                                             {"jump.sfx", kit::Icon::File},
                                             {"level1.tilemap", kit::Icon::Grid}};

inline constexpr const char* kHintTitle = "Your game is ready";
inline constexpr const char* kHintBody =
    "Press {run} to play it, then change a number in main.py and press {run} again.";
inline constexpr const char* kBannerMessage = "This project changed on disk.";
inline constexpr const char* kEmptyTitle = "No sounds yet";
inline constexpr const char* kEmptyBody = "Make one with the SFX editor.";

}  // namespace tvu::kit_board
