// What the bank pane's two panels share: the title line with "Cancel", the
// pointer and key events offered to a panel first, the presses of the panel's
// controls, and drawing the panel's targets in order.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/sound/panes/bank_panel_metrics.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

// Serves the effect panel (panel 1) and the recording panel (panel 2) with one set of targets: the
// layout places them, events and presses act on them by tag, and the drawing walks through them. A
// slider drag lives in dragParam from press to release, and its target is found again by id at
// each move, because a changed value lays the pane out again. Whatever panelEvent does not want it
// returns as false for the caller to handle. While a take plays, buildPlayhead paints its progress
// over the resting waveform in a volatile layer.
L10nLiteral cancelLabel = l10nLiteral("Cancel");
L10nLiteral fxTitle = l10nLiteral("Audio FX");
L10nLiteral recordTitle = l10nLiteral("Record Sound");

constexpr float kBoxRadius = 12;

}  // namespace

// Gives null when the present layout has no target of that name. The pointer leads into the target
// array, so don't keep it across a layout.
const Target* BankView::panelTarget(const char* name) const {
  const int32_t at = targets.find(targetId(name));
  return at >= 0 ? &targets.targets[at] : nullptr;
}

void BankView::layoutPanel() {
  // Measuring text needs a painter, and a painter needs a buffer. Nothing from this one is shown,
  // and it is destroyed at the end.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const PanelMetrics& k = panelMetrics(touch);
  const float y0 = barSize + 12;
  // "Cancel" is measured first because its left edge limits the title.
  const float wC = kit::buttonWidth(p, kit::ButtonKind::Secondary, cancelLabel.text(), kit::Icon::None, true);
  const float cancelLeft = width - k.margin - wC;
  content(kRoleButton, kTagCancel, 0, "bank.panel.cancel", cancelLabel.text(), cancelLeft, y0, width - k.margin,
          y0 + k.s1, kActionPress, 0);
  content(kRoleHeading, 0, 0, "bank.panel.title", panel == 1 ? fxTitle.text() : recordTitle.text(), k.margin, y0,
          cancelLeft - 8, y0 + k.s1, 0, 0);
  // Cleared on each layout, since layoutFxPanel only ever sets it to true.
  nameOnOwnLine = false;
  if (panel == 1) {
    layoutFxPanel(p, y0 + k.s1);
  } else {
    layoutRecordPanel(p, y0 + k.s1);
  }
  scratch.destroy();
}

bool BankView::panelEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      // A finger may miss a target by the slop and still hit it; other pointers must be exact.
      const float slop = e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0;
      const int32_t at = targets.hitAt(e.x, e.y, scrollY, slop);
      if (at < 0) return false;
      const Target& t = targets.targets[at];
      // Only sliders are taken at the press. The other controls return false here and act through
      // panelActivate.
      if (groupOf(t) != kGroupContent || tagOf(t) != kTagFxParam) return false;
      dragParam = static_cast<int32_t>(indexOf(t));
      focusId = t.id;
      pressedId = t.id;
      pressedInside = 1;
      // Focus and the pressed look must show even when the press leaves the value as it was, in
      // which case setFxParam returns before it marks the layout.
      dirty = 1;
      // The value jumps to the pointer at the press, before any drag.
      fxSliderAt(t, e.x);
      return true;
    }
    case TVU_EVENT_DRAG: {
      if (dragParam < 0) return false;
      // The event is used up even if the slider is gone, because the drag still belongs to the
      // panel.
      const int32_t at = targets.find(pressedId);
      if (at >= 0) fxSliderAt(targets.targets[at], e.x);
      return true;
    }
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      // A release without a slider drag is not the panel's own and goes back to the caller.
      if (dragParam < 0) return false;
      dragParam = -1;
      pressedId = 0;
      pressedInside = 0;
      markLayout();
      return true;
    case TVU_EVENT_KEY_DOWN:
      // Key presses are the only events that go on below the switch.
      break;
    default:
      return false;
  }
  if (e.key == TVU_KEY_ESCAPE) {
    closePanel();
    return true;
  }
  const int32_t focus = focusId != 0 ? targets.find(focusId) : -1;
  const Target* focused = focus >= 0 ? &targets.targets[focus] : nullptr;
  const bool onSlider = focused != nullptr && tagOf(*focused) == kTagFxParam;
  if (onSlider && (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT)) {
    const Target slider = *focused;  // a step lays the pane out again
    return panelActivate(slider, e.key == TVU_KEY_LEFT ? kActionDecrement : kActionIncrement);
  }
  // Space works as a shortcut with nothing focused or with a slider focused, which has no use for
  // it. Any other focused control keeps the key for its own press.
  if (!isSpace(e) || (focused != nullptr && !onSlider)) return false;
  if (panel == 2) {
    // Once there is a take, space plays or stops it; before that, it starts or stops the
    // recording.
    if (hasTake()) {
      toggleTakePlay();
    } else {
      toggleRecord();
    }
  } else {
    toggleFxPreview();
  }
  return true;
}

