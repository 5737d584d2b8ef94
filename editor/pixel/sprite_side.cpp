// The sprite view's side panel and animation strip laid out: colour wells,
// hex text, palette button and swatch grid; the layer list with its header,
// rows kept in sight of the active layer and whole-row scrolling; the
// animation tabs, playback controls and frame cells.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/kit_buttons.h"
#include "editor/picture/palette.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Each measure with a Touch twin is picked by the view's touch flag where it is used; those
// without a twin serve both densities. All are in the same units as sideArea and footArea.
constexpr float kSideInset = 12;
constexpr float kSideInsetTouch = 14;
constexpr float kWell = 26;
constexpr float kWellTouch = 40;
constexpr float kWellGap = 4;
constexpr float kHexGap = 8;
constexpr float kAfterWells = 12;
constexpr float kAfterWellsTouch = 16;
constexpr float kPaletteButtonPad = 16;
constexpr float kPaletteButtonHeight = 20;
constexpr float kPaletteButtonHeightTouch = 32;
// Step from the top of the palette button to the swatch grid, not a height of its own: 26 is the
// button's 20 plus 6 of air, and the touch value 38 is 32 plus 6. Change it together with the
// button height.
constexpr float kPaletteRow = 26;
constexpr float kPaletteRowTouch = 38;
// Replaces the kit's swatch size while the tray is shown, whatever the touch flag says.
constexpr float kTraySwatch = 40;
constexpr float kSwatchGap = 6;
constexpr float kSwatchGapTouch = 8;
constexpr float kSectionEnd = 16;
constexpr float kSectionEndTouch = 20;
constexpr float kPanelFoot = 4;  // kept free at the bottom of the side panel
constexpr float kLayerHeader = 22;
constexpr float kLayerHeaderTouch = 32;
constexpr float kRowGap = 2;
constexpr float kRowInset = 6;
// The column count is used as a divisor and, less one, as the room for recent colours, so it must
// not reach zero. Two columns leave the clear cell and one recent colour in the first row.
constexpr uint32_t kMinSwatchColumns = 2;
// The animation strip.
constexpr float kFootEdge = 12;
constexpr float kFootTop = 4;
constexpr float kFootRowsGap = 8;
constexpr float kFrameCell = 36;
constexpr float kFrameCellTouch = 52;
constexpr float kFrameGap = 6;
constexpr float kTabPad = 20;
constexpr float kTabPadTouch = 28;
constexpr float kTabGap = 4;
constexpr float kTitleGap = 12;
constexpr float kControlGap = 4;
constexpr float kFpsGap = 6;
constexpr float kAddTilesGap = 8;
// This bit is put into the palette button's flags word beside the kit's own target flags, so it
// has to stay distinct from the bits used there.
constexpr uint32_t kSideTargetOpensMenu = 8;

// The number goes through the translated pattern, so 12 reads "12 fps" in the untranslated
// wording. layoutFoot measures this text to size the button and drawFoot prints the same text from
// the target's value.
std::string fpsWords(int32_t fps) { return filled("{fps} fps", {numberArg("fps", fps)}); }

}  // namespace

