// The font view's arrangement: the pane bar, the left column (try strip,
// try-out rows and their note, the glyph grid, the canvas and its two tool
// buttons) and the scrolling side panel (source, size, style, character
// chips, smooth edges, metric steppers, the line of code that uses the font
// and the caption), with every hit target and text the frame draws.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/view_words.h"
#include "script/values/utf8_form.h"

namespace tvu::font {
namespace {

constexpr float kMargin = 12;
constexpr float kMarginTouch = 16;
constexpr float kPanel = 264;
constexpr float kPanelTouch = 300;
// 42 % of the view's width, counted in hundredths so that 600 gives 252 exactly.
constexpr float kPanelPercent = 42;
constexpr float kPanelLeast = 200;
// The panel keeps its full width only while the view is at least 2.2 times as wide: from 580.8 for
// 264, and from 660 for the touch width of 300.
constexpr float kPanelRoomFactor = 2.2f;
// The try strip: room after the label, and the least field width beside it.
constexpr float kLabelGap = 10;
constexpr float kFieldLeast = 120;
// The try-out rows.
constexpr float kRowsGap = 8;
constexpr float kRowGap = 6;
constexpr float kRoomShare = 0.4f;
constexpr int32_t kFallbackLineHeight = 8;
constexpr uint32_t kNoteLines = 8;
constexpr float kLineGap = 3;
constexpr float kNoteLeast = 40;
// The glyph grid.
constexpr float kGridGap = 10;
constexpr int32_t kLeastGlyphCell = 4;
constexpr int32_t kCellFloor = 12;
constexpr int32_t kCellFloorTouch = 22;
constexpr int32_t kSmallCell = 24;
constexpr int32_t kSmallCellTouch = 44;
constexpr float kGridShare = 0.35f;
constexpr uint32_t kSpaceGlyph = 32;
constexpr uint32_t kTargetOpensMenu = 8;
// The side panel.
constexpr float kHeadingBaseline = 12;
constexpr float kHeadingStep = 20;
constexpr float kChipHeight = 26;
constexpr float kChipHeightTouch = 36;
constexpr float kChipChecked = 34;
constexpr float kChipUnchecked = 22;
constexpr float kChipGap = 6;
constexpr float kSwitchGap = 8;
constexpr float kLeastCodeLine = 24;
constexpr float kValueLeast = 28;
constexpr float kValuePad = 12;
constexpr float kStepperLabelGap = 8;

// A chip carries its index in this list as data[1], and activate passes it to toggleCharacters, so
// the order matters beyond this file.
constexpr const char* kSetNames[] = {"ascii", "latin_extended", "from_scripts"};
// Parallel to kRowLabels below and indexed by the same kRow constants. These words go into the
// target names and are not translated.
constexpr const char* kRowWords[] = {"line-height", "baseline", "advance", "left", "top"};
// tavlo-texts: every text (the stepper rows' labels, through a variable)
constexpr const char* kRowLabels[] = {"Line height", "Baseline", "Advance", "Left", "Top"};

// A space would leave its cell and heading without a visible name, so it gets a word instead.
std::string glyphLabel(uint32_t codepoint) {
  if (codepoint == kSpaceGlyph) return pixel::localised("Space");
  std::string text;
  tavlo_script::append_utf8(text, codepoint);
  return text;
}

}  // namespace

// Views of 800, 500 and 400 give panels of 264, 210 and 200: the full width, then 42 percent
// rounded down, then the floor, since 42 percent of 400 is only 168.
float FontView::panelWidth(float viewWidth, bool touchDensity) {
  const float b = touchDensity ? kPanelTouch : kPanel;
  if (kPanelRoomFactor * b > viewWidth) return std::max(std::floor(viewWidth * kPanelPercent / 100), kPanelLeast);
  return b;
}

// Translates the text itself, so callers pass the source words. It moves y on by 20, with the
// baseline 12 below the old y.
void FontView::heading(const char* text, float x, float* y, bool side) {
  textItems.push_back({TextItem::kHeading, x, *y + kHeadingBaseline, 0, pixel::localised(text), side, false, false});
  *y += kHeadingStep;
}

// Wraps a note for the side panel and returns the y under its last line, gap included. The scratch
// buffer exists only because measuring needs a painter, is never shown, and must be destroyed
// before returning. With an ascent of 11 and a descent of 3, a line takes 17, so two lines from
// 100 return 134.
float FontView::paragraph(const std::string& text, float x0, float x1, float y) {
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Type t = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics ag = p.measure(t, "Ag");
  // The width is held at 1 or more for a panel too narrow for its margins, and text beyond eight
  // lines is not laid out.
  const std::vector<std::string> lines = kit::wrapLines(p, t, text.c_str(), std::max(x1 - x0, 1.0f), kNoteLines);
  for (const std::string& line : lines) {
    textItems.push_back({TextItem::kNote, x0, y + ag.ascent, 0, line, true, false, false});
    y += ag.ascent + ag.descent + kLineGap;
  }
  scratch.destroy();
  return y;
}

// The order counts: the bar height, the split and the damaged band come first because both columns
// start from them. textItems is emptied here once, as both columns append to it. The key is stored
// last, and build compares against it to decide whether to lay out again.
void FontView::layout() {
  const kit::Sizes& sizes = kit::sizes(density());
  barHeight = inPane ? 0 : sizes.barHeight;
  textItems.clear();
  const float m = touch ? kMarginTouch : kMargin;
  split = width - panelWidth(width, touch);
  if (!inPane) {
    float right = 0;
    float left = 0;
    layoutBarBase("Font", &right, &left);
  }
  layoutDamaged(barHeight, "font", pixel::localised(kFontDamagedWords));
  layoutLeft(m);
  layoutSide(m);
  laidOutKey = layoutKey();
}

// Works from the top down, with y as the running edge: try strip, rows, note and grid each take
// the height they need, and the canvas gets whatever remains. A taller part above therefore always
// shrinks the canvas.
void FontView::layoutLeft(float m) {
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& sizes = kit::sizes(density());
  const float s = split;

  // The try strip.
  float y = barHeight + bandHeight + m;
  const kit::Type bold = kit::labelBold(density());
  const char* tryLabel = pixel::localised("Try it");
  const TVUTextMetrics labelSize = p.measure(bold, tryLabel);
  const float lw = std::ceil(labelSize.width) + kLabelGap;
  const float fieldHeight = sizes.fieldHeight;
  float fieldLeft = m + lw;
  // The label moves above the field when less than 120 would be left beside it. In a touch view
  // 375 wide the panel takes 200 and the split is at 175, so with margins of 16 and an lw of 60
  // only 83 remain, and the field gets the full width below.
  if ((s - m) - (m + lw) < kFieldLeast) {
    textItems.push_back({TextItem::kHeading, m, y + labelSize.ascent, 0, tryLabel, false, false, false});
    y += labelSize.ascent + labelSize.descent + 4;
    fieldLeft = m;
  } else {
    const float baseline = p.baseline(bold, y, y + fieldHeight);
    textItems.push_back({TextItem::kHeading, m, baseline, 0, tryLabel, false, false, false});
  }
  const int32_t field = addTarget(-1, kRoleTextField, "font.try", tryLabel, fieldLeft, y, s - m, y + fieldHeight,
                                  kActionPress | kActionFocus, kLayerLeft, kTagTry, 0, false);
  targets.setValue(field, tryText.c_str());
  y += fieldHeight;

  // The try-out rows.
  tryArea[0] = m;
  tryArea[1] = y + kRowsGap;
  tryArea[2] = s - m;
  const auto lh = static_cast<float>(document.state.lineHeight > 0 ? document.state.lineHeight : kFallbackLineHeight);
  // The rows may use about two fifths of the height left below the strip. For a line height of 16
  // the limits are 68 and 142: a room of 60 shows one row, 100 shows two and 160 shows three. One
  // row is placed even when there is no room at all.
  const float room = (height - tryArea[1]) * kRoomShare;
  const int shown = room < 3 * lh + 20 ? 1 : room < 7 * lh + 30 ? 2 : 3;
  float rowTop = tryArea[1] + kRowsGap;
  float lastBottom = rowTop;
  for (int k = 0; k < 3; ++k) {
    if (k >= shown) {
      // drawLeft skips a row marked -1, and the value must be written on each layout because an
      // earlier, taller one may have left a position here.
      previewRows[k] = -1;
      continue;
    }
    previewRows[k] = rowTop;
    lastBottom = rowTop + previewScales[k] * lh;
    rowTop = lastBottom + kRowGap;
  }
  tryArea[3] = lastBottom + kRowsGap;

  // The note under them.
  y = tryArea[3] + 4;
  {
    const kit::Type t = kit::type(kit::TypeRole::Caption, density());
    const TVUTextMetrics ag = p.measure(t, "Ag");
    const char* note = pixel::localised("On the game's ground, at the sizes the game draws it.");
    // Wrapped here rather than by paragraph, which marks its lines as belonging to the side panel.
    for (const std::string& line : kit::wrapLines(p, t, note, std::max(s - 2 * m, kNoteLeast), kNoteLines)) {
      textItems.push_back({TextItem::kNote, m, y + ag.ascent, 0, line, false, false, false});
      y += ag.ascent + ag.descent + kLineGap;
    }
  }

  // The glyph grid.
  const float gridTop = y + kGridGap;
  gridCodepoints.clear();
  int64_t largest = 0;
  // The order of this walk decides the place of each cell, and the arrow keys step through the
  // same list.
  for (const auto& [codepoint, g] : document.state.glyphs) {
    gridCodepoints.push_back(codepoint);
    largest = std::max<int64_t>({largest, g.w, g.h});
  }
  // The cell is the largest glyph side plus two pixels, held between 4 and kMaxGridCell, so an
  // empty font still gets a usable cell.
  const auto c = static_cast<int32_t>(std::clamp<int64_t>(largest + 2, kLeastGlyphCell, kMaxGridCell));
  const auto count = static_cast<int64_t>(gridCodepoints.size());
  const float across = s - 2 * m;
  // First try, at double size. With 512 across and c at 16, a cell is 32 wide, which gives 16
  // columns, and 95 glyphs fill 6 rows, 192 high.
  int32_t n = std::max(touch ? kCellFloorTouch : kCellFloor, c);
  int32_t z = 2;
  int64_t columns = std::max<int64_t>(static_cast<int64_t>(std::floor(across / static_cast<float>(2 * n))), 1);
  // Rounds up, so a part-filled last row counts. No glyphs give no rows, and the grid then has no
  // height.
  int64_t rows = (count + columns - 1) / columns;
  const int32_t small = touch ? kSmallCellTouch : kSmallCell;
  // Falls back to single size when the grid would take more than 35 percent of the height left,
  // but only if that makes the cells smaller. With 300 left the limit is 105, so the 192 above is
  // too much: cells become 24 wide, in 21 columns and 5 rows, 120 high. With c at 12 the double
  // cell is already 24, so nothing would be gained.
  if (static_cast<float>(2 * n) * static_cast<float>(rows) > kGridShare * (height - gridTop) && small < 2 * c) {
    z = 1;
    // Never below c, so the largest glyph still fits its cell.
    n = std::max(small, c);
    columns = std::max<int64_t>(static_cast<int64_t>(std::floor(across / static_cast<float>(n))), 1);
    rows = (count + columns - 1) / columns;
  }
  gridCell = n;
  gridZoom = z;
  gridColumns = static_cast<int32_t>(std::min<int64_t>(columns, INT32_MAX));
  const auto side = static_cast<float>(n * z);
  gridArea[0] = m;
  gridArea[1] = gridTop;
  gridArea[2] = m + static_cast<float>(columns) * side;
  gridArea[3] = gridTop + static_cast<float>(rows) * side;
  // The cells are added as children of this list, so it has to exist first and hand over its
  // index.
  const int32_t group = addTarget(-1, kRoleList, "font.glyphs", pixel::localised("Glyphs"), gridArea[0], gridArea[1],
                                  gridArea[2], gridArea[3], 0, kLayerLeft, 0, 0, false);
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t codepoint = gridCodepoints[static_cast<size_t>(i)];
    // Place 25 in 21 columns lands in column 4 of row 1, both counted from zero.
    const float x = gridArea[0] + static_cast<float>(i % columns) * side;
    const float top = gridArea[1] + static_cast<float>(i / columns) * side;
    char name[32];
    // Named by codepoint rather than place, so a cell keeps its name when glyphs are added before
    // it.
    std::snprintf(name, sizeof name, "font.glyph.%u", codepoint);
    const int32_t cell = addTarget(group, kRoleRadio, name, glyphLabel(codepoint).c_str(), x, top, x + side,
                                   top + side, kActionPress, kLayerLeft, kTagGlyph, codepoint, false);
    targets.targets[cell].flags =
        codepoint == selected ? kTargetSelected | kTargetChecked | kTargetTogglePresses : kTargetTogglePresses;
  }

