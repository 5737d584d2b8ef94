// The settings view's input: pointer, keys and sliders, activation of its
// targets by action, the choice and reset menus, stepping a stepper and the
// host's menu answers; the account page's actions too (dormant in this build).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

// Extra reach for hit tests when the view is in touch mode; pointer input passes 0.
constexpr float kTouchSlop = 6;
// Taken off both ends of a slider's target before x is mapped, so 0 and 100 are reached a little
// inside its edges.
constexpr float kSliderInsetRegular = 9;
constexpr float kSliderInsetTouch = 14;
// How far a slider moves for one arrow key, and the activation flags that ask for it.
constexpr int32_t kSliderStep = 5;
// activate() compares its flags with these for equality, so a value combined with other bits would
// not move the slider.
constexpr uint32_t kFromRight = 32;
constexpr uint32_t kFromLeft = 64;
constexpr int32_t kFontSizeMin = 10;
constexpr int32_t kFontSizeMax = 32;
// Stepping the font onto the automatic size for the current mode stores 0 instead of the number;
// see stepRow().
constexpr int32_t kAutomaticFontRegular = 13;
constexpr int32_t kAutomaticFontTouch = 14;
// The menu row ids of the game-page menu.
enum GameMenuRow : uint32_t { kCopyLinkRow = 1, kOpenPageRow = 2, kVisibilityRow = 3, kUnpublishRow = 4 };

// Takes either case of the letter, so Shift or Caps Lock does not defeat the shortcut. The capital
// is found by arithmetic, so `lower` must be a lowercase ASCII letter.
bool isCommandKey(const TVUEvent& e, char lower) {
  return (e.modifiers & TVU_MOD_COMMAND) && e.key == TVU_KEY_CHARACTER &&
         (e.character == static_cast<uint32_t>(lower) || e.character == static_cast<uint32_t>(lower - 'a' + 'A'));
}

}  // namespace

