// The home view's answers to the person: presses of its controls, the keys of
// its sheets and What's New, context presses on project cards, the starters
// strip's sideways scrolling and the browser list's edges.
#include <algorithm>
#include <cmath>

#include "editor/assets/art_role.h"
#include "editor/home/basics/home_text.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/prefs/maker_links.h"
#include "editor/prefs/prefs.h"

namespace tvu::home {
namespace {

// Extra reach around a target for a context press made by touch; other pointers must land exactly
// on it.
constexpr float kTouchSlop = 6;
// A card's value holds its index in the low 16 bits and its list above them, so 65539 is list 1,
// index 3.
constexpr uint32_t kIndexMask = 0xFFFF;

// The right and bottom edges are outside, so an empty rectangle contains no point and two that
// touch never share one.
bool inside(const std::array<float, 4>& r, float x, float y) { return r[0] <= x && x < r[2] && r[1] <= y && y < r[3]; }

}  // namespace

// The anchor is split off at the first '#' so that the closing slash lands before it:
// "guide/sound#loops" under locale "fr" becomes the site, then "/fr/guide/sound/#loops". English
// and an unknown locale add no segment.
std::string HomeView::docsUrl(const std::string& link) {
  const size_t hash = link.find('#');
  const std::string path = link.substr(0, hash);
  const std::string anchor = hash == std::string::npos ? std::string() : link.substr(hash);
  std::string url = std::string(prefs::maker::kWebSite) + "/";
  // A std::string can't be built from a null pointer, so a missing locale code is turned into
  // empty text here.
  const std::string locale = l10nLocaleCode() ? l10nLocaleCode() : "";
  if (!locale.empty() && locale != "en") url += locale + "/";
  return url + path + "/" + anchor;
}

// A starter id that isn't in the list still goes through, as an item that carries nothing but that
// id. The choice is written to the preferences before create() runs.
void HomeView::createFromSetup() {
  Item item;
  if (const Item* found = model.find(TVU_HOME_STARTERS, setup.starter.c_str())) {
    item = *found;
  } else {
    item.id = setup.starter;
  }
  prefs::setText(kNewProjectStarterRow, item.id.c_str());
  create(0, item, setup.json(model.starter(item.id)));
}

// The value is packed like a card's, with the control's kind above its index. The view is laid out
// again whatever the press did, since the panel may have changed without asking for a link.
void HomeView::pressWhatsNew(uint32_t value) {
  const uint8_t result = whatsNew.press((value >> kKindShift) & 0xFF, value & kIndexMask);
  if (result == news::kPressHelp) {
    queue(kActOpenLink, 0, docsUrl(whatsNew.helpLink), "");
  } else if (result == news::kPressLink) {
    queue(kActOpenLink, 0, whatsNew.siteLink, "");
  }
  relayout();
}

// Acts on the control type in data[0], with data[1] as its argument. The result says whether the
// type is known, not whether anything happened: a save with an empty name still returns true.
bool HomeView::activate(const Target& t, uint32_t) {
  const uint32_t value = t.data[1];
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  switch (t.data[0]) {
    case kNewButton:
    case kNewCard: newProject(); return true;
    case kOpenButton: queue(kActOpenPanel, 0, "", ""); return true;
    case kMoreLink:
    case kSnippetGroup:
      // A "more" link carries the list to show and asks for no group, -1. A snippet group card
      // carries only its group's index, so its list has to be named here.
      browserList = t.data[0] == kMoreLink ? value : static_cast<uint32_t>(TVU_HOME_SNIPPETS);
      browserGroup = t.data[0] == kMoreLink ? -1 : static_cast<int32_t>(value);
      query.clear();
      openSheet(kSheetBrowser);
      return true;
    case kCard: openItem(value >> kKindShift, value & kIndexMask); return true;
    case kSheetClose:
    case kCancel:
      // When only the save pane is shown there is no page to go back to, so closing is passed on
      // as an action instead of ending the sheet.
      if (saveOnly) {
        queue(kActCloseSavePane, 0, "", "");
      } else {
        closeSheet();
      }
      return true;
    case kSearchField:
    case kNameField:
    case kWidthField:
    case kHeightField: requestTextField(t); return true;
    case kStarterChoice:
      if (value < starters.size()) chooseStarter(starters[value]);
      relayout();
      return true;
    case kScreenPicker: screenMenu(t); return true;
    case kPalettePicker: paletteMenu(t); return true;
    case kCreate: createFromSetup(); return true;
    case kLocate:
    case kRemoveRecent: {
      // The id is copied before the sheet closes, so the queued action doesn't depend on what
      // closing does to the alert's state.
      const std::string id = alertItem;
      closeSheet();
      queue(t.data[0] == kLocate ? kActLocate : kActRemoveRecent, 0, id, "");
      return true;
    }
    case kReplace: {
      const Action waiting = pendingAction;
      closeSheet();
      queue(waiting.kind, waiting.value, waiting.name, waiting.text);
      return true;
    }
    case kSaveFirst: {
      closeSheet();
      if (const Item* unsaved = model.unsaved()) queue(kActSave, 0, unsaved->id, "");
      return true;
    }
    case kSave: {
      // A name with nothing left after cleaning queues nothing and leaves the sheet up. The folder
      // choice counts only while a folder is offered.
      const std::string name = cleanName(saveName);
      if (!name.empty()) queue(kActSave, folderOffered && saveAsFolder ? kSaveAsFolder : 0, "", name);
      return true;
    }
    case kKeepAs:
      saveAsFolder = value == 1;
      relayout();
      return true;
    case kArtStyle:
      setup.style = value == 0 ? std::string() : std::string(art::styleKey(value));
      relayout();
      return true;
    case kAnotherSeed:
      setup.seed = art::nextSeed(setup.seed);
      relayout();
      return true;
    case kIncludeOption: {
      // Works as a toggle keyed by name: an option already in the setup's include list is erased,
      // one that isn't is appended. The index is checked against the starter as it is parsed now.
      const Starter* parsed = model.starter(setup.starter);
      if (parsed && value < parsed->include.size()) {
        const std::string& name = parsed->include[value];
        const auto at = std::find(setup.include.begin(), setup.include.end(), name);
        if (at == setup.include.end()) {
          setup.include.push_back(name);
        } else {
          setup.include.erase(at);
        }
      }
      relayout();
      return true;
    }
    case kFinishedLink: {
      const Starter* parsed = model.starter(setup.starter);
      const std::vector<Item>& games = model.lists[TVU_HOME_GAMES];
      // The loop doesn't start without a parsed starter that names a counterpart. The sheet is
      // closed before the game opens, and when no game has that id the press only lays the view
      // out again.
      for (size_t i = 0; parsed && !parsed->counterpart.empty() && i < games.size(); ++i) {
        if (games[i].id != parsed->counterpart) continue;
        closeSheet();
        openItem(TVU_HOME_GAMES, i);
        break;
      }
      relayout();
      return true;
    }
    case kDownloadAll: queue(kActDownloadAll, 0, "", ""); return true;
    case kConvertedShow: queue(kActShow, 0, convertedPath, ""); return true;
    case kConvertedClose:
      convertedKind = 2;
      // layoutPage() shows the converted banner for as long as this path isn't empty, so clearing
      // it takes the banner away.
      convertedPath.clear();
      convertedMade.clear();
      convertedFrom.clear();
      relayout();
      return true;
    case kMakeLike:
    case kStripStarter:
      if (value < starters.size()) {
        // The list is held by reference, so the item is copied before newProject() runs. Choosing
        // comes second, to replace whatever starter the new setup began with.
        const Item chosen = starters[value];
        newProject();
        chooseStarter(chosen);
      }
      relayout();
      return true;
    case kStripPrevious:
    case kStripNext: stepStrip(t.data[0] == kStripPrevious ? -1 : 1); return true;
    // Presses on the panel's bare surface are taken and do nothing, so they count as handled.
    case kWhatsNewPanel: return true;
    case kWhatsNewControl: pressWhatsNew(value); return true;
    default: return false;
  }
}

// Lets a key stand in for a control: the first target of the type, in layout order, is pressed.
// False means the current layout has no such control, which the Escape handling relies on.
bool HomeView::pressType(uint32_t type) {
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].data[0] != type) continue;
    const Target t = targets.targets[i];  // the press may lay the view out again
    activate(t, 1);
    return true;
  }
  return false;
}

