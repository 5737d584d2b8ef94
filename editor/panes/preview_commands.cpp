// What the preview pane does when its controls are pressed, its more menu is
// chosen from or the window sends it a command; and what it reads of the session.
#include <cstring>
#include <iterator>

#include "editor/window/command_table.h"
#include "editor/panes/preview_view.h"
#include "editor/panes/preview_words.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

L10nLiteral viewSettingsRow = l10nLiteral("View Settings\u2026");
L10nLiteral screenshotRow = l10nLiteral("Take Screenshot");
L10nLiteral openWindowRow = l10nLiteral("Open in Window");
L10nLiteral integerScaleRow = l10nLiteral("Integer Scale");
L10nLiteral frameCounterRow = l10nLiteral("Show Frame Counter");
L10nLiteral splitRightRow = l10nLiteral("Split Right");
L10nLiteral splitBelowRow = l10nLiteral("Split Below");
L10nLiteral changeViewRow = l10nLiteral("Change View");
L10nLiteral closePaneRow = l10nLiteral("Close Pane");

constexpr const char* kViewSettings = "preview.view-settings";
constexpr const char* kScreenshot = "preview.screenshot";
constexpr const char* kGameWindowCommand = "run.open-game-window";
constexpr const char* kDebugWorkspace = "workspace:debug";
constexpr const char* kGameWindow = "game";
constexpr uint32_t kOpenWorkspace = 3;
constexpr uint32_t kOpenGameWindow = 11;
constexpr uint32_t kCommandEnabled = 1;
constexpr uint32_t kCommandDisabled = 0;
constexpr uint32_t kNotOurs = 0xFFFFFFFFu;

bool is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

uint16_t enabledIf(bool on) { return on ? TVU_MENU_ENABLED : 0; }

}  // namespace

PreviewView::PreviewView() {
  // The panel's working effects start as a new project's: on, every effect off at half strength.
  fx = TvRenderFX{};
}

const char* PreviewView::accessName() const { return preview::previewTitle.text(); }
const char* PreviewView::title() const { return preview::previewTitle.text(); }

// Without a session the run counts as stopped, so code that tests this first, such as statsWords
// and cardShown, may then use session without its own null check.
uint32_t PreviewView::runState() const { return session ? session->state : game::kStopped; }
bool PreviewView::hasEngine() const { return session && session->engine; }
bool PreviewView::windowed() const { return session && session->windowed; }
bool PreviewView::codeChanged() const { return session && (session->flags() & 1u) != 0; }

// A negative session->shownFrame means the live frame, so the answer falls back to session->frame;
// zero or more names a recorded frame.
uint32_t PreviewView::shownFrame() const {
  if (!session) return 0;
  return session->shownFrame >= 0 ? static_cast<uint32_t>(session->shownFrame) : session->frame;
}

// Holding the newest frame does not count as the past: with frame 120, a shownFrame of 120 or -1
// gives false and 119 gives true.
bool PreviewView::showsPast() const {
  return session && session->shownFrame >= 0 && static_cast<uint32_t>(session->shownFrame) != session->frame;
}

// Answers only for the two commands that perform carries out; other names get kNotOurs. The reason
// is written only for a disabled command, and only when the caller passed somewhere to put it.
uint32_t PreviewView::commandState(const char* name, const char** reason) const {
  if (!is(name, kViewSettings) && !is(name, kScreenshot)) return kNotOurs;
  if (hasEngine() && runState() != game::kStopped) return kCommandEnabled;
  if (reason) *reason = preview::notRunning.text();
  return kCommandDisabled;
}

bool PreviewView::perform(const char* name) {
  if (is(name, kViewSettings)) {
    // The command toggles the panel, while the menu row in menuChosen passes true and so leaves an
    // open panel open.
    openViewSettings(!settingsOpen);
    return true;
  }
  if (is(name, kScreenshot)) {
    takeScreenshot();
    return true;
  }
  return false;
}

// Opening is refused without a running, paused or failed game, so callers need not check first.
// Closing goes through here too and drops any slider drag and scroll position, so the next opening
// starts at the top.
void PreviewView::openViewSettings(bool open) {
  settingsOpen = open && hasEngine() && runState() != game::kStopped;
  if (settingsOpen) {
    // The working copy is taken from the live effects at each opening, so the sliders start from
    // what the game shows now. Clearing captureShown keeps this panel and the capture panel from
    // being open together.
    fx = session->liveRenderFX();
    captureShown = 0;
  }
  dragSlider = -1;
  scroller.stop();
  scrollY = 0;
  markLayout();
}

void PreviewView::takeScreenshot() {
  if (!hasEngine() || runState() == game::kStopped) return;
  shotPending = true;
  // The count is noted before the request goes out, because closePanels recognises the finished
  // picture by the count having moved away from this value.
  shotCountAtRequest = session->screenshotCount;
  session->takeScreenshot();
  dirty = 1;
}

