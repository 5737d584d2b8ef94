// The time line pane: its bar and track targets, stepping and scrubbing, and its
// frame with ticks, console marks, value changes and the playhead.
#include "editor/panes/time_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/panes/time_track.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

L10nLiteral timeTitle = l10nLiteral("Time");
L10nLiteral previousFrame = l10nLiteral("Previous Frame");
L10nLiteral nextFrame = l10nLiteral("Next Frame");
L10nLiteral backToLive = l10nLiteral("Back to Live");
L10nLiteral frameLabel = l10nLiteral("Frame");
L10nLiteral previousChange = l10nLiteral("Previous Change");
L10nLiteral nextChange = l10nLiteral("Next Change");
// drawContent() shows this whenever last <= first, so also while a single frame is kept. The 300
// is plain text here; the range drawn comes from the session's history().
L10nLiteral nothingKept = l10nLiteral("Run the game: up to its last 300 frames can be scrubbed here.");

constexpr float kControlGap = 6;
constexpr float kStepGap = 2;
constexpr float kTrackReach = 8;  // a press this far beside the track still scrubs
constexpr float kLaneGap = 10;
constexpr float kLaneNameGap = 6;
// Twice kLaneNameGap: layout() reserves this much beyond the name's width, and drawLane() starts
// the name one gap after the left button, which leaves an equal gap before the right one.
constexpr float kLaneNameRoom = 12;
constexpr float kLaneWordsGap = 10;
// The gap before the words plus 10 left free at the pane's right edge, so it has to grow with
// kLaneWordsGap.
constexpr float kLaneWordsRoom = 20;
constexpr float kTrackRadius = 6;
constexpr float kTickLength = 6;
constexpr float kMarkDrop = 6;
constexpr uint32_t kActionsSlider = kActionIncrement | kActionDecrement;
constexpr uint32_t kEventCancel = 11;
constexpr uint32_t kDisabled = kTargetDisabled;

}  // namespace

const char* TimeView::title() const { return timeTitle.text(); }

bool TimeView::hasEngine() const { return session && session->engine && session->state != game::kStopped; }

void TimeView::kept(uint32_t* first, uint32_t* last) const {
  *first = 0;
  *last = 0;
  // Without a session the range stays 0..0, which the callers treat as nothing to scrub.
  if (session) session->history(first, last);
}

uint32_t TimeView::frameShown() const {
  if (!session) return 0;
  // A negative shownFrame stands for live, so it must be tested before the cast to unsigned.
  return session->shownFrame >= 0 ? static_cast<uint32_t>(session->shownFrame) : session->frame;
}

bool TimeView::pastShown() const {
  // A shownFrame equal to the session's current frame counts as live, so Back to Live is disabled
  // there too.
  return session && session->shownFrame >= 0 && static_cast<uint32_t>(session->shownFrame) != session->frame;
}

bool TimeView::hasLane() const {
  // A picked name alone makes no lane: the history must also have an entry for it. A true result
  // implies a session, which layout() and drawContent() rely on when they dereference it.
  return session && !session->pickedValue.empty() && session->valueHistory.nameIndex.count(session->pickedValue) != 0;
}

float TimeView::laneHeight() const { return timeLaneHeight(hasLane(), density()); }

void TimeView::trackRect(float rect[4]) const {
  timeTrackRect(width, height, barSize, density(), laneHeight(), rect);
}

uint32_t TimeView::frameAtX(float x) const {
  float rect[4];
  trackRect(rect);
  uint32_t first = 0;
  uint32_t last = 0;
  kept(&first, &last);
  return timeFrameAtX(x, rect, first, last);
}

// Covers what layout() reads from the session and cannot be patched later: the state enables the
// step buttons, `past` enables Back to Live, and the picked name sets where the lane's second
// button goes. The lane has its own byte because the history can gain the name while the pick
// stays the same. Something new that moves or enables a target belongs here or in
// refreshTargets().
uint64_t TimeView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  if (!session) return h;
  const uint32_t state = session->state;
  hashBytes(&h, &state, sizeof state);
  const uint8_t past = pastShown() ? 1 : 0;
  hashBytes(&h, &past, 1);
  hashBytes(&h, session->pickedValue.data(), session->pickedValue.size());
  const uint8_t lane = hasLane() ? 1 : 0;
  hashBytes(&h, &lane, 1);
  return h;
}

