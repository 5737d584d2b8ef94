// The KitBoard's state, its layout of six section cards with their targets, and
// what clicking, choosing from its menu and typing into its field do.
#include "editor/kit/kit_board.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_board_parts.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"
#include "editor/base/text_hash.h"

namespace tvu {

namespace {

// The order counts: layoutButtons numbers each button by its position here, starting at kRun, and
// activate switches on those numbers. Inserting or moving an entry means changing the control
// numbers to match.
constexpr kit_board::LiveButton kLiveButtons[] = {
    {"kit.button.run", "Run", kit::ButtonKind::Primary, kit::Icon::Run, 0},
    {"kit.button.share", "Share", kit::ButtonKind::Secondary, kit::Icon::None, 0},
    {"kit.button.show-all", "Show All", kit::ButtonKind::Plain, kit::Icon::None, 0},
    {"kit.button.delete", "Delete", kit::ButtonKind::Destructive, kit::Icon::None, 0},
    {"kit.button.more", "More", kit::ButtonKind::IconOnly, kit::Icon::More, kit_board::kOpensMenu},
    {"kit.button.grid", "Grid", kit::ButtonKind::IconOnly, kit::Icon::Grid, kTargetTogglePresses},
    {"kit.button.export", "Export", kit::ButtonKind::Secondary, kit::Icon::None, kTargetDisabled},
};

constexpr uint32_t kGalleryRowCount = 5;
constexpr float kGalleryBottomGap = 8;
constexpr float kButtonGap = 8;       // between live buttons, and between their lines
constexpr float kSegmentsGap = 24;    // between the two segmented controls
constexpr float kWrapGap = 12;        // above a control moved to the next line
constexpr float kSwatchesGap = 24;    // between the tool strip and the swatches
constexpr float kSwatchExtraGap = 4;  // added to the kit's gap between swatches
constexpr float kSwatchesInset = 4;   // swatches below the strip start this far in
constexpr float kListWidth = 320;
constexpr float kTouchListWidth = 400;
constexpr float kRowGap = 2;
constexpr float kFieldWidth = 320;
constexpr float kFieldGap = 12;
constexpr float kSheetWidth = 360;
constexpr float kSheetHeight = 132;
constexpr float kSheetCloseSide = 28;
constexpr float kTouchSheetCloseSide = 44;
constexpr float kSheetCloseInset = 8;
constexpr float kSheetCloseCentre = 30;
constexpr float kEmptyWidth = 320;
constexpr float kEmptyHeight = 200;
constexpr float kEmptyGap = 24;       // to the right of the sheet
constexpr float kEmptyBelowGap = 16;  // below the sheet
constexpr float kEmptyMinRoom = 280;  // room the empty state needs beside the sheet
constexpr float kBannerWidth = 560;
constexpr float kContainerGap = 16;
constexpr uint32_t kMaxLabel = 64;

// The hint body as it is read out: every "{run}" written as "Run".
std::string spokenHint() {
  std::string text = kit_board::kHintBody;
  const std::string placeholder = "{run}";
  // The search resumes at the place just replaced. That ends because "Run" does not contain the
  // placeholder; a replacement that did would be found again without end.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), "Run");
  }
  return text;
}

// The most bytes of `text`, at most `limit`, that end on a UTF-8 character boundary.
size_t utf8Prefix(const char* text, size_t limit) {
  size_t n = std::strlen(text);
  if (n <= limit) return n;
  // text[n] is the first byte left out. If it is a continuation byte, the cut falls inside a
  // character and moves back to that character's first byte. With limit 5, "abcd" followed by a
  // two-byte letter has a continuation byte at index 5, so the result is 4.
  n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

KitBoard::KitBoard() {
  std::snprintf(name, sizeof name, "%s", kSampleTitle);
  // Layout needs a painter to measure text and to learn the rectangles that the kit's drawing
  // functions report. This buffer takes the commands made on the way, and layout() empties it when
  // it is done.
  scratch.init(nullptr);
}

KitBoard::~KitBoard() { scratch.destroy(); }

// Density comes from `touch` alone, and the layout helpers get their painter here, so their sizes
// agree with a drawing made through this function in the same mode.
kit::Painter KitBoard::painterFor(CommandBuffer& buffer) const {
  using namespace kit_board;
  return kit::painter(buffer, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
}

// Adds a target and ties it to its section and its meaning. The layer lets sectionKey pick out the
// section's own targets; `number` and `word` come back in activate as data[0] and data[1], where
// the first chooses the case and the second says which segment, tool, swatch or row was meant.
int32_t KitBoard::control(int32_t parent, uint32_t section, uint32_t role, const char* targetName, const char* label,
                          float x0, float y0, float x1, float y1, uint32_t actions, uint32_t number, uint32_t word,
                          uint32_t flags) {
  const int32_t index = targets.add(parent, role, targetName, label, x0, y0, x1, y1, actions);
  // Taken after add(), which may move the whole block. The reference must not be kept across
  // another add; callers hold on to the index instead.
  Target& t = targets.targets[index];
  t.layer = kFirstSectionLayer + section;
  t.data[0] = number;
  t.data[1] = word;
  t.flags = flags;
  return index;
}

// `y` runs down the board. Each section helper adds its targets and returns the lower edge of its
// content, which settles the card's height and the top of the next card.
void KitBoard::layout() {
  using namespace kit_board;
  margin = touch ? kTouchMargin : kMargin;
  // The cards never get narrower than kMinBoardWidth. In a view too small for that they run past
  // its right edge instead of squeezing their content.
  const float right = std::max(kMinBoardWidth + margin, width - margin);
  const float areaLeft = margin + kCardInset;
  const float areaRight = right - kCardInset;
  const kit::Painter p = painterFor(scratch);
  const TVUTextMetrics heading = kit::glyphBox(p, kit::type(kit::TypeRole::Headline, p.density));
  float y = margin;
  for (uint32_t i = 0; i < kSectionCount; ++i) {
    // The group goes in before its children because they need its index as their parent. Its
    // height is not known yet, so it starts with both edges at y and gets its real bottom after
    // the helper returns.
    const int32_t group =
        control(-1, i, kRoleGroup, kSections[i].name, kSections[i].label, margin, y, right, y, 0, kNoControl, 0, 0);
    const float top = y + kCardInset + heading.ascent + heading.descent + kHeadingGap;
    float end = top;
    switch (i) {
      case 0:
        end = layoutButtons(group, areaLeft, areaRight, top);
        break;
      case 1:
        end = layoutSegments(group, areaLeft, areaRight, top);
        break;
      case 2:
        end = layoutTools(group, areaLeft, areaRight, top);
        break;
      case 3:
        end = layoutList(group, areaLeft, areaRight, top);
        break;
      case 4:
        end = layoutFields(group, areaLeft, areaRight, top);
        break;
      // Covers the last section. A section added to kSections needs its own case, or it would be
      // laid out as a second set of containers.
      default:
        end = layoutContainers(group, areaLeft, areaRight, top);
        break;
    }
    const float bottom = end + kCardInset;
    // Looked up again by index, since the children added meanwhile may have moved the list.
    targets.targets[group].y1 = bottom;
    const float rect[4] = {margin, y, right, bottom};
    std::memcpy(sections[i], rect, sizeof rect);
    y = bottom + kSectionGap;
  }
  // The loop leaves a section gap after the last card; it is taken off and the bottom margin put
  // in its place.
  contentHeight = y + margin - kSectionGap;
  scratch.clear();
}

float KitBoard::layoutButtons(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(p.density);
  const TVUTextMetrics caption = kit::glyphBox(p, kit::type(kit::TypeRole::Caption, p.density));
  galleryTop = top;
  // Room for the gallery above the live buttons: a caption line, then five rows that each bring
  // their own gap, then the bottom gap. The gallery itself gets no targets here.
  const float galleryHeight = caption.ascent + caption.descent + kGalleryCaptionGap +
                              kGalleryRowCount * (s.buttonHeight + kGalleryRowGap) + kGalleryBottomGap;
  float x = left;
  float lineTop = top + galleryHeight;
  for (const LiveButton& b : kLiveButtons) {
    const bool run = std::strcmp(b.name, "kit.button.run") == 0;
    // The label is chosen before measuring, so "Stop" gets its own width and the buttons after it
    // shift or wrap to suit.
    const char* label = run && running ? "Stop" : b.label;
    const kit::Icon icon = run && running ? kit::Icon::Stop : b.icon;
    const float w = kit::buttonWidth(p, b.kind, label, icon, false);
    // A button that would pass the right edge starts a new line: at x 250 with width 80 and a
    // limit of 300 it ends at 330 and wraps. The first test keeps a button wider than the area
    // from leaving an empty line above itself.
    if (x > left && x + w > right) {
      x = left;
      lineTop += s.buttonHeight + kButtonGap;
    }
    uint32_t flags = b.flags;
    // `&` binds tighter than `&&`, so this reads as the flag test and then `grid`. The grid button
    // is the one entry in the table with the toggle flag; a second toggle would need its own state
    // here.
    if (b.flags & kTargetTogglePresses && grid) flags |= kTargetChecked;
    // The position in the table becomes the control number: Run is kRun, Share is kRun + 1. For
    // activate to match, kMore has to equal kRun + 4 and kGrid kRun + 5.
    const uint32_t number = static_cast<uint32_t>(&b - kLiveButtons) + kRun;
    control(group, 0, kRoleButton, b.name, label, x, lineTop, x + w, lineTop + s.buttonHeight, kActionPress, number,
            static_cast<uint32_t>(b.kind), flags);
    x += w + kButtonGap;
  }
  return lineTop + s.buttonHeight;
}

float KitBoard::layoutSegments(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const float segmentHeight = kit::sizes(p.density).segmentedHeight;
  float rects[kit::kMaxSegments * 4];
  // The wave rectangles need their own array, because `rects` is filled twice for the panel
  // control below.
  float wave4[4 * 4];
  const float waveWidth = kit::segmentedLayout(p, left, top, kWaveLabels, 4, wave4, 0);
  // A trial layout at the origin that serves for the width alone. Once the position is settled,
  // the same call runs again and overwrites these rectangles with the real ones.
  const float panelWidth = kit::segmentedLayout(p, 0, 0, kPanelLabels, 3, rects, 0);
  float px = left + waveWidth + kSegmentsGap;
  float py = top;
  // When both controls don't fit side by side, the second goes under the first, at the left edge.
  if (px + panelWidth > right) {
    px = left;
    py = top + segmentHeight + kWrapGap;
  }
  kit::segmentedLayout(p, px, py, kPanelLabels, 3, rects, 0);
  char targetName[kMaxLabel];
  for (uint32_t i = 0; i < 4; ++i) {
    std::snprintf(targetName, sizeof targetName, "kit.segment.wave.%u", i);
    const float* r = wave4 + 4 * i;
    control(group, 1, kRoleRadio, targetName, kWaveLabels[i], r[0], r[1], r[2], r[3], kActionPress, kWave, i,
            kTargetTogglePresses | (i == wave ? uint32_t{kTargetChecked} : 0u));
  }
  for (uint32_t i = 0; i < 3; ++i) {
    std::snprintf(targetName, sizeof targetName, "kit.segment.panel.%u", i);
    // Four floats for each segment, in the order left, top, right, bottom.
    const float* r = rects + 4 * i;
    // `panel` is -1 when no panel is chosen. That equals no index, so no segment is marked as
    // checked.
    control(group, 1, kRoleRadio, targetName, kPanelLabels[i], r[0], r[1], r[2], r[3], kActionPress, kPanel, i,
            kTargetTogglePresses | (static_cast<int32_t>(i) == panel ? uint32_t{kTargetChecked} : 0u));
  }
  return py + segmentHeight;
}

float KitBoard::layoutTools(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(p.density);
  const float padding = kit::toolStripPadding(p.density);
  const float spacing = kit::toolStripSpacing(p.density);
  const float cell = s.toolCellSize;
  char targetName[kMaxLabel];
  float x = left + padding;
  for (uint32_t i = 0; i < kToolCount; ++i) {
    if (startsToolGroup(i)) x += spacing + kToolGroupExtra;
    std::snprintf(targetName, sizeof targetName, "kit.tool.%u", i);
    // Tools map to icons by counting up from kFirstTool, so the Icon values from there on must
    // stay consecutive and in strip order.
    const kit::Icon icon = static_cast<kit::Icon>(static_cast<uint32_t>(kFirstTool) + i);
    control(group, 2, kRoleRadio, targetName, kit::iconName(icon), x, top + padding, x + cell, top + padding + cell,
            kActionPress, kTool, i, kTargetTogglePresses | (i == tool ? uint32_t{kTargetChecked} : 0u));
    x += cell + spacing;
  }
  // After the loop x is one spacing past the last cell, so that is taken back before the padding
  // is added. With left 0, padding 4, spacing 2 and two cells of 28 in one group, x ends at 64 and
  // the strip at 66.
  const float stripRight = x - spacing + padding;
  const float stripBottom = top + cell + 2 * padding;

  const float side = s.swatchSize;
  const float pitch = side + s.gap + kSwatchExtraGap;
  const float blockWidth = kSwatchesPerRow * side + (kSwatchesPerRow - 1) * (s.gap + kSwatchExtraGap);
  float sx = stripRight + kSwatchesGap;
  float sy = top;
  // The swatches stand beside the strip if the whole block fits there, otherwise below it.
  if (sx + blockWidth > right) {
    sx = left + kSwatchesInset;
    sy = stripBottom + kWrapGap;
  }
  char value[kMaxLabel];
  for (uint32_t i = 0; i < kSwatchCount; ++i) {
    // The remainder gives the column and the quotient the row, so swatches fill from left to right
    // and then down.
    const float x0 = sx + static_cast<float>(i % kSwatchesPerRow) * pitch;
    const float y0 = sy + static_cast<float>(i / kSwatchesPerRow) * pitch;
    std::snprintf(targetName, sizeof targetName, "kit.swatch.%u", i);
    const int32_t index =
        control(group, 2, kRoleRadio, targetName, kSwatches[i].name, x0, y0, x0 + side, y0 + side, kActionPress,
                kSwatch, i, kTargetTogglePresses | (i == swatch ? uint32_t{kTargetChecked} : 0u));
    // Six digits with leading zeros: 0x00FF80 becomes "#00FF80". setValue copies the text into the
    // pool, so the buffer can be used again for the next swatch.
    std::snprintf(value, sizeof value, "#%06X", kSwatches[i].rgb);
    targets.setValue(index, value);
  }
  // Two rows are taken for granted: two sides and the one gap between them. More swatches than two
  // rows hold would run past the bottom computed here.
  const float swatchBottom = sy + 2 * side + (s.gap + kSwatchExtraGap);
  // Side by side, either block may be the taller one; stacked, the swatches end lower.
  return std::max(stripBottom, swatchBottom);
}

float KitBoard::layoutList(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const float rowHeight = kit::sizes(p.density).rowHeight;
  const float w = std::min(touch ? kTouchListWidth : kListWidth, right - left);
  listTop = top;
  // sectionHeader returns the height it takes up, and the rows start right below it.
  const float rowsTop = top + kit::sectionHeader(p, left, top, "Assets");
  // One gap fewer than there are rows: three rows of 40 with gaps of 2 make 124.
  const float bottom = rowsTop + kRowCount * rowHeight + (kRowCount - 1) * kRowGap;
  // The list is the parent of its rows. Its own actions are 0, so hit-testing passes over it and
  // finds the row or, in a gap between rows, nothing of the list.
  const int32_t list =
      control(group, 3, kRoleList, "kit.list.assets", "Assets", left, rowsTop, left + w, bottom, 0, kNoControl, 0, 0);
  char targetName[kMaxLabel];
  for (uint32_t i = 0; i < kRowCount; ++i) {
    const float y0 = rowsTop + static_cast<float>(i) * (rowHeight + kRowGap);
    std::snprintf(targetName, sizeof targetName, "kit.row.%u", i);
    const int32_t index = control(list, 3, kRoleListItem, targetName, kRows[i].title, left, y0, left + w,
                                  y0 + rowHeight, kActionPress, kRow, i, i == row ? uint32_t{kTargetSelected} : 0u);
    if (i == 0) targets.setValue(index, "Unsaved");
  }
  return bottom;
}

float KitBoard::layoutFields(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const float fieldHeight = kit::sizes(p.density).fieldHeight;
  const float w = std::min(kFieldWidth, right - left);
  const int32_t field = control(group, 4, kRoleTextField, "kit.field.name", "Project Name", left, top, left + w,
                                top + fieldHeight, kActionPress | kActionFocus, kNameField, 0, 0);
  // The name is copied into the pool at this moment, so a later change to `name` reaches the
  // target only through another layout. That is why fieldEnded and the reset ask for one.
  targets.setValue(field, name);
  errorFieldTop = top + fieldHeight + kFieldGap;
  // With no actions this field can't be hit; it is there to show its look and to be read out.
  const int32_t error = control(group, 4, kRoleTextField, "kit.field.error", "Asset Name", left, errorFieldTop,
                                left + w, errorFieldTop + fieldHeight, 0, kNoControl, 0, 0);
  targets.setValue(error, "player");
  return errorFieldTop + fieldHeight;
}

float KitBoard::layoutContainers(int32_t group, float left, float right, float top) {
  using namespace kit_board;
  const kit::Painter p = painterFor(scratch);
  const kit::State rest{};
  const float sw = std::min(kSheetWidth, right - left);
  const float sheet[4] = {left, top, left + sw, top + kSheetHeight};
  std::memcpy(sheetRect, sheet, sizeof sheet);
  const int32_t dialog = control(group, 5, kRoleDialog, "kit.sheet", "Project Settings", sheet[0], sheet[1], sheet[2],
                                 sheet[3], 0, kNoControl, 0, 0);
  const float close = touch ? kTouchSheetCloseSide : kSheetCloseSide;
  const float closeCy = top + kSheetCloseCentre;
  // The button is placed by its centre, so the larger touch size grows evenly up and down: 28
  // spans 16 to 44 below the sheet's top, 44 spans 8 to 52. The right edge stays 8 inside the
  // sheet in both modes.
  control(dialog, 5, kRoleButton, "kit.sheet.close", "Close", sheet[2] - kSheetCloseInset - close, closeCy - close / 2,
          sheet[2] - kSheetCloseInset, closeCy + close / 2, kActionPress, kSheetClose, 0, 0);

  float ex = sheet[2] + kEmptyGap;
  float ey = top;
  // With the sheet from 40 to 400, the empty state would start at 424 and needs the area to reach
  // at least 704. With less room it moves under the sheet, back at the left edge.
  if (right - ex < kEmptyMinRoom) {
    ex = left;
    ey = sheet[3] + kEmptyBelowGap;
  }
  const float empty[4] = {ex, ey, ex + std::min(kEmptyWidth, right - ex), ey + kEmptyHeight};
  std::memcpy(emptyRect, empty, sizeof empty);
  const int32_t emptyGroup = control(group, 5, kRoleGroup, "kit.empty", kEmptyTitle, empty[0], empty[1], empty[2],
                                     empty[3], 0, kNoControl, 0, 0);
  targets.setValue(emptyGroup, kEmptyBody);
  float action[4] = {};
  // Called for the rectangle of its button, which it writes to `action`; the drawing goes to
  // scratch. The target added below then covers the same place the kit draws the button.
  kit::emptyState(p, empty[0], empty[1], empty[2], empty[3], kit::Icon::MakeSoundEffect, kEmptyTitle, kEmptyBody,
                  "New Sound", rest, action, 0);
  control(emptyGroup, 5, kRoleButton, "kit.empty.new", "New Sound", action[0], action[1], action[2], action[3],
          kActionPress, kEmptyNew, 0, 0);

  float end = std::max(sheet[3], empty[3]);
  // Banner and hint are optional and stack under what is already there by moving `end`. With a
  // flag off, its targets are not added and the card gets shorter.
  if (banner) {
    const float y0 = end + kContainerGap;
    const float x1 = left + std::min(kBannerWidth, right - left);
    const float y1 = y0 + kit::bannerHeight(p.density);
    const int32_t bannerGroup =
        control(group, 5, kRoleGroup, "kit.banner", kBannerMessage, left, y0, x1, y1, 0, kNoControl, 0, 0);
    float reload[4] = {};
    float dismiss[4] = {};
    kit::banner(p, left, y0, x1, kit::Status::Warning, kBannerMessage, "Reload", rest, rest, reload, dismiss);
    control(bannerGroup, 5, kRoleButton, "kit.banner.reload", "Reload", reload[0], reload[1], reload[2], reload[3],
            kActionPress, kBannerReload, 0, 0);
    control(bannerGroup, 5, kRoleButton, "kit.banner.dismiss", "Dismiss", dismiss[0], dismiss[1], dismiss[2],
            dismiss[3], kActionPress, kBannerDismiss, 0, 0);
    end = y1;
  }
  if (hint) {
    const float y0 = end + kContainerGap;
    const float w = std::min(kit::kHintCardMaxWidth, right - left);
    float gotIt[4] = {};
    // The card's height depends on how its text breaks, so hintCard has to run first. The dialog
    // target follows with the full rectangle, and the button comes last because it needs the
    // dialog's index.
    const float h = kit::hintCard(p, left, y0, w, kHintTitle, kHintBody, rest, gotIt, nullptr, nullptr, nullptr, false,
                                  kit::Icon::None);
    const float card[4] = {left, y0, left + w, y0 + h};
    std::memcpy(hintRect, card, sizeof card);
    const int32_t hintDialog =
        control(group, 5, kRoleDialog, "kit.hint", kHintTitle, card[0], card[1], card[2], card[3], 0, kNoControl, 0, 0);
    // The temporary string lives until the end of this statement, which is long enough because
    // setValue copies it.
    targets.setValue(hintDialog, spokenHint().c_str());
    control(hintDialog, 5, kRoleButton, "kit.hint.got-it", "Got It", gotIt[0], gotIt[1], gotIt[2], gotIt[3],
            kActionPress, kHintGotIt, 0, 0);
    end = card[3];
  }
  return end;
}

// Hashes what the section's look depends on: its rectangle, the board's width, its targets and
// their interaction. State that shows in the drawing but is not held in a target must be added by
// hand, as is done for `editing`, `banner` and `hint`; left out, a change to it would give the
// same key.
uint64_t KitBoard::sectionKey(uint32_t section) const {
  using namespace kit_board;
  uint64_t h = kFnvOffsetBasis;
  hashBytes(&h, &section, 4);
  hashBytes(&h, &width, 4);
  hashBytes(&h, sections[section], sizeof sections[section]);
  const uint32_t layer = kFirstSectionLayer + section;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != layer) continue;
    hashBytes(&h, &t.id, 4);
    hashBytes(&h, &t.x0, 4);
    hashBytes(&h, &t.y0, 4);
    hashBytes(&h, &t.x1, 4);
    hashBytes(&h, &t.y1, 4);
    hashBytes(&h, &t.flags, 4);
    // The text is hashed and not its pool offset, since an offset can shift when a string of
    // another section changes length.
    hashText(&h, targets.text(t.label));
    hashText(&h, targets.text(t.value));
  }
  const uint64_t interaction = interactionKey(layer);
  hashBytes(&h, &interaction, sizeof interaction);
  // These numbers follow the order of the switch in layout(): 4 is the fields, 5 the containers.
  // Reordering the sections means changing them here too.
  if (section == 4) hashBytes(&h, &editing, 1);
  if (section == 5) {
    hashBytes(&h, &banner, 1);
    hashBytes(&h, &hint, 1);
  }
  return h;
}

// Counts the press first, so that it is recorded for controls without a case of their own as well.
// Cases that break have changed state and go on to a new layout. The menu and field cases return
// early, because their change comes later, through menuChosen and fieldEnded.
bool KitBoard::activate(const Target& t, uint32_t) {
  using namespace kit_board;
  activations += 1;
  lastControl = t.data[0];
  dirty = 1;
  switch (t.data[0]) {
    case kRun:
      running = !running;
      break;
    case kMore: {
      const TVUMenuItem rows[3] = {
          {kMenuShowGrid, 0, static_cast<uint16_t>(TVU_MENU_ENABLED | (grid ? TVU_MENU_CHECKED : 0)), "Show Grid"},
          {0, 0, TVU_MENU_SEPARATOR, ""},
          {kMenuReset, 0, TVU_MENU_ENABLED, "Reset Board"},
      };
      // Targets that scroll are stored in content coordinates; viewRect takes the scroll off, and
      // the menu is placed at the button's lower left corner.
      const Rect r = targets.viewRect(t, scrollY);
      requestMenu(rows, 3, r.x0, r.y1);
      return true;
    }
    case kGrid:
      grid = !grid;
      break;
    case kWave:
      wave = t.data[1];
      break;
    case kPanel:
      // Pressing the chosen panel again clears the choice: with panel 1 chosen, pressing 1 gives
      // -1 and pressing 2 gives 2. The wave control has no such empty state.
      panel = panel == static_cast<int32_t>(t.data[1]) ? -1 : static_cast<int32_t>(t.data[1]);
      break;
    case kTool:
      tool = t.data[1];
      break;
    case kSwatch:
      swatch = t.data[1];
      break;
    case kRow:
      row = t.data[1];
      break;
    case kNameField: {
      // Stays set until fieldEnded clears it, and is part of the key of section 4 meanwhile.
      editing = 1;
      const Rect r = targets.viewRect(t, scrollY);
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      requestField(rect, name, "Project Name", 0, t.scrolls != 0);
      return true;
    }
    // Both buttons just hide the banner; Reset Board brings it back.
    case kBannerReload:
    case kBannerDismiss:
      banner = 0;
      break;
    case kHintGotIt:
      hint = 0;
      break;
    default:
      return true;  // counted, nothing else
  }
  markLayout();
  return true;
}

void KitBoard::menuChosen(uint32_t id) {
  using namespace kit_board;
  if (id == kMenuShowGrid) grid = !grid;
  // Puts the choices, the name, the banner and the hint back together. `activations`,
  // `lastControl` and `editing` are left as they are.
  if (id == kMenuReset) {
    running = 0;
    grid = 1;
    wave = 0;
    panel = -1;
    tool = 0;
    swatch = 8;
    row = 1;
    std::snprintf(name, sizeof name, "%s", kSampleTitle);
    banner = 1;
    hint = 1;
  }
  markLayout();
}

// Clears `editing` however the field ended, while the text is kept unless editing was cancelled.
// In that case `text` must be a NUL-terminated string outside `name`, as memcpy does not allow
// overlap.
void KitBoard::fieldEnded(const char* text, uint32_t how) {
  using namespace kit_board;
  editing = 0;
  if (how != kFieldCancelled) {
    // Never half a character: a cut one would be measured, drawn and read out.
    const size_t n = utf8Prefix(text, kNameCapacity - 1);
    std::memcpy(name, text, n);
    name[n] = '\0';
  }
  markLayout();
}

// The pointer leads into the target list and goes stale when an add moves the block or a new
// layout refills it, so it should be used at once and not stored.
const Target* KitBoard::targetNamed(const char* targetName) const {
  using namespace kit_board;
  const int32_t index = targets.find(targetId(targetName));
  return index >= 0 ? &targets.targets[index] : nullptr;
}

kit::State KitBoard::stateNamed(const char* targetName) const {
  using namespace kit_board;
  const Target* t = targetNamed(targetName);
  // A name without a target gives the default state, so a caller may ask about a control that is
  // not laid out at present, such as a button of a dismissed banner.
  return t ? stateOf(*t) : kit::State{};
}

}  // namespace tvu
