// The home view's state: sheets, the action queue and the flows that start a
// project, open a card, search and save.
#include "editor/home/view/home_view.h"

#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/capi/tvu_art.h"
#include "editor/home/view/home_controls.h"
#include "editor/prefs/prefs.h"

namespace tvu::home {
namespace {

// Generated starter covers kept before the next new project starts afresh.
constexpr size_t kMostArtCovers = 40;

// Removes one exact, case-sensitive suffix: "Cave.tavlo" becomes "Cave", "Cave.TAVLO" stays. The
// length check comes first because the unsigned subtraction would wrap on shorter names.
std::string stripTavlo(const std::string& name) {
  constexpr std::string_view kSuffix = ".tavlo";
  if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    return name.substr(0, name.size() - kSuffix.size());
  }
  return name;
}

bool hasStarter(const std::vector<Item>& starters, const std::string& id) {
  return std::any_of(starters.begin(), starters.end(), [&](const Item& i) { return i.id == id; });
}

}  // namespace

// The save-only pane starts with its sheet already open, and closeSheet never takes it away.
HomeView::HomeView(bool saveOnlyPane) : saveOnly(saveOnlyPane), sheet(saveOnlyPane ? kSheetSave : kSheetNone) {}

HomeView::~HomeView() = default;

void HomeView::resetInteraction() {
  hoveredId = 0;
  pressedId = 0;
  focusId = 0;
}

void HomeView::openSheet(uint8_t n) {
  // Saved only when leaving the page itself. Going from one sheet to another, as from setup to the
  // replace alert, must not overwrite the page's position with the sheet's.
  if (sheet == kSheetNone && !saveOnly) pageScroll = scrollY;
  sheet = n;
  scroller.stop();
  scrollY = 0;
  resetInteraction();
  relayout();
}

void HomeView::closeSheet() {
  if (!saveOnly) {
    // The sheet's layout shrank the content to the view; the page's next layout clamps this again.
    scroller.stop();
    scrollY = pageScroll;
    resetInteraction();
    sheet = kSheetNone;
  }
  relayout();
}

void HomeView::dismissSheet() {
  if (saveOnly) {
    queue(12, 0, "", "");
    relayout();
  } else if (sheet != kSheetNone) {
    closeSheet();
  }
}

void HomeView::queue(uint32_t kind, uint32_t value, const std::string& name, const std::string& text) {
  actions.push_back(Action{kind, value, name, text});
  dirty = 1;
}

// The action is moved into current, which owns the strings behind out's pointers, so they last
// only until the next call that returns an action. With an empty queue, out is left untouched.
bool HomeView::nextAction(TVUHomeAction* out) {
  if (actions.empty()) return false;
  current = std::move(actions.front());
  actions.pop_front();
  out->kind = current.kind;
  out->value = current.value;
  out->name = current.name.c_str();
  out->text = current.text.c_str();
  return true;
}

void HomeView::newProject() {
  if (saveOnly) return;
  setup.name = model.freeName(l10nLookup(l10nHash("My Game"), "My Game"));
  setup.starter = prefs::choice(kNewProjectStarterRow);
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  // The remembered starter may be gone from the list. Then the blank one is tried, then the first
  // in the list; with an empty list the blank id simply stays.
  if (!hasStarter(starters, setup.starter)) setup.starter = kBlankStarter;
  if (!starters.empty() && !hasStarter(starters, setup.starter)) setup.starter = starters.front().id;
  // Zero means no seed has been picked yet. A nonzero one is kept from one opening to the next.
  if (setup.seed == 0) setup.seed = tvu_art_first_seed();
  // The whole set goes at once, when a new project starts with 41 or more. The ids are collected
  // before the map is cleared, because the model needs them to drop its covers.
  if (artCovers.size() > kMostArtCovers) {
    std::vector<uint32_t> ids;
    for (const auto& entry : artCovers) ids.push_back(entry.second);
    model.dropCovers(ids);
    artCovers.clear();
  }
  openSheet(kSheetSetup);
}

// Keeps only the included parts the new starter also offers: with a and b chosen and a starter
// offering b and c, just b remains. Nothing is added, and a starter that can't be found clears
// them all.
void HomeView::chooseStarter(const Item& item) {
  setup.starter = item.id;
  const Starter* parsed = model.starter(item.id);
  std::erase_if(setup.include, [&](const std::string& name) {
    return !parsed || std::find(parsed->include.begin(), parsed->include.end(), name) == parsed->include.end();
  });
}

// On iPad and the web an unsaved project flagged kItemReplaced would be lost, so the action is
// parked in pendingAction and the replace alert asks first. Otherwise it is queued at once.
void HomeView::create(uint32_t value, const Item& item, const std::string& text) {
  const Item* unsaved = model.unsaved();
  if ((platformKind == kPlatformIpad || platformKind == kPlatformWeb) && unsaved && (unsaved->flags & kItemReplaced)) {
    pendingAction = Action{2, value, item.id, text};
    // Clears any name left by arrive, so the alert finds the title from the pending action.
    pendingOpening.clear();
    openSheet(kSheetReplace);
    return;
  }
  if (sheet != kSheetNone) closeSheet();
  queue(2, value, item.id, text);
}

