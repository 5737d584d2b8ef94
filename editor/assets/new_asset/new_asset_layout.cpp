// The new-asset sheet's layout: a floating card or the whole view, the header
// with Cancel and Create, the six kind tiles, the name and its summary line,
// and each kind's own rows (font source; picture size, background and palette;
// tileset thumbnails, cell size and grid), every control a hit target.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/assets/new_asset/new_asset_metrics.h"
#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/picture/palette.h"
#include "editor/settings/pack_library.h"

namespace tvu {
namespace {

using newasset::kCaptionAbove;
using newasset::kCaptionBetween;
using newasset::kNoteIcon;
using newasset::kNotePad;
using newasset::kSizePresets;
using newasset::lineHeight;
using newasset::localised;
using newasset::mix;

using kit::TypeRole;

// Places every part of the sheet and turns the controls into hit targets. layout() decides between
// card and whole view, sets the shared edges (left, right, controlX, rowH, gap), and stacks the
// rows downwards: each row method takes the current y and returns the next one. Text without a
// target goes into items, and the drawing code reads both lists later. layoutKey() hashes the
// state the result depends on, which lets build() tell when it is stale. A map's card is laid out
// again once its real height is known.
struct Metrics {
  float sheetWidth;
  // Tallest a card may be, except for a map, whose card takes its fitted height once that is
  // known.
  float heightCap;
  float header;
  float margin;
  float tileHeight;
  float gap;
  // Least width of the label column, used when the translated labels are short.
  float minLabel;
  float numberField;
  float presetWidth;
  float presetHeight;
  float glyph;
};

// Both sets follow the field order of Metrics, so a new field needs a value in each at the same
// position.
constexpr Metrics kRegular{480, 540, 52, 20, 96, 10, 100, 64, 40, 22, 26};
constexpr Metrics kTouch{560, 640, 60, 24, 112, 12, 120, 84, 52, 36, 30};

// Room a card needs around itself, and the least height that still shows one.
constexpr float kCardRoom = 64;
constexpr float kCardMinHeight = 420;
constexpr float kButtonGap = 8;
constexpr float kContentTop = 16;
constexpr float kKindRowsExtra = 20;
constexpr float kLabelRoom = 12;
// Upper limit of the label column as a share of the content, so long translations cannot squeeze
// out the controls.
constexpr float kLabelShare = 0.4f;
constexpr float kNameBelow = 4;
// Wrapping is given at least this width, even where the control column has become narrower or
// negative.
constexpr float kLeastWrap = 40;
constexpr uint32_t kMostLines = 8;
constexpr float kSignAfter = 6;
constexpr float kSecondFieldAfter = 24;
constexpr float kUnitAfter = 30;
constexpr float kPairBelow = 6;
constexpr float kPresetGap = 6;
constexpr float kPresetsBelow = 4;
constexpr float kFileNameAfter = 10;
constexpr float kButtonBelow = 6;
constexpr uint32_t kThumbColumns = 5;
constexpr uint32_t kThumbColumnsTouch = 4;
constexpr uint32_t kMostThumbColumns = 12;
constexpr float kThumbGap = 8;
constexpr float kThumbRowGap = 12;
constexpr float kWidestThumb = 132;
constexpr float kPictureShare = 0.72f;
constexpr float kCaptionBelow = 4;
constexpr float kNoteIconGap = 6;
constexpr float kNoteBelow = 14;
constexpr float kFitTolerance = 0.5f;
constexpr float kBottomRoom = 12;

const Metrics& metricsOf(kit::Density density) { return density == kit::Density::Touch ? kTouch : kRegular; }

// Rounded up to a whole unit, so a caption's baseline keeps the full ascent below the top of its
// line.
float ascentOf(const kit::Painter& p, kit::Type type) { return std::ceil(p.measure(type, "Ag").ascent); }

// Stable words for target ids, in the order of the kind values; they are not translated.
const char* const kKindWords[newasset::kKindCount] = {"script", "page", "font", "image", "soundBank", "tilemap"};

std::string styleWord(uint32_t style) {
  // tavlo-texts: every text (shown as the style's name, through a variable)
  static const char* const kStyles[] = {"Pixel", "Generated", "1-bit", "Flat"};
  // A style beyond the four named ones is shown as "Placeholders".
  return localised(style < std::size(kStyles) ? kStyles[style] : "Placeholders");
}

std::string paletteWord(const std::string& id) { return localised(pixel::paletteNamed(id.c_str()).name); }

// A localised format with its named arguments filled in.
std::string formatted(const char* format, const L10nArg* arguments, uint32_t count) {
  // The first call has no buffer and only measures. The second writes into a string one longer,
  // which makes room for the terminating zero that the resize then drops.
  const uint32_t length = l10nFormat(nullptr, 0, format, arguments, count);
  std::string out(length + 1, '\0');
  l10nFormat(out.data(), length + 1, format, arguments, count);
  out.resize(length);
  return out;
}

std::string tileWords(int32_t count) {
  const char* format = l10nLookupPlural(l10nHash("{count} tile"), "{count} tile", "{count} tiles", count);
  // The 1 marks a numeric argument, whose value is in the last member; text arguments carry 0 and
  // a pointer instead.
  const L10nArg argument{"count", 1, nullptr, count};
  return formatted(format, &argument, 1);
}

std::string houseWords(int32_t count, uint32_t style, const std::string& palette) {
  const std::string tiles = tileWords(count);
  const std::string styleText = styleWord(style);
  const std::string paletteText = paletteWord(palette);
  const L10nArg arguments[] = {{"tiles", 0, tiles.c_str(), 0},
                               {"style", 0, styleText.c_str(), 0},
                               {"palette", 0, paletteText.c_str(), 0}};
  return formatted(localised("{tiles} \u00B7 {style}, {palette}"), arguments, 3);
}

void mixText(uint64_t* h, const std::string& text) {
  // The length goes in first, so "ab" followed by "c" does not hash the same bytes as "a" followed
  // by "bc".
  mix(h, text.size());
  hashBytes(h, text.data(), text.size());
}

}  // namespace

// Adds a control under the current sheetTarget and returns its index. The code and value stored in
// data are what the drawing code switches on, and content targets scroll while header ones stay
// put.
int32_t NewAssetView::addTarget(uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
                                float y1, uint32_t code, uint32_t value, uint32_t zone, uint32_t flags) {
  // Code 0 marks a target that cannot be pressed, such as the list around the thumbnails.
  const uint32_t actions = code != 0 ? static_cast<uint32_t>(kActionPress) : 0;
  const int32_t index = targets.add(sheetTarget, role, name, label, x0, y0, x1, y1, actions);
  Target& t = targets.targets[index];
  t.data[0] = code;
  t.data[1] = value;
  t.flags = flags;
  t.layer = zone;
  t.scrolls = zone == kZoneContent ? 1 : 0;
  return index;
}

void NewAssetView::putItem(uint8_t type, float x, float baseline, float rightEdge, std::string text) {
  items.push_back(Item{type, x, baseline, rightEdge, std::move(text)});
}

// Picks the column count and sizes for the thumbnails, adding columns while they are too wide. At
// a content width of 1000, five columns give 193, six 160, seven 136 and eight 118, which is
// within 132, so eight are used with pictures 85 high.
void NewAssetView::layoutThumbMetrics(float widthOfContent) {
  // Four columns apply to touch in the whole view; a touch card still starts with five.
  thumbColumns = touch && !card ? kThumbColumnsTouch : kThumbColumns;
  const auto tileWidth = [&] {
    return std::floor((widthOfContent - kThumbGap * static_cast<float>(thumbColumns - 1)) /
                      static_cast<float>(thumbColumns));
  };
  thumbWidth = tileWidth();
  while (thumbWidth > kWidestThumb && thumbColumns < kMostThumbColumns) {
    ++thumbColumns;
    thumbWidth = tileWidth();
  }
  thumbPictureHeight = std::floor(kPictureShare * thumbWidth + 0.5f);
}

void NewAssetView::layout() {
  if (session != nullptr && fileGeneration() != seenGeneration) check();
  // Taken after check(), so the stored key describes the state that is actually laid out.
  laidOutKey = layoutKey();
  items.clear();
  noteShown = false;
  sheetTarget = -1;
  // A scratch buffer: the painter made on it serves to measure text here, and the buffer is
  // destroyed before any second pass.
  CommandBuffer buffer;
  buffer.init(allocator);
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Metrics& m = metricsOf(density());
  const kit::Sizes& s = kit::sizes(density());
  background = theme->surface;

  // A regular card needs a view at least 544 wide and 420 high, a touch one 624 wide; a smaller
  // view, or a sheet with its own window, is filled completely.
  card = sheetWindow == 0 && width >= m.sheetWidth + kCardRoom && height >= kCardMinHeight;
  if (card) {
    // A fitted height of 0 or less means none has been found yet, so the first pass for a map uses
    // the general cap.
    const float cap = options.kind == newasset::kTilemap && fittedCardHeight > 0 ? fittedCardHeight : m.heightCap;
    const float h = std::min(cap, height - kCardRoom);
    // Rounded down so the card's edges fall on whole units.
    const float x0 = std::floor((width - m.sheetWidth) / 2);
    const float y0 = std::floor((height - h) / 2);
    sheet[0] = x0;
    sheet[1] = y0;
    sheet[2] = x0 + m.sheetWidth;
    sheet[3] = y0 + h;
  } else {
    sheet[0] = 0;
    sheet[1] = 0;
    sheet[2] = width;
    sheet[3] = height;
  }

  // Header.
  headerBottom = sheet[1] + m.header;
  // The dialog is added without a parent; its index then becomes the parent of the targets that
  // follow.
  sheetTarget = targets.add(-1, kRoleDialog, "newAsset.sheet", localised("New Asset"), sheet[0], sheet[1], sheet[2],
                            sheet[3], 0);
  targets.targets[sheetTarget].layer = kZoneHeader;
  targets.targets[sheetTarget].scrolls = 0;
  const char* createWord = localised("Create");
  const char* cancelWord = localised("Cancel");
  const float createWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, createWord, kit::Icon::None, false);
  const float cancelWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, cancelWord, kit::Icon::None, false);
  const float buttonTop = std::floor(sheet[1] + (m.header - s.buttonHeight) / 2);
  const float createRight = sheet[2] - m.margin;
  // Buttons are placed from the right edge inwards, so Cancel moves with the width of the
  // translated Create. Create stays visible but disabled while there is a problem.
  addTarget(kRoleButton, "newAsset.create", createWord, createRight - createWidth, buttonTop, createRight,
            buttonTop + s.buttonHeight, kCodeCreate, 0, kZoneHeader, problem.empty() ? 0u : uint32_t{kTargetDisabled});
  const float cancelRight = createRight - createWidth - kButtonGap;
  addTarget(kRoleButton, "newAsset.cancel", cancelWord, cancelRight - cancelWidth, buttonTop, cancelRight,
            buttonTop + s.buttonHeight, kCodeCancel, 0, kZoneHeader);
  // The band covers the same height, from the header to the sheet's bottom, that drawContent()
  // clips to.
  targets.bandTop = headerBottom;
  targets.bandBottom = sheet[3];

  // Kind tiles.
  left = sheet[0] + m.margin;
  right = sheet[2] - m.margin;
  contentWidth = right - left;
  gap = m.gap;
  float y = headerBottom + kContentTop;
  // Three columns with two gaps: in a regular card the content is 440 wide and each tile 140.
  const float tileWidth = std::floor((contentWidth - 2 * gap) / 3);
  for (uint32_t i = 0; i < newasset::kKindCount; ++i) {
    // The remainder gives the column and the quotient the row, so kind 4 lands in the middle of
    // the second row.
    const float x0 = left + static_cast<float>(i % 3) * (tileWidth + gap);
    const float y0 = y + static_cast<float>(i / 3) * (m.tileHeight + gap);
    const std::string id = std::string("newAsset.type.") + kKindWords[i];
    const int32_t t = addTarget(kRoleRadio, id.c_str(), newasset::kindName(i).c_str(), x0, y0, x0 + tileWidth,
                                y0 + m.tileHeight, kCodeKind, i, kZoneContent,
                                i == options.kind ? uint32_t{kTargetSelected} : 0u);
    targets.setValue(t, newasset::kindSubtitle(i).c_str());
  }
  // Steps over exactly two rows of tiles, which holds for up to six kinds in three columns.
  y += 2 * m.tileHeight + gap + kKindRowsExtra;

  // The label column.
  const kit::Type labelType = kit::type(TypeRole::Label, density());
  float widest = 0;
  // Labels of all kinds are measured, not just the visible ones, so the control column stays in
  // place when the kind changes.
  for (const char* word : {"Name", "Size", "Background", "Palette", "Tileset", "Cell Size", "Grid", "Made From"}) {
    // tavlo-texts: from the list this loop walks, each text also a row's own label
    widest = std::max(widest, std::ceil(p.measure(labelType, localised(word)).width));
  }
  // In a regular card the column is at least 100 wide and at most 176, which is 0.4 of 440; the
  // upper limit wins when the two conflict.
  const float labelColumn =
      std::min(std::max(widest + kLabelRoom, m.minLabel), std::floor(kLabelShare * contentWidth));
  controlX = left + labelColumn;
  rowH = std::max(s.rowHeight, s.fieldHeight);

  // Name and summary.
  putItem(kItemLabel, left, p.baseline(labelType, y, y + rowH), controlX, localised("Name"));
  const int32_t nameField = addTarget(kRoleTextField, "newAsset.name", localised("Name"), controlX, y, right, y + rowH,
                                      kCodeField, kFieldName, kZoneContent);
  targets.setValue(nameField, options.name.c_str());
  y += rowH + kNameBelow;
  // A message is shown in red at once, but a problem waits until a name was given or the field
  // holds text, so a newly opened sheet does not begin with an error.
  const bool danger = !message.empty() || (!problem.empty() && (nameGiven || !options.name.empty()));
  const std::string summary = !message.empty() ? message
                              : danger         ? problem
                                               : options.name + "." + newasset::extension(options.kind);
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const float captionLine = lineHeight(p, caption);
  // The summary may take several lines, and y advances with each, pushing the kind's rows down.
  for (const std::string& line :
       kit::wrapLines(p, caption, summary.c_str(), std::max(kLeastWrap, right - controlX), kMostLines)) {
    putItem(danger ? kItemDanger : kItemSecondary, controlX, y + ascentOf(p, caption), right, line);
    y += captionLine;
  }
  y += gap;

  switch (options.kind) {
    case newasset::kFont:
      y = layoutFontRows(p, y);
      break;
    case newasset::kImage:
      y = layoutImageRows(p, y);
      break;
    case newasset::kTilemap:
      y = layoutTilemapRows(p, y);
      break;
    default:
      break;
  }

  // Exceeds the view's height by just the part that runs past the sheet's bottom. In a 700 high
  // view with the sheet ending at 620, rows ending at 700 plus 12 below give 92 more, so 792.
  contentHeight = height + std::max(0.0f, y + kBottomRoom - sheet[3]);
  buffer.destroy();
  // The card is fitted to the rows just placed, within the room the view has, and everything is
  // laid out once more. Moving the card does not change the height its rows need, so the second
  // pass wants the height already stored and the recursion ends.
  if (card && options.kind == newasset::kTilemap) {
    const float wanted = std::min(y + kBottomRoom - sheet[1], height - kCardRoom);
    const float present = sheet[3] - sheet[1];
    if (std::fabs(wanted - present) > kFitTolerance && std::fabs(wanted - fittedCardHeight) > kFitTolerance) {
      fittedCardHeight = wanted;
      // layout() resets items itself but not targets, so they are cleared here or the second pass
      // would add each control twice.
      targets.clear();
      layout();
    }
  }
}