// Filters run in order: an open confirmation first, then slider presses and drags, then keys. What
// is not claimed here goes to View::event().
bool AppSettingsView::event(const TVUEvent& e) {
  const bool pointerDown = e.kind == TVU_EVENT_PRESS;
  if (confirm != kConfirmNone) {
    if (e.kind == TVU_EVENT_KEY_DOWN && e.key == TVU_KEY_ESCAPE) {
      confirm = kConfirmNone;
      confirmCancelLabel.clear();
      markLayout();
      return true;
    }
    // Presses and moves outside the confirmation's layer are swallowed, and hover is cleared so
    // nothing beneath stays lit. Those that land on the confirmation carry on to the normal
    // handling.
    if (pointerDown || e.kind == TVU_EVENT_MOVE) {
      const int32_t index = targets.hitAt(e.x, e.y, scrollY, touch ? kTouchSlop : 0);
      if (index < 0 || targets.targets[index].layer != kZoneConfirm) {
        if (hoveredId) dirty = 1;
        hoveredId = 0;
        return true;
      }
    }
    if (e.kind == TVU_EVENT_SCROLL) return true;
  }
  // The first key or press ends the row highlight but is not used up; it still does its usual work
  // below.
  if (!litRow.empty() && (e.kind == TVU_EVENT_KEY_DOWN || pointerDown)) {
    litRow.clear();
    dirty = 1;
  }
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const int32_t index = targets.hitAt(e.x, e.y, scrollY, touch ? kTouchSlop : 0);
      // Only an enabled slider is handled here, because it must react on press; every other press
      // is left to the base class.
      if (index < 0 || targets.targets[index].data[0] != kActSlider ||
          (targets.targets[index].flags & kTargetDisabled)) {
        return View::event(e);
      }
      const Target t = targets.targets[index];
      // A dragRow of 0 or more marks a slider drag in progress. The drag and release cases test it
      // to tell such a drag from a press the base class is tracking.
      dragRow = static_cast<int32_t>(t.data[1]);
      pressedId = focusId = t.id;
      pressedInside = 1;
      hoveredId = 0;
      dirty = 1;
      // The value jumps to the pressed point at once, so a click without a drag also sets it.
      sliderAt(t, e.x);
      return true;
    }
    case TVU_EVENT_DRAG: {
      if (dragRow < 0) return View::event(e);
      // Looked up by id on each move, since a value change marks the layout and an index might not
      // survive it. If the target has gone, the drag is still consumed but changes nothing.
      const int32_t index = targets.find(pressedId);
      if (index >= 0) sliderAt(targets.targets[index], e.x);
      return true;
    }
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      // Leaving ends the drag just as releasing does. Nothing is left to commit, because each move
      // has already set the value.
      if (dragRow < 0) return View::event(e);
      dragRow = -1;
      pressedId = 0;
      pressedInside = 0;
      dirty = 1;
      return true;
    case TVU_EVENT_KEY_DOWN:
      break;
    default:
      return View::event(e);
  }

  if (isCommandKey(e, 'w')) {
    push(kClose, "");
    return true;
  }
  if (isCommandKey(e, 'f')) {
    openSearch();
    return true;
  }
  // Must come before the search handling below, which tests only the key and would take Command-Up
  // and Command-Down as moves through the results.
  if ((e.modifiers & TVU_MOD_COMMAND) && (e.key == TVU_KEY_UP || e.key == TVU_KEY_DOWN)) {
    step(e.key == TVU_KEY_UP ? -1 : 1);
    return true;
  }
  const int32_t focusedIndex = focusId ? targets.find(focusId) : -1;
  const Target* focusedTarget = focusedIndex >= 0 ? &targets.targets[focusedIndex] : nullptr;
  if (searching() && (e.key == TVU_KEY_UP || e.key == TVU_KEY_DOWN)) {
    // With no results `last` is -1; the max keeps the clamp's upper bound from falling below its
    // lower one, and `selected` becomes 0. With three results, Down from 2 stays at 2.
    const int32_t last = static_cast<int32_t>(results.size()) - 1;
    selected = std::clamp(selected + (e.key == TVU_KEY_UP ? -1 : 1), 0, std::max(0, last));
    revealSelected = true;
    markLayout();
    return true;
  }
  if (searching() && e.key == TVU_KEY_RETURN) {
    const uint32_t action = focusedTarget ? focusedTarget->data[0] : kActNone;
    // Return opens a result only when focus is nowhere, in the search field, on a hit or on a
    // target without an action. On other controls it falls through, so the focused control gets
    // the key.
    if (!focusedTarget || action == kActSearchField || action == kActHit || action == kActNone) {
      if (results.empty()) {
        push(kCommand, "help.search:" + query);
      } else {
        // A focused hit wins over the arrow-key selection.
        openResult(focusedTarget && action == kActHit ? focusedTarget->data[1] : static_cast<uint32_t>(selected));
      }
      return true;
    }
  }
  if (focusedTarget && focusedTarget->data[0] == kActSlider && (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT)) {
    // Copied because focusedTarget points into the target list, and activate() may change the
    // view's state while it still reads the target.
    const Target t = *focusedTarget;
    activate(t, e.key == TVU_KEY_LEFT ? kFromLeft : kFromRight);
    return true;
  }
  if (e.key == TVU_KEY_ESCAPE) {
    // Escape backs out one level at a time: an open page in the narrow layout returns to the list,
    // otherwise a shown query is cleared, otherwise the view closes.
    const bool pageInNarrow = narrow && pageOpen;
    if (searchShown && !query.empty() && !pageInNarrow) {
      setQuery("");
    } else if (!pageInNarrow) {
      push(kClose, "");
    } else {
      show(section, false);
      searchShown = !query.empty();
    }
    return true;
  }
  return View::event(e);
}

