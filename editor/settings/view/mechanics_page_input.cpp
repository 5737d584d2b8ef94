// What the Mechanics pages' targets draw and do: opening a mechanic, adding it
// with what it requires, asking before removing it (and what needs it), the
// filter, the search field, the tabs and the copy of the usage example. Every
// add and remove is one step of the project's files, with a note to undo it.
#include <algorithm>
#include <cmath>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/mechanics_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::settings {
namespace {

constexpr float kCardRadius12 = 12;
// Must equal the number of tab targets layoutMechanic adds; it also bounds the index that
// activateMechanics accepts.
constexpr uint32_t kTabCount = 3;
// Marks a request to remove instead of open: "remove:door" makes showMechanic call askRemove with
// "door".
constexpr std::string_view kRemoveRequest = "remove:";

}  // namespace

// Falls back to the id when the library has no such mechanic, so labels and notes still have
// something to name.
std::string ProjectSettingsView::mechanicTitleOf(std::string_view id) const {
  const packs::Mechanic* m = packs::findMechanic(id);
  return m != nullptr ? mechanics::title(*m) : std::string(id);
}

void ProjectSettingsView::openMechanic(std::string_view id) {
  // Opening the mechanic that is already shown keeps its tab, refusal and confirmation; coming
  // from another page or mechanic starts afresh.
  if (page != kPageMechanic || mechanicId != id) {
    refusal.clear();
    confirmRemove = false;
    tab = 0;
  }
  // Has to be worked out before mechanicId is overwritten, or the comparison would hold for every
  // id and an old mechanic's demo would be kept.
  const bool keep = demo != nullptr && mechanicId == id;
  mechanicId = std::string(id);
  wanted.clear();
  if (const packs::Mechanic* m = packs::findMechanic(id)) {
    // One default for each setting, in the order of m->settings, filled in before a new demo is
    // started.
    for (const packs::MechanicSetting& setting : m->settings) wanted.push_back(setting.defaultValue);
  }
  if (!keep) startDemo();
  goTo(kPageMechanic, "");
}

// Takes a removal request, a mechanic's id or anything else. An empty or unknown id leads to the
// list of mechanics, and nothing happens to the page if that list is already open.
void ProjectSettingsView::showMechanic(std::string_view text) {
  if (text.starts_with(kRemoveRequest)) {
    askRemove(text.substr(kRemoveRequest.size()));
  } else if (!text.empty() && packs::findMechanic(text) != nullptr) {
    openMechanic(text);
  } else if (page != kPageMechanics) {
    goTo(kPageMechanics, "");
  }
  edited();
}

// Returns true only when the project was changed. A failure, including having no project open,
// ends on the mechanic's own page with the reason in refusal, which layoutMechanic shows as a
// card.
bool ProjectSettingsView::addMechanic(std::string_view id) {
  followJournal();
  std::string message;
  std::vector<std::string> added;
  bool done = false;
  if (session == nullptr) {
    message = openAProjectWords();
  } else {
    done = mechanics::add(*session, id, &message, &added);
  }
  if (!done) {
    // The page is opened first because openMechanic clears refusal when it changes mechanic;
    // setting the message earlier would lose it.
    if (page != kPageMechanic || mechanicId != id) openMechanic(id);
    refusal = message;
    edited();
    return false;
  }
  // One step is recorded however many mechanics came along, so a single undo covers them all. The
  // redo list is dropped because its steps followed from the state before this change.
  undoKinds.push_back(kStepFiles);
  redoKinds.clear();
  followJournal();
  std::vector<std::string> titles;
  // Names are given in the reverse of the order in added: "base" then "door" becomes "door" then
  // "base".
  for (auto it = added.rbegin(); it != added.rend(); ++it) titles.push_back(mechanicTitleOf(*it));
  const std::string names = joinNames(titles);
  noteText = addedNamesWords(names);
  noteUndo = undoAddingWords(names);
  noteUndoable = true;
  refusal.clear();
  edited();
  return true;
}