bool BankView::panelActivate(const Target& target, uint32_t action) {
  if (groupOf(target) != kGroupContent) return false;
  switch (tagOf(target)) {
    case kTagFxChip:
      // The parameters keep their values when the effect changes, so going back to an effect finds
      // its sliders as they were left.
      chosenFx = static_cast<int32_t>(indexOf(target));
      runFx();
      markLayout();
      return true;
    case kTagFxParam: {
      // A plain press counts as handled but changes nothing, as the value already followed the
      // pointer in panelEvent.
      if (action != kActionIncrement && action != kActionDecrement) return true;
      const unsigned param = indexOf(target);
      const FxParamInfo& info = fxParamInfo(param);
      const float step = fxStep(info);
      // The step may pass the limit, for setFxParam clamps it: 0.95 plus 0.1 in a range up to 1
      // gives 1.
      setFxParam(param, fxParam(fxParams, param) + (action == kActionIncrement ? step : -step));
      return true;
    }
    case kTagFxPreview:
      toggleFxPreview();
      return true;
    case kTagFxReset:
      // Goes back to no effect, so runFx empties the preview and shows the sound's own peaks. The
      // parameters stay; openFx is what sets the starting ones.
      chosenFx = -1;
      runFx();
      markLayout();
      return true;
    case kTagFxApply:
      applyFxPreview();
      return true;
    case kTagCancel:
      closePanel();
      return true;
    case kTagRecord:
      toggleRecord();
      return true;
    case kTagAddTake:
      addTake();
      return true;
    case kTagPlayTake:
      toggleTakePlay();
      return true;
    default:
      return false;
  }
}

// Controls are told apart by tag and leave through continue. Headings, texts and boxes fall out of
// the switch and are told apart by role or id below it.
void BankView::drawPanel(const kit::Painter& p) {
  const Theme& th = *theme;
  const kit::Density d = density();
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != kGroupContent) continue;
    const kit::State st = stateOf(t);
    const char* label = targets.text(t.label);
    const uint32_t id = t.id;
    switch (tagOf(t)) {
      case kTagFxChip:
        drawFxChip(p, t);
        continue;
      case kTagFxParam:
        drawFxParam(p, t);
        continue;
      case kTagFxPreview:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label,
                    playingHere() ? kit::Icon::Stop : kit::Icon::Run, st, false);
        continue;
      case kTagFxReset:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::None, st, false);
        continue;
      case kTagFxApply:
      case kTagAddTake:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, label, kit::Icon::None, st, false);
        continue;
      case kTagCancel:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::None, st, true);
        continue;
      case kTagPlayTake: {
        // The button shows the shorter word; its accessible label stays "Play Take".
        const bool playing = takePlaying();
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, playing ? takeStopWord() : takePlayWord(),
                    playing ? kit::Icon::Stop : kit::Icon::Run, st, false);
        continue;
      }
      case kTagRecord:
        drawRecordButton(p, t);
        continue;
      default:
        break;
    }
    // The order of this chain counts: the sound's name also has the text role, so its id must be
    // tested before the general text branch, which would draw it as a caption.
    if (t.role == kRoleHeading) {
      // A heading with index 1 is set bold and centred, and the panel's title, with index 0,
      // starts at the left.
      const bool problem = indexOf(t) == 1;
      const kit::Type type = problem ? kit::labelBold(d) : kit::type(kit::TypeRole::Headline, d);
      const float baseline = p.baseline(type, t.y0, t.y1);
      const float w = p.measure(type, label).width;
      p.words(problem ? (t.x0 + t.x1 - w) / 2 : t.x0, baseline, type, 0, label, th.text);
      const BankSound* sound = bank->find(panelSound);
      if (!problem && panel == 1 && !nameOnOwnLine && sound != nullptr) {
        // The name begins 8 after the title's words and must end at the title's right edge, clear
        // of "Cancel".
        p.wordsTo(t.x0 + w + 8, baseline, kit::type(kit::TypeRole::Label, d), sound->name.c_str(), t.x1,
                  th.textSecondary);
      }
    } else if (id == targetId("bank.fx.sound")) {
      const kit::Type type = kit::type(kit::TypeRole::Label, d);
      p.wordsTo(t.x0, p.baseline(type, t.y0, t.y1), type, label, t.x1, th.textSecondary);
    } else if (id == targetId("bank.record.time")) {
      const kit::Type type = timerType(d);
      p.words(t.x0, p.baseline(type, t.y0, t.y1), type, 0, label,
              bank->take.state == Take::kRecording ? th.text : th.textSecondary);
    } else if (id == targetId("bank.record.hint")) {
      const std::vector<std::string> lines = kit::wrapLines(p, caption, label, t.x1 - t.x0, 2);
      for (size_t k = 0; k < lines.size(); ++k) {
        // Each line has its own row of kHintLine and is centred by its own width.
        const float top = t.y0 + kHintLine * static_cast<float>(k);
        const float w = p.measure(caption, lines[k].c_str()).width;
        p.words((t.x0 + t.x1 - w) / 2, p.baseline(caption, top, top + kHintLine), caption, 0, lines[k].c_str(),
                th.textSecondary);
      }
    } else if (t.role == kRoleText) {
      const float w = p.measure(caption, label).width;
      // Texts start at the left in the effect panel and are centred in the recording panel.
      p.words(panel == 1 ? t.x0 : (t.x0 + t.x1 - w) / 2, p.baseline(caption, t.y0, t.y1), caption, 0, label,
              th.textSecondary);
    } else if (t.role == kRoleGroup) {
      drawWaveBox(p, t);  // the panels' only groups are their waveform boxes
    }
  }
}