// Lays out a row label with one radio target per segment and returns the y of the next row. Each
// target's value is its index in the caller's lists; a selected of -1 leaves all segments
// unmarked.
float NewAssetView::layoutSegmented(const kit::Painter& p, float y, const char* label, const char* id, uint32_t code,
                                    const char* const* keys, const char* const* texts, uint32_t count, int selected) {
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type labelType = kit::type(TypeRole::Label, density());
  const char* rowLabel = localised(label);
  putItem(kItemLabel, left, p.baseline(labelType, y, y + rowH), controlX, rowLabel);
  std::vector<const char*> shown(count);
  // tavlo-texts: from the callers' kTexts lists, each marked (the cell sizes are numbers)
  for (uint32_t i = 0; i < count; ++i) shown[i] = localised(texts[i]);
  std::vector<float> rects(4 * count);
  float x = controlX;
  // A trial run at height 0 with no width limit, made only to learn how wide the segments want to
  // be.
  const float natural = kit::segmentedLayout(p, x, 0, shown.data(), count, rects.data(), 0);
  if (natural > right - controlX) {
    // Too wide for the control column, the segments drop to a line of their own below the label
    // and use the full content width.
    x = left;
    y += rowH;
  }
  const float top = y + std::floor((rowH - s.segmentedHeight) / 2);
  // The real run overwrites the trial rectangles, now limited to the width left from x.
  kit::segmentedLayout(p, x, top, shown.data(), count, rects.data(), right - x);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string name = std::string(id) + "." + keys[i];
    // The row's name is put before the segment's words so the target makes sense alone;
    // drawContent() cuts it off again at the ": ".
    const std::string words = std::string(rowLabel) + ": " + shown[i];
    const float* r = &rects[4 * i];
    addTarget(kRoleRadio, name.c_str(), words.c_str(), r[0], r[1], r[2], r[3], code, i, kZoneContent,
              static_cast<int>(i) == selected ? uint32_t{kTargetSelected} : 0u);
  }
  return y + rowH + gap;
}

