// The bank pane's frame: its bar (chip, add controls, "Audio FX"), the list
// rows with play buttons and mini waveforms or the empty state, and the foot
// with the selected sound's script line.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/text_hash.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Draws one frame of the bank pane as separate retained layers: bar, content, foot and tooltip.
// For each layer build() hashes what the picture depends on into a key, and the drawing code runs
// only when retained() reports the buffer as fresh. Positions come from the targets that layout
// has already placed, and their look from stateOf(), so drawing decides no geometry of its own for
// buttons and rows. Either a panel, the sound list or the empty state fills the content layer, and
// the foot goes with the list alone.
enum BankLayer : uint32_t { kBankLayerBar = 1, kBankLayerContent = 2, kBankLayerFoot = 3, kBankLayerTip = 4 };

constexpr float kRowRadius = 8;
constexpr uint32_t kMiniBars = 14;
// Fourteen bars at this pitch, each 2 wide, span 13 * 22/7 + 2, about 42.9. Starting 52 from the
// row's right edge, they end about 9 before it.
constexpr float kMiniPitch = 22.0f / 7.0f;
constexpr float kMiniFromRight = 52;
// Text stops 60 from the right edge, which leaves a gap of 8 before the waveform that starts at
// 52. Keep this larger than kMiniFromRight or long names run into the bars.
constexpr float kNameRoom = 60;

// A pill button of the bar: fill by interaction, faded when disabled.
void pill(const kit::Painter& p, const Target& t, const kit::State& st) {
  const Theme& th = *p.theme;
  const float radius = (t.y1 - t.y0) / 2;
  const uint32_t fill = st.pressed ? th.fillPressed : st.hovered ? th.fillHover : th.fill;
  p.buffer->rect(t.x0, t.y0, t.x1, t.y1, radius, kit::faded(fill, st));
}

}  // namespace

