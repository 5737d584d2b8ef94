// The things layer's context menu and its answers, the activation of the
// things side panel, the edit capsule and the New Kind card, and the card
// itself: its choice of name, sprite and frame, its layout and drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/window/command_table.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/platforms.h"
#include "editor/pixel/menu_rows.h"
#include "editor/pixel/sheet_card.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

// One edit row of the things menu: the Mac's hint and the Windows chord it is on.
struct EditRow {
  // Comes back to thingsMenuChosen when the row is picked, so an id used here needs a case in that
  // switch, or the pick ends in its default and returns false.
  uint32_t id;
  const char* title;
  // Shown as it stands after the title; hinted uses it on every platform but Windows and the web.
  const char* mac;
  // A chord in words that hinted passes through commandKeysText first, so it has to stay in the
  // form that function reads.
  const char* windows;
};

// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kCutRow = {tilemap::kMenuThingsCut, "Cut", "\u2318X", "ctrl+X"};
// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kCopyRow = {tilemap::kMenuThingsCopy, "Copy", "\u2318C", "ctrl+C"};
// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kPasteRow = {tilemap::kMenuThingsPaste, "Paste", "\u2318V", "ctrl+V"};
// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kDeleteRow = {tilemap::kMenuThingsDelete, "Delete", "\u232B", "Delete"};
// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kSelectAllRow = {tilemap::kMenuThingsSelectAll, "Select All Things", "\u2318A", "ctrl+A"};
// tavlo-texts: texts at 2 (the menu's title, through a variable)
constexpr EditRow kDeselectRow = {tilemap::kMenuThingsDeselect, "Deselect", "\u2318D", "ctrl+D"};

// Mouse then touch.
constexpr float kKindCardWidth[2] = {340, 400};
constexpr float kCardPadding[2] = {16, 20};
constexpr float kCardLabels[2] = {88, 104};
// Title band, three rows and foot are stacked in layoutKindCard to give the card's height; a
// fourth row there means changing the count of three in that sum too.
constexpr float kCardTitleBand = 28;
// Room between the frame row and the buttons for the note, which drawKindCard sets from kNoteFrom
// to kNoteTo under the frame row.
constexpr float kCardFoot = 42;
constexpr float kCardRowGap = 10;
constexpr float kCardTopKeep = 8;
// Space between the two frame buttons; the frame number is centred in it, 22 from either button.
constexpr float kKindCardFrameGap = 44;
constexpr float kKindCardButtonGap = 8;
constexpr float kProbeGap = 12;
constexpr float kNoteFrom = 8;
constexpr float kNoteTo = 26;
constexpr uint32_t kOpensMenu = 8;

// The hint the host platform shows: the Mac's and the iPad's glyphs, Windows' and the web's chord words.
std::string hinted(const EditRow& row, uint32_t platform) {
  // tavlo-texts: from kCutRow and the other edit rows, each marked
  std::string title = std::string(localised(row.title)) + "\t";
  // The tab parts the title from its key hint within one string. Platforms other than Windows and
  // the web take the glyph as written.
  if (platform != kPlatformWindows && platform != kPlatformWeb) return title + row.mac;
  Array<char> keys{};
  // The web asks for the Windows wording too, since the platform passed is fixed and not the
  // host's. The array is filled by the call and has to be destroyed by hand once its text is
  // copied into the title.
  commandKeysText(row.windows, kPlatformWindows, true, keys);
  title += keys.data ? keys.data : "";
  keys.destroy();
  return title;
}

// Cuts a title to at most kTitleBytes without splitting a UTF-8 character, which a plain resize
// could do in a long or accented name. Callers add the tab and key hint after the cut, so a long
// name can't push the hint off.
std::string fittedTitle(std::string text) {
  text.resize(tvUtf8FitLength(text, tilemap::kTitleBytes));
  return text;
}

}  // namespace