// Lays out two number fields with a sign between and a unit after. With the regular field width of
// 64, counted from controlX, the sign is at 70, the second field runs from 88 to 152, and the unit
// starts at 182. The returned y has no gap added, so each caller adds its own.
float NewAssetView::layoutPair(const kit::Painter& p, float y, const char* label, uint32_t firstField,
                               const char* firstId, const char* firstLabel, int32_t first, uint32_t secondField, const char* secondId,
                               const char* secondLabel, int32_t second, const char* unit) {
  const kit::Type labelType = kit::type(TypeRole::Label, density());
  const float fieldWidth = metricsOf(density()).numberField;
  const float baseline = p.baseline(labelType, y, y + rowH);
  putItem(kItemLabel, left, baseline, controlX, localised(label));
  const int32_t a = addTarget(kRoleTextField, firstId, localised(firstLabel), controlX, y, controlX + fieldWidth,
                              y + rowH, kCodeField, firstField, kZoneContent);
  targets.setValue(a, std::to_string(first).c_str());
  // The right edge of 0 tells the drawing code not to limit the sign's width.
  putItem(kItemSign, controlX + fieldWidth + kSignAfter, baseline, 0, "\u00D7");
  const float secondX = controlX + fieldWidth + kSecondFieldAfter;
  const int32_t b = addTarget(kRoleTextField, secondId, localised(secondLabel), secondX, y, secondX + fieldWidth,
                              y + rowH, kCodeField, secondField, kZoneContent);
  targets.setValue(b, std::to_string(second).c_str());
  putItem(kItemSign, secondX + fieldWidth + kUnitAfter, baseline, right, localised(unit));
  return y + rowH;
}