// Runs a cursor y down the panel and registers a target for each piece; drawSide later paints from
// those targets. Colours come first because the layer section starts where they end; without
// colours the layers start at the top inset. Parents are added before their children, since a
// child needs the parent's index.
void SpriteView::layoutSide(bool colours, bool layers) {
  const kit::Density d = density();
  const kit::Sizes& sz = kit::sizes(d);
  // Nothing recorded here is shown: the buffer exists so that a painter can measure text. It is
  // destroyed at the end of the method, so an early return in between would skip that.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float* S = sideArea;
  const float inset = touch ? kSideInsetTouch : kSideInset;
  const float xL = S[0] + inset;
  const float xR = S[2] - inset;
  float y = S[1] + inset;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);

  if (colours) {
    // The group starts with no height, its bottom equal to its top, because its real extent
    // depends on text and swatches. The bottom is filled in once the section is done.
    const int32_t group =
        addTarget(-1, kRoleGroup, "sprite.colors", localised("Colours"), S[0], S[1], S[2], S[1], 0, kLayerSide, 0, 0);
    const float w = touch ? kWellTouch : kWell;
    const float ctl = sz.buttonHeight;
    const std::string hex = hexWords(doc.colour);
    const std::string secondHex = hexWords(doc.secondColour);
    const int32_t well = addTarget(group, kRoleButton, "sprite.color", localised("Colour"), xL, y, xL + w, y + w,
                                   kActionPress, kLayerSide, kTagColour, 0);
    targets.setValue(well, hex.c_str());
    const float swapX = xL + w + kWellGap;
    // Centres the button on the wells whichever is taller. With wells of 26 and a button of 30, it
    // starts 2 above y.
    const float swapY = y + (w - ctl) / 2;
    addTarget(group, kRoleButton, "sprite.swap", localised("Swap Colours (X)"), swapX, swapY, swapX + ctl, swapY + ctl,
              kActionPress, kLayerSide, kTagSwap, 0);
    const float secondX = swapX + ctl + kWellGap;
    const int32_t second = addTarget(group, kRoleButton, "sprite.backgroundColor", localised("Background Colour"),
                                     secondX, y, secondX + w, y + w, kActionPress, kLayerSide, kTagSecondColour, 0);
    targets.setValue(second, secondHex.c_str());
    const TVUTextMetrics m = p.measure(caption, hex.c_str());
    const float hexX = secondX + w + kHexGap;
    // The hex text stands right of the second well when its whole width fits before the inset.
    // Otherwise it goes under the wells at the left edge, and y moves down by its height and gap
    // so that the palette row clears it.
    if (hexX + m.width <= xR) {
      addTarget(group, kRoleText, "sprite.hex", hex.c_str(), hexX, y, hexX + m.width, y + w, 0, kLayerSide, kTagHex, 0);
    } else {
      const float textHeight = m.ascent + m.descent;
      const float top = y + w + kWellGap;
      addTarget(group, kRoleText, "sprite.hex", hex.c_str(), xL, top, xL + m.width, top + textHeight, 0, kLayerSide,
                kTagHex, 0);
      y += textHeight + kWellGap;
    }
    y += w + (touch ? kAfterWellsTouch : kAfterWells);

    const char* paletteName = localised(paletteNamed(doc.palette.c_str()).name);
    // The button is as wide as the translated palette name plus padding and is anchored at the
    // right edge, so a longer name makes it grow to the left, towards the heading drawSide paints
    // on the same row.
    const float buttonWidth = p.measure(caption, paletteName).width + kPaletteButtonPad;
    const float buttonHeight = touch ? kPaletteButtonHeightTouch : kPaletteButtonHeight;
    const int32_t palette = addTarget(group, kRoleButton, "sprite.palette", localised("Palette"), xR - buttonWidth, y,
                                      xR, y + buttonHeight, kActionPress | kActionShowMenu, kLayerSide, kTagPalette, 0);
    targets.targets[palette].flags |= kSideTargetOpensMenu;
    // The label says what the control is and the value holds the current choice; drawSide prints
    // the value.
    targets.setValue(palette, paletteName);
    y += touch ? kPaletteRowTouch : kPaletteRow;

    const float side = tray.shown ? kTraySwatch : sz.swatchSize;
    const float gap = touch ? kSwatchGapTouch : kSwatchGap;
    // A row of n cells has n - 1 gaps, so one gap is added to the width before dividing. With 200
    // of width, cells of 20 and gaps of 6, 206 / 26 gives 7 columns taking 176; an eighth would
    // need 202.
    const auto columns =
        std::max<uint32_t>(kMinSwatchColumns, static_cast<uint32_t>(std::floor((xR - xL + gap) / (side + gap))));
    // Cells are numbered row by row from zero, so with 7 columns cell 9 is the third cell of the
    // second row.
    const auto cellX = [&](uint32_t k) { return xL + static_cast<float>(k % columns) * (side + gap); };
    const auto cellY = [&](uint32_t k) { return y + static_cast<float>(k / columns) * (side + gap); };
    // Every swatch equal to the current colour is marked, so a colour found among both the recent
    // ones and the palette shows as chosen twice. The tag is an index that drawSide uses to look
    // the colour up again. The clear cell gets no hex value.
    const auto swatch = [&](uint32_t k, const char* name, const char* label, uint32_t tagKind, uint32_t tag,
                            uint32_t colour) {
      const int32_t i = addTarget(group, kRoleRadio, name, label, cellX(k), cellY(k), cellX(k) + side, cellY(k) + side,
                                  kActionPress, kLayerSide, tagKind, tag);
      if (colour == doc.colour) targets.targets[i].flags |= kTargetSelected | kTargetChecked;
      if (tagKind != kTagClear) targets.setValue(i, hexWords(colour).c_str());
    };
    swatch(0, "sprite.swatch.clear", localised("Transparent"), kTagClear, 0, 0);
    float bottom = cellY(0) + side;
    // The first row holds the clear cell and then the recent colours, so at most columns - 1 of
    // them are listed: 6 when there are 7 columns. Further ones are left out.
    const uint32_t recent = std::min<uint32_t>(static_cast<uint32_t>(doc.recentColours.size()), columns - 1);
    for (uint32_t r = 0; r < recent; ++r) {
      char name[48];
      std::snprintf(name, sizeof name, "sprite.recent.%u", r);
      const std::string label = filled("Recent Colour {number}", {numberArg("number", r + 1)});
      swatch(1 + r, name, label.c_str(), kTagRecent, r, doc.recentColours[r]);
    }
    const Palette& pal = paletteNamed(doc.palette.c_str());
    // Palette colours start at cell number columns, the head of the second row, even when the
    // recent colours do not fill the first.
    for (uint32_t k = 0; k < pal.count; ++k) {
      const uint32_t cell = columns + k;
      // The bottom is updated before the test, so a grid cut off by the panel foot still leaves y
      // below it. The layer header then fails its own fit test and the layer section is left out.
      bottom = cellY(cell) + side;
      if (bottom > S[3] - kPanelFoot) break;
      char name[48];
      std::snprintf(name, sizeof name, "sprite.swatch.%u", k);
      const std::string label = filled("Colour {number}", {numberArg("number", k + 1)});
      swatch(cell, name, label.c_str(), kTagSwatch, k, pal.colours[k]);
    }
    y = bottom + (touch ? kSectionEndTouch : kSectionEnd);
    // Closes the group opened with no height; its extent includes the space after the last swatch
    // row.
    targets.targets[group].y1 = y;
  }

  if (layers) {
    const float h = touch ? kLayerHeaderTouch : kLayerHeader;
    // If even the header does not fit, no list is added, and the scroll position, the row count
    // and the scroll area are left as they were.
    if (y + h <= S[3] - kPanelFoot) {
      const int32_t list = addTarget(-1, kRoleList, "sprite.layers", localised("Layers"), S[0], y, S[2], y + h, 0,
                                     kLayerSide, kTagLayerList, 0);
      addTarget(list, kRoleButton, "sprite.layer.add", localised("Add Layer"), xR - h, y, xR, y + h, kActionPress,
                kLayerSide, kTagLayerAdd, 0);
      const float r = sz.rowHeight;
      const float pitch = r + kRowGap;
      const float t = y + h + kWellGap;
      // Counts whole rows, adding one gap because the last row needs none after it. With 100 free,
      // rows of 28 and a pitch of 30, 102 / 30 gives 3. The result can be negative when the space
      // ends above the first row, hence the clamped copy w beside it.
      const auto v = static_cast<int32_t>(std::floor((S[3] - kPanelFoot - t + kRowGap) / pitch));
      const int32_t w = std::max(v, 0);
      const auto count = static_cast<int32_t>(doc.image.layers.size());
      const int32_t active = doc.image.active;
      // An active index outside the layer list counts as uid 0, standing for no active layer.
      const uint32_t activeUid = active >= 0 && active < count ? doc.image.layers[static_cast<size_t>(active)].uid : 0;
      // The list follows the active layer only when that layer or the number of layers has changed
      // since the last look. Doing it at each layout would pull the list back as soon as the user
      // scrolled the active row out of sight.
      if (activeUid != layerSeenUid || count != layerSeenCount) {
        // Rows run opposite to the stored order: the last layer is row 0. With 5 layers, active
        // index 1 is row 3.
        const int32_t a = count - 1 - active;
        if (a < layerFirst) layerFirst = a;
        // Puts the active row last among those in sight: row 7 with 3 visible rows gives a first
        // row of 5. With no visible row the formula would step past the active one, so it is
        // skipped.
        if (v >= 1 && a >= layerFirst + w) layerFirst = a - w + 1;
        layerSeenUid = activeUid;
        layerSeenCount = count;
      }
      // Keeps the last page full when layers were removed or the panel grew: with 10 layers and 4
      // rows the first row is at most 6.
      layerFirst = std::clamp(layerFirst, 0, std::max(0, count - w));
      layerRows = w;
      // The wheel area is recorded when some rows are hidden. It runs from the header to the very
      // bottom of the panel, so the wheel also works over the space below the rows.
      if (v > 0 && w < count) {
        layerListArea[0] = S[0];
        layerListArea[1] = y;
        layerListArea[2] = S[2];
        layerListArea[3] = S[3];
      }
      float bottom = y + h;
      for (int32_t row = layerFirst; row < count; ++row) {
        const float top = t + static_cast<float>(row - layerFirst) * pitch;
        // The loop ends by position rather than by the row count, so no row is placed across the
        // panel foot.
        if (top + r > S[3] - kPanelFoot) break;
        const int32_t index = count - 1 - row;
        const Layer& layer = doc.image.layers[static_cast<size_t>(index)];
        char name[64];
        // The name is built from the layer's uid, so it stays with the layer when the order
        // changes. The tag carries the index, which holds for the layer list as it is at this
        // layout.
        std::snprintf(name, sizeof name, "sprite.layer.%u", layer.uid);
        const int32_t item =
            addTarget(list, kRoleListItem, name, layer.name.c_str(), S[0] + kRowInset, top, S[2] - kRowInset, top + r,
                      kActionPress, kLayerSide, kTagLayerRow, static_cast<uint32_t>(index));
        if (index == active) targets.targets[item].flags |= kTargetSelected;
        std::snprintf(name, sizeof name, "sprite.layer.%u.visible", layer.uid);
        // The two checkboxes are squares as wide as the row is high, at its left and right ends,
        // and lie inside the row's own target. They are added after it, so drawSide paints them
        // over the row's background.
        const int32_t visible =
            addTarget(item, kRoleCheckbox, name, localised("Visible"), S[0] + kRowInset, top, S[0] + kRowInset + r,
                      top + r, kActionPress, kLayerSide, kTagLayerVisible, static_cast<uint32_t>(index));
        targets.targets[visible].flags |= kTargetTogglePresses | (layer.visible ? uint32_t{kTargetChecked} : 0u);
        std::snprintf(name, sizeof name, "sprite.layer.%u.locked", layer.uid);
        const int32_t locked =
            addTarget(item, kRoleCheckbox, name, localised("Locked"), S[2] - kRowInset - r, top, S[2] - kRowInset,
                      top + r, kActionPress, kLayerSide, kTagLayerLocked, static_cast<uint32_t>(index));
        targets.targets[locked].flags |= kTargetTogglePresses | (layer.locked ? uint32_t{kTargetChecked} : 0u);
        bottom = top + r;
      }
      // The list was added with the height of its header and now reaches to its last placed row;
      // with no rows it keeps the header's height.
      targets.targets[list].y1 = bottom;
      float below = bottom + 4;
      layoutReference(xL, xR, &below);
    }
  }
  scratch.destroy();
}

