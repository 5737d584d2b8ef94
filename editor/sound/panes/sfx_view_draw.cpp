// The sound-effect pane's frame: the bar with the sound's chip, the content (or
// in the tray the fixed sound card) drawn target by target, the playhead while
// the pane's sound plays, and the footer that says where edits go.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/window/command_table.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/panes/sfx_view_tables.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

L10nLiteral noRecipe = l10nLiteral("no recipe");
L10nLiteral spaceHint = l10nLiteral("Space");
L10nLiteral bankFooter = l10nLiteral("Saved in {bank} as you go · {undo} undoes in this sound");
L10nLiteral plainFooter = l10nLiteral("Space plays it · {undo} undoes");

constexpr float kDisclosureRadius = 6;
constexpr float kDisclosureGlyph = 9;
constexpr float kDisclosureGlyphTouch = 11;

constexpr uint32_t kLayerBar = 1;
constexpr uint32_t kLayerContent = 2;
constexpr uint32_t kLayerPlayhead = 5;
// Serves both as a layer number and as a target group: build passes it to interactionKey and
// drawTargets to pick out the card that stays put in the tray, so targets placed for that card
// must carry this same number.
constexpr uint32_t kLayerFixed = 6;
constexpr float kCardRadius = 12;
constexpr float kTileRadius = 10;
constexpr float kHeadWidth = 2;
// Measured from the bottom of the content to the footer's baseline, so a content height of 600
// puts the words at 580.
constexpr float kFooterAbove = 20;

}  // namespace

// Picks the bank sentence or the plain one by whether a bank is attached, then fills in the undo
// chord for the host platform. The bank goes by its stem, or by its name while the stem is empty.
std::string SfxView::footerWords() const {
  const std::string undoKeys = commandChordText("edit.undo", hostPlatform);
  const std::string where = bank != nullptr ? (bank->stem.empty() ? bank->name : bank->stem) : std::string();
  // The arguments only borrow their characters, so both strings above must stay alive until
  // l10nFormat has run. The plain sentence has no {bank} slot and simply leaves that argument
  // unused.
  const L10nArg args[] = {{"bank", 0, where.c_str(), 0}, {"undo", 0, undoKeys.c_str(), 0}};
  const char* format = bank != nullptr ? bankFooter.text() : plainFooter.text();
  char text[512];
  l10nFormat(text, sizeof text, format, args, 2);
  return text;
}

