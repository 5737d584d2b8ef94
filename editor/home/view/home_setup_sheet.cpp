// The new-project setup sheet: the name, the starter grid with the chosen
// starter's details and guide, its art in five looks, the palette and screen
// size, the mechanics it may include, and the foot with Create.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/assets/art_role.h"
#include "editor/capi/tvu_art.h"
#include "editor/home/basics/home_tables.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/picture/palette.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"

namespace tvu::home {
namespace {

// Styles are numbered from 0 to 4. The tile width in layoutSetupArt subtracts four gaps for these
// five tiles, so the two numbers must change together.
constexpr uint32_t kStyleCount = 5;
constexpr uint32_t kGeneratedStyle = 1;
constexpr uint32_t kOneBitStyle = 2;
// With this style chosen, layoutSetupLook leaves out the palette picker.
constexpr uint32_t kPlaceholderStyle = 4;
// Limits how many lines a starter's caption may add to the height of the grid rows.
constexpr size_t kMostCaptionLines = 4;
constexpr float kHalfGap = 24;  // between the palette and the screen halves

// setupSizes fills these fields by position, so a new or moved field must be changed in both of
// its lists as well.
struct Sizes {
  float sectionGap, gridGap, panelPadding, chipHeight, tileGap, sizeField, includeRow, scrollMargin;
};

// Touch gets larger controls and gaps but a smaller scroll margin, 24 against 32.
Sizes setupSizes(bool touch) {
  if (touch) return {22, 14, 14, 26, 12, 92, 40, 24};
  return {18, 12, 12, 22, 10, 72, 28, 32};
}

}  // namespace

// Turns the stored style key into its number. An unknown key gives 0, so callers always get a
// number below kStyleCount.
uint32_t HomeView::currentStyle() const {
  for (uint32_t s = 0; s < kStyleCount; ++s) {
    if (setup.style == art::styleKey(s)) return s;
  }
  return 0;
}

// A preset of 0 or more is an explicit choice and wins over the size. A negative one means none
// was made, and the preset is worked out from width and height.
int32_t HomeView::effectivePreset() const {
  return setup.preset >= 0 ? setup.preset : sizePresetFor(setup.width, setup.height);
}

// Lays the sheet out from top to bottom, each section returning the y where the next one starts.
// The height is known only after the foot, so everything is recorded at a provisional place and
// moved at the end, either by the scroll margin or by placeSheet.
void HomeView::layoutSetup(const kit::Painter& p) {
  const Metrics m = metrics();
  const Sizes s = setupSizes(touch);
  // The counts before the sheet adds anything. The final move starts from them, so the targets and
  // marks of the view behind stay where they are.
  const uint32_t firstTarget = targets.count;
  const size_t firstMark = marks.size();
  // Leaves 16 on each side in a narrow view: a width of 600 gives a sheet of 568.
  const float sheetW = std::min(width - 32, touch ? 760.0f : 720.0f);
  int32_t container = -1;
  float y = sheetFrame(p, tr("New Project"), platformKind != kPlatformMac, &container, sheetW);
  const float x0 = sheetRect[0] + m.sheetInset;
  const float x1 = sheetRect[2] - m.sheetInset;
  const float column = x1 - x0;
  const float fieldHeight = kit::sizes(p.density).fieldHeight;

  y += labelBlock(p, tr("Name"), nullptr, x0, y, column);
  const int32_t name = control(container, kSheetLayer, kRoleTextField, kNameField, 0, "home.setup.name", tr("Name"),
                               x0, y, x1, y + fieldHeight, false, 0, kFieldActions);
  targets.setValue(name, setup.name.c_str());
  // Focus goes to the name field only on the first layout of this sheet. Without the check each
  // relayout would pull focus back to it.
  if (focusedSheet != kSheetSetup) {
    focusId = targets.targets[name].id;
    focusedSheet = kSheetSetup;
  }
  y += fieldHeight + s.sectionGap;

  y += labelBlock(p, tr("Start from"), nullptr, x0, y, column);
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  // Up to eight starters fit in two rows of four. A ninth switches to five columns, if the sheet
  // is at least 720 wide.
  const uint32_t columns = sheetW >= 720 && starters.size() > 8 ? 5 : 4;
  // Rounded down so that a row never exceeds the column: 672 wide with five cards and gaps of 12
  // gives 124.8, so 124.
  const float cardW =
      std::floor((column - static_cast<float>(columns - 1) * s.gridGap) / static_cast<float>(columns));
  const kit::Type captionType = kit::type(kit::TypeRole::Caption, p.density);
  std::vector<std::string> captions;
  size_t lines = 1;
  // All captions are measured before any card is placed, because the longest one sets the height
  // of every row.
  for (const Item& item : starters) {
    const Starter* parsed = model.starter(item.id);
    // A starter that model.starter does not return keeps its place with an empty caption, so
    // captions and starters share the same index.
    captions.push_back(parsed ? verbWords(parsed->verb) : std::string());
    lines = std::max(lines, kit::wrapLines(p, captionType, captions.back().c_str(), cardW, kMostCaptionLines).size());
  }
  lines = std::min(lines, kMostCaptionLines);
  // The height of the caption lines after the first: a three-line caption adds two.
  const float extra = static_cast<float>(lines - 1) * m.captionLine;
  // The distance from one row's top to the next: a 16:9 cover, 8 of space, the title, the caption
  // lines and the gap. A card 124 wide has a cover 70 high.
  const float pitch = std::round(9 * cardW / 16) + 8 + m.titleLine + m.captionLine * static_cast<float>(lines) +
                      s.gridGap;
  for (size_t i = 0; i < starters.size(); ++i) {
    const Item& item = starters[i];
    const float x = x0 + static_cast<float>(i % columns) * (cardW + s.gridGap);
    const float top = y + static_cast<float>(i / columns) * pitch;
    layoutCard(p, 3, 0, static_cast<uint32_t>(i), kSheetLayer, false, x, top, cardW, starterTitle(item), captions[i],
               starterCover(item), item.flags, "home.setup.starter." + item.id, container, 0);
    if (lines > 1) {
      // Both lines change the card and target that layoutCard has just added, so nothing may be
      // added between that call and here.
      cards.back().wrapCaption = 1;
      targets.targets[targets.count - 1].y1 += extra;
    }
  }
  // Rounds up: nine starters in five columns make two rows. The last row's gap is then taken off,
  // and an empty list leaves gridBottom at y.
  const size_t rows = (starters.size() + columns - 1) / columns;
  const float gridBottom = rows == 0 ? y : y + static_cast<float>(rows) * pitch - s.gridGap;
  // layoutSetupDetail reads its item without a null test, so it may be called only when the chosen
  // starter is in the list.
  y = model.find(TVU_HOME_STARTERS, setup.starter.c_str()) ? layoutSetupDetail(p, container, x0, x1, gridBottom + 12)
                                                            : gridBottom + 12;
  y = layoutSetupArt(p, container, x0, x1, y);
  y = layoutSetupLook(p, container, x0, x1, y);
  y = layoutSetupInclude(p, container, x0, x1, y);

  rect(kSheetLayer, sheetRect[0], y, sheetRect[2], y + 1, 0, &Theme::separator, 1, false);
  const float footTop = y + m.sheetInset - 4;
  const bool mac = platformKind == kPlatformMac;
  const uint32_t buttonsBefore = targets.count;
  float controlHeight = 0;
  if (mac) {
    const uint32_t types[] = {kCancel, kCreate};
    const std::string labels[] = {tr("Cancel"), tr("Create")};
    const kit::ButtonKind kinds[] = {kit::ButtonKind::Secondary, kit::ButtonKind::Primary};
    controlHeight = footButtons(p, footTop, types, labels, kinds, 2);
  } else {
    const uint32_t types[] = {kCreate};
    const std::string labels[] = {tr("Create")};
    const kit::ButtonKind kinds[] = {kit::ButtonKind::Primary};
    controlHeight = footButtons(p, footTop, types, labels, kinds, 1);
  }
  float buttonsLeft = x1;
  // The note gets the room left of the leftmost foot button, however many buttons there are. The
  // max keeps its width from going negative on a narrow sheet.
  for (uint32_t i = buttonsBefore; i < targets.count; ++i) buttonsLeft = std::min(buttonsLeft, targets.targets[i].x0);
  const float noteWidth = std::max(0.0f, buttonsLeft - 10 - x0 - 16);
  const float noteHeight = para(p, kSheetLayer, x0, footTop + 2, noteWidth, captionType, tr("Opens unsaved."),
                                &Theme::textSecondary, nullptr);
  const float sheetH = footTop + std::max(noteHeight, controlHeight) + m.sheetInset;

  // A sheet 700 high with a margin of 32 needs a view at least 764 high to be placed without
  // scrolling.
  if (height < sheetH + 2 * s.scrollMargin) {
    // Too tall for the view: the whole sheet scrolls, starting at the margin.
    targets.targets[container].y1 = sheetH;
    // The range includes the container, so its bottom, set to sheetH just before, ends at the
    // margin plus sheetH like sheetRect. Marks move by the same amount to stay under their
    // targets, while cards refer to their target by id.
    for (uint32_t i = firstTarget; i < targets.count; ++i) {
      Target& t = targets.targets[i];
      t.y0 += s.scrollMargin;
      t.y1 += s.scrollMargin;
      t.scrolls = 1;
    }
    for (size_t i = firstMark; i < marks.size(); ++i) {
      marks[i].y0 += s.scrollMargin;
      marks[i].y1 += s.scrollMargin;
    }
    sheetRect[1] = s.scrollMargin;
    sheetRect[3] = s.scrollMargin + sheetH;
    contentHeight = sheetRect[3];
  } else {
    placeSheet(firstTarget, firstMark, container, false, sheetH);
  }
}

// Draws the chosen starter's panel: the description, chips and link to the finished game at the
// left, the guide at the right if there is one. Returns the y one section gap below the panel.
float HomeView::layoutSetupDetail(const kit::Painter& p, int32_t container, float x0, float x1, float top) {
  const Sizes s = setupSizes(touch);
  const Item* item = model.find(TVU_HOME_STARTERS, setup.starter.c_str());
  const Starter* parsed = model.starter(setup.starter);
  // The place in the mark list where the panel's background goes later, once the height of its
  // contents is known.
  const size_t background = marks.size();
  const float ix0 = x0 + s.panelPadding;
  const float ix1 = x1 - s.panelPadding;
  const float iy = top + s.panelPadding;
  float leftRight = ix1;
  float guideBottom = iy;
  if (parsed && !parsed->guideSteps.empty()) {
    // The guide takes the right part: with 600 inside the padding, the left column is 360 wide and
    // the guide starts at 376. Without a guide, leftRight stays at the full inner width.
    leftRight = ix0 + std::floor((ix1 - ix0) * 0.6f);
    const float gx0 = leftRight + 16;
    const float size = touch ? 14 : 12;
    Mark icon;
    icon.kind = 3;
    icon.layer = kSheetLayer;
    icon.icon = static_cast<uint8_t>(kit::Icon::Help);
    icon.color = &Theme::textSecondary;
    // For an icon mark x0 and y0 hold the centre and radius holds the full size, unlike a
    // rectangle mark, where they are the corner and the rounding.
    icon.x0 = gx0 + size / 2;
    icon.y0 = iy + size / 2 + 2;
    icon.radius = size;
    marks.push_back(icon);
    const kit::Type bold = kit::labelBold(p.density);
    words(kSheetLayer, gx0 + size + 6, p.baseline(bold, iy, iy + size + 4), bold, 0, tr("Guide"), &Theme::text, 0, 1);
    float sy = iy + size + 10;
    for (size_t i = 0; i < parsed->guideSteps.size(); ++i) {
      // tavlo-texts: from the starters' guide steps, listed with the data files
      const std::string step = std::to_string(i + 1) + ". " + tr(parsed->guideSteps[i].c_str());
      // para returns the height it used, so a step that wraps pushes the following ones down.
      sy += para(p, kSheetLayer, gx0, sy, ix1 - gx0, kit::type(kit::TypeRole::Caption, p.density), step, &Theme::text,
                 nullptr) +
            4;
    }
    // Takes off the gap added after the last step, so it does not make the panel taller.
    guideBottom = sy - 4;
  }
  // tavlo-texts: from the starters' descriptions, listed with the data files
  const std::string about = parsed && !parsed->description.empty() ? tr(parsed->description.c_str())
                                                                    : tr(item->caption.c_str());  // tavlo-texts: from the data files
  float y = iy + para(p, kSheetLayer, ix0, iy, leftRight - ix0, kit::type(kit::TypeRole::Body, p.density), about,
                      &Theme::text, nullptr) +
            8;
  // The item can be in the list without parsed details. Then the panel shows just its caption,
  // with no chips and no link.
  if (parsed) {
    const kit::Type chipType = kit::type(kit::TypeRole::Caption, p.density);
    const float iconSize = touch ? 14 : 12;
    const float room = touch ? 19 : 17;
    float x = ix0;
    bool chip = false;
    // Places a chip at x and moves x past it, so the order of calls is the order on screen. A text
    // 60 wide with an icon makes a chip of 97 with a pointer, and the next one starts 105 further
    // on.
    auto addChip = [&](const std::string& text, kit::Icon glyph, bool highlighted) {
      const float iconRoom = glyph == kit::Icon::None ? 0 : room;
      const float w = 10 + iconRoom + p.measure(chipType, text.c_str()).width + 10;
      const float r = s.chipHeight / 2;
      rect(kSheetLayer, x, y, x + w, y + s.chipHeight, r, highlighted ? &Theme::accentTint : &Theme::fill, 1, false);
      if (highlighted) rect(kSheetLayer, x, y, x + w, y + s.chipHeight, r, &Theme::accentOutline, 1, true);
      if (glyph != kit::Icon::None) {
        Mark icon;
        icon.kind = 3;
        icon.layer = kSheetLayer;
        icon.icon = static_cast<uint8_t>(glyph);
        icon.color = &Theme::text;
        // Leaves 5 between icon and text. With a pointer the centre is at x + 16, so the 12 wide
        // icon ends at x + 22 and the text starts at x + 27.
        icon.x0 = x + 10 + iconRoom / 2 - 2.5f;
        icon.y0 = y + s.chipHeight / 2;
        icon.radius = iconSize;
        marks.push_back(icon);
      }
      words(kSheetLayer, x + 10 + iconRoom, p.baseline(chipType, y, y + s.chipHeight), chipType, 0, text,
            highlighted ? &Theme::accentInk : &Theme::text, 0, 1);
      x += w + 8;
      chip = true;
    };
    const std::string controls = controlsWords(parsed->controls);
    if (!controls.empty()) {
      // Any controls value other than these two gets the keys icon.
      const kit::Icon glyph = parsed->controls == "touch"        ? kit::Icon::Touch
                              : parsed->controls == "one-button" ? kit::Icon::OneButton
                                                                 : kit::Icon::Keys;
      addChip(controls, glyph, false);
    }
    if (parsed->goodFirst) addChip(goodFirstWords(), kit::Icon::None, true);
    // A count below one is left out.
    if (parsed->lines >= 1) {
      const L10nArg args[] = {{"count", 1, nullptr, parsed->lines}};
      char text[128];
      l10nFormat(text, sizeof text,
                 l10nLookupPlural(l10nHash("{count} lines to read"), "{count} lines to read", "{count} lines to read",
                                  parsed->lines),
                 args, 1);
      // After a chip x is already 8 past its edge, so this leaves a gap of 10. With no chip the
      // text starts 2 inside the column.
      words(kSheetLayer, chip ? x - 8 + 10 : ix0 + 2, p.baseline(chipType, y, y + s.chipHeight), chipType, 0, text,
            &Theme::text, 0, 1);
    }
    // The row's height is added even when it has no chip or count, so the link below keeps its
    // place.
    y += s.chipHeight;
    const std::vector<Item>& games = model.lists[TVU_HOME_GAMES];
    const auto game = std::find_if(games.begin(), games.end(), [&](const Item& g) {
      // An empty counterpart matches no game, not even one with an empty id.
      return !parsed->counterpart.empty() && g.id == parsed->counterpart;
    });
    if (game != games.end()) {
      const L10nArg args[] = {{"title", 0, game->title.c_str(), 0}};
      char label[512];
      l10nFormat(label, sizeof label, tr("Play the finished one: {title}").c_str(), args, 1);
      const kit::Type linkType = kit::type(kit::TypeRole::Label, p.density);
      // The link starts 6 left of the column, so this limit puts its right edge at leftRight at
      // the furthest and keeps it out of the guide.
      const float w = std::min(p.measure(linkType, label).width + 18 + 6, leftRight - ix0 + 6);
      const float ly = y + 8;
      control(container, kSheetLayer, kRoleLink, kFinishedLink, 0, "home.setup.finished", label, ix0 - 6, ly,
              ix0 - 6 + w, ly + (touch ? 32 : 24), false, 0, kActionPress);
      y = ly + (touch ? 32 : 24);
    }
  }
  // The taller of the two columns decides the panel's bottom edge.
  const float bottom = std::max(y, guideBottom) + s.panelPadding;
  Mark panel;
  panel.kind = 0;
  panel.layer = kSheetLayer;
  panel.color = &Theme::fill;
  panel.x0 = x0;
  panel.y0 = top;
  panel.x1 = x1;
  panel.y1 = bottom;
  panel.radius = 12;
  // Drawn behind the panel's contents, which were recorded first.
  marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(background), panel);
  return bottom + s.sectionGap;
}