// The source choice is followed by a file button only when a font file is wanted, and the help
// text below changes with it.
float NewAssetView::layoutFontRows(const kit::Painter& p, float y) {
  static const char* const kKeys[] = {"builtin", "file"};
  // tavlo-texts: every text
  static const char* const kTexts[] = {"Tavlo\u2019s Font", "A Font File"};
  y = layoutSegmented(p, y, "Made From", "newAsset.font", kCodeFont, kKeys, kTexts, 2, fontFromFile ? 1 : 0);
  const kit::Sizes& s = kit::sizes(density());
  if (fontFromFile) {
    const char* choose = localised("Choose a File\u2026");
    const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, choose, kit::Icon::None, false);
    addTarget(kRoleButton, "newAsset.chooseFile", choose, controlX, y, controlX + w, y + s.buttonHeight,
              kCodeChooseFile, 0, kZoneContent);
    // The chosen file's name stands beside the button, on the button's text baseline, and is
    // limited at the right margin.
    if (!fontFileName.empty()) {
      const kit::Type body = kit::type(TypeRole::Body, density());
      putItem(kItemSecondary, controlX + w + kFileNameAfter, p.baseline(body, y, y + s.buttonHeight), right,
              fontFileName);
    }
    y += s.buttonHeight + kButtonBelow;
  }
  const char* help = fontFromFile
                         ? "A TrueType or OpenType file. It is kept in the project, so the font can be made again."
                         : "An 8-pixel font for every letter on a keyboard; change it in the Font pane.";
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const float line = lineHeight(p, caption);
  for (const std::string& text :
       kit::wrapLines(p, caption, localised(help), std::max(kLeastWrap, right - controlX), kMostLines)) {
    putItem(kItemSecondary, controlX, y + ascentOf(p, caption), right, text);
    y += line;
  }
  return y + gap;
}

