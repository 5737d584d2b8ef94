// The platform widgets the home view asks the host for: the project menu, the
// setup sheet's screen-size and palette menus and the text fields, with what
// the person's answers change.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/home/basics/home_tables.h"
#include "editor/home/basics/home_text.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/picture/palette.h"

namespace tvu::home {
namespace {

// The scene sizes a project can play at.
constexpr int64_t kLeastSide = 64;
// The upper limits for a typed width and height. fieldEnded ignores a number outside its range and
// does not clamp it, so 1921 leaves the old width in place.
constexpr int64_t kWidestScene = 1920;
constexpr int64_t kTallestScene = 1080;
constexpr uint16_t kEnabled = TVU_MENU_ENABLED;

// Owns each title while projectMenu collects its rows. The TVUMenuItem entries built from them
// afterwards only point into these strings.
struct Row {
  uint32_t id;
  std::string title;
  uint16_t flags;
};

// A whole decimal number, blanks around it allowed; false for anything else or one past 64 bits.
bool wholeNumber(const std::string& text, int64_t* out) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  const long long value = std::strtoll(start, &end, 10);
  // No digits were read when end has not moved, as with "" or "abc". On every failure out keeps
  // its old value.
  if (end == start || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // "320 " reaches the end and passes, while "320px" stops at the p and fails.
  if (*end != '\0') return false;
  *out = value;
  return true;
}

}  // namespace

void HomeView::requestTextField(const Target& t) {
  // fieldEnded gets only text and a reason, so the field being edited is remembered here.
  editing = t.data[0];
  std::string text;
  switch (t.data[0]) {
    case kSearchField: text = query; break;
    // The save sheet and the setup sheet share this field id. fieldEnded makes the same choice by
    // sheet when it stores the name, so the two must agree.
    case kNameField: text = sheet == kSheetSave ? saveName : setup.name; break;
    default: text = targets.text(t.value); break;
  }
  const Rect r = targets.viewRect(t, scrollY);
  const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
  requestField(rect, text.c_str(), targets.text(t.label), 0, t.scrolls != 0);
  dirty = 1;
}

void HomeView::screenMenu(const Target& t) {
  uint32_t count = 0;
  const SizePreset* presets = sizePresets(&count);
  const auto current = static_cast<uint32_t>(effectivePreset());
  // All titles are finished before any row takes a c_str(). Pushing to the vector while rows
  // already pointed into it could move the strings and leave those pointers dangling.
  std::vector<std::string> titles;
  for (uint32_t i = 0; i < count; ++i) {
    // A preset of width 0 is the one without a size of its own, so its row shows no numbers.
    if (presets[i].width == 0) {
      titles.push_back(tr("Custom"));
      continue;
    }
    char title[160];
    std::snprintf(title, sizeof title, "%s\t%d \u00d7 %d", tr(presets[i].title).c_str(), presets[i].width,
                  presets[i].height);
    titles.emplace_back(title);
  }
  std::vector<TVUMenuItem> rows;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t flags = kEnabled | (i == current ? TVU_MENU_CHECKED : 0);
    // The row id carries the preset's index: index 2 is sent as kScreenRows + 2, and menuChosen
    // subtracts the base again.
    rows.push_back(TVUMenuItem{kScreenRows + i, 0, flags, titles[i].c_str()});
  }
  const Rect r = targets.viewRect(t, scrollY);
  requestMenu(rows.data(), static_cast<uint32_t>(rows.size()), r.x0, r.y1);
}

void HomeView::paletteMenu(const Target& t) {
  uint32_t count = 0;
  const pixel::Palette* palettes = pixel::palettes(&count);
  std::vector<std::string> titles;
  for (uint32_t i = 0; i < count; ++i) titles.push_back(tr(palettes[i].name));
  std::vector<TVUMenuItem> rows;
  for (uint32_t i = 0; i < count; ++i) {
    // The setup stores a palette's id and not its index, so the check mark is found by comparing
    // ids.
    const uint16_t flags = kEnabled | (setup.palette == palettes[i].id ? TVU_MENU_CHECKED : 0);
    rows.push_back(TVUMenuItem{kPaletteRows + i, 0, flags, titles[i].c_str()});
  }
  const Rect r = targets.viewRect(t, scrollY);
  requestMenu(rows.data(), static_cast<uint32_t>(rows.size()), r.x0, r.y1);
}

