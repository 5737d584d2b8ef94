// Drawing the KitBoard: one retained layer per section card, rebuilt only when
// its key changes, and the scroll indicator in a volatile layer.
#include <algorithm>
#include <cstring>

#include "editor/kit/form_widgets.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_board.h"
#include "editor/kit/kit_board_parts.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"

namespace tvu {

namespace {

// Paints the board's section cards and scroll indicator from what layout leaves in the view:
// section rectangles, positions and targets, so layout has to run first. build asks for one layer
// per section and calls drawSection only for a fresh one; that paints card and heading, then hands
// the same painter to the section's own method. Live controls are found by their target's layer
// and control number, with the second data word as kind or index, and take their look from
// stateOf.
constexpr float kTitleColumn = 110;
constexpr float kTouchTitleColumn = 130;
constexpr float kCellGap = 8;  // kept free at the right of a gallery cell
constexpr uint32_t kGalleryColumns = 6;
// In the order of galleryState's cases: index 4, Disabled, stands over the buttons drawn with the
// state of case 4.
constexpr const char* kColumnTitles[kGalleryColumns] = {"Rest", "Hover", "Pressed", "Focused", "Disabled", "On"};

struct GalleryRow {
  const char* title;
  kit::ButtonKind kind;
  const char* label;
  kit::Icon icon;
  bool onShown;  // the "On" column shows the button, else the word "none"
};
constexpr GalleryRow kGalleryRows[] = {
    {"Primary", kit::ButtonKind::Primary, "Run", kit::Icon::Run, true},
    {"Secondary", kit::ButtonKind::Secondary, "Share", kit::Icon::None, true},
    {"Tertiary", kit::ButtonKind::Plain, "Show All", kit::Icon::None, false},
    {"Destructive", kit::ButtonKind::Destructive, "Delete", kit::Icon::None, false},
    {"Icon", kit::ButtonKind::IconOnly, "More", kit::Icon::More, true},
};
// The scroll indicator.
constexpr uint32_t kIndicatorLayerFlags = 0;
// In a view 400 wide the indicator runs from x 394 to 398.
constexpr float kIndicatorRight = 2;
constexpr float kIndicatorWidth = 4;
// Taken off both ends, so a thumb of 240 is drawn 236 long.
constexpr float kIndicatorInset = 2;
constexpr float kIndicatorRadius = 2;
constexpr float kIndicatorAlpha = 0.25f;
constexpr const char* kSheetCaption = "One close, trailing, on every sheet.";
constexpr float kSheetBand = 60;

// Sets at most one flag, so each gallery button shows a single state by itself; column 0 is the
// resting state.
kit::State galleryState(uint32_t column) {
  kit::State s{};
  switch (column) {
    case 1:
      s.hovered = 1;
      break;
    case 2:
      s.pressed = 1;
      break;
    case 3:
      s.focused = 1;
      break;
    case 4:
      s.disabled = 1;
      break;
    case 5:
      s.selected = 1;
      break;
    default:
      break;
  }
  return s;
}

// Alpha is the low byte, so only that byte is scaled. Adding 0.5 rounds to nearest: 255 becomes
// 64.25, cut to 64.
uint32_t quarterAlpha(uint32_t colour) {
  const auto alpha = static_cast<uint32_t>(static_cast<float>(colour & 0xFF) * kIndicatorAlpha + 0.5f);
  return (colour & 0xFFFFFF00u) | std::min(alpha, 255u);
}

}  // namespace

// The section layers scroll by their flag and keep their contents; the indicator's layer has no
// flags and gets its position from scrollY here.
void KitBoard::build(double) {
  using namespace kit_board;
  const float whole[4] = {0, 0, width, height};
  for (uint32_t i = 0; i < kSectionCount; ++i) {
    bool fresh = false;
    CommandBuffer& buffer = retained(kFirstSectionLayer + i, sectionKey(i), TVU_LAYER_SCROLL_Y, whole, &fresh);
    // A buffer that is not fresh still holds the card drawn earlier. Whatever drawSection reads
    // must therefore be reflected in sectionKey, or a change to it would leave the old picture
    // standing.
    if (fresh) drawSection(i, buffer);
  }
  // Content that fits needs no indicator, and the test also keeps the divisor contentHeight -
  // height above zero.
  if (contentHeight > height) {
    CommandBuffer& buffer = volatileLayer(kIndicatorLayer, kIndicatorLayerFlags, whole);
    // The thumb takes the same share of the view as the view takes of the content. With height 600
    // and contentHeight 1500 it is 240 long; at scrollY 900, the end, the offset is 360 and the
    // thumb ends at 600.
    const float thumb = height * height / contentHeight;
    const float offset = (height - thumb) * scrollY / (contentHeight - height);
    buffer.rect(width - kIndicatorRight - kIndicatorWidth, offset + kIndicatorInset, width - kIndicatorRight,
                offset + thumb - kIndicatorInset, kIndicatorRadius, quarterAlpha(theme->text));
  }
}

void KitBoard::drawSection(uint32_t section, CommandBuffer& buffer) {
  using namespace kit_board;
  const kit::Painter p = painterFor(buffer);
  const float* r = sections[section];
  buffer.rect(r[0], r[1], r[2], r[3], kCardRadius, theme->surface);
  buffer.stroke(r[0], r[1], r[2], r[3], kCardRadius, theme->separator);
  const kit::Type headline = kit::type(kit::TypeRole::Headline, p.density);
  const TVUTextMetrics heading = kit::glyphBox(p, headline);
  // The added ascent puts the top of the heading, not its baseline, kCardInset below the card's
  // edge.
  p.words(r[0] + kCardInset, r[1] + kCardInset + heading.ascent, headline, 0, kSections[section].label, theme->text);
  switch (section) {
    case 0:
      drawButtons(p);
      break;
    case 1:
      drawSegments(p);
      break;
    case 2:
      drawTools(p);
      break;
    case 3:
      drawList(p);
      break;
    case 4:
      drawFields(p);
      break;
    default:
      drawContainers(p);
      break;
  }
}

// Draws two sets: the gallery, computed here with fixed states, then the live buttons, whose
// rectangles, labels and kinds come from the targets.
void KitBoard::drawButtons(const kit::Painter& p) {
  using namespace kit_board;
  const kit::Sizes& s = kit::sizes(p.density);
  const float left = sections[0][0] + kCardInset;
  const float right = sections[0][2] - kCardInset;
  const float titleWidth = touch ? kTouchTitleColumn : kTitleColumn;
  // With 710 points between left and right and a title column of 110, each state column is 100
  // wide.
  const float column = (right - left - titleWidth) / kGalleryColumns;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
  const TVUTextMetrics captionBox = kit::glyphBox(p, caption);
  for (uint32_t c = 0; c < kGalleryColumns; ++c) {
    p.wordsTo(left + titleWidth + c * column, galleryTop + captionBox.ascent, caption, kColumnTitles[c],
              left + titleWidth + (c + 1) * column - kCellGap, theme->textSecondary);
  }
  const kit::Type label = kit::type(kit::TypeRole::Label, p.density);
  float y = galleryTop + captionBox.ascent + captionBox.descent + kGalleryCaptionGap;
  for (const GalleryRow& g : kGalleryRows) {
    p.wordsTo(left, p.baseline(label, y, y + s.buttonHeight), label, g.title, left + titleWidth - kCellGap,
              theme->textSecondary);
    for (uint32_t c = 0; c < kGalleryColumns; ++c) {
      const float x0 = left + titleWidth + c * column;
      const bool on = c == kGalleryColumns - 1;
      if (on && !g.onShown) {
        p.words(x0, p.baseline(caption, y, y + s.buttonHeight), caption, 0, "none", theme->textTertiary);
        continue;
      }
      // button() ignores the selected state for Primary, so its On cell shows the running form
      // through another text and icon.
      const bool stopForm = on && g.kind == kit::ButtonKind::Primary;
      const char* text = stopForm ? "Stop" : g.label;
      const kit::Icon icon = stopForm ? kit::Icon::Stop : g.icon;
      // In a column of 100 a button gets at most 92, which keeps the gap to the next cell free.
      const float w = std::min(kit::buttonWidth(p, g.kind, text, icon, false), column - kCellGap);
      kit::button(p, x0, y, x0 + w, y + s.buttonHeight, g.kind, text, icon, galleryState(c), false);
    }
    y += s.buttonHeight + kGalleryRowGap;
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The live buttons are the consecutive numbers kRun to kExport; a button numbered outside that
    // range would not be drawn here.
    if (t.layer != kFirstSectionLayer || t.data[0] < kRun || t.data[0] > kExport) continue;
    kit::Icon icon = kit::Icon::None;
    if (t.data[0] == kRun) icon = running ? kit::Icon::Stop : kit::Icon::Run;
    if (t.data[0] == kMore) icon = kit::Icon::More;
    if (t.data[0] == kGrid) icon = kit::Icon::Grid;
    kit::button(p, t.x0, t.y0, t.x1, t.y1, static_cast<kit::ButtonKind>(t.data[1]), targets.text(t.label), icon,
                stateOf(t), false);
  }
}

// Rebuilds each control from its segments' targets, whose second data word is the segment index.
// An index left at -1 means that no segment has that state; panel may be -1 too, for no selection.
void KitBoard::drawSegments(const kit::Painter& p) {
  using namespace kit_board;
  struct Control {
    uint32_t number;
    const char* const* labels;
    uint32_t count;
    int selected;
  };
  const Control controls[2] = {{kWave, kWaveLabels, 4, static_cast<int>(wave)}, {kPanel, kPanelLabels, 3, panel}};
  float inset[4 * 4];
  // Laying out one label at 0, 0 yields the first segment's offset from the control's corner and
  // fills only four floats of inset.
  kit::segmentedLayout(p, 0, 0, kWaveLabels, 1, inset, 0);  // where the first segment sits inside a control
  for (const Control& c : controls) {
    int hovered = -1, pressed = -1, focused = -1;
    float x = 0, y = 0;
    for (uint32_t i = 0; i < targets.count; ++i) {
      const Target& t = targets.targets[i];
      if (t.layer != kFirstSectionLayer + 1 || t.data[0] != c.number) continue;
      const int index = static_cast<int>(t.data[1]);
      // Targets cover segments, but segmented() wants the control's corner: a first segment at x
      // 103 with an inset of 3 puts the control at 100.
      if (index == 0) {
        x = t.x0 - inset[0];
        y = t.y0 - inset[1];
      }
      const kit::State s = stateOf(t);
      if (s.hovered) hovered = index;
      if (s.pressed) pressed = index;
      if (s.focused) focused = index;
    }
    kit::segmented(p, x, y, c.labels, c.count, c.selected, hovered, pressed, false, focused, 0);
  }
}

void KitBoard::drawTools(const kit::Painter& p) {
  using namespace kit_board;
  const float padding = kit::toolStripPadding(p.density);
  const float spacing = kit::toolStripSpacing(p.density);
  const Target* first = targetNamed("kit.tool.0");
  const Target* last = targetNamed("kit.tool.8");
  // Drawn ahead of the loop so that the cells lie on top of the strip.
  if (first && last) {
    kit::toolStrip(p, first->x0 - padding, first->y0 - padding, last->x1 + padding, last->y1 + padding);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kFirstSectionLayer + 2) continue;
    if (t.data[0] == kTool) {
      // With a spacing of 4 the gap before a group is 2 * 4 + 5 = 13, so the divider is centred
      // 6.5 left of the cell.
      if (startsToolGroup(t.data[1])) {
        // The divider sits in the middle of the widened gap before the group.
        kit::toolDivider(p, t.x0 - (2 * spacing + kToolGroupExtra) / 2, (t.y0 + t.y1) / 2, false);
      }
      // Relies on the tool icons being consecutive in kit::Icon; index 0 gives Pencil.
      const auto icon = static_cast<kit::Icon>(static_cast<uint32_t>(kFirstTool) + t.data[1]);
      kit::toolCell(p, t.x0, t.y0, t.x1, t.y1, icon, stateOf(t));
    } else if (t.data[0] == kSwatch) {
      // Shifts the RGB up one byte and adds full alpha: 0x1D2B53 becomes 0x1D2B53FF.
      kit::swatch(p, t.x0, t.y0, t.x1 - t.x0, (kSwatches[t.data[1]].rgb << 8) | 0xFF, stateOf(t));
    }
  }
}