void BankView::drawWaveBox(const kit::Painter& p, const Target& box) {
  const Theme& th = *theme;
  p.buffer->rect(box.x0, box.y0, box.x1, box.y1, kBoxRadius, th.raised);
  p.buffer->stroke(box.x0, box.y0, box.x1, box.y1, kBoxRadius, th.hairline);
  // buildPlayhead uses the same insets of 10 and 6. Change them together, or the moving waveform
  // will no longer cover this one.
  const float x0 = box.x0 + 10;
  const float x1 = box.x1 - 10;
  const float y0 = box.y0 + 6;
  const float y1 = box.y1 - 6;
  if (panel == 1) {
    // With no effect chosen the box shows the sound itself, dimmed.
    drawWaveform(p, x0, y0, x1, y1, previewPeaks, 0, chosenFx < 0);
  } else if (!takePeaks.empty()) {
    // A finished take's peaks go before the live levels; with neither, the box stays empty.
    drawWaveform(p, x0, y0, x1, y1, takePeaks, 0, false);
  } else if (!bank->take.levels.empty()) {
    // The live meter grows from the left by one bar per level window, then fills the box.
    const float grown = 3 * static_cast<float>(bank->take.levels.size());
    // At 3 a level, 50 levels cover 150 of a box 300 wide inside. From 100 on the width stays, and
    // more levels share it.
    drawWaveform(p, x0, y0, grown < x1 - x0 ? x0 + grown : x1, y1, bank->take.levels, 0, false);
  }
}

// Only a playing take has a moving head; the effect preview plays without one.
void BankView::buildPlayhead() {
  if (panel != 2 || bank == nullptr || !takePlaying()) return;
  const Target* wave = panelTarget("bank.record.wave");
  if (wave == nullptr) return;
  const float clip[4] = {0, barSize, width, std::max(0.0f, height - barSize)};
  CommandBuffer& buffer = volatileLayer(kLayerPlayhead, TVU_LAYER_SCROLL_Y, clip);
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  // Kept within 0 to 1 so that the head cannot leave the box.
  const float fraction = std::clamp(playFraction(), 0.0f, 1.0f);
  const float x0 = wave->x0 + 10;
  const float x1 = wave->x1 - 10;
  drawWaveform(p, x0, wave->y0 + 6, x1, wave->y1 - 6, takePeaks, fraction, false);
  const float hx = x0 + (x1 - x0) * fraction;
  // The head is 2 wide and reaches 2 beyond the waveform above and below.
  buffer.rect(hx - 1, wave->y0 + 4, hx + 1, wave->y1 - 4, 1, theme->text);
  // Set only past the early returns, so a panel without a playing take leaves the flag alone.
  busy = true;
}

}  // namespace tvu::sound
