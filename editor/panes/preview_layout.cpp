// The preview pane's layout: where the game picture goes and at what scale, the
// bar's run controls and reload pill, the run and show-here buttons, the history
// strip, the stats line and the error card; and the key that says when all of
// that must be worked out again.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/panes/preview_view.h"
#include "editor/panes/preview_words.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

constexpr float kMarginRegular = 16;
constexpr float kMarginTouch = 24;
constexpr float kStatsRegular = 18;
constexpr float kStatsTouch = 24;
// Stands in when no usable scale comes out, which keeps gameScale above zero for the division in
// gamePoint.
constexpr float kSmallestScale = 0.01f;
// Bar controls.
constexpr float kAfterKind = 6;
// Where the run controls start when the bar has no kind button to follow.
constexpr float kNoKindRight = 120;
constexpr float kPauseGap = 2;
constexpr float kCounterLayoutGap = 8;
constexpr float kDebugGap = 6;
constexpr float kPillGap = 8;
constexpr float kPillPadding = 35;  // insets, gap and the accent part's padding together
// Buttons on the game area.
constexpr float kRunAbove = 8;
constexpr float kShowHereBelow = 10;
// The strip and stats line.
constexpr float kStripInsetRegular = 12, kStripInsetTouch = 16;
constexpr float kStripLiftRegular = 4, kStripLiftTouch = 8;
constexpr float kStripHeightRegular = 20, kStripHeightTouch = 28;
constexpr float kStatsInset = 8;
// The error card.
constexpr float kCardMargin = 32;
constexpr float kCardWidthMax = 360;
constexpr float kCardCloseInset = 8;
constexpr float kCardMessageGap = 8;
constexpr float kCardLocationGap = 6;
constexpr float kCardButtonsGap = 12;
constexpr float kCardBelowBar = 8;
constexpr uint32_t kHeadlineLines = 3;
constexpr uint32_t kMessageLines = 8;
constexpr uint32_t kLocationLines = 3;
// Bar target flags.
constexpr uint32_t kCheckable = 2;
constexpr uint32_t kChecked = 4;
// The counter keeps room for five digits, written as frameWords writes them.
constexpr const char* kCounterSample = "00\u2009" "000";

}  // namespace

// Measured on fixed letters, so each line of a type is equally high whatever its words are.
float PreviewView::lineHeight(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics box = p.measure(type, "Ag");
  return box.ascent + box.descent + kLineGap;
}

// A painter without a command buffer: it can measure text during layout but has nothing to draw
// into.
kit::Painter PreviewView::measurer() const { return kit::Painter{nullptr, theme, platform, density()}; }

// Zero when the counter is off, which gives the picture the freed room and lets the history strip
// move down by as much.
float PreviewView::statsHeight() const {
  if (!showCounter()) return 0;
  return touch ? kStatsTouch : kStatsRegular;
}

bool PreviewView::showCounter() const { return prefs::on(prefs::kRowFrameCounter); }

bool PreviewView::integerScale() const { return prefs::value(prefs::kRowPreviewScale) == 0; }

std::string PreviewView::statsWords(bool withEntities) const {
  const uint32_t state = runState();
  if (state == game::kStopped) return {};
  // Only a running game reports its measured rate; paused and failed ones show 0. The empty text
  // for a stopped game above is what makes layout leave the line out.
  const int64_t fps = state == game::kRunning ? std::lround(session->fps) : 0;
  std::string words = preview::fpsText(fps);
  if (withEntities) words = preview::joined(words, preview::entitiesText(session->entityCount()));
  return words;
}

// Closing hides the card for the frame that was noted; an error from a different frame brings it
// up again.
bool PreviewView::cardShown() const {
  return runState() == game::kFailed && cardClosedAt != session->error.frame + 1;
}

void PreviewView::sceneSize(float* w, float* h) const {
  *w = static_cast<float>(session ? session->sceneWidth : game::kDefaultSceneWidth);
  *h = static_cast<float>(session ? session->sceneHeight : game::kDefaultSceneHeight);
}

void PreviewView::placeGame() {
  float w = 0, h = 0;
  sceneSize(&w, &h);
  // The margin is the total for both sides, so a picture limited by it keeps 8, or 12 for touch,
  // on each side.
  const float m = touch ? kMarginTouch : kMarginRegular;
  const float availableW = width;
  const float availableH = height - barSize - statsHeight();
  const float across = (availableW - m) / w;
  const float down = (availableH - m) / h;
  // A comparison with NaN is false, so std::min would return a NaN given first. The test picks the
  // other scale then, and a NaN in second place is already passed over by std::min.
  float s = std::isnan(across) ? down : std::min(across, down);
  // Only a picture that fits at least once is held to whole steps; a smaller
  // pane shrinks it smoothly in both modes.
  if (s >= 1 && integerScale()) s = std::floor(s);
  // Written as a negation so that it catches NaN as well as zero and negative scales from a pane
  // smaller than its margins.
  if (!(s > 0)) s = kSmallestScale;
  const float x0 = std::floor((availableW - w * s) / 2);
  const float y0 = barSize + std::floor((availableH - h * s) / 2);
  gameRect[0] = x0;
  gameRect[1] = y0;
  gameRect[2] = x0 + w * s;
  gameRect[3] = y0 + h * s;
  gameScale = s;
}