// Only raises the question; the removal itself waits for one of the card's choices. A mechanic
// that isn't in the project, or no open project, leaves the page as it was.
void ProjectSettingsView::askRemove(std::string_view id) {
  followJournal();
  if (session == nullptr || doc.mechanicIndex(id) == kNoLink) return;
  // Must run before confirmRemove is set, since openMechanic resets it when the page or mechanic
  // changes.
  if (page != kPageMechanic || mechanicId != id) openMechanic(id);
  confirmRemove = true;
  refusal.clear();
  edited();
}

// The confirmation closes whether or not the removal works. On failure it returns false, with no
// undo step and no note.
bool ProjectSettingsView::removeMechanic(std::string_view id, bool withDependents) {
  followJournal();
  confirmRemove = false;
  edited();
  if (session == nullptr) return false;
  std::vector<std::string> titles = {mechanicTitleOf(id)};
  if (withDependents) {
    // The dependents' titles are gathered before the removal, because the lookup reads the session
    // that mechanics::remove is about to change.
    for (const std::string& other : mechanics::dependents(*session, id)) titles.push_back(mechanicTitleOf(other));
  }
  if (!mechanics::remove(*session, id, withDependents)) return false;
  undoKinds.push_back(kStepFiles);
  redoKinds.clear();
  followJournal();
  const std::string names = joinNames(titles);
  noteText = removedNamesWords(names);
  noteUndo = undoRemovingWords(names);
  noteUndoable = true;
  return true;
}