// Settles the selection and the name the menu speaks of before building the rows, because both
// decide which rows are enabled or present. The pick arrives later in thingsMenuChosen, which
// knows only the row's id and reads menuName for the rest.
void TilemapView::openThingsMenu(float x, float y) {
  TilemapDoc& d = document;
  int32_t row = 0;
  int32_t column = 0;
  cellAt(x, y, &row, &column);
  const TileThing* under = d.thingAt(row, column);
  // A thing already in the selection leaves it alone, so a menu opened on one of five selected
  // things still cuts all five. An unselected thing becomes the selection first.
  if (under != nullptr && !d.thingSelected(row, column)) d.selectThing(row, column, false);
  // Cleared so that a name from an earlier menu can't linger; an empty name leaves out both rows
  // that need one.
  menuName.clear();
  if (under != nullptr) {
    // The thing under the pointer gives the name first. With an empty cell there, a single
    // selected thing gives it; with none or several selected the name stays empty.
    menuName = under->name;
  } else if (d.thingSelection.size() == 1) {
    const TileThing* only = d.thingAt(d.thingSelection[0].first, d.thingSelection[0].second);
    if (only != nullptr) menuName = only->name;
  }
  // Taken after selectThing, so a menu opened on an unselected thing has Cut, Copy and Delete
  // enabled at once.
  const bool selected = !d.thingSelection.empty();
  MenuRows rows;
  rows.add(kCutRow.id, hinted(kCutRow, hostPlatform), selected);
  rows.add(kCopyRow.id, hinted(kCopyRow, hostPlatform), selected);
  // Paste hangs on the things clipboard alone and works with nothing selected.
  rows.add(kPasteRow.id, hinted(kPasteRow, hostPlatform), thingClipboard().full);
  rows.add(kDeleteRow.id, hinted(kDeleteRow, hostPlatform), selected);
  rows.separator();
  rows.add(kSelectAllRow.id, hinted(kSelectAllRow, hostPlatform), !d.things.empty());
  rows.add(kDeselectRow.id, hinted(kDeselectRow, hostPlatform), selected);
  if (!menuName.empty()) {
    rows.separator();
    rows.add(tilemap::kMenuThingsPickName,
             fittedTitle(filled("Pick \u201C{name}\u201D to Place", {textArg("name", menuName.c_str())})) + "\tI", true);
    rows.add(tilemap::kMenuThingsSelectName, fittedTitle(filled("Select All \u201C{name}\u201D", {textArg("name", menuName.c_str())})),
             true);
  }
  rows.separator();
  rows.add(tilemap::kMenuThingsShowNames, std::string(localised("Show Names")) + "\tN", true, d.showNames);
  rows.add(tilemap::kMenuThingsTilesLayer, std::string(localised("Show Tiles Layer")) + "\tL", true);
  rows.request(*this, x, y);
  d.viewGeneration += 1;
  edited();
}

// Answers two menus: the things menu and the sprite menu of the New Kind card, whose ids form a
// range of their own that is tested first. Returns false for an id of neither.
bool TilemapView::thingsMenuChosen(uint32_t id) {
  TilemapDoc& d = document;
  if (id >= tilemap::kMenuKindSpriteBase && id < tilemap::kMenuKindSpriteBase + tilemap::kMaxKindSpriteRows) {
    // The id carries the list index: kMenuKindSpriteBase + 3 stands for kindCardSprites[3]. The
    // index is checked against the list as it is now, and one past its end changes nothing though
    // the id still counts as answered.
    const size_t i = id - tilemap::kMenuKindSpriteBase;
    if (i < kindCardSprites.size()) {
      kindCardSprite = static_cast<int32_t>(i);
      // Back to the first frame, because the old frame number may lie past the end of the new
      // sprite.
      kindCardFrame = 0;
    }
    edited();
    return true;
  }
  switch (id) {
    case tilemap::kMenuThingsCut: return thingsCommand(TVU_PIXEL_CUT);
    case tilemap::kMenuThingsCopy: return thingsCommand(TVU_PIXEL_COPY);
    case tilemap::kMenuThingsPaste: return thingsCommand(TVU_PIXEL_PASTE);
    case tilemap::kMenuThingsDelete: return thingsCommand(TVU_PIXEL_CLEAR_SELECTION);
    case tilemap::kMenuThingsSelectAll: return thingsCommand(TVU_PIXEL_SELECT_ALL);
    case tilemap::kMenuThingsDeselect: return thingsCommand(TVU_PIXEL_DESELECT);
    case tilemap::kMenuThingsPickName:
      // Uses the name kept by openThingsMenu, not the selection, and takes up the pencil so the
      // named thing can be placed straight away.
      d.brushName = menuName;
      d.tool = kToolPencil;
      break;
    case tilemap::kMenuThingsSelectName: d.selectThingsNamed(menuName); break;
    case tilemap::kMenuThingsShowNames: d.showNames = !d.showNames; break;
    // Returns at once, passing by the generation step and edited() below that the name rows share.
    case tilemap::kMenuThingsTilesLayer: setLayer(false); return true;
    default: return false;
  }
  d.viewGeneration += 1;
  edited();
  return true;
}