// Lays out the art section: a label, the seed controls for the generated look, and a row of style
// tiles. A starter with no art gives y back unchanged, so the section takes no space.
float HomeView::layoutSetupArt(const kit::Painter& p, int32_t container, float x0, float x1, float y) {
  const Metrics m = metrics();
  const Sizes s = setupSizes(touch);
  const Starter* parsed = model.starter(setup.starter);
  if (!parsed || parsed->art.empty()) return y;
  const uint32_t current = currentStyle();
  // With the generated look the seed and Another stand at the right of the Art
  // label, level with its last line, so the sheet is as tall as with the other
  // looks and Create stays in view.
  const bool seeded = current == kGeneratedStyle;
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
  char line[160] = {};
  const std::string another = tr("Another");
  float bx = x1;
  float lineX = x1;
  if (seeded) {
    const L10nArg args[] = {{"style", 0, tvu_art_style_name(kGeneratedStyle), 0},
                            {"seed", 1, nullptr, static_cast<int64_t>(setup.seed)}};
    l10nFormat(line, sizeof line, tr("{style} \u00b7 seed {seed}").c_str(), args, 2);
    // Worked out from the right edge inwards: the button ends at x1, and the seed text ends 12
    // before it. With x1 at 700, a button of 90 and a text of 100, the button starts at 610 and
    // the text at 498.
    bx = x1 - kit::buttonWidth(p, kit::ButtonKind::Secondary, another.c_str(), kit::Icon::Restart, false);
    lineX = bx - 12 - p.measure(caption, line).width;
  }
  const float labelTop = y;
  // With the seed shown, the label's width stops 12 before the seed text so that the two do not
  // overlap.
  const float block = labelBlock(p, tr("Art"), tr("The same game in five looks").c_str(), x0, y,
                                 seeded ? std::max(0.0f, lineX - 12 - x0) : x1 - x0);
  if (seeded) {
    // Puts the button's bottom 6 above the tiles, or 8 on touch.
    const float by = labelTop + block - (touch ? 8 : 6) - controlHeight;
    words(kSheetLayer, lineX, p.baseline(caption, by, by + controlHeight), caption, 0, line, &Theme::textSecondary, 0,
          1);
    control(container, kSheetLayer, kRoleButton, kAnotherSeed, static_cast<uint32_t>(kit::ButtonKind::Secondary),
            "home.setup.art.another", another, bx, by, x1, by + controlHeight, false, 0, kActionPress);
  }
  y += block;
  const float tileW = std::floor((x1 - x0 - 4 * s.tileGap) / kStyleCount);
  const float coverH = std::round(9 * tileW / 16);
  uint32_t slot = 0;
  for (uint32_t style = 0; style < kStyleCount; ++style) {
    const uint32_t cover = artCover(*parsed, style, setup.palette, setup.seed);
    // A style without a cover is skipped. The slot moves on only for tiles that are drawn, so no
    // hole is left, while the control still carries the real style number: without style 2, style
    // 3 takes the third place and still reports 3.
    if (cover == 0) continue;
    const float x = x0 + static_cast<float>(slot++) * (tileW + s.tileGap);
    const std::string title = tvu_art_style_name(style);
    const int32_t at = control(container, kSheetLayer, kRoleRadio, kArtStyle, style,
                               std::string("home.setup.art.") + art::styleKey(style), title, x, y, x + tileW,
                               y + coverH + 6 + m.titleLine, false,
                               style == current ? static_cast<uint32_t>(kTargetSelected) : 0u, kActionPress);
    Card card;
    // The card is tied to its target by id, so it stays matched when the sheet is moved.
    card.target = targets.targets[at].id;
    card.kind = 3;
    card.title = title;
    card.cover = cover;
    card.coverHeight = coverH;
    cards.push_back(std::move(card));
  }
  y += coverH + 6 + m.titleLine + 8;
  // The 8 added above is taken off again, so the next section starts one section gap below the
  // tile titles.
  return y + s.sectionGap - 8;
}

