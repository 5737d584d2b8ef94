// What page 0's controls do: text fields, the entry-script, resolution and
// palette menus, the effect switches, the slider steps and drag, and the pack
// links. Every change is one compare-and-set edit committed through the view.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/home/basics/home_tables.h"
#include "editor/picture/palette.h"
#include "editor/settings/credits.h"
#include "editor/settings/saturating_int.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

// The entry-script menu shows at most this many scripts.
constexpr uint32_t kMostEntryItems = 200;
constexpr uint16_t kPlainRow = 1;
constexpr uint16_t kCheckedRow = 3;
// One step of the slider by keyboard or screen reader moves the intensity by five percent.
constexpr double kEffectStep = 0.05;

// The whole number a typed size starts with (leading spaces and a sign allowed),
// held at the ends of the integer range; `fallback` when the text starts with none.
int32_t typedNumber(const char* text, int32_t fallback) {
  // " -12px" gives -12. "px" and "- 5" give the fallback, because a digit must follow directly
  // after the optional sign.
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  if (*at < '0' || *at > '9') return fallback;
  // The digits are summed in a double, so a very long number grows large without integer overflow
  // and is then held at the int32 limits.
  double value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) value = value * 10 + (*at - '0');
  return saturatingInt32(negative ? -value : value);
}

// Keeps repeated steps from drifting: 0.1 + 0.05 is slightly more than 0.15 in binary and is
// brought back to 0.15. It also lets sliderAt compare intensities with a plain equality test.
double hundredths(double value) { return std::round(value * 100) / 100; }

}  // namespace

// Returns true when the target did something. For edits that is the answer of commit, and opening
// a field, menu or page counts as done.
bool ProjectSettingsView::activateMain(const Target& target, uint32_t how) {
  const uint32_t type = target.data[0];
  const uint32_t index = target.data[1];
  const Rect r = targets.viewRect(target, scrollY);
  switch (type) {
    case kTypeText: {
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      // Only the host's field opens here. The document changes later, in fieldEnded, which finds
      // the right setting through editingField.
      requestField(rect, targets.text(target.value), targets.text(target.label), 0, target.scrolls != 0);
      editingField = static_cast<uint8_t>(index);
      return true;
    }
    case kTypeEntry: {
      // The names are copied into a member because they must outlast this call: menuChosen turns
      // the chosen number back into a name from this same list.
      menuNames = doc.scripts;
      // A project without scripts still gets a menu of one row, the current main script.
      if (menuNames.empty()) menuNames.push_back(doc.mainScript);
      // The list is cut before the rows are built, so the row count and the range menuChosen
      // accepts agree.
      if (menuNames.size() > kMostEntryItems) menuNames.resize(kMostEntryItems);
      std::vector<TVUMenuItem> rows(menuNames.size());
      for (uint32_t i = 0; i < rows.size(); ++i) {
        const bool checked = menuNames[i] == doc.mainScript;
        // Items are numbered from 1, because menuChosen takes 0 to mean that nothing was chosen.
        rows[i] = TVUMenuItem{i + 1, 0, checked ? kCheckedRow : kPlainRow, menuNames[i].c_str()};
      }
      openMenu = kMenuEntry;
      requestMenu(rows.data(), static_cast<uint32_t>(rows.size()), r.x0, r.y1);
      return true;
    }
    case kTypeResolution: {
      uint32_t count = 0;
      const home::SizePreset* presets = home::sizePresets(&count);
      // Asks sizeWords, as the layout does, so the custom row is checked exactly when the page
      // shows the width and height fields.
      const bool custom = sizeWords() == customWords();
      // Sized in full before the loop, so the text pointers stored in the rows stay valid while
      // later titles are filled in.
      std::vector<std::string> titles(count);
      std::vector<TVUMenuItem> rows(count);
      for (uint32_t i = 0; i < count; ++i) {
        const home::SizePreset& preset = presets[i];
        bool checked = false;
        if (i == static_cast<uint32_t>(home::kCustomPreset)) {
          titles[i] = customWords();
          checked = custom;
        } else {
          char text[128];
          std::snprintf(text, sizeof text, "%d \u00D7 %d  %s", preset.width, preset.height, presetTitle(preset));
          titles[i] = text;
          // While customSize is set no preset is checked, even one whose size equals the
          // document's; the custom row has the mark instead.
          checked = !customSize && preset.width == doc.width && preset.height == doc.height;
        }
        rows[i] = TVUMenuItem{i + 1, 0, checked ? kCheckedRow : kPlainRow, titles[i].c_str()};
      }
      openMenu = kMenuResolution;
      requestMenu(rows.data(), count, r.x0, r.y1);
      return true;
    }
    case kTypeEffects:
      return commit(doc.setFlag(Field::effectsOn, 0, !doc.effectsOn));
    case kTypeEffect:
      if (index >= kEffectCount) return false;
      return commit(doc.setFlag(Field::effectOn, index, !doc.effects[index].on));
    case kTypeIntensity: {
      // The intensity answers only to an increment or decrement here. Dragging goes through
      // sliderAt and endDrag.
      if (index >= kEffectCount || (how != kActionIncrement && how != kActionDecrement)) return false;
      const double now = doc.effects[index].intensity;
      const double next = hundredths(how == kActionIncrement ? now + kEffectStep : now - kEffectStep);
      return commit(doc.setAmount(index, next));
    }
    case kTypePalette: {
      uint32_t count = 0;
      const pixel::Palette* palettes = pixel::palettes(&count);
      std::vector<TVUMenuItem> rows(count);
      for (uint32_t i = 0; i < count; ++i) {
        const bool checked = doc.defaultPalette == palettes[i].id;
        rows[i] = TVUMenuItem{i + 1, 0, checked ? kCheckedRow : kPlainRow, paletteTitle(palettes[i])};
      }
      openMenu = kMenuPalette;
      requestMenu(rows.data(), count, r.x0, r.y1);
      return true;
    }
    case kTypeRemovePack:
      if (index >= doc.packs.size()) return false;
      // The target carries the link's position from the layout, which is tested against the
      // present list before its id is used.
      return commit(doc.removePack(doc.packs[index].id));
    case kTypeAddPacks:
      goTo(kPagePacks, "");
      return true;
    default:
      return false;
  }
}