// Runs the press on a target laid out by layoutThingsSide, layoutCapsule or layoutKindCard.
// data[0] tells which control it is and data[1] is an index for palette cells and count rows.
// Cases that return hand the whole job on; those that break share the generation step and edited()
// at the end.
bool TilemapView::thingsActivate(const Target& target) {
  TilemapDoc& d = document;
  const uint32_t tag = target.data[1];
  switch (target.data[0]) {
    case tilemap::kTagPaletteEntry:
      // The index dates from the last layout, so it is checked against the palette as it is now
      // before use.
      if (tag < palette.size()) {
        d.brushName = palette[tag].name;
        d.tool = kToolPencil;
      }
      break;
    case tilemap::kTagNewKindButton: openKindCard(); return true;
    case tilemap::kTagDeleteThings: return command(TVU_PIXEL_CLEAR_SELECTION);
    case tilemap::kTagCountRow: {
      // Counted afresh, yet in the same order as at layout because thingCounts sorts by name; as
      // long as the things haven't changed, the index still means the row that was pressed.
      const std::vector<ThingCount> counts = thingCounts();
      if (tag < counts.size()) {
        d.selectThingsNamed(counts[tag].name);
        // Switches to the select tool, as the press has just made a selection instead of choosing
        // what to place.
        d.tool = kToolSelect;
      }
      break;
    }
    case tilemap::kTagNewSprite: requestOpen(6, "image", nullptr); return true;
    case tilemap::kTagAddPack: requestOpen(14, "file.asset-packs", nullptr); return true;
    case tilemap::kTagUndo: return command(TVU_PIXEL_UNDO);
    case tilemap::kTagRedo: return command(TVU_PIXEL_REDO);
    case tilemap::kTagCut: return command(TVU_PIXEL_CUT);
    case tilemap::kTagCopy: return command(TVU_PIXEL_COPY);
    case tilemap::kTagPaste: return command(TVU_PIXEL_PASTE);
    case tilemap::kTagDelete: return command(TVU_PIXEL_CLEAR_SELECTION);
    case tilemap::kTagKindName:
      requestField(&target.x0, kindCardName.c_str(), localised("Name"), 0, false);
      return true;
    case tilemap::kTagKindSprite: {
      MenuRows rows;
      // Capped to the id range thingsMenuChosen takes as sprite rows; a row beyond it would carry
      // an id with another meaning or none. Sprites past the cap can't be picked here, though
      // openKindCard may still start on one.
      const size_t shown = std::min<size_t>(kindCardSprites.size(), tilemap::kMaxKindSpriteRows);
      for (size_t i = 0; i < shown; ++i) {
        // tavlo-texts: no text: the project's own sprite names
        rows.add(tilemap::kMenuKindSpriteBase + static_cast<uint32_t>(i), kindCardSprites[i], true,
                 static_cast<int32_t>(i) == kindCardSprite);
      }
      // Opens from the lower left corner of the button, so the menu hangs under it.
      rows.request(*this, target.x0, target.y1);
      return true;
    }
    // Stops at frame 0, while the other button stops at the last frame: with 4 frames the number
    // runs from 0 to 3.
    case tilemap::kTagKindFrameLess: kindCardFrame = std::max(0, kindCardFrame - 1); break;
    case tilemap::kTagKindFrameMore:
      if (kindCardFrame + 1 < kindCardFrames()) kindCardFrame += 1;
      break;
    // Only hides the card. Its name, sprite and frame stay as they are until openKindCard resets
    // them.
    case tilemap::kTagKindCancel: kindCardOpen = false; break;
    case tilemap::kTagKindAdd: addKindFromCard(); return true;
    default: return false;
  }
  d.viewGeneration += 1;
  edited();
  return true;
}

// Builds a look name for a kind that isn't in the document yet: sprite "slime" at frame 2 gives
// byte 1, "slime", byte 2, "2". The preview can then use the same look lookup as placed things.
// Empty when the chosen index has no sprite, which callers test first.
std::string TilemapView::kindProbe() const {
  if (kindCardSprite < 0 || kindCardSprite >= static_cast<int32_t>(kindCardSprites.size())) return std::string();
  return std::string(1, '\x01') + kindCardSprites[kindCardSprite] + '\x02' + std::to_string(kindCardFrame);
}

