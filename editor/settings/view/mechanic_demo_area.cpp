// The demo's place on page 5: its area scaled by whole factors where it can
// be, the cover until the demo draws, the line that says which keys to try or
// why the demo stopped, and the demo settings that change the running demo
// without writing anything.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_text.h"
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

// Lays out, draws and operates the demo's part of the page. layoutDemo sets demoRect in page
// coordinates before scrolling, which mechanic_demo.cpp then uses to place the picture and test
// events, and the targets added by the two layout methods come back to drawDemoTarget and
// activateDemo with their kind in data[0] and a setting's index in data[1]. Changes to settings go
// only into wanted; tickDemo carries them into the running demo. Each method finds the mechanic
// again by mechanicId and checks the index, as the selection may have changed since layout.
constexpr float kLargestDemo[2] = {480, 640};  // regular, touch
constexpr float kDemoLineGap = 8;
constexpr float kAfterDemo = 16;
// Pairs like this one are indexed by density, regular first and touch second, the same order as
// kLargestDemo.
constexpr float kSettingSliderLeft[2] = {100, 120};
constexpr float kSettingSliderRight = 44;
constexpr float kSettingRow[2] = {22, 44};
constexpr float kSwitchRow[2] = {24, 44};
constexpr float kSettingGap = 8;
constexpr float kAfterSettings = 18;
constexpr float kRingRadius = 12;

L10nLiteral playTheDemo = l10nLiteral("Play the Demo");
// The name in braces must match the one given to textArg in layoutDemo, here "why" and for tryIt
// "keys", or the value has no place to go.
L10nLiteral demoStopped = l10nLiteral("The demo stopped: {why}");
L10nLiteral restartWords = l10nLiteral("Restart");
L10nLiteral tryIt = l10nLiteral("Try it: {keys}");
L10nLiteral clickTheDemo = l10nLiteral("Click the demo to play it.");
L10nLiteral settingsHeading = l10nLiteral("Settings");
L10nLiteral settingsNote = l10nLiteral("The demo changes as you drag; nothing is saved here.");

// Whole values of a setting with whole steps print without decimals: 5 with step 1 gives "5", with
// step 0.5 it gives "5.0". NaN fails the floor comparison and infinity the size limit, so both
// take the second branch.
std::string settingText(const packs::MechanicSetting& s, double value) {
  char text[32];
  if (value == std::floor(value) && s.step >= 1 && std::fabs(value) < 1e15) {
    // Clamped before the cast because converting a double outside the range of int is undefined.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0)));
  } else {
    std::snprintf(text, sizeof text, "%.1f", value);
  }
  return text;
}

}  // namespace

// Returns the y below what it laid out. With neither a cover nor a test scene it returns top
// unchanged and leaves demoRect empty, which placeDemo and demoEvent take as no demo area.
float ProjectSettingsView::layoutDemo(const kit::Painter& p, float left, float right, float top) {
  const packs::Mechanic* m = packs::findMechanic(mechanicId);
  demoRect[0] = demoRect[1] = demoRect[2] = demoRect[3] = 0;
  if (m == nullptr || (m->cover == 0 && m->asset("test/main.py") == nullptr)) return top;
  const bool large = density() == kit::Density::Touch;
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  // Until the session reports its scene size, 320 by 180 stands in, so the area can change size
  // once the real one is known.
  const double sceneW = demo && demo->sceneWidth != 0 ? demo->sceneWidth : 320.0;
  const double sceneH = demo && demo->sceneHeight != 0 ? demo->sceneHeight : 180.0;
  const double largest = std::min(static_cast<double>(right - left), static_cast<double>(kLargestDemo[large ? 1 : 0]));
  // With 700 units of room at regular density, largest is 480: a 320 by 180 scene gets factor 1
  // and stays that size, while at touch density 640 allows factor 2 and 640 by 360. A scene 800
  // wide gives factor 0 and is shrunk to fit 480 instead.
  const double scale = std::floor(largest / sceneW);
  const double w = scale >= 1 ? sceneW * scale : largest;
  const double h = std::round(sceneH * w / sceneW);
  demoRect[0] = left;
  demoRect[1] = top;
  demoRect[2] = left + static_cast<float>(w);
  demoRect[3] = top + static_cast<float>(h);
  if (m->cover != 0) putItem(kItemPicture, demoRect[0], demoRect[1], demoRect[2], demoRect[3], "", 0, m->cover);
  float y = demoRect[3];
  // Before the first picture there is just the cover, with no target to press and no line of text.
  if (drawn) {
    add(kRoleButton, kTypeDemo, 0, "mechanic.demo", playTheDemo.text(), demoRect[0], demoRect[1], demoRect[2],
        demoRect[3], 0, kLayerContent);
    y += kDemoLineGap;
    if (demo && demo->state == game::kFailed) {
      // The button is measured first because the message beside it wraps in the width that
      // remains.
      const float restartWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, restartWords.text(), kit::Icon::None, false);
      add(kRoleButton, kTypeDemoRestart, 0, "mechanic.demo.restart", restartWords.text(), right - restartWidth, y, right,
          y + s.buttonHeight, 0, kLayerContent);
      const std::string why = formatWords(demoStopped.text(), {textArg("why", demo->error.message.c_str())});
      const float words = wrapped(p, kItemDanger, caption, why.c_str(), "mechanic.demo.stopped", left, y,
                                  right - restartWidth - kDemoLineGap, kLongLines);
      // The text may wrap below the button or end above it, so the lower of its end and one row's
      // height is taken.
      y = std::max(words, y + s.rowHeight);
    } else {
      const std::string keys = demoKeys();
      const std::string line = keys.empty() ? std::string(clickTheDemo.text())
                                            : formatWords(tryIt.text(), {textArg("keys", keys.c_str())});
      y = wrapped(p, kItemSmall, caption, line.c_str(), "mechanic.demo.keys", left, y, right, 2);
    }
  }
  return y + kAfterDemo;
}