void TimeView::layout() {
  float right = 0;
  // Has to come first: it gives `right`, the edge that Back to Live is aligned to, and the kind
  // target is looked up only after it.
  layoutBar(&right);
  // Layout draws nothing, so this painter has no commands and serves only to measure widths.
  const kit::Painter p{nullptr, theme, platform, density()};
  const float h = kit::sizes(density()).buttonHeight;
  const Target* kind = findTag(kTagKind, 0);
  const float x = (kind ? kind->x1 : 0) + kControlGap;
  const uint32_t stepState = hasEngine() ? 0 : kDisabled;
  barControl(kTagPrevious, "time.previous", previousFrame.text(), x, x + h, stepState, kActionPress);
  // Two squares of the button height side by side: with x 100 and h 24 they span 100..124 and
  // 126..150.
  barControl(kTagNext, "time.next", nextFrame.text(), x + h + kStepGap, x + 2 * h + kStepGap, stepState, kActionPress);
  const float liveWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, backToLive.text(), kit::Icon::None, false);
  barControl(kTagLive, "time.live", backToLive.text(), right - liveWidth, right, pastShown() ? 0 : kDisabled,
             kActionPress);

  float rect[4];
  trackRect(rect);
  // The target is the drawn track alone; the extra reach at its sides exists only in event(). It
  // is added without a session too, but then gets no range.
  const int32_t track = targets.add(-1, kRoleSlider, "time.track", frameLabel.text(), rect[0], rect[1], rect[2],
                                    rect[3], kActionsSlider);
  setTag(targets.targets[track], kGroupContent, kTagTrack, 0);
  if (session) {
    uint32_t first = 0;
    uint32_t last = 0;
    kept(&first, &last);
    targets.setRange(track, static_cast<float>(first), static_cast<float>(last), static_cast<float>(frameShown()), 1);
  }

  if (!hasLane()) return;
  const float side = touch ? 44 : 24;
  const float top = rect[3] + kLaneGap;
  // Measured in the same type that drawLane() draws the name in; if the two differed, the name
  // could run under the next button.
  const float nameWidth =
      p.measure(kit::type(kit::TypeRole::MonoSmall, density()), session->pickedValue.c_str()).width;
  // A negative answer means that no change lies that way. refreshTargets() repeats this test on
  // each build, as the answer moves with the frame shown.
  const uint32_t before = session->valueChangeFrom(-1) < 0 ? kDisabled : 0;
  const uint32_t after = session->valueChangeFrom(1) < 0 ? kDisabled : 0;
  int32_t index = targets.add(-1, kRoleButton, "time.lane.previous-change", previousChange.text(), rect[0], top,
                              rect[0] + side, top + side, kActionPress);
  targets.targets[index].flags = before;
  setTag(targets.targets[index], kGroupContent, kTagPreviousChange, 0);
  // With the track at x 16, a side of 24 and a name 60 wide, the button starts at 112 and the name
  // fills 46..106 between the two.
  const float nextX = rect[0] + side + nameWidth + kLaneNameRoom;
  index = targets.add(-1, kRoleButton, "time.lane.next-change", nextChange.text(), nextX, top, nextX + side,
                      top + side, kActionPress);
  targets.targets[index].flags = after;
  setTag(targets.targets[index], kGroupContent, kTagNextChange, 0);
}

// Needs a session: activate() turns back without one before it gets here or to stepBy(), and
// event() asks hasEngine() first.
void TimeView::show(uint32_t frame) {
  // The session takes the current frame as live and refuses frames it no longer keeps.
  session->showFrame(frame);
}

// Moves within the kept frames first and touches the game itself only at their ends. Back on the
// first kept frame pauses a running game. Forward on the last one makes a paused game compute a
// new frame, and does nothing while it runs. With 101..400 kept and 399 shown in a paused game,
// the first step forward shows 400 and the second calls step().
void TimeView::stepBy(int32_t direction) {
  uint32_t first = 0;
  uint32_t last = 0;
  kept(&first, &last);
  const uint32_t shown = frameShown();
  if (direction < 0) {
    if (shown > first) {
      show(shown - 1);
    } else if (session->state == game::kRunning) {
      session->setPaused(true);
    }
    return;
  }
  if (shown < last) {
    show(shown + 1);  // the last kept frame is the live one
  } else if (session->state == game::kPaused) {
    session->step();
  }
}