// Asks the look of the probe how many frames it has. Without a sprite or a usable look the answer
// is 1, so at frame 0 the Next Frame button is disabled.
int32_t TilemapView::kindCardFrames() {
  const std::string probe = kindProbe();
  if (probe.empty()) return 1;
  const ThingLook* look = okLook(probe);
  return look ? look->frames : 1;
}

// Starts the card afresh on every opening. The palette is synced first, because the sprite list is
// copied from it, leaving out the entries that are kinds themselves.
void TilemapView::openKindCard() {
  syncPalette();
  kindCardSprites.clear();
  for (const ThingPaletteEntry& entry : palette) {
    if (!entry.isKind) kindCardSprites.push_back(entry.name);
  }
  kindCardOpen = true;
  kindCardName.clear();
  // Index 0 holds even with an empty list, so each reader checks the index against the list's size
  // before using it.
  kindCardSprite = 0;
  kindCardFrame = 0;
  const TileKind* kind = document.kindNamed(document.brushName);
  // Begins with the sprite of the current brush: a kind gives the sprite it is drawn with,
  // anything else is looked for by its own name. If no sprite matches, the first one stays chosen.
  const std::string& wanted = kind ? kind->sprite : document.brushName;
  for (size_t i = 0; i < kindCardSprites.size(); ++i) {
    if (kindCardSprites[i] == wanted) kindCardSprite = static_cast<int32_t>(i);
  }
  focusId = 0;
  document.viewGeneration += 1;
  edited();
}

// A name clashes with a kind in the document or with a sprite, since things are found by one name
// whichever it belongs to. An empty name isn't taken, which keeps the red note off a fresh card;
// kindCardReady turns it down on its own.
bool TilemapView::kindNameTaken() const {
  const std::string& name = kindCardName;
  if (name.empty()) return false;
  if (document.kindNamed(name) != nullptr) return true;
  return std::find(kindCardSprites.begin(), kindCardSprites.end(), name) != kindCardSprites.end();
}

// Decides both whether Add Kind is enabled and whether addKindFromCard goes ahead. It also proves
// the sprite index, which addKindFromCard relies on.
bool TilemapView::kindCardReady() const {
  return kindCardSprite >= 0 && kindCardSprite < static_cast<int32_t>(kindCardSprites.size()) &&
         !kindCardName.empty() && !kindNameTaken();
}

void TilemapView::addKindFromCard() {
  // The order of the test matters: only after kindCardReady is the sprite list indexed. If addKind
  // refuses, the card stays open with its entries kept.
  if (kindCardReady() && document.addKind(kindCardName, kindCardSprites[kindCardSprite], kindCardFrame)) {
    kindCardOpen = false;
    // The palette is synced once the kind is in the document, so the new kind is there when it
    // becomes the brush.
    syncPalette();
    document.brushName = kindCardName;
  }
  document.viewGeneration += 1;
  edited();
}