void KitBoard::drawList(const kit::Painter& p) {
  using namespace kit_board;
  const float left = sections[3][0] + kCardInset;
  kit::sectionHeader(p, left, listTop, "Assets");
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kFirstSectionLayer + 3 || t.data[0] != kRow) continue;
    // The second data word indexes kRows directly, so it has to stay within 0 to 3.
    const ListRow& row = kRows[t.data[1]];
    kit::listRow(p, t.x0, t.y0, t.x1, t.y1, row.title, row.icon, t.data[1] == 0, stateOf(t));
  }
}

void KitBoard::drawFields(const kit::Painter& p) {
  using namespace kit_board;
  const Target* field = targetNamed("kit.field.name");
  const Target* error = targetNamed("kit.field.error");
  if (field) {
    kit::State s = stateOf(*field);
    // Selected follows the editing flag here, whatever stateOf reported for it.
    s.selected = editing;
    kit::textField(p, field->x0, field->y0, field->x1, name, "Project name", nullptr, s);
  }
  if (error) {
    kit::textField(p, error->x0, error->y0, error->x1, "player", "Asset name", "An asset named player already exists.",
                   stateOf(*error));
  }
}

void KitBoard::drawContainers(const kit::Painter& p) {
  using namespace kit_board;
  // The sheet: a card with its header, close button and a caption.
  kit::floatingShadow(p, sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], kCardRadius);
  // Painted after the shadow so that the card covers the part beneath it.
  p.buffer->rect(sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], kCardRadius, theme->raised);
  kit::sheetHeader(p, sheetRect[0], sheetRect[1], sheetRect[2], "Project Settings", stateNamed("kit.sheet.close"),
                   nullptr);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
  const float captionY = p.baseline(caption, sheetRect[1] + kSheetBand, sheetRect[3]);
  p.wordsTo(sheetRect[0] + kCardInset, captionY, caption, kSheetCaption, sheetRect[2] - kCardInset,
            theme->textSecondary);

  kit::emptyState(p, emptyRect[0], emptyRect[1], emptyRect[2], emptyRect[3], kit::Icon::MakeSoundEffect, kEmptyTitle,
                  kEmptyBody, "New Sound", stateNamed("kit.empty.new"), nullptr, 0);

  // With the flag at 0 the lookup is skipped, and a missing target has the same result: no banner.
  const Target* bannerTarget = banner ? targetNamed("kit.banner") : nullptr;
  if (bannerTarget) {
    kit::banner(p, bannerTarget->x0, bannerTarget->y0, bannerTarget->x1, kit::Status::Warning, kBannerMessage, "Reload",
                stateNamed("kit.banner.reload"), stateNamed("kit.banner.dismiss"), nullptr, nullptr);
  }
  if (hint) {
    // hintCard takes a width where hintRect holds a right edge, hence the subtraction.
    kit::hintCard(p, hintRect[0], hintRect[1], hintRect[2] - hintRect[0], kHintTitle, kHintBody,
                  stateNamed("kit.hint.got-it"), nullptr, nullptr, nullptr, nullptr, false, kit::Icon::None);
  }
}

}  // namespace tvu