void BankView::build(double now) {
  // The take stopped by itself (its time limit, or a capture failure): the host stops the microphone.
  if (micOn && (bank == nullptr || bank->take.state != Take::kRecording)) {
    // Cleared together with the request, so the stop is asked for once and not again on the next
    // frame.
    micOn = false;
    requestOpen(kMicrophoneRequest, "stop", nullptr);
  }
  applyOpenTarget();
  openPending = false;
  begin(now);
  if (bank != nullptr) seenBankGeneration = bank->viewGeneration;
  const kit::Density d = density();

  // A bar change that does not alter this key leaves the earlier picture standing. Whatever new
  // state the bar comes to draw must therefore be hashed here too.
  uint64_t barKey = kFnvOffsetBasis;
  const uint64_t barInteraction = interactionKey(kBankLayerBar);
  hashBytes(&barKey, &barInteraction, sizeof barInteraction);
  if (bank != nullptr) {
    hashBytes(&barKey, bank->stem.data(), bank->stem.size());
    hashBytes(&barKey, bank->name.data(), bank->name.size());
  }
  if (const Target* fx = findTag(kTagFxOpen, 0)) {
    hashBytes(&barKey, &fx->flags, sizeof fx->flags);
    // The left edge is part of the key because the button can move while its flags stay the same.
    hashBytes(&barKey, &fx->x0, sizeof fx->x0);
  }
  if (const Target* record = findTag(kTagAddRecord, 0)) hashBytes(&barKey, &record->flags, sizeof record->flags);
  bool fresh = false;
  CommandBuffer& bar = retained(kBankLayerBar, barKey, 0, nullptr, &fresh);
  if (fresh) {
    drawBar(bar);
    const kit::Painter p = kit::painter(bar, *theme, platform, d);
    if (hosted()) {
      bar.rect(0, 0, width, barSize, 0, theme->surface);
      bar.line(0, barSize - 0.5f, width, barSize - 0.5f, 1, theme->separator);
    }
    // The chip shows the stem and falls back to the bank's name when the stem is empty; both are
    // in the key above.
    if (bank != nullptr) drawChip(p, bank->stem.empty() ? bank->name.c_str() : bank->stem.c_str(), nullptr);
    for (uint32_t i = 0; i < targets.count; ++i) {
      const Target& t = targets.targets[i];
      if (groupOf(t) != kGroupBar) continue;
      const kit::State st = stateOf(t);
      const float cy = (t.y0 + t.y1) / 2;
      switch (tagOf(t)) {
        case kTagAdd: {
          pill(p, t, st);
          kit::drawIcon(bar, kit::Icon::Add, t.x0 + 15, cy, 12, kit::faded(theme->text, st));
          p.words(t.x0 + 26, p.baseline(kit::labelBold(d), t.y0, t.y1), kit::labelBold(d), 0, words().sound,
                  kit::faded(theme->text, st));
          kit::drawIcon(bar, kit::Icon::ShowMenu, t.x1 - 13.5f, cy, 9, kit::faded(theme->textSecondary, st));
          if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, (t.y1 - t.y0) / 2);
          break;
        }
        case kTagAddMake:
        case kTagAddRecord:
        case kTagAddImport: {
          if (tagOf(t) == kTagAddMake) {
            const float half = touch ? 11 : 8;
            bar.rect(t.x0 - 4.5f, cy - half, t.x0 - 3.5f, cy + half, 0, theme->separator);
          }
          const kit::Icon icons[] = {kit::Icon::MakeSoundEffect, kit::Icon::RecordSound, kit::Icon::ImportSounds};
          // The tag's offset picks the icon: kTagAddImport gives 67 - 65 = 2, the third entry. The
          // three tags must stay consecutive and in the order of this array.
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, icons[tagOf(t) - kTagAddMake],
                      st, false);
          break;
        }
        case kTagFxOpen:
          pill(p, t, st);
          p.wordsTo(t.x0 + 9, p.baseline(kit::labelBold(d), t.y0, t.y1), kit::labelBold(d), words().audioFx, t.x1 - 9,
                    kit::faded(theme->text, st));
          if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, (t.y1 - t.y0) / 2);
          break;
        default:
          break;
      }
    }
  }

  // The foot exists only under a list with sounds. The same flag shortens the clip below and later
  // decides whether drawFoot() runs, so rows never show behind the foot.
  const bool listShown = panel == 0 && bank != nullptr && !bank->sounds.empty();
  uint64_t contentKey = kFnvOffsetBasis;
  const uint64_t own = layoutKey();
  const uint64_t contentInteraction = interactionKey(kBankLayerContent);
  hashBytes(&contentKey, &own, sizeof own);
  hashBytes(&contentKey, &contentInteraction, sizeof contentInteraction);
  hashBytes(&contentKey, &width, sizeof width);
  hashBytes(&contentKey, &height, sizeof height);
  // The clip is x, y, width and height. With a height of 400, a bar of 40 and the mouse-sized foot
  // of 36 the rows get 324; a pane shorter than bar and foot together gets 0 instead of a negative
  // height.
  const float clip[4] = {0, barSize, width, std::max(0.0f, height - barSize - (listShown ? footHeight() : 0))};
  CommandBuffer& body = retained(kBankLayerContent, contentKey, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (fresh) drawContent(body);
  busy = false;
  buildPlayhead();

  // The buffer passed here goes unused: the foot draws into its own layer, which lacks the scroll
  // flag the content layer has.
  if (listShown) drawFoot(body);
  buildTooltip(now);
  finish();
}

// Picks at most one tooltip, a pinned one before a hovered one, and records its target in
// shownTip.
void BankView::buildTooltip(double now) {
  const auto isWay = [](const Target& t) {
    return groupOf(t) == kGroupBar && tagOf(t) >= kTagAddMake && tagOf(t) <= kTagAddImport;
  };
  const Target* shown = nullptr;
  if (pinnedTip != 0) {
    if (pinnedStart < 0) pinnedStart = now;
    const int32_t at = targets.find(pinnedTip);
    // The pin ends after kPinnedFor seconds, or at once when a new layout no longer holds its
    // target.
    if (now - pinnedStart < kPinnedFor && at >= 0) {
      shown = &targets.targets[at];
    } else {
      pinnedTip = 0;
    }
  }
  const int32_t hovered = hoveredId != 0 ? targets.find(hoveredId) : -1;
  // Hovering counts only for the three add-way icons, with nothing pressed and with a pointer that
  // is not a finger.
  if (hovered >= 0 && pressedId == 0 && pointerKind != TVU_POINTER_TOUCH && isWay(targets.targets[hovered])) {
    // Moving to another icon restarts the wait: entering it at 10.0 shows its tooltip from 10.6
    // on.
    if (hoveredId != hoveredWay) {
      hoveredWay = hoveredId;
      hoverStart = now;
    }
    if (shown == nullptr && now - hoverStart >= kHoverDelay) shown = &targets.targets[hovered];
  } else {
    // Forgetting the icon makes a pointer that leaves and comes back wait the full delay again.
    hoveredWay = 0;
  }
  if (shown == nullptr) {
    shownTip = 0;
    return;
  }
  shownTip = shown->id;
  // A disabled record icon explains that there is no microphone instead of giving its name.
  const bool silent = tagOf(*shown) == kTagAddRecord && (shown->flags & kTargetDisabled) != 0;
  const char* text = silent ? words().noMicrophone : addName(tagOf(*shown));
  uint64_t key = kFnvOffsetBasis;
  hashBytes(&key, &shown->id, sizeof shown->id);
  hashBytes(&key, text, std::char_traits<char>::length(text));
  hashBytes(&key, &shown->x0, sizeof shown->x0);
  hashBytes(&key, &shown->y1, sizeof shown->y1);
  hashBytes(&key, &width, sizeof width);
  bool fresh = false;
  CommandBuffer& tip = retained(kBankLayerTip, key, 0, nullptr, &fresh);
  if (!fresh) return;
  float rect[4];
  kit::tooltip(kit::painter(tip, *theme, platform, density()), (shown->x0 + shown->x1) / 2, shown->y1 + 2, text, 4,
               width - 4, rect);
}