// Adds one row per setting and returns the y below the card, or top unchanged when the mechanic
// has no settings.
float ProjectSettingsView::layoutDemoSettings(const kit::Painter& p, float left, float right, float top) {
  const packs::Mechanic* m = packs::findMechanic(mechanicId);
  if (m == nullptr || m->settings.empty()) return top;
  const bool large = density() == kit::Density::Touch;
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type bold = kit::labelBold(density());
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  const float line = lineHeight(p, body);
  float y = top + kSectionAbove;
  const float headingWidth = std::ceil(p.measure(bold, settingsHeading.text()).width);
  putItem(kItemBold, left + 4, y, right, y + lineHeight(p, bold), settingsHeading.text());
  putItem(kItemSmall, left + 4 + headingWidth + 6, y, right, y + lineHeight(p, bold),
          std::string("\u00B7 ") + settingsNote.text());
  add(kRoleHeading, 0, 0, "mechanic.settings", settingsHeading.text(), left, y, right, y + lineHeight(p, bold), 0,
      kLayerContent);
  y += kSectionBelow;
  // The card goes in with no height, since its rows aren't measured yet, and its bottom is filled
  // in after the loop. An index is kept because items grows in between, which could invalidate a
  // reference.
  const size_t cardItem = items.size();
  putItem(kItemCard, left, y, right, y, "");
  const float inLeft = left + kCardPad;
  const float inRight = right - kCardPad;
  y += kCardPad;
  float switchWidth = 0;
  float switchHeight = 0;
  form::switchSize(density(), &switchWidth, &switchHeight);
  for (uint32_t i = 0; i < m->settings.size(); ++i) {
    const packs::MechanicSetting& setting = m->settings[i];
    // wanted may be shorter than the settings list, in which case the default is shown.
    const double value = i < wanted.size() ? wanted[i] : setting.defaultValue;
    const std::string id = "mechanic.setting." + setting.name;
    const std::string label = mechanics::settingLabel(*m, setting);
    const bool isSwitch = setting.kind == "switch";
    // The row is never lower than a line of body text, whatever the fixed height for the density.
    const float rowH = std::max(line, isSwitch ? kSwitchRow[large ? 1 : 0] : kSettingRow[large ? 1 : 0]);
    putItem(kItemCodeColour, inLeft, y, inLeft + kSettingSliderLeft[large ? 1 : 0], y + rowH, setting.name);
    if (isSwitch) {
      const float switchTop = y + std::floor((rowH - switchHeight) / 2);
      add(kRoleCheckbox, kTypeDemoSetting, i, id.c_str(), label.c_str(), inRight - switchWidth, switchTop, inRight,
          switchTop + switchHeight, kTargetTogglePresses | (value != 0 ? uint32_t{kTargetChecked} : 0u), kLayerContent);
    } else {
      const std::string text = settingText(setting, value);
      const int32_t t = add(kRoleSlider, kTypeDemoSetting, i, id.c_str(), label.c_str(),
                            inLeft + kSettingSliderLeft[large ? 1 : 0], y, inRight - kSettingSliderRight, y + rowH, 0,
                            kLayerContent);
      targets.setValue(t, text.c_str());
      targets.setRange(t, static_cast<float>(setting.min), static_cast<float>(setting.max), static_cast<float>(value),
                       static_cast<float>(setting.step));
      const float textWidth = std::ceil(p.measure(mono, text.c_str()).width);
      putItem(kItemCodeColour, inRight - textWidth, y, inRight, y + rowH, text);
    }
    y += rowH;
    if (!label.empty()) {
      y = wrapped(p, kItemSmall, caption, label.c_str(), (id + ".label").c_str(), inLeft, y, inRight, kLongLines);
    }
    y += kSettingGap;
  }
  // Takes back the gap after the last row and leaves 4 units in its place, so y moves up by 4.
  y += 4 - kSettingGap;
  items[cardItem].bottom = y;
  return y + kAfterSettings;
}