// Sets kindCardRect and adds the card's targets; drawKindCard draws from both, so it has to run
// after this. Rows are stacked down from the title band, while the buttons are placed up from the
// bottom edge.
void TilemapView::layoutKindCard() {
  const int t = touch ? 1 : 0;
  const kit::Sizes& k = kit::sizes(density());
  const float p = kCardPadding[t];
  const float ctl = k.buttonHeight;
  const float pitch = k.fieldHeight + kCardRowGap;
  const float w = kKindCardWidth[t];
  const float h = 2 * p + kCardTitleBand + 3 * pitch + kCardFoot + ctl;
  const float x0 = std::floor((canvasArea[0] + canvasArea[2]) / 2 - w / 2);
  // Centred in the canvas, but at least 8 below its top: on a canvas lower than the card, the
  // title and name stay in view and the overflow goes to the bottom.
  const float y0 = std::max(canvasArea[1] + kCardTopKeep, std::floor((canvasArea[1] + canvasArea[3]) / 2 - h / 2));
  kindCardRect[0] = x0;
  kindCardRect[1] = y0;
  kindCardRect[2] = x0 + w;
  kindCardRect[3] = y0 + h;
  const int32_t card = addTarget(-1, kRoleDialog, "tilemap.newKind", localised("New Kind"), x0, y0, x0 + w, y0 + h, 0,
                                 tilemap::kLayerSheet, 0, 0);
  targets.targets[card].flags = kTargetModal;
  // With a mouse the controls run from 16 + 88 = 104 to 340 - 16 = 324 across the card, with touch
  // from 124 to 380. The labels are drawn in the space to the left.
  const float left = x0 + p + kCardLabels[t];
  const float right = x0 + w - p;
  float y = y0 + p + kCardTitleBand;
  const int32_t name = addTarget(card, kRoleTextField, "tilemap.newKind.name", localised("Name"), left, y, right,
                                 y + k.fieldHeight, kActionPress, tilemap::kLayerSheet, tilemap::kTagKindName, 0);
  targets.setValue(name, kindCardName.c_str());
  y += pitch;
  const std::string sprite = kindCardSprite >= 0 && kindCardSprite < static_cast<int32_t>(kindCardSprites.size())
                                 ? kindCardSprites[kindCardSprite]
                                 : std::string();
  const int32_t menu = addTarget(card, kRoleButton, "tilemap.newKind.sprite", localised("Drawn with"), left, y, right,
                                 y + ctl, kActionPress | kActionShowMenu, tilemap::kLayerSheet, tilemap::kTagKindSprite, 0);
  targets.setValue(menu, sprite.c_str());
  // Sets the flags outright, so the disabled bit for an empty sprite list has to be joined in here
  // and not added by a second assignment.
  targets.targets[menu].flags = kOpensMenu | (kindCardSprites.empty() ? uint32_t{kTargetDisabled} : 0u);
  y += pitch;
  const std::string frame = std::to_string(kindCardFrame);
  const int32_t less = addTarget(card, kRoleButton, "tilemap.newKind.frameLess", localised("Previous Frame"), left, y,
                                 left + ctl, y + ctl, kActionPress, tilemap::kLayerSheet, tilemap::kTagKindFrameLess, 0);
  targets.setValue(less, frame.c_str());
  if (kindCardFrame < 1) targets.targets[less].flags = kTargetDisabled;
  const float moreLeft = left + ctl + kKindCardFrameGap;
  const int32_t more = addTarget(card, kRoleButton, "tilemap.newKind.frameMore", localised("Next Frame"), moreLeft, y,
                                 moreLeft + ctl, y + ctl, kActionPress, tilemap::kLayerSheet, tilemap::kTagKindFrameMore, 0);
  targets.setValue(more, frame.c_str());
  if (kindCardFrame + 1 >= kindCardFrames()) targets.targets[more].flags = kTargetDisabled;
  // A throwaway buffer, there only because the painter that measures the buttons needs one;
  // nothing in it is shown, and it is destroyed after the last measurement.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter painter = painterFor(scratch);
  const float addWidth =
      std::ceil(kit::buttonWidth(painter, kit::ButtonKind::Primary, localised("Add Kind"), kit::Icon::None, false));
  const float cancelWidth =
      std::ceil(kit::buttonWidth(painter, kit::ButtonKind::Plain, localised("Cancel"), kit::Icon::None, false));
  scratch.destroy();
  const float by = y0 + h - p - ctl;
  const int32_t add = addTarget(card, kRoleButton, "tilemap.newKind.add", localised("Add Kind"), right - addWidth, by,
                                right, by + ctl, kActionPress, tilemap::kLayerSheet, tilemap::kTagKindAdd, 0);
  if (!kindCardReady()) targets.targets[add].flags = kTargetDisabled;
  // Buttons are set from the right edge inwards, so a longer translation grows to the left: an Add
  // Kind 80 wide with a mouse spans 244 to 324 of the card, and Cancel ends at 236.
  const float cancelRight = right - addWidth - kKindCardButtonGap;
  addTarget(card, kRoleButton, "tilemap.newKind.cancel", localised("Cancel"), cancelRight - cancelWidth, by,
            cancelRight, by + ctl, kActionPress, tilemap::kLayerSheet, tilemap::kTagKindCancel, 0);
}