// Draws one frame between begin and finish. The bar, the content and the tray's card are retained
// layers, painted again only when their key asks for it; the playhead goes into a volatile layer,
// so its movement does not force the waveform and sliders to be redrawn.
void SfxView::build(double now) {
  // Comes first because the name, the keys and the drawing below all read the recipe, duration and
  // peaks, which must agree within one frame.
  sync();
  begin(now);
  const kit::Density d = density();

  const std::string name = soundName();
  // Anything new drawn in the bar needs its value in this key, because the drawing below runs only
  // when retained reports a fresh buffer.
  uint64_t barKey = kFnvOffsetBasis;
  const uint64_t barInteraction = interactionKey(kGroupBar);
  // Copied into a single byte so that exactly one byte of known size is hashed.
  const uint8_t recipeShown = hasRecipe;
  hashBytes(&barKey, &barInteraction, sizeof barInteraction);
  hashBytes(&barKey, &duration, sizeof duration);
  hashBytes(&barKey, &recipeShown, 1);
  hashBytes(&barKey, &soundId, sizeof soundId);
  hashBytes(&barKey, name.data(), name.size());
  bool fresh = false;
  CommandBuffer& bar = retained(kLayerBar, barKey, 0, nullptr, &fresh);
  if (fresh) {
    drawBar(bar);
    const std::string length = durationWords(duration);
    char note[160];
    if (bank != nullptr) {
      std::snprintf(note, sizeof note, "%s · %s", hasRecipe ? madeHere.text() : noRecipe.text(), length.c_str());
    } else {
      std::snprintf(note, sizeof note, "%s", length.c_str());
    }
    drawChip(kit::painter(bar, *theme, platform, d), name.c_str(), note);
  }

  // Built from the layout's own key, the pointer state of the content group, the pane's size, the
  // tray mode and the waveform. The content height counts too, since the footer is placed up from
  // it.
  uint64_t contentKey = kFnvOffsetBasis;
  const uint64_t own = layoutKey();
  const uint64_t interaction = interactionKey(kGroupContent);
  const uint8_t trayMode = tray.shown;
  hashBytes(&contentKey, &own, sizeof own);
  hashBytes(&contentKey, &interaction, sizeof interaction);
  hashBytes(&contentKey, &width, sizeof width);
  hashBytes(&contentKey, &height, sizeof height);
  hashBytes(&contentKey, &contentHeight, sizeof contentHeight);
  hashBytes(&contentKey, &trayMode, 1);
  // Hashes the raw bytes of the samples, so a change in one peak is enough to alter the key. An
  // empty waveform adds nothing.
  if (!peaks.empty()) hashBytes(&contentKey, peaks.data(), peaks.size() * sizeof(float));
  const float top = contentTop();
  // Left, top, right and bottom extent of the scrolled part below the bar; the clamp keeps the
  // last value from going negative when the pane is shorter than its top.
  const float area[4] = {0, top, width, std::max(0.0f, height - top)};
  CommandBuffer& body = retained(kLayerContent, contentKey, TVU_LAYER_SCROLL_Y, area, &fresh);
  if (fresh) {
    const kit::Painter p = kit::painter(body, *theme, platform, d);
    // A bank whose selected sound cannot be found gets the empty state in place of the controls.
    // The make button is offered only when the bank holds no sounds at all; otherwise only the
    // words appear.
    if (bank != nullptr && bank->find(bank->selected) == nullptr) {
      float actionRect[4];
      const Target* make = findTag(kTagMake, 0);
      const SfxEmptyWords empty = sfxEmptyWords();
      kit::emptyState(p, 0, barSize, width, height, kit::Icon::Add, empty.title, empty.text,
                      bank->sounds.empty() ? empty.make : nullptr,
                      make != nullptr ? stateOf(*make) : kit::State{}, actionRect, 0);
    } else {
      drawTargets(p, kGroupContent);
    }
  }
  if (inTray()) {
    // Starts from the content key, so whatever redraws the content redraws the card as well. The
    // card's own pointer state is added because the content key covers only the content group.
    uint64_t fixedKey = contentKey;
    const uint64_t fixedInteraction = interactionKey(kLayerFixed);
    hashBytes(&fixedKey, &fixedInteraction, sizeof fixedInteraction);
    CommandBuffer& fixed = retained(kLayerFixed, fixedKey, 0, nullptr, &fresh);
    if (fresh) drawTargets(kit::painter(fixed, *theme, platform, d), kLayerFixed);
  }

  busy = false;
  if (playingHere() && clip) {
    // The playhead must move with the waveform beneath it: it scrolls and clips like the content
    // in the normal pane, but stays unscrolled and unclipped in the tray, where the card is fixed.
    drawPlayhead(volatileLayer(kLayerPlayhead, inTray() ? 0 : TVU_LAYER_SCROLL_Y, inTray() ? nullptr : area));
    busy = true;
  }
  finish();
}

// Repaints the waveform over the resting one with the played part marked, then adds the head line.
// Without a placed waveform target it draws nothing.
void SfxView::drawPlayhead(CommandBuffer& buffer) {
  const int32_t at = targets.find(targetId("sfx.wave"));
  if (at < 0) return;
  const Target* wave = &targets.targets[at];
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const float fraction = std::clamp(playFraction(), 0.0f, 1.0f);
  // Covers the resting waveform first, so the two drawings do not show through each other.
  buffer.rect(wave->x0, wave->y0, wave->x1, wave->y1, 0, theme->surface);
  drawWaveform(p, wave->x0, wave->y0, wave->x1, wave->y1, peaks, fraction, false);
  // A waveform from 20 to 320 at a fraction of 0.25 puts the head at 95, and its width of 2 spans
  // 94 to 96.
  const float x = wave->x0 + (wave->x1 - wave->x0) * fraction;
  buffer.rect(x - kHeadWidth / 2, wave->y0, x + kHeadWidth / 2, wave->y1, 0, theme->text);
}