  // The canvas and its tools.
  canvasArea[0] = 0;
  canvasArea[1] = gridArea[3] + kGridGap;
  canvasArea[2] = s;
  canvasArea[3] = height;
  leftArea[0] = 0;
  leftArea[1] = barHeight + bandHeight;
  leftArea[2] = s;
  // The left layer ends exactly where the canvas begins, and the gap under the grid belongs to it.
  leftArea[3] = canvasArea[1];
  const float pad = kit::toolStripPadding(density());
  const float spacing = kit::toolStripSpacing(density());
  const float b = sizes.toolCellSize;
  const float tx = m + pad;
  const float ty = canvasArea[1] + m + pad;
  struct ToolButton {
    const char* name;
    const char* label;
    uint32_t tag;
  };
  // tavlo-texts: texts at 2
  const ToolButton tools[] = {{"font.tool.pencil", "Pencil (B)", 0}, {"font.tool.eraser", "Eraser (E)", 1}};
  for (const auto& tool : tools) {
    // The tag doubles as the button's place from the top, so the eraser sits one cell and one
    // spacing below the pencil.
    const float top = ty + static_cast<float>(tool.tag) * (b + spacing);
    const int32_t index = addTarget(-1, kRoleRadio, tool.name, pixel::localised(tool.label), tx, top, tx + b, top + b,
                                    kActionPress, pixel::kLayerTools, kTagTool, tool.tag, false);
    // Exactly one of the two buttons passes this test, so one tool is always marked.
    if ((tool.tag != 0) == eraser) targets.targets[index].flags = kTargetSelected | kTargetChecked;
  }
  toolArea[0] = tx - pad;
  toolArea[1] = ty - pad;
  toolArea[2] = tx + b + pad;
  // Counts two cells and one spacing, so another tool needs more height here as well as an entry
  // in the list.
  toolArea[3] = ty + 2 * b + spacing + pad;
  scratch.destroy();
}