// Turns wheel movement into whole rows and returns true when the event lies over the scrollable
// list, even if the list is already at its end. The result takes effect through the next layout,
// which places rows from layerFirst.
bool SpriteView::scrollLayers(const TVUEvent& ev) {
  // An area without height means there is nothing to scroll, so the event is left to others.
  if (!(layerListArea[1] < layerListArea[3])) return false;
  if (ev.x < layerListArea[0] || ev.x >= layerListArea[2] || ev.y < layerListArea[1] || ev.y >= layerListArea[3]) {
    return false;
  }
  // This must equal the row pitch in layoutSide, or the wheel would move by something other than
  // the rows seen.
  const float pitch = kit::sizes(density()).rowHeight + kRowGap;
  const int32_t before = layerFirst;
  // Small movements add up until they make a row. With a pitch of 30, a movement of -40 advances
  // one row and keeps -10, and a further -20 then completes the next row.
  wheelRest += ev.dy;
  while (wheelRest <= -pitch) {
    wheelRest += pitch;
    layerFirst += 1;
  }
  while (wheelRest >= pitch) {
    wheelRest -= pitch;
    layerFirst -= 1;
  }
  const int32_t last = std::max(0, static_cast<int32_t>(doc.image.layers.size()) - layerRows);
  // Hitting either end drops the remainder, so turning the wheel back does not first have to undo
  // movement that had no effect.
  if (layerFirst < 0 || layerFirst > last) {
    layerFirst = std::clamp(layerFirst, 0, last);
    wheelRest = 0;
  }
  if (layerFirst != before) markLayout();
  return true;
}