// Runs first in build, before begin, so panels that have lost their reason are gone before the
// frame is drawn. It also turns a finished screenshot into the capture panel.
void PreviewView::closePanels() {
  // A lost session also ends the wait, since its picture can no longer arrive. A changed count
  // with a zero width or height ends it without opening a panel.
  if (shotPending && (!session || session->screenshotCount != shotCountAtRequest)) {
    shotPending = false;
    if (session && session->screenshotWidth > 0 && session->screenshotHeight > 0) {
      captureShown = session->screenshotCount;
      if (settingsOpen) closeEffects();
      markLayout();
    }
  }
  // captureShown holds the count of the picture on show, with 0 for none. If the panel shows
  // picture 3 and picture 4 arrives as requested, the block above has already moved it to 4; a
  // count changed in another way closes the panel here.
  if (captureShown && (!session || session->screenshotCount != captureShown)) {
    captureShown = 0;
    markLayout();
  }
  // Nothing to set once no game runs.
  if (settingsOpen && (!session || !session->engine || session->state == game::kStopped)) {
    closeEffects();
    markLayout();
  }
}

// Leaves the layout unmarked, so a caller must call markLayout itself, as closePanels does on both
// of its paths.
void PreviewView::closeEffects() {
  settingsOpen = false;
  dragSlider = -1;
  scroller.stop();
  scrollY = 0;
}

// Needs a session: activate and event both check for one before calling. Steps beyond either end
// of the recorded range do nothing.
void PreviewView::stepHistory(int32_t direction) {
  uint32_t first = 0, last = 0;
  session->history(&first, &last);
  const uint32_t shown = shownFrame();
  if (direction < 0 && shown > first) session->showFrame(shown - 1);
  // Reaching the last frame asks for -1, the live view, rather than that frame's number. With a
  // history of 10 to 50, stepping on from 48 shows 49, and from 49 returns to live.
  if (direction > 0 && shown < last) session->showFrame(shown + 1 == last ? -1 : int64_t{shown} + 1);
}

void PreviewView::openMoreMenu(const Target& target) {
  const bool live = hasEngine() && runState() != game::kStopped;
  const int window = commandFind(kGameWindowCommand);
  // The row needs the command both to be in the table, where a negative index means it was not
  // found, and to exist on the host platform.
  const bool windowHere = window >= 0 && commandHere(static_cast<uint32_t>(window), hostPlatform);
  const TVUMenuItem rows[] = {
      {kMenuViewSettings, 0, enabledIf(live), viewSettingsRow.text()},
      {kMenuScreenshot, 0, enabledIf(live), screenshotRow.text()},
      {kMenuOpenWindow, 0, enabledIf(live && windowHere), openWindowRow.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuIntegerScale, 0, static_cast<uint16_t>(TVU_MENU_ENABLED | (integerScale() ? TVU_MENU_CHECKED : 0)),
       integerScaleRow.text()},
      {kMenuFrameCounter, 0, static_cast<uint16_t>(TVU_MENU_ENABLED | (showCounter() ? TVU_MENU_CHECKED : 0)),
       frameCounterRow.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuSplitRight, 0, 0, splitRightRow.text()},
      {kMenuSplitBelow, 0, 0, splitBelowRow.text()},
      {kMenuChangeView, 0, 0, changeViewRow.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuClosePane, 0, 0, closePaneRow.text()},
  };
  // The menu hangs from the lower left corner of the button that opened it.
  requestMenu(rows, static_cast<uint32_t>(std::size(rows)), target.x0, target.y1);
}

bool PreviewView::activate(const Target& target, uint32_t how) {
  const uint32_t tag = tagOf(target);
  // Without a game only the bar's kind and more buttons act, with the base's pane menu.
  if (!session) return GamePane::activate(target, how);
  // Panel targets are sent off by group before the switch, so their tags are never compared with
  // the tags of the bar and game area.
  if (groupOf(target) == kGroupPanels) return activatePanel(target, how);
  switch (tag) {
    case kTagMore:
      openMoreMenu(target);
      return true;
    case kTagRun:
    case kTagRestart:
      // Run and Restart share one path: both start a run from the session's present clock.
      session->run(session->clock);
      break;
    case kTagPause:
      session->setPaused(session->state != game::kPaused);
      break;
    case kTagReload:
      session->reload();
      break;
    case kTagDebug:
      requestOpen(kOpenWorkspace, kDebugWorkspace, "");
      break;
    case kTagErrorGoto:
      requestGoto(session->error.module.c_str(), session->error.line, session->error.column);
      break;
    case kTagErrorClose:
      // Stores the frame plus one, the same form cardShown compares with, so closing an error of
      // frame 0 stores 1 and stays distinct from a zero value.
      cardClosedAt = session->error.frame + 1;
      break;
    case kTagHistory:
      // The action is a set of bits, so each direction is tested by itself.
      if (how & kActionDecrement) stepHistory(-1);
      if (how & kActionIncrement) stepHistory(1);
      break;
    case kTagShowHere:
      session->setWindowed(false);
      break;
    default:
      return GamePane::activate(target, how);
  }
  dirty = 1;
  return true;
}

void PreviewView::menuChosen(uint32_t id) {
  switch (id) {
    case kMenuViewSettings:
      openViewSettings(true);
      break;
    case kMenuScreenshot:
      takeScreenshot();
      break;
    case kMenuOpenWindow:
      requestOpen(kOpenGameWindow, kGameWindow, "");
      break;
    case kMenuIntegerScale:
      // The stored value is inverted: 0 means whole steps, so turning integer scale off writes 1.
      prefs::set(prefs::kRowPreviewScale, integerScale() ? 1 : 0);
      break;
    case kMenuFrameCounter:
      prefs::set(prefs::kRowFrameCounter, showCounter() ? 0 : 1);
      break;
    default:
      // An id without a case here changes nothing, so the layout is not marked.
      return;
  }
  markLayout();
}

}  // namespace tvu