// Lays the row out from the right edge inwards: plus, number, minus, and the label in what
// remains. With x0 548, x1 788, h 30 and a value width of 34, plus starts at 758, minus at 694,
// the number is centred on 741 and the label has 138. The returned y leaves 6 below the row.
float FontView::stepperRow(uint32_t row, const char* label, int32_t value, float x0, float x1, float y) {
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float h = kit::sizes(density()).rowHeight;
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  // Measured from a fixed sample rather than the value, so the buttons stay put as the number
  // changes.
  const float valueWidth = std::max(std::ceil(p.measure(body, "-00").width) + kValuePad, kValueLeast);
  const float upLeft = x1 - h;
  const float downRight = upLeft - valueWidth;
  const float downLeft = downRight - h;
  const TVUTextMetrics labelSize = p.measure(body, label);
  // A label that does not fit takes a line of its own, and moving y pushes the number and both
  // buttons below it.
  if (labelSize.width > downLeft - x0 - kStepperLabelGap) {
    textItems.push_back({TextItem::kBody, x0, y + labelSize.ascent, 0, label, true, false, false});
    y += labelSize.ascent + labelSize.descent + 2;
  } else {
    textItems.push_back({TextItem::kBody, x0, p.baseline(body, y, y + h), 0, label, true, false, false});
  }
  const std::string number = std::to_string(value);
  textItems.push_back(
      {TextItem::kValue, (downRight + upLeft) / 2, p.baseline(body, y, y + h), 0, number, true, false, true});
  for (const bool up : {false, true}) {
    char name[48];
    std::snprintf(name, sizeof name, "font.%s.%s", kRowWords[row], up ? "up" : "down");
    const std::string words =
        pixel::filled(up ? "Increase {name}" : "Decrease {name}", {pixel::textArg("name", label)});
    const float bx0 = up ? upLeft : downLeft;
    // Row and direction share one number: row 2 gives 4 for minus and 5 for plus. The drawing and
    // activate both take it apart the same way.
    const int32_t index = addTarget(-1, kRoleButton, name, words.c_str(), bx0, y, bx0 + h, y + h, kActionPress,
                                    kLayerSide, kTagStepper, 2 * row + (up ? 1 : 0), true);
    targets.setValue(index, number.c_str());
  }
  scratch.destroy();
  return y + h + 6;
}

