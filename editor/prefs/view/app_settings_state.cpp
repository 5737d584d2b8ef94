// The settings view's state: construction, showing sections and rows, the
// search state, the lit row, the information values and the queue of actions.
#include <cstring>

#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/prefs/view/settings_words.h"
#include "script/values/decimal.h"

namespace tvu::prefs {
namespace {

// The lit row stays at full strength this long, then fades out over the rest of the light.
constexpr double kLitFull = 2.5;
// Rows of these sections and prefixes hang on a state.
constexpr const char* kProjectsPrefix = "general.projects";
// Must equal the length of kProjectsPrefix, since rowShown compares just this many characters; a
// shorter count would match other rows too.
constexpr size_t kProjectsPrefixLength = 16;
constexpr const char* kConnectedPrefix = "connected:";
constexpr const char* kNoValue = "\u2014";

uint32_t generalSection() { return sectionFind("general"); }

}  // namespace

// Takes the account's present serial at creation; show takes it afresh whenever the section
// changes.
AppSettingsView::AppSettingsView() : section(generalSection()) {
  accountSerial = settingsServices().accountState().serial;
}

AppSettingsView::~AppSettingsView() = default;

const char* AppSettingsView::accessName() const { return localised("Settings"); }

bool AppSettingsView::headerShown() const { return hostPlatform == kPlatformIPad || hostPlatform == kPlatformWeb; }

// A lit row asks for frames because its fade depends on time; the account page asks when its data
// has moved on.
bool AppSettingsView::wantsFrame() { return accountMoved() || !litRow.empty(); }

// Compares the generations held by the view with those of the services. Other sections don't show
// this data, so they answer false without looking.
bool AppSettingsView::accountMoved() const {
  if (section != sectionFind("account")) return false;
  const SettingsServices& s = settingsServices();
  return accountGeneration != s.accountGeneration() || publishGeneration != s.publishGeneration();
}

// Adds a hit target and returns its index in targets. The action and its argument go into the two
// data words; the zone goes into the layer word.
int32_t AppSettingsView::add(uint32_t kind, uint32_t action, uint32_t arg, const char* name, const char* label,
                             float x0, float y0, float x1, float y1, uint32_t flags, uint32_t state, uint32_t zone,
                             bool scrolls) {
  const int32_t index = targets.add(-1, kind, name, label, x0, y0, x1, y1, flags);
  Target& t = targets.targets[index];
  t.data[0] = action;
  t.data[1] = arg;
  t.flags = state;
  t.layer = zone;
  t.scrolls = scrolls ? 1 : 0;
  return index;
}

void AppSettingsView::push(uint32_t kind, const std::string& text) { actions.push_back(Action{kind, text}); }

// An index out of range, or one switched off on this platform, falls back to the general section.
// That happens before `changed` is worked out, so falling back while already on general queues no
// kSectionShown action and keeps an open confirmation.
void AppSettingsView::show(uint32_t index, bool open) {
  if (index >= sectionCount() || !sectionOn(index, hostPlatform)) index = generalSection();
  const bool changed = index != section;
  // The confirmation and the asked-for marks belong to the page being left, so they are dropped
  // only on a real change of section.
  if (changed) {
    confirm = kConfirmNone;
    devicesAsked = refreshAsked = unpublishing = false;
    lastAccountAction = 0;
    confirmCancelLabel.clear();
    accountSerial = settingsServices().accountState().serial;
  }
  section = index;
  pageOpen = open;
  searchShown = false;
  // Callers that light a row must set litRow after show, because it is cleared here.
  litRow.clear();
  if (changed) push(kSectionShown, sectionAt(index).key);
  setScroll(0);
  markLayout();
}

// Skips sections that are off on this platform and stops at either end without wrapping. With
// direction 1, section 2 shown and 3 switched off, it shows 4; with nothing left that way, the
// view stays as it is.
void AppSettingsView::step(int32_t direction) {
  const int32_t count = static_cast<int32_t>(sectionCount());
  for (int32_t i = static_cast<int32_t>(section) + direction; i >= 0 && i < count; i += direction) {
    if (sectionOn(static_cast<uint32_t>(i), hostPlatform)) {
      show(static_cast<uint32_t>(i), true);
      return;
    }
  }
}

// Opens the row's section before checking the row, so false can still mean that the page changed:
// only an unknown id leaves the view untouched. A row that is hidden at present is not lit.
bool AppSettingsView::showRow(const char* id) {
  const uint32_t row = rowFind(id);
  if (row == kNotFound) return false;
  const RowDef& r = rowAt(row);
  show(r.section, true);
  if (!sectionOn(r.section, hostPlatform) || !rowOn(row, hostPlatform) || !rowShown(row)) return false;
  litRow = r.id;
  // Negative means the light has not begun to run; litAlpha gives full strength until a start time
  // is set.
  litStart = -1;
  revealPending = true;
  return true;
}

// Tells whether the view's present state lets a row appear; whether the platform has the row at
// all is rowOn's matter. Search uses the same test, so results leave out rows the page hides.
bool AppSettingsView::rowShown(uint32_t row) const {
  const RowDef& r = rowAt(row);
  const SectionDef& s = sectionAt(r.section);
  if (std::strcmp(s.key, "account") == 0) {
    // The younger state swaps the whole account section: then account.younger is the one row
    // shown, otherwise it is the one row hidden.
    const bool younger = settingsServices().younger();
    return std::strcmp(r.id, "account.younger") == 0 ? younger : !younger;
  }
  if (std::strncmp(r.id, kProjectsPrefix, kProjectsPrefixLength) == 0) return !projectsFolder.empty();
  // With AI switched off, just the switch itself and ai.stays remain. This comes before the
  // ai.allowed test, so that row needs both AI switched on and at least one allowed app.
  if (std::strcmp(s.key, "ai") == 0 && std::strcmp(r.id, "ai.enabled") != 0 && std::strcmp(r.id, "ai.stays") != 0 &&
      !on(kRowAiEnabled)) {
    return false;
  }
  if (std::strcmp(r.id, "ai.allowed") == 0) return !aiAllowed.empty();
  return true;
}

// When narrow, an open page takes the place of the results, even though the query is kept.
bool AppSettingsView::searching() const { return searchShown && searchReady(query.c_str()) && (!narrow || !pageOpen); }

void AppSettingsView::setQuery(const std::string& text) {
  // The selection goes back to the first hit only when the text differs. Setting the same text
  // again, as fieldEnded may do, keeps the hit the user has chosen.
  if (text != query) selected = 0;
  query = text;
  searchShown = !text.empty();
  if (!text.empty()) litRow.clear();
  markLayout();
}

// Keeps an earlier query, so its results come back at once. When narrow, the page must close first
// or searching would stay false.
void AppSettingsView::openSearch() {
  if (narrow && pageOpen) pageOpen = false;
  searchFocus = true;
  searchShown = !query.empty();
  markLayout();
}

void AppSettingsView::openResult(uint32_t index) {
  if (index >= results.size()) return;
  // A copy, so the hit stays usable whatever happens to results while the section is being shown.
  const SearchHit hit = results[index];
  selected = static_cast<int32_t>(index);
  show(hit.section, true);
  // A negative row marks a hit on the section itself: there is no row to light and no kRowRevealed
  // action.
  if (hit.row < 0) return;
  const char* id = rowAt(static_cast<uint32_t>(hit.row)).id;
  litRow = id;
  litStart = -1;
  revealPending = true;
  std::string hashed = id;
  const size_t dot = hashed.find('.');
  // Only the first dot changes, so "ai.enabled" is queued as "ai#enabled".
  if (dot != std::string::npos) hashed[dot] = '#';
  push(kRowRevealed, hashed);
}

float AppSettingsView::litAlpha() const {
  if (litRow.empty()) return 0;
  if (litStart < 0) return 1;
  const double t = now - litStart;
  if (t < kLitFull) return 1;
  // The factor 2 is 1 / (kLitEnd - kLitFull), so it must change along with either time. At 2.75
  // seconds the strength is 1 - 0.25 * 2 = 0.5, and at 3 it reaches 0.
  if (t < kLitEnd) return static_cast<float>(1 - (t - kLitFull) * 2);
  return 0;
}

// Text that arrives after the field has closed is ignored, so it can't bring back a query that
// fieldEnded has settled.
void AppSettingsView::fieldTyped(const char* text, uint32_t length) {
  if (!fieldOpen) return;
  setQuery(text ? std::string(text, length) : std::string());
}

void AppSettingsView::fieldEnded(const char* text, uint32_t reason) {
  const std::string typed = text ? text : "";
  fieldOpen = false;
  markLayout();
  if (reason == kFieldCancelled) {
    // Cancelling with text present clears it and asks for the focus again; cancelling an already
    // empty field just closes it.
    if (!typed.empty() || !query.empty()) {
      setQuery("");
      searchFocus = true;
    }
    return;
  }
  setQuery(typed);
  if (reason != kFieldReturn || !searching()) return;
  // Searches again here because results may still be those of an earlier text: setQuery only marks
  // the layout. Passing `this` lets the plain function pointer reach rowShown.
  results = search(
      query.c_str(), hostPlatform,
      [](uint32_t row, void* user) { return static_cast<const AppSettingsView*>(user)->rowShown(row); }, this);
  if (results.empty()) {
    push(kCommand, "help.search:" + query);
    return;
  }
  // The new results may be fewer than before, so a selection outside them falls back to the first
  // hit.
  const bool inside = selected >= 0 && static_cast<size_t>(selected) < results.size();
  openResult(inside ? static_cast<uint32_t>(selected) : 0);
}

// A row without a preference counts as value 0. Kinds with no value to show, and choices outside
// the row's list, give an empty string.
std::string AppSettingsView::valueWords(uint32_t row) const {
  const RowDef& r = rowAt(row);
  const int32_t v = r.pref >= 0 ? value(static_cast<uint32_t>(r.pref)) : 0;
  switch (r.kind) {
    case kRowKindSwitch:
      return localised(v ? "On" : "Off");
    case kRowKindSegmented:
    case kRowKindMenu:
      if (v >= 0 && static_cast<uint32_t>(v) < choiceCount(row) && r.choices[v]) return localised(r.choices[v]);
      return {};
    case kRowKindStepper:
      return stepperWords(row, touch);
    case kRowKindSlider: {
      char buffer[kPercentBytes];
      std::snprintf(buffer, sizeof buffer, "%d %%", v);
      return buffer;
    }
    case kRowKindValue:
      return infoValue(r.target);
    default:
      return {};
  }
}

// Unknown and null keys give an empty string. A missing version or address shows a dash, while a
// missing projects folder stays empty.
std::string AppSettingsView::infoValue(const char* key) const {
  if (!key) return {};
  if (std::strcmp(key, "version") == 0) return version.empty() ? kNoValue : version;
  if (std::strcmp(key, "projects-folder") == 0) return projectsFolder;
  if (std::strcmp(key, "ai-address") == 0) return aiAddress.empty() ? kNoValue : aiAddress;
  if (std::strcmp(key, "ai-status") == 0) {
    if (aiStatus == "waiting") return localised("Waiting for an AI app");
    if (aiStatus == "failed") return localised("Couldn't start");
    // Tests that the status starts with the prefix; the rest is the app names, so "connected:A, B"
    // fills {apps} with "A, B". Any status not recognised here reads as "Off".
    if (aiStatus.rfind(kConnectedPrefix, 0) == 0) {
      return formatted(kSentenceBytes, "Connected to {apps}",
                       {textArg("apps", aiStatus.substr(std::strlen(kConnectedPrefix)))});
    }
    return localised("Off");
  }
  if (std::strcmp(key, "run-keys") == 0) {
    std::string keys;
    settingsServices().commandKeys("run.run", hostPlatform, &keys);
    return keys;
  }
  return {};
}

// Null text counts as empty, which can also hide rows through rowShown. An unknown name returns
// before the layout is marked.
bool AppSettingsView::setInfo(const char* name, const char* text) {
  if (!name) return false;
  const std::string value = text ? text : "";
  if (std::strcmp(name, "version") == 0) {
    version = value;
  } else if (std::strcmp(name, "projects-folder") == 0) {
    projectsFolder = value;
  } else if (std::strcmp(name, "ai-status") == 0) {
    aiStatus = value;
  } else if (std::strcmp(name, "ai-address") == 0) {
    aiAddress = value;
  } else if (std::strcmp(name, "ai-allowed") == 0) {
    aiAllowed.clear();
    size_t start = 0;
    // Each line is a name, then optionally a tab and a time. "A\t5\nB" gives A with time 5 and B
    // with time 0. Lines without a name are skipped, so empty text leaves the list empty. At the
    // last line `end` is the size, and start = end + 1 ends the loop.
    while (start <= value.size()) {
      size_t end = value.find('\n', start);
      if (end == std::string::npos) end = value.size();
      const std::string line = value.substr(start, end - start);
      const size_t tab = line.find('\t');
      AllowedApp app{line.substr(0, tab), 0};
      if (tab != std::string::npos) app.time = tavlo_script::strtod_c(line.c_str() + tab + 1, nullptr);
      if (!app.name.empty()) aiAllowed.push_back(app);
      start = end + 1;
    }
  } else {
    return false;
  }
  markLayout();
  return true;
}

}  // namespace tvu::prefs