// Works upwards from the pane's bottom: at height 400 with the counter on, the regular strip runs
// from 358 to 378, above 18 for the stats line and a lift of 4. Returns the height of the stats
// line.
float PreviewView::stripRect(float rect[4]) const {
  const float inset = touch ? kStripInsetTouch : kStripInsetRegular;
  const float stats = statsHeight();
  const float bottom = height - stats - (touch ? kStripLiftTouch : kStripLiftRegular);
  rect[0] = inset;
  rect[1] = bottom - (touch ? kStripHeightTouch : kStripHeightRegular);
  rect[2] = width - inset;
  rect[3] = bottom;
  return stats;
}

// Does not clamp, so a point outside the picture gives coordinates outside the scene; event tests
// the rectangle separately.
void PreviewView::gamePoint(float x, float y, float* gx, float* gy) const {
  *gx = (x - gameRect[0]) / gameScale;
  *gy = (y - gameRect[1]) / gameScale;
}

// Adds a target and tags it in one step, since findTag, activate and the drawing code go by the
// group and tag. A parent of -1 puts it at the top level.
int32_t PreviewView::addTarget(int32_t parent, uint32_t role, const char* name, const char* label, const float r[4],
                               uint32_t actions, uint32_t group, uint32_t tag) {
  const int32_t index = targets.add(parent, role, name, label, r[0], r[1], r[2], r[3], actions);
  setTag(targets.targets[index], group, tag, 0);
  return index;
}

// Says whether the targets must be laid out again. A new value that layout or a panel depends on
// has to be mixed in here, or the pane keeps its old places and labels.
uint64_t PreviewView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  mix(&h, static_cast<uint8_t>(integerScale()));
  mix(&h, static_cast<uint8_t>(showCounter()));
  mix(&h, static_cast<uint8_t>(settingsOpen));
  mix(&h, captureShown);
  if (settingsOpen) {
    mix(&h, fx.enabled);
    // Steps through the effects by pointer, so bloom must stay first, aberration last, and only
    // effects of this type may stand between them.
    for (const TvRenderEffect* e = &fx.bloom; e <= &fx.aberration; ++e) {
      mix(&h, e->enabled);
      // Intensity counts in the whole steps the scaling gives, so a change too small to alter the
      // rounded number does not bring a new layout.
      mix(&h, static_cast<int32_t>(std::lround(e->intensity * kPercent)));
    }
    mix(&h, static_cast<uint8_t>(session && fx == session->projectRenderFX()));
    mix(&h, scrollY);
  }
  if (session) {
    mix(&h, static_cast<uint8_t>(windowed()));
    // The words serve as the label of the stats target, so a new rate or entity count has to
    // rebuild it.
    hashText(&h, statsWords(true).c_str());
    if (captureShown) {
      mix(&h, session->screenshotWidth);
      mix(&h, session->screenshotHeight);
    }
    mix(&h, session->state);
    mix(&h, static_cast<uint8_t>(codeChanged()));
    mix(&h, session->sceneWidth);
    mix(&h, session->sceneHeight);
    if (session->state == game::kFailed) {
      const bool shown = cardShown();
      mix(&h, static_cast<uint8_t>(shown));
      // The message decides how high the card is, but only matters while the card is up; a closed
      // card leaves just the flag above.
      if (shown) {
        hashText(&h, session->error.message.c_str());
        mix(&h, session->error.frame);
      }
    }
  }
  return h;
}

