// The sprite view's context and settings menus, their answers, the text
// fields it asks the host for and what it does with the typed text.
#include <cmath>
#include <string>
#include <vector>

#include "editor/window/command_table.h"
#include "editor/base/platforms.h"
#include "editor/picture/palette.h"
#include "editor/pixel/menu_rows.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/prefs/prefs.h"

namespace tvu::pixel {

namespace {

// The rename fields asked for from the layer and animation menus.
constexpr float kRenameInsetLeft = 40;
constexpr float kRenameInsetRight = 8;
constexpr float kRenameHeight = 28;
// The left edge is used when the clip's tab is not among the targets; the width applies in both
// cases.
constexpr float kClipRenameLeft = 12;
constexpr float kClipRenameWidth = 160;
constexpr uint16_t kEnabled = TVU_MENU_ENABLED;

using Rows = MenuRows;

// A menu row with a shortcut: its id, title, the shortcut as the Mac shows it
// and the same chord as a Windows key text of the command table.
struct CanvasRow {
  // Zero makes a separator. Ids 300 to 318 are also positions in kMenuCommands, so a new row in
  // that range needs its entry there.
  uint32_t id;
  const char* title;
  // Null means no shortcut at all; `windows` is then not read.
  const char* mac;
  const char* windows;
  bool needsSelection;
};

// tavlo-texts: texts at 2 (the menu shows the titles, through a variable)
constexpr CanvasRow kCanvasRows[] = {
    {300, "Select All", "\u2318A", "ctrl+A", false},
    {302, "Invert Selection", "\u21E7\u2318I", "ctrl+shift+I", true},
    {301, "Deselect", "\u2318D", "ctrl+D", true},
    {0, nullptr, nullptr, nullptr, false},
    {303, "Cut", "\u2318X", "ctrl+X", true},
    {304, "Copy", "\u2318C", "ctrl+C", true},
    {305, "Paste", "\u2318V", "ctrl+V", false},
    {306, "Delete", "\u232B", "Delete", true},
    {307, "Fill with Colour", "\u2318\u232B", "ctrl+Delete", true},
    {0, nullptr, nullptr, nullptr, false},
    {308, "Crop to Selection", "\u21E7\u2318C", "ctrl+shift+C", true},
    {314, "Trim to Content", "\u21E7\u2318T", "ctrl+shift+T", false},
    {317, "Resize Image\u2026", nullptr, nullptr, false},
    {0, nullptr, nullptr, nullptr, false},
    {309, "Flip Horizontal", "\u21E7\u2318H", "ctrl+shift+H", false},
    {310, "Flip Vertical", "\u21E7\u2318V", "ctrl+shift+V", false},
    {311, "Rotate 90\u00B0 Clockwise", "\u2318]", "ctrl+]", false},
    {312, "Rotate 90\u00B0 Counterclockwise", "\u2318[", "ctrl+[", false},
    {313, "Rotate 180\u00B0", nullptr, nullptr, false},
};

// tavlo-texts: texts at 2 (the menu shows the titles, through a variable)
constexpr CanvasRow kFloatingRows[] = {
    {315, "Apply Move", "\u21A9", "Return", false},
    {316, "Cancel Move", "Esc", "Escape", false},
};
// tavlo-texts: texts at 2 (the menu shows the title, through a variable)
constexpr CanvasRow kZoomToFitRow = {132, "Zoom to Fit", "\u23180", "ctrl+0", false};

// Each value is offered as id 500 + n, and answerMenu accepts ids up to 530, so a rate above 30
// needs a wider range there.
constexpr int32_t kFpsChoices[] = {1, 2, 4, 6, 8, 10, 12, 15, 20, 24, 30};
// Offered as id 140 + n; answerMenu takes sizes up to 64.
constexpr int32_t kGridSizes[] = {4, 8, 16, 24, 32, 48, 64};
// The values stored in the setting. They pair by position with the titles below, and the position
// is also the id less 220, so both lists must keep the same order and length.
constexpr const char* kGridColourNames[] = {"white", "red", "green", "blue", "yellow", "cyan"};
// tavlo-texts: every text (the grid colour menu shows these, through a variable)
constexpr const char* kGridColourTitles[] = {"White", "Red", "Green", "Blue", "Yellow", "Cyan"};
// Indexed by menu id less 300, not by the order of rows in the menu: Cut has id 303 and gives the
// fourth entry, 8. The 19 entries cover ids 300 to 318.
constexpr uint32_t kMenuCommands[] = {2, 3, 4, 8, 7, 9, 5, 6, 15, 10, 11, 12, 13, 14, 16, 17, 18, 22, 23};

// The Mac and the iPad show the Mac texts; Windows and the web the command table's Windows form.
std::string withShortcut(const CanvasRow& row, uint32_t platform) {
  std::string title = localised(row.title);
  if (!row.mac) return title;
  // The tab parts the title from its shortcut within the one string.
  title += '\t';
  if (platform == kPlatformWindows || platform == kPlatformWeb) {
    Array<char> keys{};
    commandKeysText(row.windows, kPlatformWindows, true, keys);
    // The text is copied into the title before `keys` is destroyed.
    title += keys.data;
    keys.destroy();
  } else {
    title += row.mac;
  }
  return title;
}

int hexDigitOrNone(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Accepts 3, 6 or 8 hex digits after optional spaces and one '#'. On failure `colour` is left
// untouched.
bool parseColourText(std::string_view text, uint32_t* colour) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Whatever follows the first space is dropped, so "#1E90FF sky" reads as 1E90FF.
  const size_t space = text.find(' ');
  if (space != std::string_view::npos) text = text.substr(0, space);
  uint32_t word = 0;
  for (const char c : text) {
    const int d = hexDigitOrNone(c);
    if (d < 0) return false;
    // Longer texts push their first digits out of the 32 bits, which does no harm because the
    // length check below refuses them.
    word = word << 4 | static_cast<uint32_t>(d);
  }
  switch (text.size()) {
    case 8: *colour = word; return true;
    // The word holds red, green, blue and alpha from the top byte down, so six digits move up one
    // byte and get full alpha.
    case 6: *colour = word << 8 | 0xFFu; return true;
    case 3: {
      // Each digit is doubled by multiplying by 17: F gives 255 and 8 gives 136, or 88 in hex, so
      // "f80" becomes FF8800FF.
      const uint32_t r = word >> 8 & 0xF, g = word >> 4 & 0xF, b = word & 0xF;
      *colour = (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xFFu;
      return true;
    }
    default: return false;
  }
}

void SpriteView::openCanvasMenu(float x, float y) {
  const bool sel = !doc.selection.empty();
  Rows rows;
  for (const CanvasRow& row : kCanvasRows) {
    if (row.id == 0) {
      rows.separator();
      continue;
    }
    // Paste depends on the clipboard holding pixels rather than on a selection.
    const bool enabled = row.id == 305 ? static_cast<bool>(clipboard().pixels) : !row.needsSelection || sel;
    rows.add(row.id, withShortcut(row, hostPlatform), enabled);
  }
  // Applying or cancelling a move is offered only while pixels are floating.
  if (doc.floating.pixels) {
    rows.separator();
    for (const CanvasRow& row : kFloatingRows) rows.add(row.id, withShortcut(row, hostPlatform), true);
  }
  rows.request(*this, x, y);
}

void SpriteView::openLayerMenu(int32_t layer, float x, float y) {
  // Kept for the answer, which arrives later with just an id. The layer is also made active
  // because deleteLayer and mergeDown take no index and work on the active one.
  menuSubject = layer;
  doc.setActiveLayer(layer);
  edited();
  const auto count = static_cast<int32_t>(doc.image.layers.size());
  // setActiveLayer ignores an index out of range, so the check can wait until here, before the
  // layer is read.
  if (layer < 0 || layer >= count) return;
  const bool reference = doc.referenceIndex() == layer;
  Rows rows;
  rows.add(400, "Rename\u2026", true);
  rows.add(421, "Move Up", layer < count - 1 && !reference);
  rows.add(422, "Move Down", layer > 0);
  rows.add(423, "Merge Down", layer > 0);
  rows.add(424, "Flatten", count > 1);
  rows.separator();
  rows.header("Opacity");
  // Rounded to a whole percent so that a stored fraction slightly off a quarter still ticks its
  // row.
  const auto percent = static_cast<int32_t>(std::lround(doc.image.layers[static_cast<size_t>(layer)].opacity * 100));
  // The ids run from 411 for 25 % to 414 for 100 %; answerMenu turns them back with (id - 410) *
  // 0.25.
  for (const int32_t n : {100, 75, 50, 25}) {
    // tavlo-texts: no text: a number and its unit
    rows.add(static_cast<uint32_t>(410 + n / 25), std::to_string(n) + " %", true, percent == n, 1);
  }
  rows.separator();
  // The reference gets its own removal row in place of Delete Layer, since removeReference also
  // updates the reference setting.
  if (reference) {
    rows.add(420, "Remove Reference", count > 1);
  } else {
    rows.add(401, "Delete Layer", count > 1);
  }
  rows.request(*this, x, y);
}

void SpriteView::openFrameMenu(int32_t frame, float x, float y) {
  menuSubject = frame;
  const bool clip = doc.currentClip >= 0 && doc.currentClip < static_cast<int32_t>(doc.clips.size());
  // With no current clip this is 0, which leaves Move Right disabled.
  const auto last = clip ? static_cast<int32_t>(doc.clips[static_cast<size_t>(doc.currentClip)].frames.size()) - 1 : 0;
  Rows rows;
  rows.add(451, "Move Left", frame > 0);
  rows.add(452, "Move Right", frame < last);
  rows.separator();
  rows.add(450, "Remove Frame", true);
  rows.request(*this, x, y);
}

void SpriteView::openClipMenu(int32_t clip, float x, float y) {
  menuSubject = clip;
  // The index is checked before the clip is read; an animation without frames cannot be exported.
  const bool hasFrames = clip >= 0 && clip < static_cast<int32_t>(doc.clips.size()) &&
                         !doc.clips[static_cast<size_t>(clip)].frames.empty();
  Rows rows;
  rows.add(600, "Rename\u2026", true);
  rows.add(602, "Export Animation…", hasFrames);
  rows.separator();
  rows.add(601, "Delete Animation", true);
  rows.request(*this, x, y);
}

void SpriteView::openFpsMenu(const Target& target) {
  const bool clip = doc.currentClip >= 0 && doc.currentClip < static_cast<int32_t>(doc.clips.size());
  // Without a clip the rate is 0, which matches no choice, so no row is ticked.
  const int32_t fps = clip ? doc.clips[static_cast<size_t>(doc.currentClip)].fps : 0;
  Rows rows;
  for (const int32_t n : kFpsChoices) rows.add(static_cast<uint32_t>(500 + n), filled("{fps} fps", {numberArg("fps", n)}), true, fps == n);
  rows.request(*this, target.x0, target.y0);
}

void SpriteView::openPaletteMenu(const Target& target) {
  uint32_t count = 0;
  const Palette* all = palettes(&count);
  Rows rows;
  // The ids start at 100 and answerMenu tests them before the settings rows, which begin at 130,
  // so there is room for 30 palettes.
  for (uint32_t i = 0; i < count; ++i) rows.add(100 + i, all[i].name, true, doc.palette == all[i].id);
  rows.request(*this, target.x0, target.y1);
}

void SpriteView::openSettings(const Target& target) {
  Rows rows;
  rows.add(130, "Show Grid", true, doc.gridEnabled);
  rows.header("Grid Size");
  // Sizes above the longer side are left out, as setGridSize would lower them to that side anyway.
  const int32_t larger = std::max(doc.image.width, doc.image.height);
  for (const int32_t n : kGridSizes) {
    if (n > larger) continue;
    // tavlo-texts: no text: a number and its unit
    rows.add(static_cast<uint32_t>(140 + n), std::to_string(n) + " px", true, doc.gridSize == n, 1);
  }
  rows.header("Major Lines");
  // Off answers with 211, which stores 1 (211 - 210); a stored 0 or less ticks this row too.
  rows.add(211, "Off", true, doc.gridSubdivisions <= 1, 1);
  for (int32_t n = 2; n <= 4; ++n) {
    rows.add(static_cast<uint32_t>(210 + n), filled("Every {count}", {numberArg("count", n)}), true, doc.gridSubdivisions == n, 1);
  }
  rows.header("Grid Colour");
  for (uint32_t i = 0; i < std::size(kGridColourNames); ++i) {
    rows.add(220 + i, kGridColourTitles[i], true, doc.gridColor == kGridColourNames[i], 1);
  }
  rows.add(131, "Pixel-Perfect Pencil", true, doc.pixelPerfect);
  rows.separator();
  rows.add(132, withShortcut(kZoomToFitRow, hostPlatform), true);
  rows.add(133, "Zoom in Whole Steps", true, prefs::on(prefs::kRowPixelSnapZoom));
  rows.separator();
  rows.add(317, "Resize Image\u2026", true);
  rows.add(318, "Export\u2026", true);
  rows.request(*this, target.x0, target.y1);
}

void SpriteView::menuChosen(uint32_t id) {
  if (id >= kMenuIdsNotOurs) return;
  // The guard is held here rather than in answerMenu, whose many early returns would otherwise
  // each have to end it.
  const GuardMark mark = guardBegin();
  answerMenu(id);
  guardEnd(mark);
}

void SpriteView::answerMenu(uint32_t id) {
  // Set anew for each answer, before any branch runs, so the value of the previous choice cannot
  // linger. Ids 131 to 133 fall outside the ranges.
  settingsOnly = (id >= 100 && id <= 130) || (id >= 140 && id <= 204) || (id >= 211 && id <= 214) ||
                 (id >= 220 && id <= 225);
  // These are passed on as commands and return without reaching edited() at the end.
  if (id >= 300 && id <= 318) {
    command(kMenuCommands[id - 300]);
    return;
  }
  const auto layerCount = static_cast<int32_t>(doc.image.layers.size());
  uint32_t paletteCount = 0;
  const Palette* all = palettes(&paletteCount);
  if (id >= 100 && id < 100 + paletteCount) {
    doc.setMeta(kSettingPalette, all[id - 100].id);
  } else if (id == 130) {
    doc.setMeta(kSettingGridEnabled, doc.gridEnabled ? "false" : "true");
  } else if (id == 131) {
    doc.pixelPerfect = !doc.pixelPerfect;
  } else if (id == 132) {
    command(TVU_PIXEL_FIT);
    return;
  } else if (id == 133) {
    prefs::set(prefs::kRowPixelSnapZoom, prefs::on(prefs::kRowPixelSnapZoom) ? 0 : 1);
  } else if (id > 140 && id <= 140 + 64) {
    doc.setGridSize(static_cast<int32_t>(id - 140));
    doc.setMeta(kSettingGridEnabled, "true");
  } else if (id >= 211 && id <= 214) {
    doc.setMeta(kSettingGridSubdivisions, std::to_string(id - 210));
  } else if (id >= 220 && id <= 225) {
    doc.setMeta(kSettingGridColor, kGridColourNames[id - 220]);
    doc.setMeta(kSettingGridEnabled, "true");
  } else if (id == 400) {
    askLayerName();
    return;
  } else if (id == 600) {
    askClipName();
    return;
  } else if (id == 401) {
    doc.deleteLayer();
  } else if (id >= 411 && id <= 414) {
    doc.setOpacity(menuSubject, static_cast<float>(id - 410) * 0.25f);
  } else if (id == 420) {
    // If a target with this tag is present, the choice is passed to swapActivate as that target
    // would be; otherwise the reference is removed directly.
    if (findTag(kTagRemoveReference, 0) != nullptr) {
      Target remove{};
      remove.data[0] = kTagRemoveReference;
      swapActivate(remove);
      return;
    }
    doc.removeReference();
  } else if (id == 421 || id == 422) {
    if (menuSubject >= 0 && menuSubject < layerCount) {
      // moveLayer takes a gap, so one place up is +2 and one down is -1: layer 1 goes to gap 3 and
      // lands at 2, or to gap 0 and lands at 0. It refuses gaps beyond the stack.
      doc.moveLayer(menuSubject, id == 421 ? menuSubject + 2 : menuSubject - 1);
    }
  } else if (id == 423) {
    doc.mergeDown();
  } else if (id == 424) {
    doc.flatten();
  } else if (id == 450) {
    doc.removeFrame(menuSubject);
  } else if (id == 451 || id == 452) {
    // Here the target is the neighbouring index on either side, unlike the gap that moveLayer
    // takes.
    doc.moveFrame(menuSubject, id == 451 ? menuSubject - 1 : menuSubject + 1);
  } else if (id > 500 && id <= 530) {
    doc.setFps(static_cast<int32_t>(id - 500));
  } else if (id == 601) {
    doc.deleteClip(menuSubject);
  } else if (id == 602) {
    openExport(kExportGif, menuSubject);
  } else if (id >= 1000 && id < 1000 + doc.clips.size() && exportSheet.open) {
    ExportChoice chosen = exportSheet.choice;
    const auto clip = static_cast<int32_t>(id - 1000);
    // A frame number belongs to its clip, so choosing another clip starts again at frame 0, while
    // choosing the same one keeps the frame.
    if (clip != chosen.clip) chosen.frame = 0;
    chosen.clip = clip;
    setExportChoice(chosen);
  } else {
    // An id that no branch knows changes nothing and skips edited().
    return;
  }
  edited();
}

void SpriteView::fieldTyped(const char* text, uint32_t length) {
  // Only the two size fields follow the typing; the other kinds are read once, in fieldEnded.
  if (!resizeSheet.open || (fieldKind != kFieldResizeWidth && fieldKind != kFieldResizeHeight)) return;
  // A null text is read as empty, and its length is then ignored so that nothing is read through
  // the pointer.
  resizeTyped(std::string_view(text != nullptr ? text : "", text != nullptr ? length : 0), fieldKind);
}

void SpriteView::fieldEnded(const char* text, uint32_t how) {
  const GuardMark mark = guardBegin();
  // The kind is taken and cleared first, so the field no longer counts as open during the steps
  // below, whichever way they return.
  const uint8_t kind = fieldKind;
  fieldKind = 0;
  dirty = 1;
  if (kind == kFieldResizeWidth || kind == kFieldResizeHeight) {
    // A size given up, or one that does not read, leaves the size the field opened on.
    ResizeSheet& r = resizeSheet;
    // The order matters: resizeTyped runs only for a text that is present and not cancelled, and
    // its refusal restores the old size as well.
    if (r.open && (how == kFieldCancelled || !text || !resizeTyped(text, kind))) {
      r.width = r.widthBefore;
      r.height = r.heightBefore;
    }
    r.typedUnreadable = false;
    markLayout();
    edited();
    guardEnd(mark);
    return;
  }
  // For the remaining kinds, giving up the field leaves the document and the copy sheet unchanged.
  if (how == kFieldCancelled || !text) {
    guardEnd(mark);
    return;
  }
  std::string_view typed(text);
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  switch (kind) {
    case kFieldColour: {
      uint32_t colour = 0;
      // A text that does not parse keeps the current colour.
      if (parseColourText(typed, &colour)) doc.colour = colour;
      break;
    }
    // fieldIndex is the layer the field was opened for, even if another is active by now.
    // renameLayer itself refuses an empty name, an unchanged one and an index out of range.
    case kFieldLayerName: doc.renameLayer(fieldIndex, std::string(typed)); break;
    case kFieldClipName: doc.renameClip(fieldIndex, std::string(typed)); break;
    case kFieldNewClip:
      if (!typed.empty()) doc.addClip(std::string(typed));
      break;
    case kFieldCopyName:
      // The sheet may have closed while the field was open. A new name clears the old error before
      // the copy is planned again.
      if (copySheet.open && !typed.empty()) {
        copySheet.name = std::string(typed);
        copySheet.error.clear();
        planCopy();
      }
      break;
    default: break;
  }
  edited();
  guardEnd(mark);
}

void SpriteView::askLayerName() {
  const int32_t layer = menuSubject;
  if (layer < 0 || layer >= static_cast<int32_t>(doc.image.layers.size())) return;
  // Starts as a strip at the top of the side area. If the layer's row is among the targets, its
  // top and bottom replace those of the strip, while the left and right insets stay.
  float rect[4] = {sideArea[0] + kRenameInsetLeft, sideArea[1], sideArea[2] - kRenameInsetRight,
                   sideArea[1] + kRenameHeight};
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != kTagLayerRow || t.data[1] != static_cast<uint32_t>(layer)) continue;
    rect[1] = t.y0;
    rect[3] = t.y1;
    break;
  }
  askField(kFieldLayerName, layer, rect, doc.image.layers[static_cast<size_t>(layer)].name, localised("Layer Name"));
}

void SpriteView::askClipName() {
  const int32_t clip = menuSubject;
  if (clip < 0 || clip >= static_cast<int32_t>(doc.clips.size())) return;
  float rect[4] = {kClipRenameLeft, footArea[1], kClipRenameLeft + kClipRenameWidth, footArea[1] + kRenameHeight};
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != kTagClipTab || t.data[1] != static_cast<uint32_t>(clip)) continue;
    rect[0] = t.x0;
    rect[1] = t.y0;
    // The field starts at the tab's left edge but has a fixed width, so a narrow tab still leaves
    // room to type.
    rect[2] = t.x0 + kClipRenameWidth;
    rect[3] = t.y1;
    break;
  }
  askField(kFieldClipName, clip, rect, doc.clips[static_cast<size_t>(clip)].name, localised("Animation Name"));
}

void SpriteView::askField(uint8_t kind, int32_t index, const float rect[4], const std::string& text,
                          const char* label) {
  // The kind and index are stored before the request, because fieldEnded receives only the text
  // and how the field ended and relies on them to know what was being named.
  fieldKind = kind;
  fieldIndex = index;
  requestField(rect, text.c_str(), label, 0, false);
}

}  // namespace tvu::pixel