// Takes the same path as create for something known only by name. The opening text is what the
// alert shows, and null for either string counts as empty.
void HomeView::arrive(uint32_t value, const char* name, const char* opening) {
  Item item;
  item.id = name ? name : "";
  const Item* unsaved = model.unsaved();
  if ((platformKind == kPlatformIpad || platformKind == kPlatformWeb) && unsaved && (unsaved->flags & kItemReplaced)) {
    pendingAction = Action{2, value, item.id, ""};
    pendingOpening = opening ? opening : "";
    openSheet(kSheetReplace);
    return;
  }
  if (sheet != kSheetNone) closeSheet();
  queue(2, value, item.id, "");
}

// Games are created with value 1 and the other lists except projects with value 2. A project is
// opened with action kind 1, unless its flags lead to the alert. An index outside the list does
// nothing.
void HomeView::openItem(uint32_t section, size_t index) {
  if (section >= kListCount || index >= model.lists[section].size()) return;
  const Item item = model.lists[section][index];
  if (section == TVU_HOME_GAMES) {
    create(1, item, "");
  } else if (section != TVU_HOME_PROJECTS) {
    create(2, item, "");
  } else if (item.flags & (kItemMissing | kItemCantOpenHere)) {
    // Copied from the item because layoutAlert picks its wording from these flags on each layout.
    alertItem = item.id;
    alertFlags = item.flags;
    openSheet(kSheetCantOpen);
  } else {
    if (sheet != kSheetNone) closeSheet();
    queue(1, 0, item.id, "");
  }
}

void HomeView::setQuery(const char* text) {
  const std::string next = text ? text : "";
  // Setting the same text again must not throw the list back to the top.
  if (next == query) return;
  query = next;
  scroller.stop();
  scrollY = 0;
  relayout();
}

// Null strings count as empty, and an empty place leaves its row out of the sheet.
void HomeView::beginSave(const char* name, const char* place) {
  saveName = name ? name : "";
  savePlace = place ? place : "";
  sheet = kSheetSave;
  // Each save is a new opening: the save-only pane never closes, yet its name field takes the focus again.
  focusedSheet = 0;
  scroller.stop();
  scrollY = 0;
  resetInteraction();
  relayout();
}

void HomeView::showWhatsNew(bool atLaunch) {
  whatsNew.open(platformKind, atLaunch);
  // Opening the panel by hand marks the news as seen straight away; a launch opening doesn't do so
  // here.
  if (!atLaunch) news::seenNow();
  relayout();
}

std::string HomeView::starterTitle(const Item& item) const {
  // The blank starter is shown under this fixed name, whatever title its item has.
  if (item.id == kBlankStarter) return l10nLookup(l10nHash("Simple"), "Simple");
  // tavlo-texts: from the starters' titles, listed with the data files
  return l10nLookup(l10nHash(item.title.c_str()), item.title.c_str());
}

int32_t HomeView::starterFor(const std::string& gameId) const {
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  for (size_t i = 0; i < starters.size(); ++i) {
    const Starter* parsed = model.starter(starters[i].id);
    // Starters without a counterpart are passed over, so an empty game id matches nothing. If
    // several name the same game, the first wins.
    if (parsed && !parsed->counterpart.empty() && parsed->counterpart == gameId) return static_cast<int32_t>(i);
  }
  return -1;
}

// Returns indices into the full starter list, not copies: if the empty and blank starters come
// first among five, the result is 2, 3, 4. The indices hold only while that list is unchanged.
std::vector<size_t> HomeView::homeStarters() const {
  std::vector<size_t> out;
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  for (size_t i = 0; i < starters.size(); ++i) {
    if (starters[i].id != kEmptyStarter && starters[i].id != kBlankStarter) out.push_back(i);
  }
  return out;
}

// Names are compared without their suffix, so "Cave.tavlo" converted to the folder "Cave" gets the
// short sentence, while "Cave 2" gets the one naming both.
std::string HomeView::convertedWords() const {
  const std::string made = stripTavlo(convertedMade);
  const std::string from = stripTavlo(convertedFrom);
  char out[320];
  if (made == from) {
    const char* format = convertedKind == 2
                             ? l10nLookup(l10nHash("{name} is now also a folder, beside the .tavlo."),
                                          "{name} is now also a folder, beside the .tavlo.")
                             : l10nLookup(l10nHash("{name} is now also a .tavlo file, beside the folder."),
                                          "{name} is now also a .tavlo file, beside the folder.");
    const L10nArg args[] = {{"name", 0, made.c_str(), 0}};
    l10nFormat(out, sizeof out, format, args, 1);
  } else {
    const char* format = l10nLookup(l10nHash("{from} was converted: the new one is {made}, beside it."),
                                    "{from} was converted: the new one is {made}, beside it.");
    // Uses the full names, suffix included, since here they have to tell two items apart.
    const L10nArg args[] = {{"from", 0, convertedFrom.c_str(), 0}, {"made", 0, convertedMade.c_str(), 0}};
    l10nFormat(out, sizeof out, format, args, 2);
  }
  return out;
}

}  // namespace tvu::home