void PreviewView::layout() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(density());
  const float c = s.buttonHeight;
  const uint32_t state = runState();

  // 1. The bar: restart and pause follow the kind button.
  float limit = 0;
  // limit is the right end of the bar's free room. The counter, Debug and the pill take their
  // space from it in turn, so their order here is their order from right to left.
  layoutBar(&limit);
  const Target* kind = findTag(kTagKind, 0);
  const float x = kind ? kind->x1 + kAfterKind : kNoKindRight;
  const bool stopped = state == game::kStopped;
  // The bar keeps its controls while stopped and only disables them, so they do not jump when a
  // run starts.
  const uint32_t restartState = stopped ? uint32_t{kTargetDisabled} : 0u;
  barControl(kTagRestart, "preview.restart", preview::restartLabel.text(), x, x + c, restartState, kActionPress);
  uint32_t pauseState = kCheckable;
  if (state == game::kPaused) pauseState |= kChecked;
  if (stopped || state == game::kFailed) pauseState |= kTargetDisabled;
  const char* pauseText = state == game::kPaused ? preview::resumeLabel.text() : preview::pauseLabel.text();
  // Two buttons and the gap between them: with c at 28, restart covers x to x + 28 and pause x +
  // 30 to x + 58.
  const float pauseRight = x + 2 * c + kPauseGap;
  barControl(kTagPause, "preview.pause", pauseText, x + c + kPauseGap, pauseRight, pauseState, kActionPress);

  // 2. Room for the frame counter at the bar's right end.
  if (showCounter()) {
    // Room is measured on a fixed five digit sample, not the current number, so the controls to
    // its left stay put while the frame count grows.
    const std::string widest = preview::frameText(kCounterSample);
    limit -= p.measure(kit::type(kit::TypeRole::Mono, density()), widest.c_str()).width + kCounterLayoutGap;
  }
  // 3. Debug, while paused.
  if (state == game::kPaused) {
    const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, preview::debugLabel.text(), kit::Icon::None, false);
    barControl(kTagDebug, "preview.debug", preview::debugLabel.text(), limit - w, limit, 0, kActionPress);
    limit -= w + kDebugGap;
  }
  // 4. The reload pill once the scripts changed under the run.
  if (codeChanged()) {
    const kit::Type bold = kit::labelBold(density());
    const float words = p.measure(bold, preview::codeChangedWords.text()).width +
                        p.measure(bold, preview::reloadWords.text()).width + kPillPadding;
    // In a narrow bar the pill gives up width on its left and stays 8 clear of the pause button.
    const float pillLeft = std::max(pauseRight + kPillGap, limit - words);
    barControl(kTagReload, "preview.reload", preview::reloadLabel.text(), pillLeft, limit, 0, kActionPress);
  }

  // 5. The game picture.
  placeGame();
  addTarget(-1, kRoleDocument, "preview.game", preview::gameLabel.text(), gameRect, 0, kGroupContent, kTagGame);
  const float cx = (gameRect[0] + gameRect[2]) / 2;
  const float cy = (gameRect[1] + gameRect[3]) / 2;

  // 6. Run, before the first run (and without a game, where it does nothing).
  if (stopped) {
    const float w = kit::buttonWidth(p, kit::ButtonKind::Primary, preview::runLabel.text(), kit::Icon::Run, false);
    // The button's middle is 8 above the picture's, which makes room for the caption below: with
    // cy at 200 and c at 28 it runs from 178 to 206.
    const float top = std::floor(cy - kRunAbove - c / 2);
    const float r[4] = {std::floor(cx - w / 2), top, std::floor(cx - w / 2) + w, top + c};
    addTarget(-1, kRoleButton, "preview.run", preview::runLabel.text(), r, kActionPress, kGroupContent, kTagRun);
  }

  // 7. The history strip while paused.
  if (state == game::kPaused) {
    float r[4];
    stripRect(r);
    const int32_t i = addTarget(-1, kRoleSlider, "preview.history", preview::historyLabel.text(), r,
                                kActionIncrement | kActionDecrement, kGroupOverlay, kTagHistory);
    uint32_t first = 0, last = 0;
    session->history(&first, &last);
    // Sets the range for a new target; build refreshes it on later frames, when the history moves
    // without a layout.
    targets.setRange(i, static_cast<float>(first), static_cast<float>(last), static_cast<float>(shownFrame()), 1);
  }

  // 8. The error card.
  if (cardShown()) layoutCard();

  // 9. Show Here, while the game plays in its own window.
  if (!stopped && windowed()) {
    const float w =
        kit::buttonWidth(p, kit::ButtonKind::Secondary, preview::showHereLabel.text(), kit::Icon::None, false);
    // The button starts 10 below the centre because the note about the other window is drawn above
    // it.
    const float top = std::floor(cy + kShowHereBelow);
    const float r[4] = {std::floor(cx - w / 2), top, std::floor(cx - w / 2) + w, top + c};
    addTarget(-1, kRoleButton, "preview.show-here", preview::showHereLabel.text(), r, kActionPress, kGroupContent,
              kTagShowHere);
  }

  // 10. The stats line.
  const std::string words = statsWords(true);
  if (showCounter() && !words.empty()) {
    // Spans the pane less 8 on each side. statsLine takes this width as the room its words must
    // fit.
    const float r[4] = {kStatsInset, height - statsHeight(), width - kStatsInset, height};
    addTarget(-1, kRoleText, "preview.stats", words.c_str(), r, 0, kGroupOverlay, kTagStats);
  }

  // 11. The floating panels, over everything else.
  panelRows.clear();
  if (settingsOpen && session) layoutEffects();
  // A capture without a size has nothing to show, and the zero test keeps such sizes away from the
  // panel's layout.
  if (captureShown && session && session->screenshotWidth > 0 && session->screenshotHeight > 0) layoutCapture();
}