// data[0] picks the action and data[1] is its argument, whose meaning depends on the action: a
// row, section, result, list index or packed segment. Returns true when the action was handled,
// even if no value changed.
bool AppSettingsView::activate(const Target& target, uint32_t how) {
  // Keeps keyboard activation off the targets beneath a confirmation; event() filters only the
  // pointer there.
  if (confirm != kConfirmNone && target.layer != kZoneConfirm) return false;
  const uint32_t arg = target.data[1];
  // `r` means something only for actions whose argument is a row. `pref` wraps to a huge number
  // when r.pref is negative, so test r.pref before using it.
  const RowDef& r = rowAt(arg);
  const auto pref = static_cast<uint32_t>(r.pref);
  bool changed = false;
  switch (target.data[0]) {
    case kActDone:
      push(kClose, "");
      break;
    case kActBack:
      show(section, false);
      searchShown = !query.empty();
      break;
    case kActSection:
      show(arg, true);
      break;
    case kActSwitch:
      if (r.pref >= 0) changed = set(pref, value(pref) == 0 ? 1 : 0);
      break;
    case kActSegment: {
      // The argument packs row * 16 + position, so 83 is row 5, position 3. A segmented row can
      // therefore hold at most 16 choices.
      const RowDef& row = rowAt(arg / 16);
      const uint32_t position = arg % 16;
      if (row.pref >= 0 && position < choiceCount(arg / 16)) {
        // Where a row has an `order`, it maps the position shown to the value stored: with {2, 0,
        // 1}, position 0 stores 2. Without one, the position is the value.
        changed =
            set(static_cast<uint32_t>(row.pref), row.order ? row.order[position] : static_cast<int32_t>(position));
      }
      break;
    }
    case kActMenu:
      openChoiceMenu(target, arg);
      break;
    case kActMinus:
    case kActPlus:
      stepRow(arg, target.data[0] == kActPlus ? 1 : -1);
      changed = true;
      break;
    case kActSlider:
      if (r.pref >= 0 && (how == kFromRight || how == kFromLeft)) {
        changed = set(pref, value(pref) + (how == kFromRight ? kSliderStep : -kSliderStep));
      }
      break;
    case kActButton:
      // The target "reset" does not act at once: it opens a one-item menu, and the reset runs in
      // menuChosen() if that item is picked.
      if (r.target && std::strcmp(r.target, "reset") == 0) {
        const TVUMenuItem row{1, 0, TVU_MENU_ENABLED, localised("Reset All Settings")};
        menuKind = kMenuReset;
        menuRow = arg;
        const Rect rect = targets.viewRect(target, scrollY);
        requestMenu(&row, 1, rect.x0, rect.y1);
      } else if (r.target) {
        push(kCommand, r.target);
      }
      break;
    case kActLink:
      // A colon marks the target as an address, so a command given to a link row must not contain
      // one.
      if (r.target) push(std::strchr(r.target, ':') ? kOpenAddress : kCommand, r.target);
      break;
    case kActForget:
      if (arg < aiAllowed.size()) push(kCommand, "ai.forget:" + aiAllowed[arg].name);
      break;
    case kActCancelConfirm:
      confirm = kConfirmNone;
      confirmCancelLabel.clear();
      markLayout();
      break;
    case kActSearchField:
      openSearch();
      break;
    case kActClearSearch:
    case kActClearAll:
      setQuery("");
      break;
    case kActHit:
      openResult(arg);
      break;
    case kActSearchHelp:
      push(kCommand, "help.search:" + query);
      break;
    default:
      // Relies on the account actions being contiguous in the enum, from kActSignIn to
      // kActGameMenu.
      if (target.data[0] >= kActSignIn && target.data[0] <= kActGameMenu) return activateAccount(target);
      return View::activate(target, how);
  }
  if (changed) markLayout();
  return true;
}

