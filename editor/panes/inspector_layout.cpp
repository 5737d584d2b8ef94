// The inspector's layout: the picked entity's description at the frame shown,
// the tabs it offers, the Entity tab's name, caption, sections and note, the
// Mechanics tab's tune rows, and the key that says when to lay out again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/inspector_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Decides where everything in the inspector goes before it is drawn. layoutTargets refreshes stale
// descriptions, works out which tabs can be offered, corrects the chosen one, and hands over to
// that tab's own layout. Positions are left in targets and in lists such as fieldTops, groupTops
// and tuneRows, which drawing and input read back by index, so they must stay in step with the
// fields and tune groups they came from. layoutKey hashes the inputs that make a layout out of
// date.
constexpr float kTabGap = 6;
constexpr float kBelowTabs = 8;
constexpr float kCaptionGap = 4;
constexpr float kEntriesGap = 10;
constexpr float kSectionGap = 12;
constexpr float kRowRegular = 22, kRowTouch = 36;
constexpr float kNoteGap = 10;
constexpr uint32_t kNoteLines = 8;
constexpr uint32_t kCaptionLines = 4;
constexpr float kBelowNote = 14;
// Tunes.
constexpr float kTuneRowRegular = 24, kTuneRowTouch = 44;
constexpr float kGroupGap = 10;
constexpr float kSliderShare = 0.4f;
constexpr float kSliderLabelMost = 110;
constexpr float kSliderLabelGap = 20;
constexpr float kValueColumn = 40;
constexpr uint32_t kNameCapacity = 160;

// Measures "Ag" so that the height covers both a capital and a descender, whatever text the line
// will hold.
float lineOf(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return m.ascent + m.descent;
}

}  // namespace

// Has no command buffer, so it serves for measuring and must not be used to draw.
kit::Painter InspectorView::measurer() const { return kit::Painter{nullptr, theme, platform, density()}; }

const char* InspectorView::accessName() const { return inspector::inspectorTitle.text(); }
const char* InspectorView::title() const { return inspector::inspectorTitle.text(); }

// Another session may carry the same generation number as the last one. Setting both marks to 0
// makes the next comparison fail for any other number, so the old session's fields are not kept.
void InspectorView::attachGame(game::Session* s) {
  describedGeneration = 0;
  valuesGeneration = 0;
  GamePane::attachGame(s);
}

// A negative shownFrame in the session means the live frame: -1 with frame 120 gives 120, while 40
// gives 40.
uint32_t InspectorView::shownFrame() const {
  if (!session) return 0;
  return session->shownFrame >= 0 ? static_cast<uint32_t>(session->shownFrame) : session->frame;
}

// Picking the live frame itself does not count as the past: with frame 120, a shownFrame of 120
// gives false and 119 gives true.
bool InspectorView::showsPast() const {
  return session && session->shownFrame >= 0 && static_cast<uint32_t>(session->shownFrame) != session->frame;
}

// Rebuilds the fields and hashes their texts into fieldsHash, so that a new generation with the
// same texts leaves that part of the layout and content keys unchanged.
void InspectorView::describe() {
  fields.clear();
  describedGeneration = session ? session->generation : 0;
  describeFields();
  uint64_t h = kFnvOffsetBasis;
  for (const game::EntityField& f : fields) {
    hashText(&h, f.group.c_str());
    hashText(&h, f.name.c_str());
    hashText(&h, f.value.c_str());
    hashText(&h, f.change.c_str());
  }
  fieldsHash = h;
}

// Each early return leaves the fields empty, which layoutEntity and drawEntity turn into the
// "nothing picked" state.
void InspectorView::describeFields() {
  if (!session || session->pickedEntity == 0) return;
  const World* shown = session->shownWorld();
  if (shown == nullptr) return;
  const uint32_t f = shownFrame();
  // The world one frame earlier is what changes are worked out against. Frame 0 has none, and
  // subtracting from it would wrap round to a huge frame number.
  const World* before = f > 0 ? session->worldAt(f - 1) : nullptr;
  std::vector<game::EntityField> rows;
  game::describeEntity(*session, *shown, session->pickedEntity, before, rows, true);
  fields.insert(fields.end(), rows.begin(), rows.end());
}