bool TimeView::activate(const Target& target, uint32_t action) {
  if (!session) return GamePane::activate(target, action);
  switch (tagOf(target)) {
    case kTagTrack: {
      uint32_t first = 0;
      uint32_t last = 0;
      kept(&first, &last);
      const uint32_t shown = frameShown();
      // The slider's actions stop at the ends of the kept range; unlike stepBy() they neither
      // pause nor step the game there.
      if (action == kActionDecrement && shown > first) show(shown - 1);
      if (action == kActionIncrement && shown < last) show(shown + 1);
      break;
    }
    case kTagPrevious:
      stepBy(-1);
      break;
    case kTagNext:
      stepBy(1);
      break;
    case kTagLive:
      // Calls the session directly because show() takes an unsigned frame and could not pass the
      // -1 for live.
      session->showFrame(-1);
      break;
    case kTagPreviousChange:
      session->showValueChange(-1);
      break;
    case kTagNextChange:
      session->showValueChange(1);
      break;
    default:
      return GamePane::activate(target, action);
  }
  // The pane's own tags end here and count as handled even when the step had nowhere to go.
  dirty = 1;
  return true;
}

bool TimeView::event(const TVUEvent& e) {
  if (!hasEngine()) return GamePane::event(e);
  float rect[4];
  trackRect(rect);
  switch (e.kind) {
    case TVU_EVENT_PRESS:
      // The reach widens the track only sideways. A press in it lands on the first or last frame,
      // since timeFrameAtX() clamps.
      if (e.x >= rect[0] - kTrackReach && e.x < rect[2] + kTrackReach && e.y >= rect[1] && e.y < rect[3]) {
        scrubbing = true;
        show(frameAtX(e.x));
        dirty = 1;
        return true;
      }
      break;
    case TVU_EVENT_DRAG:
      // Only `scrubbing` is asked, not the position, so a drag that began on the track goes on
      // when the pointer leaves it.
      if (scrubbing) {
        show(frameAtX(e.x));
        dirty = 1;
        return true;
      }
      break;
    case TVU_EVENT_RELEASE:
    case kEventCancel:
      // The frame last dragged to stays shown. A release or cancel that ends no scrub goes on to
      // GamePane.
      if (scrubbing) {
        scrubbing = false;
        return true;
      }
      break;
    case TVU_EVENT_KEY_DOWN:
      if (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT) {
        // The arrow keys go through activate() with a target that carries only a tag, so they act
        // just as the step buttons do, pausing and stepping at the ends included. The buttons'
        // disabled state needs no test: it follows hasEngine(), checked above.
        Target step{};
        setTag(step, kGroupBar, e.key == TVU_KEY_LEFT ? kTagPrevious : kTagNext, 0);
        return activate(step, kActionPress);
      }
      break;
    default:
      break;
  }
  return GamePane::event(e);
}

uint64_t TimeView::refreshTargets() {
  // The kept range and the frame shown move without a new layout, and with them
  // the track's value and which changes lie before and after.
  uint64_t h = kFnvOffsetBasis;
  if (const Target* track = findTag(kTagTrack, 0); track && session) {
    uint32_t first = 0;
    uint32_t last = 0;
    kept(&first, &last);
    // findTag() gives a pointer to const, so its offset in the array serves as the index to change
    // the target by.
    targets.setRange(static_cast<int32_t>(track - targets.targets), static_cast<float>(first),
                     static_cast<float>(last), static_cast<float>(frameShown()), 1);
  }
  for (uint32_t tag : {kTagPreviousChange, kTagNextChange}) {
    const Target* found = findTag(tag, 0);
    if (!found || !session) continue;
    Target& t = targets.targets[found - targets.targets];
    const bool none = session->valueChangeFrom(tag == kTagPreviousChange ? -1 : 1) < 0;
    // Changes only the disabled bit, so other flags set on the target survive.
    t.flags = none ? t.flags | kDisabled : t.flags & ~kDisabled;
    hashBytes(&h, &t.flags, sizeof t.flags);
  }
  return h;
}