// Lays out the palette at the left and the screen size at the right from the same y, and returns
// the y below the deeper half.
float HomeView::layoutSetupLook(const kit::Painter& p, int32_t container, float x0, float x1, float y) {
  const Sizes s = setupSizes(touch);
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  const float fieldHeight = kit::sizes(p.density).fieldHeight;
  const float half = std::floor((x1 - x0 - kHalfGap) / 2);
  const uint32_t style = currentStyle();
  float leftBottom = y;
  // Without the palette, leftBottom stays at y and the screen half keeps its place at the right.
  if (style != kPlaceholderStyle) {
    const float top = y + labelBlock(p, style == kOneBitStyle ? tr("Colours") : tr("Palette"),
                                     tr("The art is drawn in its colours, and so is what you draw").c_str(), x0, y,
                                     half);
    const pixel::Palette& palette = pixel::paletteNamed(setup.palette.c_str());
    const std::string name = tr(palette.name);
    const float swatches = static_cast<float>(std::min(palette.count, kMostSwatches)) * (touch ? 13.0f : 11.0f);
    // Room for the name, 22 more and the swatches, but no more than the half. With a pointer, four
    // colours add 44, so a plain button of 80 becomes 154 wide.
    const float w =
        std::min(half, kit::buttonWidth(p, kit::ButtonKind::Secondary, name.c_str(), kit::Icon::None, false) + 22 +
                           swatches + 8);
    const int32_t at = control(container, kSheetLayer, kRoleButton, kPalettePicker, 0, "home.setup.palette",
                               tr("Palette"), x0, top, x0 + w, top + controlHeight, false, 0, kActionPress);
    targets.setValue(at, name.c_str());
    leftBottom = top + controlHeight;
  }
  const float rx = x0 + half + kHalfGap;
  const float top = y + labelBlock(p, tr("Screen"), tr("Game pixels, scaled up to fit any screen").c_str(), rx, y, half);
  const int32_t preset = effectivePreset();
  uint32_t count = 0;
  const SizePreset* presets = sizePresets(&count);
  std::string text = tr("Custom");
  // Only a preset in this range is used as an index into the list. The numbers shown come from the
  // setup, not from the preset.
  if (preset >= 0 && preset < kCustomPreset) {
    char sized[160];
    std::snprintf(sized, sizeof sized, "%s \u00b7 %d \u00d7 %d", tr(presets[preset].title).c_str(), setup.width,
                  setup.height);
    text = sized;
  }
  const float w =
      std::min(half, kit::buttonWidth(p, kit::ButtonKind::Secondary, text.c_str(), kit::Icon::None, false) + 22);
  const int32_t screen = control(container, kSheetLayer, kRoleButton, kScreenPicker, 0, "home.setup.screen",
                                 tr("Screen"), rx, top, rx + w, top + controlHeight, false, 0, kActionPress);
  targets.setValue(screen, text.c_str());
  float rightBottom = top + controlHeight;
  // The two size fields appear only for Custom. The text set on them here is what requestTextField
  // opens with, and fieldEnded writes an accepted number back to the setup.
  if (preset == kCustomPreset) {
    const float fy = rightBottom + 8;
    const int32_t wide = control(container, kSheetLayer, kRoleTextField, kWidthField, 0, "home.setup.width",
                                 tr("Width"), rx, fy, rx + s.sizeField, fy + fieldHeight, false, 0, kFieldActions);
    targets.setValue(wide, std::to_string(setup.width).c_str());
    const kit::Type label = kit::type(kit::TypeRole::Label, p.density);
    const float timesX = rx + s.sizeField + 6;
    words(kSheetLayer, timesX, p.baseline(label, fy, fy + fieldHeight), label, 0, "\u00d7", &Theme::textSecondary, 0,
          1);
    // The second field starts after the measured width of the sign, so the gaps on both sides stay
    // at 6 in any font size.
    const float hx = timesX + p.measure(label, "\u00d7").width + 6;
    const int32_t high = control(container, kSheetLayer, kRoleTextField, kHeightField, 0, "home.setup.height",
                                 tr("Height"), hx, fy, hx + s.sizeField, fy + fieldHeight, false, 0, kFieldActions);
    targets.setValue(high, std::to_string(setup.height).c_str());
    rightBottom = fy + fieldHeight;
  }
  return std::max(leftBottom, rightBottom) + s.sectionGap;
}