uint64_t InspectorView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  if (session) {
    mix(&h, session->pickedEntity);
    mix(&h, shownFrame());
    mix(&h, static_cast<uint8_t>(showsPast()));
  }
  mix(&h, fieldsHash);
  mix(&h, tab);
  mix(&h, valuesKey);
  mix(&h, static_cast<uint8_t>(valuesAvailable));
  // Scroll and filter count only for the Values tab; the entity and the tunes are laid out without
  // reading them, so scrolling those tabs needs no new layout.
  if (tab == kTabValues) {
    mix(&h, scrollY);
    hashText(&h, valueFilter.c_str());
  }
  if (session) mix(&h, session->filesGeneration);
  // A drag changes the value held in the slider's target, so each new value must lead to a new
  // layout. The row is mixed in as well, since two sliders can hold equal values.
  if (drag.active()) {
    mix(&h, dragRow);
    mix(&h, static_cast<float>(drag.current));
  }
  return h;
}

// The index is what input gets back from indexOf: the tab's code for a tab, the place in tuneRows
// for a slider or switch, and 0 where it has no use.
int32_t InspectorView::addTarget(int32_t parent, uint32_t role, const char* name, const char* label, float x0,
                                 float y0, float x1, float y1, uint32_t actions, uint32_t group, uint32_t tag,
                                 uint32_t index) {
  const int32_t i = targets.add(parent, role, name, label, x0, y0, x1, y1, actions);
  setTag(targets.targets[i], group, tag, index);
  return i;
}

void InspectorView::layout() { layoutTargets(); }

void InspectorView::layoutTargets() {
  float right = 0;
  layoutBar(&right);
  // The same tests as in build, repeated so that a layout run on its own does not place fields
  // from an older generation.
  if (!session || session->generation != describedGeneration) describe();
  if (!session || session->generation != valuesGeneration) describeValues();

  // One top per field, headings included; drawEntity compares the two sizes before it trusts the
  // positions.
  fieldTops.assign(fields.size(), 0);
  noteLines.clear();
  entityCaptionLines.clear();
  // The groups are replaced as a whole on each layout, so references into them and row numbers
  // from before do not survive it. That is why tuneRows is emptied and refilled as well.
  tuneGroups = session ? mechanics::tuneGroups(*session, true) : std::vector<mechanics::TuneGroup>{};
  tuneRows.clear();
  groupTops.clear();
  // Set before layoutTabs, which moves it down below the strip; with one tab the content starts
  // right under the bar.
  scrollTop = barSize;

  tabs.assign(1, kTabEntity);
  if (valuesAvailable) tabs.push_back(kTabValues);
  if (!tuneGroups.empty()) tabs.push_back(kTabMechanics);
  // The open tab can disappear, for example when the last tune goes. Entity is in the list
  // whatever happens, so it is the one to fall back on.
  if (std::find(tabs.begin(), tabs.end(), tab) == tabs.end()) tab = kTabEntity;
  if (tabs.size() >= 2) layoutTabs();

  if (tab == kTabMechanics) {
    contentHeight = layoutTunes(scrollTop) + kMargin;
  } else if (tab == kTabValues) {
    layoutValues();
  } else {
    layoutEntity();
  }
}

static const char* tabLabel(uint8_t code) {
  if (code == InspectorView::kTabValues) return inspector::valuesTab.text();
  if (code == InspectorView::kTabMechanics) return inspector::mechanicsTab.text();
  return inspector::entityTab.text();
}

// Kept apart from the displayed labels, so a tab's target has the same name even when its label is
// shortened to fit.
static const char* tabName(uint8_t code) {
  if (code == InspectorView::kTabValues) return "inspector.tab.values";
  if (code == InspectorView::kTabMechanics) return "inspector.tab.mechanics";
  return "inspector.tab.entity";
}

void InspectorView::layoutTabs() {
  const kit::Painter p = measurer();
  const char* labels[3] = {};
  const auto count = static_cast<uint32_t>(tabs.size());
  for (uint32_t i = 0; i < count; ++i) labels[i] = tabLabel(tabs[i]);
  const char* shown[3] = {};
  // Room for the shortened labels. The pointers in shown may lead into it, so it has to outlive
  // the addTarget calls below.
  char buffer[3 * kLabelCapacity] = {};
  kit::segmentLabels(p, labels, count, width - 2 * kMargin, shown, buffer, kLabelCapacity);
  // Four numbers for each of at most three segments: left, top, right, bottom.
  float rects[12] = {};
  kit::segmentedLayout(p, kMargin, barSize + kTabGap, shown, count, rects, width - 2 * kMargin);
  for (uint32_t i = 0; i < count; ++i) {
    const float* r = rects + 4 * i;
    const int32_t t = addTarget(-1, kRoleTab, tabName(tabs[i]), shown[i], r[0], r[1], r[2], r[3], kActionPress,
                                kGroupTabs, kTagTab, tabs[i]);
    if (tabs[i] == tab) targets.targets[t].flags |= kTargetSelected;
  }
  // rects[3] is the bottom of the first segment; the content starts 8 below it.
  scrollTop = rects[3] + kBelowTabs;
}