// Turns a pointer position on the slider into a value: with min 0, max 10 and step 0.5, a third of
// the way along gives 3.33, which is 6.67 steps, rounds to 7 and becomes 3.5.
void ProjectSettingsView::mechanicSettingAt(const Target& target, float x) {
  const packs::Mechanic* m = packs::findMechanic(mechanicId);
  const uint32_t index = target.data[1];
  if (m == nullptr || index >= m->settings.size()) return;
  const packs::MechanicSetting& s = m->settings[index];
  float start = 0;
  float end = 0;
  sliderTrack(target, &start, &end);
  // Positions beyond either end are held to that end, and a track without length gives 0 rather
  // than a division by zero.
  const double fraction = end > start ? std::clamp(static_cast<double>((x - start) / (end - start)), 0.0, 1.0) : 0.0;
  double value = s.min + (s.max - s.min) * fraction;
  // Steps are counted from min, not from zero: min 1 and step 2 give 1, 3, 5. A step of 0 leaves
  // the value continuous.
  if (s.step > 0) value = s.min + s.step * std::round((value - s.min) / s.step);
  // Rounding to thousandths removes binary residue, so three steps of 0.1 give 0.3 and not
  // 0.30000000000000004.
  value = std::round(value * 1000) / 1000;
  if (wanted.size() < m->settings.size()) wanted.resize(m->settings.size(), 0);
  // Many pointer moves land on the same step; only a real change counts as an edit.
  if (wanted[index] != value) {
    wanted[index] = value;
    edited();
  }
}

void ProjectSettingsView::drawDemoTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  switch (t.data[0]) {
    case kTypeDemoSetting: {
      const packs::Mechanic* m = packs::findMechanic(mechanicId);
      if (m == nullptr || t.data[1] >= m->settings.size()) break;
      const packs::MechanicSetting& s = m->settings[t.data[1]];
      const double value = t.data[1] < wanted.size() ? wanted[t.data[1]] : s.defaultValue;
      if (s.kind == "switch") {
        float w = 0;
        float h = 0;
        form::switchSize(density(), &w, &h);
        form::drawSwitch(p, t.x0, std::floor((t.y0 + t.y1 - h) / 2), value != 0, state);
      } else {
        const double span = s.max - s.min;
        // A setting whose min equals its max has no span to divide by, so its knob stays at the
        // start.
        sound::drawSlider(p, t.x0, t.y0, t.x1, t.y1, span > 0 ? static_cast<float>((value - s.min) / span) : 0.0f,
                          false, state);
      }
      break;
    }
    case kTypeDemoRestart:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, restartWords.text(), kit::Icon::None, state, false);
      break;
    case kTypeDemo:
      // The ring marks two kinds of focus: the person playing the demo, and the view's own focus
      // resting on its target.
      if (demoFocused) {
        kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRingRadius);
      } else if (state.focused != 0) {
        kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRingRadius);
      }
      break;
    default:
      break;
  }
}

// Handles activation that carries no pointer position; mechanicSettingAt covers dragging.
bool ProjectSettingsView::activateDemo(const Target& target, uint32_t how) {
  switch (target.data[0]) {
    case kTypeDemoSetting: {
      const packs::Mechanic* m = packs::findMechanic(mechanicId);
      const uint32_t i = target.data[1];
      if (m == nullptr || i >= m->settings.size()) return false;
      if (wanted.size() < m->settings.size()) wanted.resize(m->settings.size(), 0);
      const packs::MechanicSetting& s = m->settings[i];
      if (s.kind == "switch") {
        // Any nonzero value counts as on and becomes 0, whatever action was asked for.
        wanted[i] = wanted[i] == 0 ? 1 : 0;
      } else if (how == kActionDecrement) {
        // The result is held to the range: at 9.5 with step 1 and max 10, an increment gives 10.
        // Any other action leaves a slider's value as it is but is still reported as handled.
        wanted[i] = std::max(wanted[i] - s.step, s.min);
      } else if (how == kActionIncrement) {
        wanted[i] = std::min(wanted[i] + s.step, s.max);
      }
      edited();
      return true;
    }
    case kTypeDemoRestart:
      // Builds a fresh session that tickDemo will run. wanted survives the restart while applied
      // returns to the defaults, so the person's choices are written into the new session.
      startDemo();
      edited();
      return true;
    case kTypeDemo:
      // Gives the demo the keyboard just as a press in demoEvent does, but passes no press on to
      // the game.
      demoFocused = true;
      focusId = 0;
      edited();
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::settings