void BankView::drawContent(CommandBuffer& buffer) {
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  // Painted down to the larger of pane and content height, so that scrolling a long list does not
  // uncover an unpainted area.
  buffer.rect(0, barSize, width, std::max(height, contentHeight), 0, theme->surface);
  if (panel != 0 && bank != nullptr) {
    drawPanel(p);
    return;
  }
  const bool withBank = bank != nullptr;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != kGroupContent) continue;
    // The targets come from the last layout, and a sound may have left the bank since. drawRow()
    // dereferences the lookup without a check, so this test has to stay in front of it.
    if (tagOf(t) == kTagRow && bank->find(indexOf(t)) != nullptr) drawRow(p, t);
    if (tagOf(t) == kTagMake) {
      float rect[4];
      kit::emptyState(p, 0, barSize, width, height, kit::Icon::Add, words().emptyTitle, words().emptyText,
                      words().make, stateOf(t), rect, emptyExtra);
    }
    if (tagOf(t) == kTagAddRecord || tagOf(t) == kTagAddImport) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, targets.text(t.label),
                  tagOf(t) == kTagAddRecord ? kit::Icon::RecordSound : kit::Icon::ImportSounds, stateOf(t), false);
    }
  }
  // Covers a frame whose targets hold neither the first sound's row nor the make button: the empty
  // state is drawn in its resting look instead of a blank pane. With no bank there is nothing to
  // add to, so no button word is passed.
  if (findTag(kTagRow, bank != nullptr && !bank->sounds.empty() ? bank->sounds.front().id : 0) == nullptr &&
      findTag(kTagMake, 0) == nullptr) {
    float rect[4];
    kit::emptyState(p, 0, barSize, width, height, kit::Icon::Add, words().emptyTitle, words().emptyText,
                    withBank ? words().make : nullptr, kit::State{}, rect, 0);
  }
}