// Measures all tabs and controls first to choose an arrangement, then places tabs from the left
// and controls from the right. It leaves footTitle, footControlsBelow, tabsEnd and framesEnd for
// drawFoot, which must therefore run after it.
void SpriteView::layoutFoot() {
  const kit::Density d = density();
  const kit::Sizes& sz = kit::sizes(d);
  const float ctl = sz.buttonHeight;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const float* F = footArea;
  const float R = F[2] - kFootEdge;
  const float tabTop = F[1] + kFootTop;
  const float frameTop = tabTop + ctl + kFootRowsGap;
  const float frameSide = touch ? kFrameCellTouch : kFrameCell;
  const float tabPad = touch ? kTabPadTouch : kTabPad;
  const int32_t group = addTarget(-1, kRoleGroup, "sprite.animation", localised("Animation"), F[0], F[1], F[2], F[3], 0,
                                  kLayerFoot, 0, 0);

  // No valid current clip means that the whole sheet is shown: the sheet tab is selected, and
  // onion skin, speed and play are disabled.
  const bool hasClip = doc.currentClip >= 0 && doc.currentClip < static_cast<int32_t>(doc.clips.size());
  const Clip* clip = hasClip ? &doc.clips[static_cast<size_t>(doc.currentClip)] : nullptr;
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  // Reaches from the strip's left edge to the end of the title, as the title is drawn 12 in and
  // kTitleGap is 12 as well. A title 70 wide gives 82, and the tabs then start at 94.
  const float title = p.measure(kit::labelBold(d), localised("Animation")).width + kTitleGap;
  const float sheetTab = p.measure(label, localised("Sheet")).width + tabPad;
  // The full width of the tab row: sheet tab, each clip tab with the gap before it, and the add
  // button. It has to match the placement below, or the choice of arrangement would be wrong.
  float tabs = sheetTab + kTabGap + ctl;
  for (const Clip& c : doc.clips) tabs += p.measure(label, c.name.c_str()).width + tabPad + kTabGap;
  const std::string fps = fpsWords(clip ? clip->fps : kDefaultFps);
  const float fpsWidth = p.measure(kit::type(kit::TypeRole::Caption, d), fps.c_str()).width + tabPad;
  // Sums the controls with the same gaps that the placement below steps through, so L is the left
  // edge of the play button when the controls share the tab row.
  const float controls = ctl + kControlGap + ctl + kFpsGap + fpsWidth + kFpsGap + ctl;
  const float L = R - controls;
  // The title is the first thing to give way. With L at 300, title at 82 and tabs of 200, 302 is
  // too much, so the title goes; 220 still fits, so the controls stay. Tabs of 290 would need 310
  // and send the controls down to the frame row.
  footTitle = title + kTitleGap + tabs + kFootRowsGap <= L;
  footControlsBelow = !footTitle && L < tabs + kTitleGap + kFootRowsGap;
  const float limit = footControlsBelow ? R : L - kFootRowsGap;

  float x = footTitle ? title + kTitleGap : kFootEdge;
  const int32_t sheet = addTarget(group, kRoleTab, "sprite.clip.sheet", localised("Whole Sheet"), x, tabTop,
                                  x + sheetTab, tabTop + ctl, kActionPress, kLayerFoot, kTagSheetTab, 0);
  if (!hasClip) targets.targets[sheet].flags |= kTargetSelected;
  x += sheetTab;
  for (size_t i = 0; i < doc.clips.size(); ++i) {
    const Clip& c = doc.clips[i];
    const float w = p.measure(label, c.name.c_str()).width + tabPad;
    const bool current = static_cast<int32_t>(i) == doc.currentClip;
    const float x0 = x + kTabGap;
    // A clip tab is dropped if it would leave no room for the add button, but the current one is
    // placed regardless. The loop goes on after a dropped tab because a later one may be shorter
    // or be the current one.
    if (x0 + w + kTabGap + ctl > limit && !current) continue;
    char name[48];
    std::snprintf(name, sizeof name, "sprite.clip.%zu", i);
    const int32_t tab = addTarget(group, kRoleTab, name, c.name.c_str(), x0, tabTop, x0 + w, tabTop + ctl, kActionPress,
                                  kLayerFoot, kTagClipTab, static_cast<uint32_t>(i));
    if (current) targets.targets[tab].flags |= kTargetSelected;
    x = x0 + w;
  }
  const float addX = x + kTabGap;
  addTarget(group, kRoleButton, "sprite.clip.add", localised("New Animation"), addX, tabTop, addX + ctl, tabTop + ctl,
            kActionPress, kLayerFoot, kTagClipAdd, 0);
  tabsEnd = addX + ctl;
  // Offered while the whole sheet is shown and cells are selected. It was not counted in the row's
  // width, so it is left out when it does not fit.
  if (!hasClip && !selectedCells.empty()) {
    const float w =
        std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Add to Animation"), kit::Icon::Add, true));
    const float x0 = tabsEnd + kAddTilesGap;
    if (x0 + w <= limit) {
      const float small = sz.smallButtonHeight;
      const float y0 = tabTop + (ctl - small) / 2;
      addTarget(group, kRoleButton, "sprite.addTiles", localised("Add to Animation"), x0, y0, x0 + w, y0 + small,
                kActionPress, kLayerFoot, kTagAddTiles, 0);
      tabsEnd = x0 + w;
    }
  }

  // When moved down, the controls are centred on the frame cells: a cell of 36 and a button of 28
  // put them 4 below the row's top.
  const float controlTop = footControlsBelow ? frameTop + (frameSide - ctl) / 2 : tabTop;
  float cx = R;
  // Places a control with its right edge at cx but does not move cx. The calls therefore run from
  // right to left, and each caller steps cx by the width just placed plus a gap.
  const auto control = [&](const char* name, const char* text, uint32_t role, float w, uint32_t tagKind, bool enabled,
                           bool checked) {
    const int32_t i = addTarget(group, role, name, text, cx - w, controlTop, cx, controlTop + ctl, kActionPress,
                                kLayerFoot, tagKind, 0);
    Target& t = targets.targets[i];
    if (!enabled) t.flags |= kTargetDisabled;
    if (role == kRoleCheckbox) t.flags |= kTargetTogglePresses | (checked ? uint32_t{kTargetChecked} : 0u);
    return i;
  };
  control("sprite.isolate", localised("Isolate Frame"), kRoleCheckbox, ctl, kTagIsolate, !doc.frameRect().empty(),
          isolate);
  cx -= ctl + kControlGap;
  control("sprite.onion", localised("Onion Skin"), kRoleCheckbox, ctl, kTagOnion, hasClip, doc.onionSkin);
  cx -= ctl + kFpsGap;
  const int32_t fpsButton =
      control("sprite.fps", localised("Frames per Second"), kRoleButton, fpsWidth, kTagFps, hasClip, false);
  targets.targets[fpsButton].actions |= kActionShowMenu;
  targets.setValue(fpsButton, fps.c_str());
  cx -= fpsWidth + kFpsGap;
  // Playing needs at least two frames to alternate between.
  const int32_t play = control("sprite.play", localised(doc.playing ? "Pause" : "Play"), kRoleButton, ctl, kTagPlay,
                               clip != nullptr && clip->frames.size() >= 2, false);
  // With the controls in the frame row, the frames must end 12 before the play button, the
  // leftmost control; otherwise they may use the full width.
  framesEnd = footControlsBelow ? targets.targets[play].x0 - kFootEdge : R;

  if (clip != nullptr) {
    float fx = kFootEdge;
    for (size_t i = 0; i < clip->frames.size(); ++i) {
      // Each cell must leave room for the Add Frame cell after it. With framesEnd at 200 and cells
      // of 36, cells start at 12, 54 and 96; a fourth would end at 174, past 158, so Add Frame
      // takes that place. Frames beyond it get no target.
      if (fx + frameSide > framesEnd - frameSide - kFrameGap) break;
      char name[48];
      std::snprintf(name, sizeof name, "sprite.frame.%zu", i);
      const std::string text = filled("Frame {frame}", {numberArg("frame", static_cast<int64_t>(i) + 1)});
      const int32_t cell =
          addTarget(group, kRoleRadio, name, text.c_str(), fx, frameTop, fx + frameSide, frameTop + frameSide,
                    kActionPress, kLayerFoot, kTagFrame, static_cast<uint32_t>(i));
      if (static_cast<int32_t>(i) == doc.currentFrame) targets.targets[cell].flags |= kTargetSelected | kTargetChecked;
      fx += frameSide + kFrameGap;
    }
    addTarget(group, kRoleButton, "sprite.frame.add", localised("Add Frame"), fx, frameTop, fx + frameSide,
              frameTop + frameSide, kActionPress, kLayerFoot, kTagFrameAdd, 0);
  }
  scratch.destroy();
}

}  // namespace tvu::pixel