// Fills the scrolling panel from the top down with unscrolled positions. Its targets are added
// with a final true, and activate subtracts scrollY where it needs a place on screen.
void FontView::layoutSide(float m) {
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& sizes = kit::sizes(density());
  const FontState& s = document.state;
  // Size, characters and smooth edges are disabled without a source file, while the spacing and
  // glyph steppers stay usable.
  const bool source = hasSource();
  const float x0 = split + m;
  const float x1 = width - m;
  float y = barHeight + bandHeight + m;

  // Where the font was made from, and the file to make it from.
  heading("Made from", x0, &y, true);
  std::string made;
  if (s.sourceType == "custom") {
    const std::string file = s.fileExt.empty() ? s.source : s.source + " (" + s.fileExt + ")";
    made = pixel::filled("A file: {file}", {pixel::textArg("file", file.c_str())});
  } else if (s.sourceType == "system") {
    made = pixel::filled("A font on the device that made it: {font}", {pixel::textArg("font", s.source.c_str())});
  } else {
    made = pixel::localised("Tavlo's font");
  }
  y = paragraph(made, x0, x1, y) + 4;
  const char* choose = pixel::localised("Choose a File\u2026");
  const float chooseWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, choose, kit::Icon::None, false);
  addTarget(-1, kRoleButton, "font.choose", choose, x0, y, x0 + chooseWidth, y + sizes.buttonHeight, kActionPress,
            kLayerSide, kTagChoose, 0, true);
  y += sizes.buttonHeight + 8;
  if (!source) {
    y = paragraph(pixel::localised("Size, characters and smooth edges change by making the font again, from a file."),
                  x0, x1, y) +
        4;
  }
  y += 6;

  // Size.
  heading("Size", x0, &y, true);
  const std::string sizeText = pixel::filled("{size} px", {pixel::numberArg("size", s.size)});
  const int32_t size = addTarget(-1, kRoleButton, "font.size", pixel::localised("Size"), x0, y,
                                 x0 + form::menuButtonWidth(p, sizeText.c_str()), y + sizes.buttonHeight,
                                 kActionPress | kActionShowMenu, kLayerSide, kTagSize, 0, true);
  targets.targets[size].flags = kTargetOpensMenu | (source ? 0u : uint32_t{kTargetDisabled});
  targets.setValue(size, sizeText.c_str());
  y += sizes.buttonHeight + 10;

  // Style, for fonts not made from a file.
  if (s.sourceType != "custom") {
    heading("Style", x0, &y, true);
    std::string style = pixel::localised(s.weight == "bold"     ? "Bold"
                                         : s.weight == "medium" ? "Medium"
                                                                : "Regular");
    if (s.slant == "italic") style += std::string(", ") + pixel::localised("Italic");
    y = paragraph(style, x0, x1, y) + 4;
  }

  // The character sets as chips.
  heading("Characters", x0, &y, true);
  const float chipHeight = touch ? kChipHeightTouch : kChipHeight;
  const kit::Type chipType = kit::type(kit::TypeRole::Label, density());
  float x = x0;
  bool firstOfRow = true;
  for (uint32_t set = 0; set < std::size(kSetNames); ++set) {
    const std::string name = kSetNames[set];
    const bool on = std::find(s.characters.begin(), s.characters.end(), name) != s.characters.end();
    // The last remaining set may not be switched off. Comparing every entry instead of counting
    // them also covers a list that repeats one name, and testing "on" first matters because all_of
    // is true for an empty list.
    const bool only = on && std::all_of(s.characters.begin(), s.characters.end(),
                                        [&](const std::string& n) { return n == name; });
    const char* words = setWords(name);
    const float w = p.measure(chipType, words).width + (on ? kChipChecked : kChipUnchecked);
    // Chips flow and wrap. From 548 with a limit of 788, an 80 wide chip is followed by one at
    // 634. If that is 130 wide, a third of 100 would start at 770 and end at 870, so it moves to
    // the next row. The first chip never wraps, however wide it is, as that would only leave an
    // empty row.
    if (x + w > x1 && !firstOfRow) {
      x = x0;
      y += chipHeight + kChipGap;
    }
    char id[48];
    std::snprintf(id, sizeof id, "font.characters.%s", kSetNames[set]);
    const int32_t chip = addTarget(-1, kRoleCheckbox, id, words, x, y, x + w, y + chipHeight,
                                   kActionPress | kActionToggle, kLayerSide, kTagCharacters, set, true);
    targets.targets[chip].flags =
        kTargetTogglePresses | (on ? uint32_t{kTargetChecked} : 0u) |
        (!source || only ? uint32_t{kTargetDisabled} : 0u);
    x += w + kChipGap;
    firstOfRow = false;
  }
  y += chipHeight + 12;

  // Smooth edges.
  float switchWidth = 0;
  float switchHeight = 0;
  form::switchSize(density(), &switchWidth, &switchHeight);
  const float row = sizes.buttonHeight;
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  const char* smooth = pixel::localised("Smooth edges");
  // The label ends 8 before the switch and is faded without a source file, in step with the
  // disabled target.
  textItems.push_back(
      {TextItem::kBody, x0, p.baseline(body, y, y + row), x1 - switchWidth - kSwitchGap, smooth, true, !source, false});
  const int32_t toggle = addTarget(-1, kRoleCheckbox, "font.smooth", smooth, x0, y, x1, y + row,
                                   kActionPress | kActionToggle, kLayerSide, kTagSmooth, 0, true);
  targets.targets[toggle].flags =
      kTargetTogglePresses | (s.antialiasing ? uint32_t{kTargetChecked} : 0u) |
      (source ? 0u : uint32_t{kTargetDisabled});
  y += row + 4;
  y = paragraph(pixel::localised("Off keeps every pixel crisp, as a pixel font should be."), x0, x1, y) + 4;
  y += 6;

  // Line metrics.
  heading("Spacing", x0, &y, true);
  y = stepperRow(kRowLineHeight, pixel::localised(kRowLabels[kRowLineHeight]), s.lineHeight, x0, x1, y);
  y = stepperRow(kRowBaseline, pixel::localised(kRowLabels[kRowBaseline]), s.baseline, x0, x1, y);
  y += 6;

  // The selected glyph's metrics.
  heading("Glyph", x0, &y, true);
  if (const GlyphInfo* g = glyph()) {
    char code[16];
    // At least four hexadecimal digits: a space shows as U+0020, while a codepoint above 0xFFFF
    // takes as many as it needs.
    std::snprintf(code, sizeof code, "U+%04X", selected);
    const std::string line = glyphLabel(selected) + "  \u00B7  " + code;
    textItems.push_back({TextItem::kBody, x0, y + 14, 0, line, true, false, false});
    y += 24;
    y = stepperRow(kRowAdvance, pixel::localised(kRowLabels[kRowAdvance]), g->advance, x0, x1, y);
    y = stepperRow(kRowLeft, pixel::localised(kRowLabels[kRowLeft]), g->xoff, x0, x1, y);
    y = stepperRow(kRowTop, pixel::localised(kRowLabels[kRowTop]), g->yoff, x0, x1, y);
  } else {
    y = paragraph(pixel::localised("Pick a glyph to edit it."), x0, x1, y) + 4;
  }

  // How a script uses the font.
  y += 6;
  heading("In code", x0, &y, true);
  const kit::Type code = kit::type(kit::TypeRole::MonoSmall, density());
  const float codeLine = std::max(std::ceil(p.measure(code, "Ag").ascent + p.measure(code, "Ag").descent) + 6,
                                  kLeastCodeLine);
  const std::string use = "Text(\"Score: 0\", font=\"" + assetName + "\")";
  std::vector<std::string> lines{use};
  // The sample text holds no comma, so the first one found is the one before font=. A comma added
  // to that text would move the break into the quotes.
  const size_t cut = use.find(", ");
  if (p.measure(code, use.c_str()).width > x1 - x0 && cut != std::string::npos) {
    // The first line keeps its comma, and the second is indented by two spaces so that it reads as
    // a continuation.
    lines = {use.substr(0, cut + 2), "  " + use.substr(cut + 2)};
  }
  for (const std::string& line : lines) {
    textItems.push_back({TextItem::kCode, x0, p.baseline(code, y, y + codeLine), 0, line, true, false, false});
    y += codeLine;
  }
  y = paragraph(caption(), x0, x1, y) + 4;

  // Never less than the view's height, so short content leaves nothing to scroll.
  contentHeight = std::max(y + m, height);
  scratch.destroy();
  syncCanvas();
}

}  // namespace tvu::font