// Wraps the error's texts, stacks them to find the card's height, and leaves lines and positions
// in card for drawCard. Call it only while cardShown holds, as it reads session->error unchecked.
void PreviewView::layoutCard() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(density());
  const game::GameError& e = session->error;
  Card& k = card;
  // Starting from an empty card matters because outer is set only when the error has a caller;
  // otherwise the caller of an earlier error would stay on show.
  k = Card{};
  // A 300 wide pane gives a card of 268, and from 392 upwards it stays at 360.
  const float cw = std::min(width - kCardMargin, kCardWidthMax);
  k.x0 = std::floor((width - cw) / 2);
  k.x1 = k.x0 + cw;
  const float inner = cw - 2 * kCardPadding;
  const float closeSize = s.smallButtonHeight;
  // The headline shares its row with the icon on the left and the close button on the right, so
  // both and their gaps come off its width.
  const float headlineWidth = inner - (s.iconSize + kCardIconGap) - (closeSize + kCardIconGap);

  const kit::Type headline = kit::type(kit::TypeRole::Headline, density());
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  k.headline = preview::stoppedAt(e.frame);
  k.location = preview::location(e.module, e.line, e.function);
  if (!e.caller.empty()) k.outer = preview::outerLocation(e.caller, e.callerLine);
  k.headlineLines = kit::wrapLines(p, headline, k.headline.c_str(), headlineWidth, kHeadlineLines);
  k.messageLines = kit::wrapLines(p, body, e.message.c_str(), inner, kMessageLines);
  k.locationLines = kit::wrapLines(p, caption, k.location.c_str(), inner, kLocationLines);

  // Heights relative to the card's top, then the card is centred under the bar.
  float y = kCardPadding;
  k.headlineTop = y;
  // The row is at least as high as the icon, so a short headline does not let the message slide
  // under it.
  y += std::max(static_cast<float>(k.headlineLines.size()) * lineHeight(p, headline), s.iconSize);
  y += kCardMessageGap;
  k.messageTop = y;
  y += static_cast<float>(k.messageLines.size()) * lineHeight(p, body);
  y += kCardLocationGap;
  k.locationTop = y;
  y += static_cast<float>(k.locationLines.size()) * lineHeight(p, caption);
  if (!k.outer.empty()) {
    k.outerTop = y;
    y += lineHeight(p, caption);
  }
  // Reserves the button row at the foot; gotoRect below measures the same button height and
  // padding up from y1, so the two must change together.
  y += kCardButtonsGap + s.buttonHeight + kCardPadding;
  const float cardHeight = y;
  // With height 600, a bar of 40 and a card of 200 the top is at 220. A card too tall to centre
  // stays 8 below the bar and grows downwards, which keeps its headline and close button in view.
  k.y0 = std::max(barSize + kCardBelowBar, std::floor((height - barSize - cardHeight) / 2 + barSize));
  k.y1 = k.y0 + cardHeight;
  k.headlineTop += k.y0;
  k.messageTop += k.y0;
  k.locationTop += k.y0;
  k.outerTop += k.y0;

  const float cardRect[4] = {k.x0, k.y0, k.x1, k.y1};
  // The dialog comes first because its index is the parent of both buttons.
  const int32_t dialog =
      addTarget(-1, kRoleDialog, "preview.error", preview::errorLabel.text(), cardRect, 0, kGroupOverlay, 0);
  const float gotoWidth =
      kit::buttonWidth(p, kit::ButtonKind::Secondary, preview::gotoLabel.text(), kit::Icon::None, false);
  const float gotoRect[4] = {k.x0 + kCardPadding, k.y1 - kCardPadding - s.buttonHeight, k.x0 + kCardPadding + gotoWidth,
                             k.y1 - kCardPadding};
  addTarget(dialog, kRoleButton, "preview.error.goto", preview::gotoLabel.text(), gotoRect, kActionPress,
            kGroupOverlay, kTagErrorGoto);
  const float closeRect[4] = {k.x1 - kCardCloseInset - closeSize, k.y0 + kCardCloseInset, k.x1 - kCardCloseInset,
                              k.y0 + kCardCloseInset + closeSize};
  addTarget(dialog, kRoleButton, "preview.error.close", preview::closeLabel.text(), closeRect, kActionPress,
            kGroupOverlay, kTagErrorClose);
}

}  // namespace tvu
