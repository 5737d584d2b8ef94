// The mechanics section of page 0: one group per mechanic of the project and
// per script with tune() settings, each tune a slider or a switch that changes
// the running game at once and writes the script once, as one step; a
// mechanic's automatic switch with the line to call it by hand, Reset All,
// Open and Remove; and "Add Mechanics…".
#include <algorithm>
#include <cmath>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/mechanics_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Lays out the tune settings and turns presses on them into new values. Each layout refills groups
// and rows together; rows maps the running number that a tune's target carries to a group and a
// tune within it, so a row number holds only until the next layout. A slider goes through
// tunePress, then tuneAt for each move, then tuneRelease, with the value in between held by
// tuneDrag. tuneStep changes a value without a drag. Both ways end in tuneCommitted when a file
// was written, which records one undo step.
constexpr float kGroupTitleRoom = 200;       // a group's title stops this far before the right edge
constexpr float kGroupVersionGap = 8;
constexpr float kSliderLeft[2] = {110, 130};  // regular, touch
// Room at the right of a slider for its value, which is drawn flush with the right edge.
constexpr float kSliderRight = 44;
constexpr float kSliderHeight[2] = {22, 44};
constexpr float kCallIndent = 8;
constexpr float kCallButtonGap = 4;
constexpr float kGroupGap[2] = {8, 12};
constexpr uint32_t kLabelLines = 3;

}  // namespace

// Gives the value to show for a row: the dragged row answers with the drag's current value, since
// the one in groups is not updated by the drag code here, and the others with their stored value.
// A row out of range gives 0.
double ProjectSettingsView::tuneValue(uint32_t row) const {
  if (row >= rows.size()) return 0;
  if (tuneDrag.active() && row == dragRow) return tuneDrag.current;
  const auto [group, tune] = rows[row];
  return groups[group].tunes[tune].value;
}