void TimeView::build(double now) {
  begin(now);
  // Must run before the layers: it brings the lane buttons' flags up to date for drawing, and its
  // hash goes into the content's key.
  const uint64_t lane = refreshTargets();
  uint32_t first = 0;
  uint32_t last = 0;
  kept(&first, &last);
  const uint32_t shown = frameShown();

  uint64_t key = interactionKey(kGroupBar);
  hashBytes(&key, &first, sizeof first);
  hashBytes(&key, &last, sizeof last);
  hashBytes(&key, &shown, sizeof shown);
  // Whether the frame is a past one decides the colour of its number and the state of Back to
  // Live, which the number alone does not tell.
  const uint8_t past = pastShown() ? 1 : 0;
  hashBytes(&key, &past, 1);
  bool fresh = false;
  CommandBuffer& bar = retained(kBarLayer, key, 0, nullptr, &fresh);
  if (fresh) drawBarLayer(bar);

  // The second layer starts a key of its own. Whatever drawContent() reads must be hashed into it,
  // or the retained commands would go on showing the old state: console marks come in through
  // consoleGeneration, value changes through lastFrame, and the buttons' states through `lane`.
  key = interactionKey(kGroupContent);
  hashBytes(&key, &first, sizeof first);
  hashBytes(&key, &last, sizeof last);
  hashBytes(&key, &shown, sizeof shown);
  hashBytes(&key, &width, sizeof width);
  hashBytes(&key, &height, sizeof height);
  const uint32_t console = session ? session->consoleGeneration : 0;
  hashBytes(&key, &console, sizeof console);
  if (session) {
    hashText(&key, session->pickedValue.c_str());
    hashBytes(&key, &session->valueHistory.lastFrame, sizeof session->valueHistory.lastFrame);
  }
  hashBytes(&key, &layoutHash, sizeof layoutHash);
  hashBytes(&key, &lane, sizeof lane);
  CommandBuffer& content = retained(kContentLayer, key, 0, nullptr, &fresh);
  if (fresh) drawContent(content);
  finish();
}