// Paints the targets of one group in the order they were placed, so a background such as the card
// must be placed before what lies on it, or it would cover it.
void SfxView::drawTargets(const kit::Painter& p, uint32_t group) {
  const Theme& th = *theme;
  const kit::Density d = density();
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const char* words[4];
  toneWords(words);
  bool toneDrawn = false;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != group) continue;
    const kit::State state = stateOf(t);
    const char* name = targets.text(t.name);
    const std::string id = name;
    switch (tagOf(t)) {
      case kTagPreset: {
        // The flag with value 4 marks the preset as on; its accent colours take precedence over
        // the pressed and hovered fills.
        const bool on = (t.flags & 4) != 0;
        const uint32_t fill = on ? th.accentTint : state.pressed ? th.fillPressed : state.hovered ? th.fillHover : th.fill;
        p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kTileRadius, fill);
        p.buffer->stroke(t.x0, t.y0, t.x1, t.y1, kTileRadius, on ? th.accentOutline : th.hairline);
        const uint32_t ink = on ? th.accentInk : th.text;
        // The glyph sits above the middle to leave room for the label: in a tile 50 tall its
        // centre is 19 below the top.
        drawPresetGlyph(*p.buffer, indexOf(t), (t.x0 + t.x1) / 2, t.y0 + (t.y1 - t.y0) * 0.38f, touch ? 22 : 18, ink);
        p.words((t.x0 + t.x1) / 2, t.y1 - (touch ? 14 : 12), caption, TVU_TEXT_CENTER, sfxPresetLabel(indexOf(t)), ink);
        if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kTileRadius);
        break;
      }
      case kTagPlay: {
        const bool here = playingHere();
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, targets.text(t.label),
                    here ? kit::Icon::Stop : kit::Icon::Run, state, false);
        p.words(t.x1 + 8, p.baseline(caption, t.y0, t.y1), caption, 0, spaceHint.text(), th.textTertiary);
        break;
      }
      case kTagMoreLikeThis:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::Restart,
                    state, false);
        break;
      case kTagTone:
        if (!toneDrawn) {
          toneDrawn = true;
          // One control draws the four segments, each in its own target's state.
          int hovered = -1, pressed = -1, focused = -1;
          // Starting at i misses no segment, because this is the first tone target met in the
          // group. An index left at -1 means that no segment is in that state.
          for (uint32_t k = i; k < targets.count; ++k) {
            const Target& segment = targets.targets[k];
            if (groupOf(segment) != group || tagOf(segment) != kTagTone) continue;
            const kit::State ss = stateOf(segment);
            const int index = static_cast<int>(indexOf(segment));
            if (ss.hovered) hovered = index;
            if (ss.pressed) pressed = index;
            if (ss.focused) focused = index;
          }
          p.words(kMargin, p.baseline(label, t.y0, t.y1), label, 0, toneLabel.text(), th.text);
          kit::segmented(p, t.x0, t.y0, words, 4, recipe.params.waveform, hovered, pressed, false, focused,
                         width - kMargin - t.x0);
        }
        break;
      case kTagToneMenu:
        p.words(kMargin, p.baseline(label, t.y0, t.y1), label, 0, toneLabel.text(), th.text);
        form::drawMenuButton(p, t.x0, t.y0, t.x1, t.y1, targets.text(t.value), state);
        break;
      case kTagParam:
        drawSliderRow(p, t, state);
        break;
      case kTagAdvanced: {
        // A disclosure row: the chevron points down while the advanced sliders show,
        // and the row lights like a plain button under the pointer.
        const uint32_t fill = state.pressed ? th.fillHover : state.hovered ? th.fill : 0;
        if (fill != 0) p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kDisclosureRadius, fill);
        const float cy = (t.y0 + t.y1) / 2;
        const float glyph = touch ? kDisclosureGlyphTouch : kDisclosureGlyph;
        kit::drawIcon(*p.buffer, advancedOpen ? kit::Icon::ShowMenu : kit::Icon::Expand, t.x0 + 4 + glyph / 2, cy, glyph,
                      kit::faded(th.accent, state));
        const kit::Type bold = kit::labelBold(density());
        p.wordsTo(t.x0 + 10 + glyph, p.baseline(bold, t.y0, t.y1), bold, targets.text(t.label), t.x1 - 4,
                  kit::faded(th.accent, state));
        if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kDisclosureRadius);
        // Zero summary lines means the words fit on the row, to the right of the button; any other
        // count wraps them across the pane from summaryTop down.
        if (summaryLines == 0) {
          p.words(t.x1 + 8, p.baseline(caption, t.y0, t.y1), caption, 0, summaryText.text(), th.textSecondary);
        } else {
          const std::vector<std::string> lines =
              kit::wrapLines(p, caption, summaryText.text(), width - 2 * kMargin, summaryLines);
          const TVUTextMetrics box = p.measure(caption, "Ag");
          // Text is placed by baseline, hence the ascent on top. With an ascent of 10 and a
          // descent of 3, the following lines are 15 apart.
          float base = summaryTop + box.ascent;
          for (const std::string& line : lines) {
            p.words(kMargin, base, caption, 0, line.c_str(), th.textSecondary);
            base += box.ascent + box.descent + 2;
          }
        }
        // The footer has no target of its own and is drawn along with this row, so a group without
        // the advanced row shows no footer.
        if (hasRecipe) {
          p.words(kMargin, contentHeight - kFooterAbove, caption, 0, footerWords().c_str(), th.textTertiary);
        }
        break;
      }
      case kTagReset:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, targets.text(t.label), kit::Icon::None,
                    state, true);
        break;
      case kTagNoRecipe: {
        const std::vector<std::string> lines = kit::wrapLines(p, label, targets.text(t.label), t.x1 - t.x0, 6);
        const TVUTextMetrics box = p.measure(label, "Ag");
        float base = t.y0 + box.ascent;
        for (const std::string& line : lines) {
          p.words(t.x0, base, label, 0, line.c_str(), th.text);
          base += box.ascent + box.descent + 2;
        }
        break;
      }
      default:
        // The remaining targets are told apart by name rather than by tag, so renaming one where
        // it is placed stops it from being drawn here.
        if (id == "sfx.card") {
          p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kCardRadius, th.surface);
          p.buffer->stroke(t.x0, t.y0, t.x1, t.y1, kCardRadius, th.hairline);
        } else if (id == "sfx.wave") {
          // Drawn with nothing played; drawPlayhead paints the progress over it in its own layer.
          drawWaveform(p, t.x0, t.y0, t.x1, t.y1, peaks, 0, false);
        } else if (id == "sfx.start") {
          p.words(t.x0, p.baseline(label, t.y0, t.y1), label, 0, targets.text(t.label), th.text);
        } else if (id.rfind("sfx.group.", 0) == 0) {
          // The test matches the prefix only at the start of the name, so all group headings share
          // this branch whatever follows it.
          p.words(t.x0, p.baseline(label, t.y0, t.y1), label, 0, targets.text(t.label), th.textSecondary);
        }
        break;
    }
  }
}