// Builds the rows from the item's flags. The first matching branch wins: an unsaved project gets
// just Open, Save and Discard, whatever other flags it carries.
void HomeView::projectMenu(const Item& item, float x, float y) {
  std::vector<Row> rows;
  const uint32_t f = item.flags;
  if (f & kItemUnsaved) {
    rows = {{kMenuOpen, tr("Open"), kEnabled}, {kMenuSave, tr("Save\u2026"), kEnabled},
            {kMenuDiscard, tr("Discard"), kEnabled}};
  } else if (f & kItemCantOpenHere) {
    if (f & 2) rows.push_back({kMenuRemoveRecent, tr("Remove from Recents"), kEnabled});
  } else if (f & kItemMissing) {
    rows = {{kMenuLocate, tr("Locate\u2026"), kEnabled}, {kMenuRemoveRecent, tr("Remove from Recents"), kEnabled}};
  } else {
    rows.push_back({kMenuOpen, tr("Open"), kEnabled});
    if (f & kItemOwn) {
      rows.push_back({kMenuRename, tr("Rename\u2026"), kEnabled});
      rows.push_back({kMenuDuplicate, tr("Duplicate"), kEnabled});
    }
    if (!(f & 16)) {
      if (platformKind == kPlatformMac) {
        rows.push_back({kMenuConvert, f & 128 ? tr("Convert to .tavlo File") : tr("Convert to Folder"), kEnabled});
      }
      // Platform 1 is the Linux shell here, whose file browser is not Explorer.
      if (platformKind == kPlatformMac) rows.push_back({kMenuShow, tr("Show in Finder"), kEnabled});
      if (platformKind == kPlatformWindows) rows.push_back({kMenuShow, tr("Show in File Manager"), kEnabled});
      if (platformKind == kPlatformIpad) rows.push_back({kMenuShow, tr("Show in Files"), kEnabled});
    }
    if (f & kItemOwn) {
      rows.push_back({0, "", TVU_MENU_SEPARATOR});
      rows.push_back({kMenuDelete, tr("Delete"), kEnabled});
    }
    if (f & 2) rows.push_back({kMenuRemoveRecent, tr("Remove from Recents"), kEnabled});
  }
  // A project that can't be opened here may end up with no rows. Then no menu is requested and
  // menuItem keeps its old value.
  if (rows.empty()) return;
  // menuChosen receives only a row id, so the project is remembered by its own id and looked up
  // again when the answer comes.
  menuItem = item.id;
  std::vector<TVUMenuItem> items;
  for (const Row& row : rows) items.push_back(TVUMenuItem{row.id, 0, row.flags, row.title.c_str()});
  requestMenu(items.data(), static_cast<uint32_t>(items.size()), x, y);
}

// Sorts the answer by id range, highest base first. This needs kPaletteRows to be above
// kScreenRows and the project row ids to be below both; otherwise a row would land in the wrong
// branch.
void HomeView::menuChosen(uint32_t id) {
  if (id >= kPaletteRows) {
    uint32_t count = 0;
    const pixel::Palette* palettes = pixel::palettes(&count);
    if (id - kPaletteRows < count) setup.palette = palettes[id - kPaletteRows].id;
    relayout();
    return;
  }
  if (id >= kScreenRows) {
    uint32_t count = 0;
    const SizePreset* presets = sizePresets(&count);
    if (id - kScreenRows < count) {
      const SizePreset& preset = presets[id - kScreenRows];
      // The choice is stored even for Custom, so the sheet stays on Custom while width and height
      // still equal a listed size. Custom leaves both numbers as they were.
      setup.preset = static_cast<int32_t>(id - kScreenRows);
      if (preset.width != 0) {
        setup.width = preset.width;
        setup.height = preset.height;
      }
    }
    relayout();
    return;
  }
  const Item* found = model.find(TVU_HOME_PROJECTS, menuItem.c_str());
  if (!found) return;
  // Works on a copy, so the id and title stay valid even if a call below changes the model's
  // lists.
  const Item item = *found;
  switch (id) {
    case kMenuOpen: queue(kActOpen, 0, item.id, ""); break;
    case kMenuRename: startRename(item.id); break;
    case kMenuDuplicate: {
      const L10nArg args[] = {{"name", 0, item.title.c_str(), 0}};
      char copy[512];
      // In English a project titled "Maze" gives "Maze copy", which then goes through freeName.
      l10nFormat(copy, sizeof copy, tr("{name} copy").c_str(), args, 1);
      queue(kActDuplicate, kDuplicateValue, item.id, model.freeName(copy));
      break;
    }
    case kMenuDelete: queue(kActDelete, 0, item.id, ""); break;
    case kMenuRemoveRecent: queue(kActRemoveRecent, 0, item.id, ""); break;
    case kMenuLocate: queue(kActLocate, 0, item.id, ""); break;
    case kMenuSave: queue(kActSave, 0, item.id, ""); break;
    case kMenuDiscard: queue(kActDiscard, 0, item.id, ""); break;
    case kMenuConvert: queue(kActConvert, 0, item.id, ""); break;
    case kMenuShow: queue(kActShow, 0, item.id, ""); break;
    default: break;
  }
}