void TimeView::drawBarLayer(CommandBuffer& commands) {
  drawBar(commands);
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  if (const Target* t = findTag(kTagPrevious, 0)) {
    drawBarButton(p, *t, kit::ButtonKind::IconOnly, nullptr, kit::Icon::PreviousFrame);
  }
  const Target* next = findTag(kTagNext, 0);
  if (next) drawBarButton(p, *next, kit::ButtonKind::IconOnly, nullptr, kit::Icon::NextFrame);
  if (const Target* t = findTag(kTagLive, 0)) {
    drawBarButton(p, *t, kit::ButtonKind::Secondary, backToLive.text(), kit::Icon::None);
  }
  // The frame numbers are placed from the next button's right edge and mean something only during
  // a run.
  if (!next || !hasEngine()) return;
  uint32_t first = 0;
  uint32_t last = 0;
  kept(&first, &last);
  const kit::Type mono = kit::type(kit::TypeRole::Mono, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  // Both texts use the baseline of the mono type, so the smaller caption lines up with the frame
  // number.
  const float baseline = p.baseline(mono, 0, barSize);
  const std::string shown = frameWords(frameShown());
  const float x = next->x1 + 10;
  p.words(x, baseline, mono, 0, shown.c_str(), pastShown() ? theme->accentInk : theme->text);
  const std::string from = frameWords(first);
  const std::string to = frameWords(last);
  const L10nArg arguments[] = {{"first", 0, from.c_str(), 0}, {"last", 0, to.c_str(), 0}};
  char range[96];
  l10nFormat(range, sizeof range, l10nLookup(l10nHash("of {first} \u2013 {last}"), "of {first} \u2013 {last}"),
             arguments, 2);
  p.words(x + p.measure(mono, shown.c_str()).width + 8, baseline, caption, 0, range, theme->textSecondary);
}

void TimeView::drawContent(CommandBuffer& commands) {
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  float rect[4];
  trackRect(rect);
  commands.rect(rect[0], rect[1], rect[2], rect[3], kTrackRadius, theme->fill);
  uint32_t first = 0;
  uint32_t last = 0;
  kept(&first, &last);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  // Past this point last > first, which timeXOfFrame() needs to spread the frames over the track.
  // The lane is not drawn either when this returns.
  if (!session || last <= first) {
    p.words((rect[0] + rect[2]) / 2, p.baseline(caption, rect[1], rect[3]), caption, TVU_TEXT_CENTER,
            nothingKept.text(), theme->textTertiary);
    return;
  }
  const auto xOf = [&](uint32_t f) { return timeXOfFrame(f, rect, first, last); };
  const TVUTextMetrics box = p.measure(caption, "Ag");
  // With the track's bottom at 100, an ascent of 10 and a descent of 3, this is 87: ticks run from
  // 75 to 81 and the playhead's line ends at 89.
  const float labelsTop = rect[3] - box.ascent - box.descent;
  for (uint32_t f : timeTicks(first, last)) {
    const float x = xOf(f);
    commands.line(x, labelsTop - kTickLength - kTickLength, x, labelsTop - kTickLength, 1, theme->separator);
    const std::string words = frameWords(f);
    p.words(x, rect[3], caption, TVU_TEXT_CENTER, words.c_str(), theme->textTertiary);
  }
  if (!session->consoleRuns.empty()) {
    for (const game::ConsoleLine& line : session->consoleRuns.back().lines) {
      // A console line spans frames, so it is kept if any part overlaps the range. One from 80 to
      // 120 with 101..400 kept gets its mark at 101, by the max below.
      if (line.lastFrame < first || line.firstFrame > last) continue;
      const float x = xOf(std::max(line.firstFrame, first));
      const float y = rect[1] + kMarkDrop;
      const uint32_t colour = line.kind == game::ConsoleLine::kProblem ? theme->danger : theme->textTertiary;
      commands.rect(x - kMarkSize / 2, y - kMarkSize / 2, x + kMarkSize / 2, y + kMarkSize / 2, kMarkSize / 2, colour);
    }
  }
  const bool lane = hasLane();
  if (lane) {
    for (uint32_t f : session->valueHistory.changesOf(session->pickedValue, first, last)) {
      const float x = xOf(f);
      // Ends 9 below the track, just short of the lane's buttons at kLaneGap.
      commands.rect(x - 1, rect[3] + 2, x + 1, rect[3] + 9, 0, theme->accent);
    }
  }
  // The clamp holds the playhead on the track if the frame shown lies outside the kept range.
  const float head = xOf(std::clamp(frameShown(), first, last));
  const float knob = touch ? 14 : 10;
  commands.rect(head - 1, rect[1] - 2, head + 1, labelsTop + 2, 0, theme->accent);
  commands.rect(head - knob / 2, rect[1] - 2 - knob / 2, head + knob / 2, rect[1] - 2 + knob / 2, knob / 2,
                theme->accent);
  if (lane) drawLane(p, first, last);
}

void TimeView::drawLane(const kit::Painter& p, uint32_t first, uint32_t last) {
  const Target* before = findTag(kTagPreviousChange, 0);
  const Target* after = findTag(kTagNextChange, 0);
  // The buttons exist only if the last layout() ran with a lane.
  if (!before || !after) return;
  drawBarButton(p, *before, kit::ButtonKind::IconOnly, nullptr, kit::Icon::PreviousFrame);
  drawBarButton(p, *after, kit::ButtonKind::IconOnly, nullptr, kit::Icon::NextFrame);
  const kit::Type small = kit::type(kit::TypeRole::MonoSmall, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  p.words(before->x1 + kLaneNameGap, p.baseline(small, before->y0, before->y1), small, 0,
          session->pickedValue.c_str(), theme->accentInk);
  // Limited to the kept range, so that the count agrees with the number of kept frames it is set
  // against.
  const std::vector<uint32_t> changes = session->valueHistory.changesOf(session->pickedValue, first, last);
  const std::string words = laneWords(p, changes, first, last, width - after->x1 - kLaneWordsRoom);
  if (words.empty()) return;
  p.words(after->x1 + kLaneWordsGap, p.baseline(caption, after->y0, after->y1), caption, 0, words.c_str(),
          theme->textSecondary);
}

}  // namespace tvu