// Finds the parameter in the quick table first and then among the advanced items, which decides
// both the words beside the track and whether the slider is centred. A parameter in neither table
// still gets a plain slider, not centred.
void SfxView::drawSliderRow(const kit::Painter& p, const Target& t, const kit::State& state) {
  const Theme& th = *theme;
  const kit::Density d = density();
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const kit::Type small = kit::type(kit::TypeRole::MonoSmall, d);
  const unsigned parameter = indexOf(t);
  const float base = p.baseline(label, t.y0, t.y1);
  p.words(kMargin, base, label, 0, targets.text(t.label), kit::faded(th.text, state));
  bool centred = false;
  bool quick = false;
  for (unsigned r = 0; r < kSfxQuickCount; ++r) {
    const SfxQuickRow& row = sfxQuick(r);
    if (row.parameter != parameter) continue;
    quick = true;
    centred = row.centred;
    // The end words stand 8 outside the track: for a track from 120 to 300 the low word ends at
    // 112 and the high word starts at 308.
    p.words(t.x0 - 8, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_END, l10nText(row.low), th.textSecondary);
    p.words(t.x1 + 8, p.baseline(caption, t.y0, t.y1), caption, 0, l10nText(row.high), th.textSecondary);
  }
  if (!quick) {
    for (unsigned k = 0; k < kSfxItemCount; ++k) {
      const SfxItem& item = sfxItem(k);
      if (item.parameter != parameter) continue;
      centred = item.centred;
      p.words(width - kMargin, p.baseline(small, t.y0, t.y1), small, TVU_TEXT_END, item.technical, th.textSecondary);
    }
  }
  // Asks paramValue instead of reading the recipe directly, because kLengthParam is no single
  // recipe field but stands for sustain and decay together.
  drawSlider(p, t.x0, t.y0, t.x1, t.y1, paramValue(parameter), centred, state);
}

}  // namespace tvu::sound