float ProjectSettingsView::layoutMechanicsSection(const kit::Painter& p, float left, float right, float top) {
  const bool large = density() == kit::Density::Touch;
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  // A row is never lower than the slider in it, so on touch it is at least 44 high.
  const float rowH = std::max(s.rowHeight, kSliderHeight[large ? 1 : 0]);
  // The rows index into groups, so the two must be rebuilt together; old rows over new groups
  // could point past the end. Without a session there are no groups, and only the intro and the
  // Add button remain.
  groups = session != nullptr ? mechanics::tuneGroups(*session, true) : std::vector<mechanics::TuneGroup>{};
  rows.clear();
  float y = top;
  const char* intro = doc.mechanics.empty() && groups.empty() ? noMechanicsInProjectWords() : sliderChangesWords();
  y = wrapped(p, kItemSmall, fonts.caption, intro, "settings.mechanics.intro", left, y, right, kLabelLines) + kRowGap;

  float switchWidth = 0;
  float switchHeight = 0;
  form::switchSize(density(), &switchWidth, &switchHeight);
  for (uint32_t i = 0; i < groups.size(); ++i) {
    const mechanics::TuneGroup& g = groups[i];
    const bool isMechanic = !g.id.empty();
    // A long title is cut so that the switch and its words keep their room: with left 20 and right
    // 420 it gets at most 200. The version starts just after the title and stops at the same
    // limit.
    const float titleWidth = std::min(std::ceil(p.measure(fonts.bold, g.title.c_str()).width), right - kGroupTitleRoom - left);
    putItem(kItemBold, left, y, left + titleWidth, y + rowH, g.title);
    if (isMechanic) {
      // The version comes from the project document, not from the group, so a group with no entry
      // there shows none.
      const uint32_t link = doc.mechanicIndex(g.id);
      if (link != kNoLink) {
        const sound::Json& json = doc.mechanics[link].json;
        const std::string version = json.str("version", "");
        if (!version.empty()) {
          putItem(kItemSmall, left + titleWidth + kGroupVersionGap, y, right - kGroupTitleRoom, y + rowH, version);
        }
      }
      // Centres the switch in the row; the floor keeps the offset whole, so a spare height of 11
      // puts it 5 down.
      const float switchTop = y + std::floor((rowH - switchHeight) / 2);
      const std::string label = runNamedAutomaticallyWords(g.title);
      // The target carries the group number, and its label names the mechanic because the words
      // drawn beside the switch are the same in every group.
      add(kRoleCheckbox, kTypeAutomatic, i, ("settings.mechanic." + g.id + ".auto").c_str(), label.c_str(),
          right - switchWidth, switchTop, right, switchTop + switchHeight,
          kTargetTogglePresses | (g.automatic ? uint32_t{kTargetChecked} : 0u), kLayerContent);
      const float wordsWidth = std::ceil(p.measure(fonts.caption, runAutomaticallyWords()).width);
      const float wordsRight = right - switchWidth - kGroupVersionGap;
      putItem(kItemSmall, wordsRight - wordsWidth, y, wordsRight, y + rowH, runAutomaticallyWords());
    }
    y += rowH + kRowGap;

    for (uint32_t j = 0; j < g.tunes.size(); ++j) {
      const mechanics::Tune& t = g.tunes[j];
      // Numbers run on across groups: after a first group with two tunes, the first tune of the
      // second is row 2, and rows[2] holds {1, 0}. The pair must be added before tuneValue is
      // asked, which would otherwise find the row out of range and give 0.
      const auto row = static_cast<uint32_t>(rows.size());
      rows.emplace_back(i, j);
      const double value = tuneValue(row);
      // The id is built from module and name rather than the row number, so it stays the same when
      // tunes before it come or go.
      const std::string id = "settings.tune." + g.module + "." + t.name;
      const std::string label = t.label.empty() ? t.name : t.label;
      putItem(kItemCodeColour, left, y, left + kSliderLeft[large ? 1 : 0] - kGroupVersionGap, y + rowH, t.name);
      if (t.kind == mechanics::kTuneSwitch) {
        const float switchTop = y + std::floor((rowH - switchHeight) / 2);
        add(kRoleCheckbox, kTypeTuneSwitch, row, id.c_str(), label.c_str(), right - switchWidth, switchTop, right,
            switchTop + switchHeight, kTargetTogglePresses | (value != 0 ? uint32_t{kTargetChecked} : 0u),
            kLayerContent);
      } else {
        const float sliderHeight = kSliderHeight[large ? 1 : 0];
        const float sliderTop = y + std::floor((rowH - sliderHeight) / 2);
        const int32_t target = add(kRoleSlider, kTypeTuneSlider, row, id.c_str(), label.c_str(),
                                   left + kSliderLeft[large ? 1 : 0], sliderTop, right - kSliderRight,
                                   sliderTop + sliderHeight, 0, kLayerContent);
        const std::string text = mechanics::literal(t, value);
        targets.setValue(target, text.c_str());
        targets.setRange(target, static_cast<float>(t.min), static_cast<float>(t.max), static_cast<float>(value),
                         static_cast<float>(t.step));
        const float textWidth = std::ceil(p.measure(mono, text.c_str()).width);
        putItem(kItemCodeColour, right - textWidth, y, right, y + rowH, text);
      }
      y += rowH;
      if (!t.label.empty()) {
        putItem(kItemSmall, left, y, right, y + fonts.smallLine, t.label);
        y += fonts.smallLine;
      }
      y += kRowGap;
    }

    if (isMechanic) {
      // A mechanic that does not run by itself shows the line to put in the script, with a remark
      // on where in update() it belongs: first when its update is "early", last for any other
      // value.
      if (!g.automatic) {
        const std::string runs = runsWhenCalledWords(g.title);
        y = wrapped(p, kItemSmall, fonts.caption, runs.c_str(), ("settings.mechanic." + g.id + ".runs").c_str(), left, y,
                    right, kLabelLines);
        const std::string call = mechanics::callLine(g);
        const std::string where = g.update == "early" ? updateFirstWords() : updateLastWords();
        const float callWidth = std::ceil(p.measure(mono, call.c_str()).width);
        const float hashWidth = std::ceil(p.measure(mono, "  # ").width);
        putItem(kItemCodeColour, left + kCallIndent, y, left + kCallIndent + callWidth, y + fonts.bodyLine, call);
        putItem(kItemCodeColour, left + kCallIndent + callWidth, y, left + kCallIndent + callWidth + hashWidth,
                y + fonts.bodyLine, "  # ", 0, 4);
        putItem(kItemCodeColour, left + kCallIndent + callWidth + hashWidth, y, right, y + fonts.bodyLine, where, 0, 4);
        // The line is drawn in three pieces, so one text target over all of them carries it as a
        // whole.
        add(kRoleText, 0, 0, ("settings.mechanic." + g.id + ".call").c_str(), (call + "  # " + where).c_str(), left, y,
            right, y + fonts.bodyLine, 0, kLayerContent);
        y += fonts.bodyLine + kRowGap;
      }
    }
    // The group's buttons: Reset All and Open from the left, Remove at the right.
    const float pad = kit::buttonPadding(kit::ButtonKind::Plain, density(), false);
    // Starting one padding to the left puts the first button's text, not its edge, in line with
    // the text above.
    float x = left - pad;
    // Reset All needs the mechanic in the library as well as some tunes, so a project mechanic the
    // library does not have gets no such button.
    if (isMechanic && packs::findMechanic(g.id) != nullptr && !g.tunes.empty()) {
      const float w = kit::buttonWidth(p, kit::ButtonKind::Plain, resetAllWords(), kit::Icon::None, false);
      const std::string label = resetNamedWords(g.title);
      add(kRoleButton, kTypeResetTunes, i, ("settings.mechanic." + g.id + ".reset").c_str(), label.c_str(), x, y,
          x + w, y + s.buttonHeight, 0, kLayerContent);
      x += w + kCallButtonGap;
    }
    const std::string open = openFileWords(g.file);
    const float openWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, open.c_str(), kit::Icon::None, false);
    // Open moves to a new row only when Reset All stands before it; alone, it stays where it is
    // even if it is too wide.
    if (x > left - pad && x + openWidth > right) {
      x = left - pad;
      y += s.buttonHeight + kRowGap;
    }
    add(kRoleButton, kTypeOpenTuneFile, i, ("settings.tune." + g.module + ".open").c_str(), open.c_str(), x, y,
        x + openWidth, y + s.buttonHeight, 0, kLayerContent);
    x += openWidth;
    if (isMechanic) {
      const float w = kit::buttonWidth(p, kit::ButtonKind::Plain, removeEllipsisWords(), kit::Icon::None, false);
      // Remove keeps to the right edge and drops a row when it would come too near Open. With
      // right 300, a width of 80 and Open ending at 218, 220 is less than 222, so it drops.
      if (right - w < x + kCallButtonGap) y += s.buttonHeight + kRowGap;
      const uint32_t link = doc.mechanicIndex(g.id);
      // Unlike the group's other buttons, this one carries the mechanic's place in doc.mechanics,
      // not the group number.
      add(kRoleButton, kTypeMechanicUnlink, link == kNoLink ? 0 : link, ("settings.mechanic." + g.id + ".remove").c_str(),
          removeMechanicWords(g.title).c_str(), right - w, y, right, y + s.buttonHeight, 0, kLayerContent);
    }
    y += s.buttonHeight + kRowGap;
    putItem(kItemRule, left, y, right, y + 1, "");
    y += 1 + kGroupGap[large ? 1 : 0];
  }
  const char* addWords = addMechanicsWords();
  const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, addWords, kit::Icon::Add, false);
  add(kRoleButton, kTypeAddMechanics, 0, "settings.addMechanics", addWords, left, y, left + w, y + s.buttonHeight, 0,
      kLayerContent);
  return y + s.buttonHeight;
}