// Puts a text field over the title on the project's card. It does nothing when the project has no
// card in the current layout or is no longer in the model.
void HomeView::startRename(const std::string& id) {
  int32_t at = -1;
  // With the browser open its card is tried first, and the card in the continue row is the
  // fallback.
  if (sheet == kSheetBrowser) at = targets.find(targetId(("home.browser." + id).c_str()));
  if (at < 0) at = targets.find(targetId(("home.continue." + id).c_str()));
  if (at < 0) return;
  const Target& t = targets.targets[at];
  const Item* item = model.find(TVU_HOME_PROJECTS, id.c_str());
  if (!item) return;
  float titleTop = t.y0 + 4;
  for (const Card& card : cards) {
    if (card.target != t.id) continue;
    // A card with a side width has its title near the top; otherwise the title is under the cover.
    // A cover 90 high puts titleTop 98 below the card's top.
    titleTop = card.sideWidth > 0 ? t.y0 + 4 : t.y0 + card.coverHeight + 8;
  }
  const Rect r = targets.viewRect(t, scrollY);
  // Only the offset within the card is added to the view rectangle, so the scroll is counted once.
  // With the 90 high cover the field starts 102 below the card's top.
  const float top = r.y0 + (titleTop - t.y0) + 4;
  const float rect[4] = {r.x0 - 4, top, r.x1 + 4, top + (touch ? 32.0f : 24.0f)};
  requestField(rect, item->title.c_str(), tr("Project name").c_str(), 0, true);
  editing = kRenameField;
  renaming = id;
  dirty = 1;
}

void HomeView::fieldEnded(const char* text, uint32_t how) {
  const std::string typed = text ? text : "";
  const uint32_t field = editing;
  // Cleared before the answer is handled, so the calls below no longer see a field being edited.
  editing = 0;
  // Cancelling drops the typed text, except in the search field, whose text still goes to
  // setQuery.
  if (how == kFieldCancelled && field != kSearchField) {
    relayout();
    return;
  }
  switch (field) {
    case kRenameField: {
      const std::string title = cleanName(typed);
      const Item* item = model.find(TVU_HOME_PROJECTS, renaming.c_str());
      // A rename is queued only if the project still exists and the cleaned title is neither empty
      // nor unchanged.
      if (item && !title.empty() && title != item->title) queue(kActRename, 0, item->id, title);
      relayout();
      break;
    }
    case kSearchField: setQuery(typed.c_str()); break;
    case kNameField: {
      const std::string name = cleanName(typed);
      if (!name.empty()) (sheet == kSheetSave ? saveName : setup.name) = name;
      relayout();
      if (how == kFieldReturn) {
        // Return also presses the sheet's main button. The layout is brought up to date first, so
        // the press works on targets laid out with the new name.
        ensureLayout();
        pressType(sheet == kSheetSave ? kSave : kCreate);
      }
      break;
    }
    case kWidthField:
    case kHeightField: {
      const int64_t most = field == kWidthField ? kWidestScene : kTallestScene;
      int64_t value = 0;
      // 1200 is accepted as a width but not as a height, where the limit is 1080. After a refused
      // entry the relayout shows the old number again.
      if (wholeNumber(typed, &value) && value >= kLeastSide && value <= most) {
        (field == kWidthField ? setup.width : setup.height) = static_cast<int32_t>(value);
      }
      relayout();
      break;
    }
    default: relayout(); break;
  }
}

}  // namespace tvu::home