// Draws one target according to its type. Hover, press and focus come from stateOf, while
// disabled, selected and checked are taken from the target's flags where a control uses them.
void ProjectSettingsView::drawMechanicTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  const Theme& th = *theme;
  switch (t.data[0]) {
    case kTypeMechanicCard:
      // Only the feedback is drawn here: a fill under the pointer or while pressed, and the focus
      // ring.
      if (state.hovered != 0 || state.pressed != 0) {
        p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kCardRadius12, state.pressed != 0 ? th.fillPressed : th.fill);
      }
      if (state.focused != 0) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kCardRadius12);
      break;
    case kTypeMechanicAdd: {
      const char* text = targets.text(t.value);
      state.disabled = (t.flags & kTargetDisabled) != 0 ? 1 : 0;
      // The same target type serves two pages. The mechanic's page has the primary button;
      // elsewhere the text decides, and the words for an added mechanic give a plain button with a
      // tick in place of the add icon.
      if (page == kPageMechanic) {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, text, kit::Icon::None, state, false);
      } else if (std::string_view(text) == addedWords()) {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, text, kit::Icon::Success, state, false);
      } else {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, text, kit::Icon::Add, state, false);
      }
      break;
    }
    case kTypeMechanicFilter:
      state.selected = (t.flags & kTargetSelected) != 0 ? 1 : 0;
      if (state.selected != 0) {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, targets.text(t.label), kit::Icon::None, state,
                    false);
      } else {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None,
                    state, false);
      }
      break;
    case kTypeMechanicSearch: {
      // While the search is being edited its stored text is left out here, so it doesn't show
      // beneath the text in the live field.
      const bool covered = fieldSerial != 0 && editingField == kFieldSearch;
      state.selected = covered ? 1 : 0;
      kit::textField(p, t.x0, t.y0, t.x1, covered ? "" : search.c_str(), searchMechanicsWords(), nullptr, state);
      break;
    }
    case kTypeMechanicOpen:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None, state,
                  false);
      break;
    case kTypeMechanicRemove:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, removeEllipsisWords(), kit::Icon::None, state,
                  false);
      break;
    case kTypeMechanicTab: {
      // The first tab's target draws the whole control from its own corner, and the other tabs'
      // targets draw nothing. That is why the loop below gathers the state of every tab; -1 means
      // no tab is in that state.
      if (t.data[1] != 0) break;
      const char* labels[kTabCount] = {howToUseWords(), codeWords(), testSceneWords()};
      int hovered = -1;
      int pressed = -1;
      int focused = -1;
      for (uint32_t i = 0; i < targets.count; ++i) {
        const Target& segment = targets.targets[i];
        if (segment.data[0] != kTypeMechanicTab) continue;
        const kit::State st = stateOf(segment);
        if (st.hovered != 0) hovered = static_cast<int>(segment.data[1]);
        if (st.pressed != 0) pressed = static_cast<int>(segment.data[1]);
        if (st.focused != 0) focused = static_cast<int>(segment.data[1]);
      }
      kit::segmented(p, t.x0, t.y0, labels, kTabCount, tab, hovered, pressed, false, focused, 0);
      break;
    }
    case kTypeMechanicCopy:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, copyWords(), kit::Icon::None, state, false);
      break;
    case kTypeRefusalOk:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, okWords(), kit::Icon::None, state, false);
      break;
    case kTypeMechanicUnlink:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, removeEllipsisWords(), kit::Icon::None, state,
                  false);
      break;
    case kTypeAddMechanics:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::Add, state,
                  false);
      break;
    case kTypeTuneSlider: {
      const uint32_t row = t.data[1];
      if (row >= rows.size()) break;
      // A row is a pair of indexes, the group and then the tune within it, so rows and groups have
      // to be built together.
      const mechanics::Tune& tune = groups[rows[row].first].tunes[rows[row].second];
      const double span = tune.max - tune.min;
      // Places the value between the ends: 4 in a range from 2 to 10 gives 0.25. A range with no
      // width gives 0 and avoids dividing by zero.
      const double fraction = span > 0 ? (tuneValue(row) - tune.min) / span : 0;
      sound::drawSlider(p, t.x0, t.y0, t.x1, t.y1, static_cast<float>(fraction), false, state);
      break;
    }
    case kTypeTuneSwitch:
    case kTypeAutomatic: {
      float w = 0;
      float h = 0;
      form::switchSize(density(), &w, &h);
      // Centres the switch in its row: a row from 40 to 80 and a switch 20 high put its top at 50.
      form::drawSwitch(p, t.x0, std::floor((t.y0 + t.y1 - h) / 2), (t.flags & kTargetChecked) != 0, state);
      break;
    }
    case kTypeResetTunes:
    case kTypeOpenTuneFile: {
      const char* words = t.data[0] == kTypeResetTunes ? resetAllWords() : targets.text(t.label);
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, words, kit::Icon::None, state, false);
      break;
    }
    case kTypeRemoveChoice: {
      const char* label = targets.text(t.value);
      kit::ButtonKind kind = kit::ButtonKind::Plain;
      // Has to give the same kinds as layoutMechanic, which measured the widths with them. Choice
      // 1 is destructive only under the removeWord label, when nothing depends on the mechanic;
      // beside the choice to remove all it is secondary.
      if (t.data[1] == 2 || std::string_view(label) == removeWord()) {
        kind = kit::ButtonKind::Destructive;
      } else if (t.data[1] == 1) {
        kind = kit::ButtonKind::Secondary;
      }
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kind, label, kit::Icon::None, state, false);
      break;
    }
    default:
      break;
  }
}