// Draws the scrim, the card and then each control at the place layoutKindCard gave it. The scrim
// covers the canvas area only.
void TilemapView::drawKindCard(CommandBuffer& cb) {
  const int t = touch ? 1 : 0;
  const kit::Density dn = density();
  const kit::Painter p = painterFor(cb);
  const float* r = kindCardRect;
  const float pad = kCardPadding[t];
  cb.rect(canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], 0, dark ? kScrimDarkAlpha : kScrimLightAlpha);
  kit::floatingShadow(p, r[0], r[1], r[2], r[3], kSheetRadius);
  cb.rect(r[0], r[1], r[2], r[3], kSheetRadius, theme->overlay);
  cb.stroke(r[0], r[1], r[2], r[3], kSheetRadius, theme->hairline);
  const kit::Type title = kit::type(kit::TypeRole::Title, dn);
  const kit::Type label = kit::type(kit::TypeRole::Label, dn);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, dn);
  p.words(r[0] + pad, p.baseline(title, r[1] + pad, r[1] + pad + kCardTitleBand), title, 0, localised("New Kind"),
          theme->text);
  const bool fieldOpen = fieldSerial != 0;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& tg = targets.targets[i];
    // Takes the card's controls by a range of tags, so a new control's tag has to lie between
    // kTagKindName and kTagKindAdd or it is never drawn.
    if (tg.layer != tilemap::kLayerSheet || tg.data[0] < tilemap::kTagKindName || tg.data[0] > tilemap::kTagKindAdd) continue;
    const kit::State st = stateOf(tg);
    const float baseline = p.baseline(label, tg.y0, tg.y1);
    switch (tg.data[0]) {
      case tilemap::kTagKindName:
        p.words(r[0] + pad, baseline, label, 0, localised("Name"), theme->textSecondary);
        // While an edit field is open the name is passed as empty, so that it isn't drawn a second
        // time under the text being typed.
        kit::textField(p, tg.x0, tg.y0, tg.x1, fieldOpen ? "" : kindCardName.c_str(), localised("guard"), nullptr, st);
        break;
      case tilemap::kTagKindSprite:
        p.words(r[0] + pad, baseline, label, 0, localised("Drawn with"), theme->textSecondary);
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, targets.text(tg.value),
                    kit::Icon::ShowMenu, st, false);
        break;
      case tilemap::kTagKindFrameLess: {
        p.words(r[0] + pad, baseline, label, 0, localised("Frame"), theme->textSecondary);
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, "\u2212", kit::Icon::None, st, false);
        const std::string frame = std::to_string(kindCardFrame);
        p.words(tg.x1 + kKindCardFrameGap / 2, baseline, label, TVU_TEXT_CENTER, frame.c_str(), theme->text);
        break;
      }
      case tilemap::kTagKindFrameMore: {
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Secondary, "+", kit::Icon::None, st, false);
        const float side = tg.y1 - tg.y0;
        const float px = tg.x1 + kProbeGap;
        const std::string probe = kindProbe();
        const uint32_t index = probe.empty() ? tilemap::kNoLook : lookOf(probe);
        if (index != tilemap::kNoLook && looks[index].ok) {
          const ThingLook& look = looks[index];
          // Fits the look into a square as high as the button, keeping its proportions: 16 by 32
          // in a side of 32 gives a scale of 1. Unlike lookScale, it doesn't round to whole steps.
          const float s = std::min(side / static_cast<float>(look.width), side / static_cast<float>(look.height));
          // Each look owns a run of kLookVariants picture ids, so its index is multiplied before
          // the variant is added.
          cb.pixels(px, tg.y0, px + s * static_cast<float>(look.width), tg.y0 + s * static_cast<float>(look.height),
                    tilemap::kPictureLookBase + tilemap::kLookVariants * index + tilemap::kLookFull);
        } else {
          dashedRect(cb, theme->textTertiary, px, tg.y0, px + side, tg.y1);
        }
        const bool taken = kindNameTaken();
        // The warning replaces the usual note when the name clashes. With no name typed the note
        // speaks of "guard", the same word the empty field shows.
        const std::string note =
            taken ? std::string(localised("A sprite or a kind already has this name."))
                  : fittedTitle(filled("Code reads \u201C{name}\u201D. Saved with this map.",
                                  {textArg("name", kindCardName.empty() ? "guard" : kindCardName.c_str())}));
        p.words(r[0] + pad, p.baseline(caption, tg.y1 + kNoteFrom, tg.y1 + kNoteTo), caption, 0, note.c_str(),
                taken ? kit::statusColor(*theme, kit::Status::Danger) : theme->textTertiary);
        break;
      }
      case tilemap::kTagKindCancel:
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Plain, localised("Cancel"), kit::Icon::None, st,
                    false);
        break;
      case tilemap::kTagKindAdd:
        kit::button(p, tg.x0, tg.y0, tg.x1, tg.y1, kit::ButtonKind::Primary, localised("Add Kind"), kit::Icon::None, st,
                    false);
        break;
      default: break;
    }
  }
}

}  // namespace tvu::pixel