void AppSettingsView::openChoiceMenu(const Target& target, uint32_t row) {
  const RowDef& r = rowAt(row);
  const int32_t present = r.pref >= 0 ? value(static_cast<uint32_t>(r.pref)) : -1;
  const uint32_t n = choiceCount(row);
  std::vector<std::string> titles;
  // All titles are built before any c_str() is taken. Filling both lists in one loop could
  // reallocate `titles` and leave earlier menu items pointing at freed text.
  for (uint32_t i = 0; i < n; ++i) titles.push_back(choiceLabel(row, static_cast<int32_t>(i)));
  std::vector<TVUMenuItem> rows;
  for (uint32_t i = 0; i < n; ++i) {
    const uint16_t flags = TVU_MENU_ENABLED | (static_cast<int32_t>(i) == present ? TVU_MENU_CHECKED : 0);
    // Ids are the choice index plus 1, because menuChosen() reads 0 as no choice; it subtracts the
    // 1 again.
    rows.push_back(TVUMenuItem{i + 1, 0, flags, titles[i].c_str()});
  }
  // The answer brings back only an item id, so the kind and row must be recorded here for
  // menuChosen() to interpret it.
  menuKind = kMenuChoice;
  menuRow = row;
  const Rect rect = targets.viewRect(target, scrollY);
  requestMenu(rows.data(), n, rect.x0, rect.y1);
}

// Handles two settings: history memory, and code font size for any other row. Both store 0 when
// the step lands on the automatic value.
void AppSettingsView::stepRow(uint32_t row, int32_t direction) {
  if (rowAt(row).pref == static_cast<int32_t>(kRowHistoryMemory)) {
    const uint32_t size = historyStep(historyMB(), direction);
    set(kRowHistoryMemory, size == recommendedHistoryMB() ? 0 : static_cast<int32_t>(size));
    return;
  }
  // Steps from the size in use, not the stored number, which may be 0. Without touch, 12 plus one
  // gives 13 and is stored as 0; 32 plus one stays 32.
  const int32_t size = std::clamp(codeFontSize(touch) + direction, kFontSizeMin, kFontSizeMax);
  set(kRowCodeFontSize, size == (touch ? kAutomaticFontTouch : kAutomaticFontRegular) ? 0 : size);
}

void AppSettingsView::menuChosen(uint32_t item) {
  const uint32_t kind = menuKind;
  // Cleared before anything else, so one menu request is answered at most once.
  menuKind = kMenuNone;
  if (item == 0) return;
  const SettingsServices& services = settingsServices();
  if (kind == kMenuChoice) {
    const RowDef& r = rowAt(menuRow);
    if (r.pref >= 0) set(static_cast<uint32_t>(r.pref), static_cast<int32_t>(item - 1));
  } else if (kind == kMenuReset) {
    reset();
  } else if (kind == kMenuGame) {
    const std::vector<PublishedPage>& pages = services.pages();
    // The page is found again by id, as the list may have changed while the menu was open. If it
    // has gone, the choice does nothing.
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const PublishedPage& p) { return p.id == pageId; });
    if (page != pages.end()) {
      switch (item) {
        case kCopyLinkRow:
          push(kCopyLink, page->address);
          break;
        case kOpenPageRow:
          push(kOpenAddress, page->address);
          break;
        case kVisibilityRow:
          unpublishing = true;
          services.edit(pageId.c_str(), page->visibility == "private" ? "link" : "private");
          break;
        case kUnpublishRow:
          // Nothing is withdrawn yet; that happens in activateAccount() when the confirmation is
          // accepted.
          openConfirm(kConfirmUnpublish, true);
          break;
        default:
          break;
      }
    }
  }
  markLayout();
}

// Maps x to a whole number from 0 to 100. For a regular target from 100 to 318, the track starts
// at 109 and is 200 long, so x = 159 gives 25.
void AppSettingsView::sliderAt(const Target& target, float x) {
  const RowDef& r = rowAt(target.data[1]);
  if (r.pref < 0) return;
  const float inset = touch ? kSliderInsetTouch : kSliderInsetRegular;
  const float start = target.x0 + inset;
  const float length = target.x1 - inset - start;
  // A target no wider than its two insets leaves no track; it yields 0 rather than dividing by
  // zero or a negative length.
  const float fraction = length > 0 ? std::clamp((x - start) / length, 0.0f, 1.0f) : 0.0f;
  if (set(static_cast<uint32_t>(r.pref), static_cast<int32_t>(std::lround(fraction * 100)))) markLayout();
}