void InspectorView::layoutEntity() {
  const kit::Painter p = measurer();
  if (fields.empty()) {
    // The message fills the visible area and keeps a height of at least 1 in a very short pane:
    // height 60 with scrollTop 80 ends at 81.
    const int32_t t = addTarget(-1, kRoleText, "inspector.empty", inspector::nothingPicked.text(), 0, scrollTop, width,
                                std::max(height, scrollTop + 1), 0, kGroupContent, 0, 0);
    targets.setValue(t, inspector::pickHint.text());
    // The content is exactly as tall as the pane, so the empty state has nothing to scroll to.
    contentHeight = height;
    return;
  }
  const kit::Type headline = kit::type(kit::TypeRole::Headline, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const float right = width - kMargin;

  // The name.
  float y = scrollTop + kMargin;
  const float nameHeight = lineOf(p, headline);
  nameBaseline = p.baseline(headline, y, y + nameHeight);
  std::string name;
  if (const World* world = session ? session->shownWorld() : nullptr) {
    name = world->entityName(game::entityOf(session->pickedEntity));
  }
  // A missing world and an entity without a name both end here, and the entity is called by its
  // number instead.
  if (name.empty()) name = inspector::entityNumber(game::entityOf(session->pickedEntity).index);
  addTarget(-1, kRoleHeading, "inspector.name", name.c_str(), kMargin, y, right, y + nameHeight, 0, kGroupContent, 0,
            0);
  y += nameHeight + kCaptionGap;

  // The caption.
  const std::string captionText = inspector::followsCaption(shownFrame());
  entityCaptionLines = kit::wrapLines(p, caption, captionText.c_str(), width - 2 * kMargin, kCaptionLines);
  entityCaptionTop = y;
  const float captionLine = lineOf(p, caption) + kLineGap;
  const float captionBottom = y + captionLine * static_cast<float>(entityCaptionLines.size());
  addTarget(-1, kRoleText, "inspector.caption", captionText.c_str(), kMargin, y, right, captionBottom, 0,
            kGroupContent, 0, 0);
  y = captionBottom + kEntriesGap;

  // The sections and their fields.
  const float row = touch ? kRowTouch : kRowRegular;
  // Fields that come before the first heading have no section and hang from the top level.
  int32_t section = -1;
  uint32_t sections = 0;
  char targetName[kNameCapacity];
  for (size_t i = 0; i < fields.size(); ++i) {
    const game::EntityField& f = fields[i];
    if (!f.group.empty()) {
      y += kSectionGap;
      fieldTops[i] = y;
      // Sections are numbered by their own count and fields by their place in the whole list. A
      // heading, two fields, a heading and a field become section.0, field.1, field.2, section.1,
      // field.4.
      std::snprintf(targetName, sizeof targetName, "inspector.section.%u", sections++);
      section = addTarget(-1, kRoleGroup, targetName, f.group.c_str(), kMargin, y, right, y + row, 0, kGroupContent,
                          0, 0);
    } else {
      fieldTops[i] = y;
      std::snprintf(targetName, sizeof targetName, "inspector.field.%u", static_cast<unsigned>(i));
      const int32_t t = addTarget(section, kRoleText, targetName, f.name.c_str(), kMargin, y, right, y + row, 0,
                                  kGroupContent, 0, 0);
      targets.setValue(t, inspector::fieldValue(f.value, f.change).c_str());
      // The section starts out as tall as its heading and grows with each field, so in the end it
      // encloses them all.
      if (section >= 0) targets.targets[section].y1 = y + row;
    }
    y += row;
  }

  // The note.
  y += kNoteGap;
  noteTop = y;
  const char* note = showsPast() ? inspector::notePast.text() : inspector::noteLive.text();
  noteLines = kit::wrapLines(p, caption, note, width - 2 * kMargin, kNoteLines);
  const float noteBottom = y + captionLine * static_cast<float>(noteLines.size());
  addTarget(-1, kRoleText, "inspector.note", note, kMargin, y, right, noteBottom, 0, kGroupContent, 0, 0);
  contentHeight = noteBottom + kBelowNote;
}

// Places each group's heading and rows from y downwards and returns the bottom, from which the
// caller gets the content height. Rows are numbered across all groups: with groups of 2 and 3
// tunes, the second group's first row is 2.
float InspectorView::layoutTunes(float y) {
  const float h = touch ? kTuneRowTouch : kTuneRowRegular;
  const float right = width - kMargin;
  // Labels get 40% of the space, at most 110, plus a gap of 20. A space of 200 starts the sliders
  // at 100; from 275 up they start at 130.
  const float sliderLeft = std::min((right - kMargin) * kSliderShare, kSliderLabelMost) + kSliderLabelGap;
  float switchW = 0, switchH = 0;
  form::switchSize(density(), &switchW, &switchH);
  char targetName[kNameCapacity];
  for (size_t g = 0; g < tuneGroups.size(); ++g) {
    const mechanics::TuneGroup& group = tuneGroups[g];
    if (g > 0) y += kGroupGap;
    // One entry per group in the same order, because drawTunes pairs titles and tops by index.
    groupTops.push_back(y);
    std::snprintf(targetName, sizeof targetName, "inspector.mechanic.%s", group.module.c_str());
    const int32_t parent = addTarget(-1, kRoleGroup, targetName, group.title.c_str(), kMargin, y, right, y + h, 0,
                                     kGroupContent, 0, 0);
    y += h;
    for (size_t k = 0; k < group.tunes.size(); ++k) {
      const mechanics::Tune& tune = group.tunes[k];
      const auto row = static_cast<uint32_t>(tuneRows.size());
      // Must come before tuneValue(row) below, which gives 0 for a row not yet in the list.
      tuneRows.push_back(TuneRow{static_cast<uint32_t>(g), static_cast<uint32_t>(k)});
      std::snprintf(targetName, sizeof targetName, "inspector.tune.%s.%s", group.module.c_str(), tune.name.c_str());
      const char* label = tune.label.empty() ? tune.name.c_str() : tune.label.c_str();
      const double value = tuneValue(row);
      const std::string literal = mechanics::literal(tune, value);
      int32_t t = -1;
      if (tune.kind == 1) {
        t = addTarget(parent, kRoleCheckbox, targetName, label, right - switchW, y, right, y + h,
                      kActionPress | kActionToggle, kGroupContent, kTagSwitch, row);
        targets.targets[t].flags |= kTargetTogglePresses;
        if (value != 0) targets.targets[t].flags |= kTargetChecked;
      } else {
        // The slider stops 40 short of the right margin, leaving that strip for the number
        // drawTunes sets against the margin.
        t = addTarget(parent, kRoleSlider, targetName, label, sliderLeft, y, right - kValueColumn, y + h,
                      kActionIncrement | kActionDecrement, kGroupContent, kTagSlider, row);
        targets.setRange(t, static_cast<float>(tune.min), static_cast<float>(tune.max),
                         static_cast<float>(value), static_cast<float>(tune.step));
      }
      targets.setValue(t, literal.c_str());
      // Stretches the group's target down to this row; a group without tunes stays as tall as its
      // heading.
      targets.targets[parent].y1 = y + h;
      y += h;
    }
  }
  return y;
}

// Checks all three steps from row to group to tune, so callers can index straight through once it
// returns true.
bool InspectorView::tuneRowValid(uint32_t row) const {
  if (row >= tuneRows.size()) return false;
  const TuneRow& r = tuneRows[row];
  return r.group < tuneGroups.size() && r.tune < tuneGroups[r.group].tunes.size();
}

// While a drag is active, its row reports the drag's value rather than the stored one. Layout and
// drawing both ask here, so the target's value and the picture agree.
double InspectorView::tuneValue(uint32_t row) const {
  if (!tuneRowValid(row)) return 0;
  if (drag.active() && row == dragRow) return drag.current;
  const TuneRow& r = tuneRows[row];
  return tuneGroups[r.group].tunes[r.tune].value;
}

}  // namespace tvu