// Records a written tune as one undo step of the files kind and drops the redo steps, which no
// longer follow from the present state. Call it only after a write that succeeded, as tuneRelease
// and tuneStep do; otherwise undo would have a step with nothing behind it.
void ProjectSettingsView::tuneCommitted() {
  undoKinds.push_back(kStepFiles);
  redoKinds.clear();
  noteUndoable = false;
  followJournal();
  edited();
}

// Turns a pointer position into a value by its share of the slider's track, then lets clampValue
// fit it to the tune. On a track from 110 to 310, x = 160 is a quarter, so a range of 0 to 8 gives
// 2 before clamping. Positions outside the track count as its ends.
void ProjectSettingsView::tuneAt(const Target& target, float x, double now) {
  const uint32_t row = target.data[1];
  if (row >= rows.size() || !tuneDrag.active()) return;
  const mechanics::Tune& t = groups[rows[row].first].tunes[rows[row].second];
  float start = 0;
  float end = 0;
  sliderTrack(target, &start, &end);
  // A track with no length gives 0 here, which avoids a division by zero.
  const double fraction = end > start ? std::clamp(static_cast<double>((x - start) / (end - start)), 0.0, 1.0) : 0.0;
  const double value = mechanics::clampValue(t, t.min + (t.max - t.min) * fraction);
  // Moves that come out at the same value stop here, so the game and the view are not disturbed by
  // them.
  if (value == tuneDrag.current) return;
  tuneDrag.move(session, value, now);
  edited();
}