void ProjectSettingsView::menuChosen(uint32_t item) {
  // The open menu is remembered and cleared first, so a dismissed menu does not stay marked as
  // open.
  const uint8_t menu = openMenu;
  openMenu = kMenuNone;
  if (item == 0) return;
  switch (menu) {
    case kMenuEntry:
      // The item number starts at 1 and is tested against the list that activateMain stored.
      if (item <= menuNames.size()) commit(doc.setText(Field::mainScript, menuNames[item - 1]));
      break;
    case kMenuResolution: {
      uint32_t count = 0;
      const home::SizePreset* presets = home::sizePresets(&count);
      if (item > count) break;
      if (item - 1 == static_cast<uint32_t>(home::kCustomPreset)) {
        // Choosing the custom row edits nothing. It only makes sizeWords answer with the custom
        // words, which brings up the fields with the present width and height.
        customSize = true;
      } else {
        // Cleared so that sizeWords goes by the size again and names the chosen preset.
        customSize = false;
        commit(doc.setSize(presets[item - 1].width, presets[item - 1].height));
      }
      break;
    }
    case kMenuPalette: {
      uint32_t count = 0;
      const pixel::Palette* palettes = pixel::palettes(&count);
      if (item <= count) commit(doc.setText(Field::defaultPalette, palettes[item - 1].id));
      break;
    }
    default:
      break;
  }
  // Called whether or not a commit changed anything, since customSize may have changed by itself.
  edited();
}