float NewAssetView::layoutImageRows(const kit::Painter& p, float y) {
  const Metrics& m = metricsOf(density());
  y = layoutPair(p, y, "Size", kFieldWidth, "newAsset.width", "Width", options.width, kFieldHeight, "newAsset.height",
                 "Height", options.height, "px") +
      kPairBelow;
  float x = controlX;
  // Presets that would pass the right margin are left out, so a narrow sheet shows fewer. The
  // target carries the index into kSizePresets, not the size.
  for (uint32_t i = 0; i < std::size(kSizePresets) && x + m.presetWidth <= right; ++i) {
    const int32_t n = kSizePresets[i];
    char id[32];
    char words[32];
    std::snprintf(id, sizeof id, "newAsset.size.%d", n);
    std::snprintf(words, sizeof words, "%d \u00D7 %d", n, n);
    // A preset is marked only when both sides match it, so 32 by 16 marks none.
    const bool on = options.width == n && options.height == n;
    addTarget(kRoleButton, id, words, x, y, x + m.presetWidth, y + m.presetHeight, kCodeSize, i, kZoneContent,
              on ? uint32_t{kTargetSelected} : 0u);
    x += m.presetWidth + kPresetGap;
  }
  y += m.presetHeight + gap + kPresetsBelow;
  static const char* const kKeys[] = {"transparent", "black", "white"};
  // tavlo-texts: every text
  static const char* const kTexts[] = {"Transparent", "Black", "White"};
  // The fill option doubles as the segment index, so these lists must keep the order of the fill
  // colours that imageFiles() uses.
  y = layoutSegmented(p, y, "Background", "newAsset.background", kCodeBackground, kKeys, kTexts, 3, options.fill);
  const kit::Type labelType = kit::type(TypeRole::Label, density());
  putItem(kItemLabel, left, p.baseline(labelType, y, y + rowH), controlX, localised("Palette"));
  const std::string shown = paletteWord(options.palette);
  // A long palette name cannot push the button past the right margin.
  const float w = std::min(form::menuButtonWidth(p, shown.c_str()), right - controlX);
  const float h = kit::sizes(density()).buttonHeight;
  const float top = y + std::floor((rowH - h) / 2);
  const int32_t t = addTarget(kRoleButton, "newAsset.palette", localised("Palette"), controlX, top, controlX + w,
                              top + h, kCodePalette, 0, kZoneContent);
  targets.setValue(t, shown.c_str());
  return y + rowH + gap;
}