void ProjectSettingsView::tunePress(int32_t hit, float x, double now) {
  const Target& target = targets.targets[hit];
  const uint32_t row = target.data[1];
  if (row >= rows.size() || session == nullptr) return;
  const auto [group, tune] = rows[row];
  // The drag must begin before tuneAt, which does nothing without an active one. That call makes
  // the press itself count as the first move, so the value jumps to the pointer at once.
  tuneDrag.begin(groups[group], groups[group].tunes[tune]);
  dragRow = row;
  tuneDragTarget = target.id;
  pressedId = target.id;
  tuneAt(target, x, now);
}

void ProjectSettingsView::tuneRelease(bool commit) {
  // Whether a step is recorded depends on what end reports, not on commit alone. If nothing was
  // written the view is still refreshed, so that the row stops showing the drag's value.
  const bool wrote = tuneDrag.end(session, commit);
  tuneDragTarget = 0;
  if (wrote) {
    tuneCommitted();
  } else {
    edited();
  }
}

// Moves a tune by one step or flips a switch, for which direction has no meaning. With value 3,
// step 0.5 and direction -1, clampValue is given 2.5. If the result equals the old value, nothing
// is sent or written and no undo step appears.
void ProjectSettingsView::tuneStep(uint32_t row, int direction) {
  if (session == nullptr || row >= rows.size()) return;
  const mechanics::TuneGroup& g = groups[rows[row].first];
  const mechanics::Tune& t = g.tunes[rows[row].second];
  const double value = t.value;
  double next = 0;
  if (t.kind == mechanics::kTuneSwitch) {
    next = value == 0 ? 1 : 0;
  } else {
    next = mechanics::clampValue(t, value + direction * t.step);
  }
  if (next == value) return;
  // Only a running game is told the new value; the file is written below in either case.
  if (session->state == game::kRunning) {
    std::string error;
    session->setGlobal(g.module + "." + t.name, next, t.kind == mechanics::kTuneSwitch, &error);
  }
  // The group may be laid out again by the write: keep what the write needs.
  const std::string file = g.file;
  const std::string name = t.name;
  if (mechanics::setTune(*session, file, name, next)) tuneCommitted();
}

}  // namespace tvu::settings