// Callers set the device or page concerned beforehand. Focus is dropped because targets outside
// the confirmation cannot be activated while it is up.
void AppSettingsView::openConfirm(uint32_t which, bool destructive) {
  confirm = which;
  confirmDestructive = destructive;
  focusId = 0;
  markLayout();
}

bool AppSettingsView::activateAccount(const Target& target) {
  const SettingsServices& services = settingsServices();
  const uint32_t action = target.data[0];
  const uint32_t arg = target.data[1];
  // Depends on enum order: actions after kActKeep leave the recorded one alone. Recorded values
  // must fit in 8 bits.
  if (action <= kActKeep) lastAccountAction = static_cast<uint8_t>(action);
  switch (action) {
    case kActSignIn:
      push(kCommand, "account.sign-in");
      break;
    case kActNews:
      services.setNews(!services.accountState().news);
      break;
    case kActSignOutDevice: {
      const AccountState& state = services.accountState();
      if (arg < state.devices.size()) {
        // The id and name are copied rather than the index, so accepting later still refers to
        // this device if the list has changed.
        confirmDevice = state.devices[arg].id;
        confirmDeviceName = state.devices[arg].name;
        openConfirm(kConfirmSignOutDevice, false);
      }
      break;
    }
    case kActDownload:
      services.downloadData();
      break;
    case kActSignOut:
      openConfirm(kConfirmSignOut, false);
      break;
    case kActDelete:
      openConfirm(kConfirmDelete, true);
      break;
    case kActKeep:
      services.keepAccount();
      break;
    case kActConfirmOk: {
      // Asking for a review leaves this confirmation open; accepting any other closes it before
      // the service is called.
      if (confirm == kConfirmTakenDown) {
        services.review(pageId.c_str());
        break;
      }
      const uint32_t was = confirm;
      confirm = kConfirmNone;
      confirmCancelLabel.clear();
      if (was == kConfirmSignOut)
        services.signOut();
      else if (was == kConfirmSignOutDevice)
        services.signOutDevice(confirmDevice.c_str());
      else if (was == kConfirmDelete)
        services.deleteAccount();
      else if (was == kConfirmUnpublish) {
        unpublishing = true;
        services.withdraw(pageId.c_str());
      }
      break;
    }
    case kActGame:
    case kActGameMenu: {
      const std::vector<PublishedPage>& pages = services.pages();
      if (arg >= pages.size()) break;
      const PublishedPage& page = pages[arg];
      // Remembered for the menu answer and the confirmations, which act on this id.
      pageId = page.id;
      unpublishing = false;
      if (action == kActGame) {
        if (services.pageShown(page) == kPageTakenDown) {
          confirmCancelLabel = localised("Close");
          openConfirm(kConfirmTakenDown, false);
        } else {
          push(page.visibility == "private" ? kOpenAddress : kCopyLink, page.address);
        }
        break;
      }
      // While the services are busy, the two items that change the page are shown disabled;
      // copying and opening stay available.
      const bool idle = !services.busy();
      // The title names the state the item switches to, so it must agree with the toggle in
      // menuChosen().
      const char* visibility = page.visibility == "private" ? "Show to Anyone with the Link" : "Show Only to Me";
      const TVUMenuItem rows[] = {
          {kCopyLinkRow, 0, TVU_MENU_ENABLED, localised("Copy Link")},
          {kOpenPageRow, 0, TVU_MENU_ENABLED, localised("Open Page")},
          {kVisibilityRow, 0, static_cast<uint16_t>(idle ? TVU_MENU_ENABLED : 0), localised(visibility)},
          {kUnpublishRow, 0, static_cast<uint16_t>(idle ? TVU_MENU_ENABLED : 0), localised("Unpublish\u2026")},
      };
      menuKind = kMenuGame;
      menuRow = arg;
      const Rect rect = targets.viewRect(target, scrollY);
      requestMenu(rows, 4, rect.x0, rect.y1);
      break;
    }
    default:
      return false;
  }
  markLayout();
  return true;
}

}  // namespace tvu::prefs