void ProjectSettingsView::fieldEnded(const char* text, uint32_t how) {
  // A cancelled field leaves the document, the search and the thanks as they were.
  if (how == kFieldCancelled) return;
  switch (editingField) {
    case kFieldName:
      commit(doc.setText(Field::title, text));
      break;
    case kFieldCreator:
      commit(doc.setText(Field::creator, text));
      break;
    case kFieldWidth:
    case kFieldHeight: {
      // Both sides start from the document and only the edited one is replaced, because the clamp
      // and the edit take width and height as a pair.
      int32_t newWidth = doc.width;
      int32_t newHeight = doc.height;
      if (editingField == kFieldWidth) {
        // Text without a number gives the default side and not the previous one, so clearing the
        // field resets that side.
        newWidth = typedNumber(text, kDefaultSceneWidth);
      } else {
        newHeight = typedNumber(text, kDefaultSceneHeight);
      }
      clampSceneSize(&newWidth, &newHeight);
      // Keeps the fields on the page when the typed size happens to equal a preset; otherwise they
      // would vanish as soon as editing ended.
      customSize = true;
      commit(doc.setSize(newWidth, newHeight));
      break;
    }
    case kFieldSearch:
      // Null text counts as an empty search.
      search = text != nullptr ? text : "";
      break;
    case kFieldThanks:
      // The thanks live in ".credits.json": one step of the project's files.
      if (session != nullptr && credits::setThanks(*session, text != nullptr ? text : "")) {
        // Recorded only when the thanks were really stored, so that undo knows this step belongs
        // to the project's files and not to a settings edit. A new step also ends whatever could
        // be redone, hence the clear on the next line.
        undoKinds.push_back(kStepFiles);
        redoKinds.clear();
        noteUndoable = false;
        followJournal();
      }
      break;
    default:
      break;
  }
  edited();
}

void ProjectSettingsView::fieldTyped(const char* text, uint32_t) {
  // The search follows every change of the host's field at once.
  if (editingField != kFieldSearch || text == nullptr) return;
  search = text;
  edited();
}

void ProjectSettingsView::sliderTrack(const Target& target, float* start, float* end) const {
  // The track is shorter than the target by this inset at each end, so 0 and 1 are reached a
  // little inside its edges.
  const float inset = frameMetrics(density()).sliderInset;
  const Rect r = targets.viewRect(target, scrollY);
  *start = r.x0 + inset;
  *end = r.x1 - inset;
}

void ProjectSettingsView::sliderAt(const Target& target, float x) {
  const uint32_t index = target.data[1];
  if (index >= kEffectCount) return;
  float start = 0;
  float end = 0;
  sliderTrack(target, &start, &end);
  // A target too narrow for its insets gives 0 and avoids a division by zero or by a negative
  // width. With a track from 100 to 300, x = 172 gives 0.36, and x = 350 gives 1.25, which the
  // next line holds at 1.
  double fraction = end > start ? (x - start) / (end - start) : 0;
  fraction = hundredths(std::clamp(fraction, 0.0, 1.0));
  EffectSetting& effect = doc.effects[index];
  // Small moves within the same hundredth stop here and cause no new layout.
  if (fraction == effect.intensity) return;
  // The drag shows in the document at once; the edit is made once, on release.
  effect.intensity = fraction;
  // The value was written straight into the document without a commit, so the generation has to be
  // raised by hand.
  ++doc.generation;
  edited();
}

void ProjectSettingsView::endDrag(bool keep) {
  // Without a valid dragged effect there is no start value to return to, so only the drag state is
  // cleared.
  if (draggedEffect < 0 || draggedEffect >= static_cast<int32_t>(kEffectCount)) {
    draggedEffect = -1;
    dragTarget = 0;
    return;
  }
  const auto index = static_cast<uint32_t>(draggedEffect);
  // The dragged value is kept aside and the document is put back to where the drag began, so the
  // edit runs from the old value to the new. A drag from 0.5 through 0.6 to 0.8 becomes the single
  // edit 0.5 to 0.8.
  const double last = doc.effects[index].intensity;
  doc.effects[index].intensity = dragStart;
  draggedEffect = -1;
  dragTarget = 0;
  if (keep) {
    // Back where it started, the edit changes nothing and commits nothing.
    if (!commit(doc.setAmount(index, last))) ++doc.generation;
  } else {
    // A drag that is given up makes no edit, but the value on the page went back, so the
    // generation must still rise.
    ++doc.generation;
  }
  edited();
}

}  // namespace tvu::settings