// Collects the mechanics first, those the starter already has before those that can be added, and
// then places them in rows that wrap. With no starter or no entries, y is returned unchanged and
// no label is drawn.
float HomeView::layoutSetupInclude(const kit::Painter& p, int32_t container, float x0, float x1, float y) {
  const Sizes s = setupSizes(touch);
  const Starter* parsed = model.starter(setup.starter);
  if (!parsed) return y;
  struct Entry {
    std::string name;
    std::string title;
    uint32_t type;
    uint32_t value;
  };
  std::vector<Entry> entries;
  for (const std::string& name : parsed->mechanics) {
    // Of the starter's own mechanics, only those that includeCandidate accepts and findMechanic
    // knows are listed.
    const packs::Mechanic* known = includeCandidate(name) ? packs::findMechanic(name) : nullptr;
    if (known) entries.push_back({name, mechanics::title(*known), kIncludedAlready, 0});
  }
  for (size_t i = 0; i < parsed->include.size(); ++i) {
    const packs::Mechanic* known = packs::findMechanic(parsed->include[i]);
    // The value is the index in the starter's include list, not in entries, so it stays right when
    // an unknown name before it is skipped.
    if (known) entries.push_back({parsed->include[i], mechanics::title(*known), kIncludeOption, static_cast<uint32_t>(i)});
  }
  if (entries.empty()) return y;
  y += labelBlock(p, tr("Include"), tr("Mechanics, added as code you can read").c_str(), x0, y, x1 - x0);
  const kit::Type label = kit::type(kit::TypeRole::Label, p.density);
  const std::string inStarter = tr("in this starter");
  const float inStarterW = p.measure(kit::type(kit::TypeRole::Caption, p.density), inStarter.c_str()).width;
  float x = x0;
  float top = y;
  for (const Entry& e : entries) {
    // What the starter already has always counts as chosen; an option does only if its name is in
    // setup.include.
    const bool chosen = e.type == kIncludedAlready ||
                        std::find(setup.include.begin(), setup.include.end(), e.name) != setup.include.end();
    // With a pointer, a title 70 wide takes 98 as an open option and 116 once chosen. The width
    // can therefore change with a press and move later entries to another row.
    float w = p.measure(label, e.title.c_str()).width + 28;
    if (e.type == kIncludedAlready) w += 6 + inStarterW;
    if (e.type == kIncludeOption && chosen) w += touch ? 20 : 18;
    // The first test keeps an entry wider than the whole row on the current line, where a break
    // would only leave an empty row.
    if (x > x0 && x + w > x1) {
      x = x0;
      top += s.includeRow + 8;
    }
    const int32_t at = control(container, kSheetLayer, kRoleCheckbox, e.type, e.value, "home.setup.include." + e.name,
                               e.title, x, top, x + w, top + s.includeRow, false,
                               chosen ? static_cast<uint32_t>(kTargetSelected) : 0u,
                               e.type == kIncludedAlready ? 0u : static_cast<uint32_t>(kActionPress));
    if (e.type == kIncludedAlready) {
      // A mechanic that is already included is shown ticked but disabled and without a press
      // action, so it cannot be taken out here.
      targets.targets[at].flags |= kTargetDisabled;
      targets.setValue(at, inStarter.c_str());
    }
    x += w + 8;
  }
  // top is still the top of the last row, so that row's height is added before the gap.
  return top + s.includeRow + s.sectionGap;
}

}  // namespace tvu::home