// The checks run from most to least specific: context presses, What's New, sheet keys, the strip,
// Tab, then the browser's edges. What none of them takes falls through to View::event().
bool HomeView::event(const TVUEvent& ev) {
  // The hit tests below read the recorded targets, so these must be up to date first.
  ensureLayout();
  const bool pageShown = sheet == kSheetNone && !saveOnly;
  if ((ev.kind == TVU_EVENT_SECONDARY_PRESS || ev.kind == TVU_EVENT_LONG_PRESS) &&
      (sheet == kSheetNone || sheet == kSheetBrowser)) {
    const int32_t at = targets.hitAt(ev.x, ev.y, scrollY, ev.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0);
    if (at < 0) return false;
    const Target& t = targets.targets[at];
    const uint32_t section = t.data[1] >> kKindShift;
    const uint32_t index = t.data[1] & kIndexMask;
    if (t.data[0] != kCard || section != TVU_HOME_PROJECTS || index >= model.lists[section].size()) return false;
    // The menu takes over from here, so the card must not stay marked as hovered or held.
    hoveredId = 0;
    pressedId = 0;
    dirty = 1;
    projectMenu(model.lists[section][index], ev.x, ev.y);
    return true;
  }
  if (whatsNew.shown && pageShown) {
    if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_ESCAPE) {
      whatsNew.shown = false;
      relayout();
      return true;
    }
    const float* f = whatsNew.panel.frame;
    // A scroll over the panel is taken even when the panel can't move further, so the page beneath
    // stays still.
    if (ev.kind == TVU_EVENT_SCROLL && f[0] <= ev.x && ev.x < f[2] && f[1] <= ev.y && ev.y < f[3]) {
      if (whatsNew.scrollBy(ev.dy)) relayout();
      return true;
    }
  }
  if (ev.kind == TVU_EVENT_KEY_DOWN && sheet != kSheetNone) {
    // Return presses the sheet's main button only when nothing has the focus; a focused control
    // gets the key through View::event().
    if (ev.key == TVU_KEY_RETURN && focusId == 0) {
      uint32_t type = 0;
      switch (sheet) {
        case kSheetSetup: type = kCreate; break;
        case kSheetCantOpen: type = alertFlags & kItemCantOpenHere ? kCancel : kLocate; break;
        case kSheetReplace: type = kReplace; break;
        case kSheetSave: type = kSave; break;
        default: break;
      }
      if (type != 0 && pressType(type)) {
        dirty = 1;
        return true;
      }
      return View::event(ev);
    }
    if (ev.key == TVU_KEY_ESCAPE) {
      // Tries the close button, then Cancel, and closes the sheet directly only if neither is laid
      // out. The save-only pane is never closed that way.
      if (!pressType(kSheetClose) && !pressType(kCancel) && !saveOnly) closeSheet();
      dirty = 1;
      return true;
    }
    return View::event(ev);
  }
  if (ev.kind == TVU_EVENT_SCROLL && pageShown) {
    // Whether a gesture belongs to the strip is settled at its start and then kept, so drifting
    // off the strip or turning vertical halfway doesn't hand it to the page.
    const bool fresh = ev.phase == TVU_PHASE_NONE || ev.phase == TVU_PHASE_BEGAN;
    if (fresh) {
      const bool strip = stripRect[1] < stripRect[3];
      // The strip's rectangle is in page coordinates: with the page scrolled by 100, a pointer at
      // y 250 is tested as 350.
      stripLatched = strip && stripRect[0] <= ev.x && ev.x < stripRect[2] && stripRect[1] <= ev.y + scrollY &&
                     ev.y + scrollY < stripRect[3] && std::fabs(ev.dx) > std::fabs(ev.dy) && stripMax() > 0;
    }
    // Read before the latch is cleared, so the event that ends the gesture still moves the strip.
    const bool latched = stripLatched;
    if (ev.phase == TVU_PHASE_NONE || ev.phase == TVU_PHASE_PAN_ENDED || ev.phase == TVU_PHASE_ENDED) {
      stripLatched = false;
    }
    if (latched) {
      scrollStrip(stripOffset - ev.dx);
      return true;
    }
  }
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_TAB && pageShown) {
    // Focus has to move first, because the strip is then scrolled to the card that now holds it.
    const bool moved = View::event(ev);
    revealInStrip(focusId);
    return moved;
  }
  const bool pointerKind = ev.kind == TVU_EVENT_PRESS || ev.kind == TVU_EVENT_RELEASE || ev.kind == TVU_EVENT_MOVE;
  if (pointerKind && sheet == kSheetBrowser && !inside(listRect, ev.x, ev.y)) {
    // Cards scrolled out of the list's panel are still laid out under the header and field.
    std::vector<uint32_t> saved(targets.count);
    // Scrolled targets lose their actions while this one event is handled, so a press on the
    // header can't reach a card hidden under it.
    for (uint32_t i = 0; i < targets.count; ++i) {
      saved[i] = targets.targets[i].actions;
      if (targets.targets[i].scrolls) targets.targets[i].actions = 0;
    }
    // The saved actions are matched by index, which holds only while the targets are the same
    // ones; the count shows whether they were rebuilt.
    const uint32_t laidOut = layoutCount;
    const bool handled = View::event(ev);
    // A press may have laid the view out again: its new targets are whole.
    if (layoutCount == laidOut) {
      for (uint32_t i = 0; i < targets.count; ++i) {
        if (targets.targets[i].scrolls) targets.targets[i].actions = saved[i];
      }
    }
    return handled;
  }
  return View::event(ev);
}

}  // namespace tvu::home