// Stacks the tileset choices by folder, the house tiles, the note, the cell size and the grid. The
// last entry of thumbs is the house tiles' own; the loops and place() depend on that position.
float NewAssetView::layoutTilemapRows(const kit::Painter& p, float y) {
  const kit::Type labelType = kit::type(TypeRole::Label, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const char* houseWord = localised("Tavlo\u2019s Tiles");
  const std::string chosen = options.houseTiles ? std::string(houseWord) : options.tileset;
  putItem(kItemHeading, left, p.baseline(labelType, y, y + rowH), right,
          std::string(localised("Tileset")) + " \u00B7 " + chosen);
  y += rowH;

  layoutThumbMetrics(contentWidth);
  const float captionLine = lineHeight(p, caption);
  const float tileHeight = thumbPictureHeight + kCaptionAbove + captionLine + kCaptionBetween + captionLine +
                           kCaptionBelow;
  const float gridTop = y;
  // The list is added with no height so that it precedes its children; its real extent is filled
  // in after the last row.
  const int32_t container = addTarget(kRoleList, "newAsset.tileset", localised("Tileset"), left, y, right, y, 0, 0,
                                      kZoneContent);
  targets.setValue(container, chosen.c_str());
  const int32_t outer = sheetTarget;
  sheetTarget = container;  // the thumbs are the list's children
  uint32_t column = 0;
  // Does nothing at the start of a row, so it can be called before headings and after a full row
  // without leaving an empty one.
  const auto endRow = [&] {
    if (column == 0) return;
    column = 0;
    y += tileHeight + kThumbRowGap;
  };
  const auto heading = [&](const std::string& text) {
    putItem(kItemGroupHeading, left, y + ascentOf(p, caption), right, text);
    y += captionLine + 4;
  };
  // Puts one thumb at the current column, moving to a new row first if its span does not fit, and
  // closes the row once it is full.
  const auto place = [&](uint32_t index, uint32_t span) {
    const Thumb& thumb = thumbs[index];
    const bool houseThumb = index + 1 == thumbs.size();
    if (column + span > thumbColumns) endRow();
    const float x0 = left + static_cast<float>(column) * (thumbWidth + kThumbGap);
    // A span also takes in the gaps it crosses: two columns of 81 make 170.
    const float w = static_cast<float>(span) * thumbWidth + static_cast<float>(span - 1) * kThumbGap;
    const std::string id = "newAsset.tileset." + (houseThumb ? std::string("tavlo") : thumb.name);
    const size_t slash = thumb.name.rfind('/');
    // Only the part after the last slash is shown, so "a/b" reads "b", while the target's id keeps
    // the full name.
    const std::string label = houseThumb ? std::string(houseWord)
                                         : (slash == std::string::npos ? thumb.name : thumb.name.substr(slash + 1));
    const std::string value =
        houseThumb ? houseWords(thumb.tiles, house.style, house.palette) : tileWords(thumb.tiles);
    // While the house tiles are chosen no project thumb is marked, even if options.tileset still
    // names one.
    const bool on = houseThumb ? options.houseTiles : (!options.houseTiles && thumb.name == options.tileset);
    const int32_t t = addTarget(kRoleListItem, id.c_str(), label.c_str(), x0, y, x0 + w, y + tileHeight, kCodeTileset,
                                index, kZoneContent, on ? uint32_t{kTargetSelected} : 0u);
    targets.setValue(t, value.c_str());
    column += span;
    if (column >= thumbColumns) endRow();
  };
  for (uint32_t i = 0; i + 1 < thumbs.size(); ++i) {
    // A heading appears wherever the folder differs from the thumb before, so thumbs of one folder
    // must be adjacent or its heading is repeated.
    if (i == 0 || thumbs[i].folder != thumbs[i - 1].folder) {
      endRow();
      if (thumbs[i].folder.empty()) {
        heading(localised("In this project"));
      } else {
        const packs::Pack* pack = packs::find(thumbs[i].folder);
        // A folder that matches no known pack is headed by its own name.
        heading(pack != nullptr ? pack->title : thumbs[i].folder);
      }
    }
    place(i, 1);
  }
  endRow();
  heading(localised("From Tavlo"));
  // The check for an empty list keeps size() - 1 from wrapping around. The house thumb spans two
  // columns, which gives its longer caption more room.
  if (!thumbs.empty()) place(static_cast<uint32_t>(thumbs.size() - 1), thumbColumns > 1 ? 2 : 1);
  endRow();
  // Restores the dialog as parent, so the controls after the thumbnails do not become children of
  // the list.
  sheetTarget = outer;
  Target& list = targets.targets[container];
  list.y0 = gridTop;
  // The last endRow() added a gap below its row, which does not belong to the list.
  list.y1 = y - kThumbRowGap;

  // The note under the thumbnails.
  const bool houseNote = options.houseTiles;
  noteHouse = houseNote;
  // The same string is inserted into the note and later searched for by drawContent() to highlight
  // it.
  noteFile = (houseNote ? house.name : options.tileset) + ".png";
  const char* format = houseNote ? "Create also adds {file}, in the project\u2019s art style, yours to redraw."
                                 : "The map uses {file} as it is. Nothing else is added.";
  const L10nArg argument{"file", 0, noteFile.c_str(), 0};
  const std::string note = formatted(localised(format), &argument, 1);
  const float icon = kNoteIcon[touch ? 1 : 0];
  const float textX = left + kNotePad + icon + kNoteIconGap;
  const std::vector<std::string> lines =
      kit::wrapLines(p, caption, note.c_str(), std::max(kLeastWrap, right - kNotePad - textX), kMostLines);
  noteBox[0] = left;
  noteBox[1] = y;
  noteBox[2] = right;
  // The box grows with the wrapped lines, with the padding above and below.
  noteBox[3] = y + 2 * kNotePad + captionLine * static_cast<float>(lines.size());
  noteShown = true;
  float lineTop = y + kNotePad;
  for (const std::string& line : lines) {
    putItem(kItemNote, textX, lineTop + ascentOf(p, caption), right - kNotePad, line);
    lineTop += captionLine;
  }
  y = noteBox[3] + kNoteBelow;

  const char* const* labels = newasset::kCellSegmentLabels;
  // Stays -1 when the cell size is not among the listed ones, and then no segment is highlighted.
  int selected = -1;
  for (uint32_t i = 0; i < std::size(newasset::kCellSegments); ++i) {
    if (newasset::kCellSegments[i] == options.cellSize) selected = static_cast<int>(i);
  }
  // The cell labels are numbers, so one list serves both as target ids and as shown words.
  y = layoutSegmented(p, y, "Cell Size", "newAsset.cell", kCodeCell, labels, labels,
                      static_cast<uint32_t>(std::size(newasset::kCellSegments)), selected);
  return layoutPair(p, y, "Grid", kFieldColumns, "newAsset.columns", "Columns", options.columns, kFieldRows,
                    "newAsset.rows", "Rows", options.rows, "cells") +
         gap;
}

// Hashes the state that should bring about a new layout. A member that layout() newly depends on
// has to be mixed in here too, or a change to it leaves the old targets in place.
uint64_t NewAssetView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  mix(&h, width);
  mix(&h, height);
  mix(&h, touch);
  mix(&h, sheetWindow);
  mix(&h, options.kind);
  mixText(&h, options.name);
  mix(&h, options.width);
  mix(&h, options.height);
  mix(&h, options.fill);
  mixText(&h, options.palette);
  mixText(&h, options.tileset);
  mix(&h, options.cellSize);
  mix(&h, options.rows);
  mix(&h, options.columns);
  mix(&h, fontFromFile);
  mixText(&h, fontFileName);
  mixText(&h, problem);
  mixText(&h, message);
  mix(&h, options.houseTiles);
  // A serial stands in for the thumbnails, whose names and pixels are not hashed.
  mix(&h, thumbSerial);
  mixText(&h, house.name);
  // Included so that a changed fit counts as a new layout; the second pass takes the key again
  // with the fitted height in it.
  mix(&h, fittedCardHeight);
  // Only open or closed matters to the layout; drawContent() mixes the serial itself into its own
  // key.
  const bool fieldOpen = fieldSerial != 0;
  mix(&h, fieldOpen);
  mix(&h, editingField);
  return h;
}

}  // namespace tvu