// The caller must have checked that the row's sound is still in the bank.
void BankView::drawRow(const kit::Painter& p, const Target& row) {
  const Theme& th = *theme;
  CommandBuffer& b = *p.buffer;
  const BankSound& sound = *bank->find(indexOf(row));
  const kit::State st = stateOf(row);
  const bool selected = (row.flags & kTargetSelected) != 0;
  // Selection comes first, so a selected row keeps its tint while it is hovered or pressed.
  if (selected) {
    b.rect(row.x0, row.y0, row.x1, row.y1, kRowRadius, th.accentTint);
  } else if (st.pressed) {
    b.rect(row.x0, row.y0, row.x1, row.y1, kRowRadius, th.fillHover);
  } else if (st.hovered) {
    b.rect(row.x0, row.y0, row.x1, row.y1, kRowRadius, th.fill);
  }
  if (st.focused) kit::focusRing(p, row.x0, row.y0, row.x1, row.y1, kRowRadius);
  float textX = row.x0 + 10;
  if (const Target* play = findTag(kTagRowPlay, sound.id)) {
    const kit::State ps = stateOf(*play);
    const float r = (play->y1 - play->y0) / 2;
    uint32_t fill = ps.pressed ? th.fillPressed : ps.hovered ? th.fillHover : th.fill;
    uint32_t ink = th.text;
    if (selected) {
      fill = ps.pressed ? th.accentPressed : ps.hovered ? th.accentHover : th.accent;
      ink = th.onAccent;
    }
    b.rect(play->x0, play->y0, play->x1, play->y1, r, fill);
    const bool stop = playsSound(sound.id);
    const float cx = (play->x0 + play->x1) / 2 + (stop ? 0 : 1);
    kit::drawIcon(b, stop ? kit::Icon::Stop : kit::Icon::Run, cx, (play->y0 + play->y1) / 2, r, ink);
    if (ps.focused) kit::focusRing(p, play->x0, play->y0, play->x1, play->y1, r);
    textX = play->x1 + 10;
  }
  const kit::Type nameType = kit::type(kit::TypeRole::Label, density());
  const kit::Type detailType = kit::type(kit::TypeRole::Caption, density());
  // Both lines are measured with a fixed sample that has a tall letter and a descender, so the
  // baselines do not shift from row to row with the letters of the name.
  const TVUTextMetrics nm = p.measure(nameType, "Ag");
  const TVUTextMetrics dm = p.measure(detailType, "Ag");
  const float nameHeight = nm.ascent + nm.descent;
  const float total = nameHeight + 1 + dm.ascent + dm.descent;
  // Centres the two lines and the gap of 1 between them. A name line of 16 and a detail line of 13
  // total 30, which leaves 5 above and below in a row of 40.
  const float top = (row.y0 + row.y1) / 2 - total / 2;
  // Both lines end before the mini waveform at the row's right.
  p.wordsTo(textX, top + nm.ascent, nameType, sound.name.c_str(), row.x1 - kNameRoom, th.text);
  p.wordsTo(textX, top + nameHeight + 1 + dm.ascent, detailType, targets.text(row.value), row.x1 - kNameRoom,
            selected ? th.text : th.textSecondary);
  const size_t n = sound.peaks.size();
  if (n == 0) return;
  const float mid = (row.y0 + row.y1) / 2;
  for (uint32_t i = 0; i < kMiniBars; ++i) {
    // Splits n peaks into 14 adjoining runs with no gap or overlap. For n = 100 bar 0 takes peaks
    // 0 to 6, bar 1 takes 7 to 13 and bar 13 takes 92 to 99. With fewer than 14 peaks some runs
    // are empty, and those bars keep the minimum height.
    const size_t from = i * n / kMiniBars;
    const size_t to = (i + 1) * n / kMiniBars;
    float half = 1.5f;
    if (to > from) {
      const float peak = *std::max_element(sound.peaks.begin() + static_cast<std::ptrdiff_t>(from),
                                           sound.peaks.begin() + static_cast<std::ptrdiff_t>(to));
      // A peak of 1 gives a half height of 9.5, 0.5 gives 5.5, and zero or less gives 1.5, so
      // silence still shows as a short bar.
      half = 8 * std::max(0.0f, peak) + 1.5f;
    }
    const float x = row.x1 - kMiniFromRight + static_cast<float>(i) * kMiniPitch;
    b.rect(x, mid - half, x + 2, mid + half, 1, selected ? th.accentInk : th.textTertiary);
  }
}

void BankView::drawFoot(CommandBuffer&) {
  // Needs a bank, which build() ensures through listShown. With no sound selected the line is
  // empty, yet the foot's background and separator are still drawn.
  const BankSound* sound = bank->find(bank->selected);
  const std::string text = sound != nullptr ? bank->codeLine(*sound) : std::string();
  uint64_t key = kFnvOffsetBasis;
  hashBytes(&key, text.data(), text.size());
  hashBytes(&key, &width, sizeof width);
  hashBytes(&key, &height, sizeof height);
  bool fresh = false;
  CommandBuffer& foot = retained(kBankLayerFoot, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(foot, *theme, platform, density());
  const float top = height - footHeight();
  foot.rect(0, top, width, height, 0, theme->surface);
  foot.rect(0, top, width, top + 1, 0, theme->separator);
  const kit::Type mono = kit::type(kit::TypeRole::MonoSmall, density());
  p.words(10, p.baseline(mono, top, height), mono, 0, text.c_str(), theme->warning);
}

}  // namespace tvu::sound