// Returns whether the target was acted on. The index means something different for each type: a
// place in the library, a filter, a tab, a tune row, a group or a removal choice. Indexes into
// lists are checked before use.
bool ProjectSettingsView::activateMechanics(const Target& target, uint32_t how) {
  const uint32_t index = target.data[1];
  const packs::Library& library = packs::library();
  switch (target.data[0]) {
    case kTypeMechanicCard:
      if (index >= library.mechanics.size()) return false;
      openMechanic(library.mechanics[index].id);
      return true;
    case kTypeMechanicAdd: {
      // On the mechanic's page the button carries index 0 whatever is shown, so the id must come
      // from mechanicId and not from the library's list.
      if (page == kPageMechanic) return addMechanic(mechanicId);
      if (index >= library.mechanics.size()) return false;
      const std::string id = library.mechanics[index].id;
      // In the list, a mechanic already added, or any mechanic while no project is open, has its
      // page opened instead.
      if (session == nullptr || doc.mechanicIndex(id) != kNoLink) {
        openMechanic(id);
        return true;
      }
      followJournal();
      const mechanics::AddPlan& plan = planFor(id);
      // More than this one comes with it: the person sees what before adding.
      if (plan.refusal == mechanics::kCanAdd && plan.added.size() > 1) {
        openMechanic(id);
      } else {
        // A plan that can't be carried out comes here too: when the add fails, addMechanic opens
        // the page and shows the reason.
        addMechanic(id);
      }
      return true;
    }
    case kTypeMechanicFilter:
      filter = index;
      edited();
      return true;
    case kTypeMechanicSearch: {
      // The target's place is turned into view coordinates with the present scroll, since the
      // editing field is laid over the view.
      const Rect r = targets.viewRect(target, scrollY);
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      requestField(rect, search.c_str(), targets.text(target.label), 0, target.scrolls != 0);
      editingField = kFieldSearch;
      return true;
    }
    case kTypeMechanicOpen: {
      const packs::Mechanic* m = packs::findMechanic(mechanicId);
      if (m == nullptr) return false;
      const std::string file = m->module + ".py";
      requestOpen(kOpenProjectFile, file.c_str(), nullptr);
      actions.push_back(kActionClose);
      return true;
    }
    case kTypeMechanicRemove:
      askRemove(mechanicId);
      return true;
    case kTypeMechanicTab:
      // Checked before the cast, because narrowing to uint8_t would turn 256 into 0 and pass for
      // the first tab.
      if (index >= kTabCount) return false;
      tab = static_cast<uint8_t>(index);
      edited();
      return true;
    case kTypeMechanicCopy: {
      const packs::Mechanic* m = packs::findMechanic(mechanicId);
      if (m == nullptr || m->example.empty()) return false;
      requestOpen(kOpenCopyText, m->example.c_str(), nullptr);
      return true;
    }
    case kTypeRefusalOk:
      refusal.clear();
      edited();
      return true;
    case kTypeMechanicUnlink:
      if (index >= doc.mechanics.size()) return false;
      askRemove(doc.mechanics[index].id);
      return true;
    case kTypeAddMechanics:
      goTo(kPageMechanics, "");
      return true;
    case kTypeTuneSlider:
      // Only the increment and decrement actions move the slider here. Other actions are accepted
      // without changing the value.
      if (how == kActionIncrement || how == kActionDecrement) tuneStep(index, how == kActionIncrement ? 1 : -1);
      return true;
    case kTypeTuneSwitch:
      tuneStep(index, 0);
      return true;
    case kTypeAutomatic:
      if (session == nullptr || index >= groups.size()) return false;
      // Flips the group's present setting. The commit step follows only if the change was made,
      // though the target counts as handled either way.
      if (mechanics::setAutomatic(*session, groups[index].id, !groups[index].automatic)) tuneCommitted();
      return true;
    case kTypeResetTunes: {
      if (session == nullptr || index >= groups.size()) return false;
      const std::string id = groups[index].id;
      if (!mechanics::resetAll(*session, id)) return true;
      if (session->state == game::kRunning) {
        // The running game takes the defaults at once.
        for (const mechanics::TuneGroup& g : mechanics::tuneGroups(*session, false)) {
          // The groups are read again from the session after the reset, so the values sent to the
          // game are the new ones and not those held in the page's own list.
          if (g.id != id) continue;
          for (const mechanics::Tune& t : g.tunes) {
            std::string error;
            // A tune is addressed by module and name, as in "door.speed". Each call has its own
            // error text, and the loop goes on to the next tune whatever it reports.
            session->setGlobal(g.module + "." + t.name, t.value, t.kind == mechanics::kTuneSwitch, &error);
          }
        }
      }
      tuneCommitted();
      return true;
    }
    case kTypeOpenTuneFile:
      if (index >= groups.size()) return false;
      requestOpen(kOpenProjectFile, groups[index].file.c_str(), nullptr);
      actions.push_back(kActionClose);
      return true;
    case kTypeRemoveChoice:
      if (index == 0) {
        confirmRemove = false;
        edited();
        return true;
      }
      // Choice 1 passes false and removes this mechanic alone; choice 2 passes true and takes its
      // dependents too.
      return removeMechanic(mechanicId, index == 2);
    default:
      return false;
  }
}

}  // namespace tvu::settings
