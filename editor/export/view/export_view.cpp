// The export sheet's state: the chosen target, the state the host reports,
// the words made from them, and the presses and keys that ask the host for work.
#include "editor/export/view/export_view.h"

#include "editor/base/l10n.h"
#include "editor/export/service_sentences.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/window/account.h"

namespace tvu {
namespace {

using sheet_drawing::localised;
using sheet_drawing::kWordsBytes;

// Fills the one placeholder of a translated sentence. The name must match the placeholder in
// braces: "Download {name}" with "name" and "Demo" gives "Download Demo" in English. The text is
// translated first, so a translation can put the placeholder elsewhere.
std::string formatted(const char* english, const char* name, const std::string& value) {
  const L10nArg arg{name, 0, value.c_str(), 0};
  char out[kWordsBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

// The host's name for the work of each kind.
constexpr const char* kWorkNames[] = {"web", "windows", "share", "project"};

}  // namespace

ExportView::~ExportView() = default;

// Each setter ends here. New words or a new state can change line counts and blocks, so the layout
// is renewed along with the drawing.
void ExportView::changed() {
  markLayout();
  dirty = 1;
}

// Chooses the target, falling back to the web build for one that cannot be offered. The project
// needs the download sheet, so setDownload must come before setup(kProject). Choosing share also
// offers it and leaves the download sheet.
void ExportView::setup(uint32_t chosen) {
  if (chosen == kShare && account::visible()) chosen = kWeb;
  uint32_t next = kWeb;
  if (chosen == kWindows) {
    next = kWindows;
  } else if (chosen == kShare) {
    next = kShare;
    shareOffered = true;
    download = false;
  } else if (chosen == kProject && download) {
    next = kProject;
  }
  // A result belongs to the target it was made for. Setting the same target again keeps the state,
  // message and link.
  if (next != kind) {
    state = kIdle;
    message.clear();
    copied = false;
  }
  kind = next;
  refreshWords();
  changed();
}

// Withdrawing the offer while share is chosen moves the choice to the web build, so that kind
// stays in modeList. An offer is ignored while account::visible() holds.
void ExportView::setShare(bool flag) {
  if (flag) {
    if (!account::visible()) shareOffered = true;
  } else {
    shareOffered = false;
    if (kind == kShare) setup(kWeb);
  }
  changed();
}

// Switching sheets starts afresh, with the first listed mode of a download sheet chosen, or the
// web build otherwise.
void ExportView::setDownload(bool flag, const char* name) {
  download = flag;
  downloadName = name != nullptr ? name : "";
  state = kIdle;
  message.clear();
  copied = false;
  kind = flag ? kProject : kWeb;
  refreshWords();
  changed();
}

// Takes the host's report. The meaning of text depends on the state: a file, an error or a link.
// Unknown numbers count as idle.
void ExportView::setState(uint32_t reported, const char* text) {
  if (reported > kShared) reported = kIdle;
  // A link only belongs to a sheet that is sharing.
  if (reported == kShared && kind != kShare) reported = kIdle;
  state = reported;
  message = text != nullptr ? text : "";
  // The copy button therefore reads "Copied" as soon as a link is reported, and "Copy Link" after
  // other reports.
  copied = state == kShared;
  refreshWords();
  changed();
}

void ExportView::setGame(const char* name) {
  game = name != nullptr ? name : "";
  refreshWords();
  changed();
}

// The warning outlives changes of target and state; null or an empty text removes it.
void ExportView::setWarning(const char* text) {
  warning = text != nullptr ? text : "";
  changed();
}

// Must run after each change of downloadName or message, from which these words are made. They are
// stored because accessName hands out a pointer into titleWords.
void ExportView::refreshWords() {
  titleWords = downloadName.empty() ? localised("Download") : formatted("Download {name}", "name", downloadName);
  fileWords = formatted("Downloaded \u201C{file}\u201D: your browser keeps it with its downloads.", "file", message);
}

// The download sheet comes first: it never lists share as a row, even when offered, and shows
// "Share instead?" for it.
std::vector<uint32_t> ExportView::modeList() const {
  if (download) return {kProject, kWeb, kWindows};
  if (shareOffered) return {kShare, kWeb, kWindows};
  return {kWeb, kWindows};
}

uint32_t ExportView::position(uint32_t mode) const {
  const std::vector<uint32_t> modes = modeList();
  for (uint32_t i = 0; i < modes.size(); ++i) {
    if (modes[i] == mode) return i;
  }
  return kNotListed;
}

std::string ExportView::title() const {
  if (download) return titleWords;
  return localised(shareOffered ? "Share" : "Export");
}

// The card lays this button out only when idle or failed, so only the download label needs a busy
// form.
std::string ExportView::actionLabel() const {
  if (download) return localised(busy() ? "Building\u2026" : "Download");
  if (kind == kShare) return localised(state == kFailed ? "Retry Share" : "Share");
  return localised(state == kFailed ? "Retry Build" : "Build");
}

// An empty result tells both layouts to leave the footer out.
std::string ExportView::footer() const {
  if (download) {
    if (state == kFailed) return message;
    if (state == kReady) return fileWords;
    return {};
  }
  if (state == kFailed) return message;
  if (state == kShared) return localised("The link works for 7 days. Anyone with it can play your game in their browser.");
  if (state == kReady) {
    if (kind == kWindows) {
      return localised("Your Windows build is ready. Unzip it on a Windows 10 or later PC and run the .exe.");
    }
    return services::webBuildReady().text();
  }
  return {};
}

const char* ExportView::accessName() const {
  if (download) return titleWords.c_str();
  return localised(shareOffered ? "Share" : "Export");
}

void ExportView::ask(const char* what) { requestOpen(kHostRequest, what, nullptr); }

// The state changes before the host is asked. If the host reports while handling the request, its
// report comes last and is not overwritten by kBuilding.
void ExportView::startWork() {
  state = kBuilding;
  message.clear();
  copied = false;
  refreshWords();
  changed();
  ask(kWorkNames[kind <= kProject ? kind : kWeb]);
}

// Acts on the type that addTarget stored. A press ignored because work is running still returns
// true, so it counts as handled; texts and headings, with type 0, return false.
bool ExportView::activate(const Target& target, uint32_t) {
  switch (target.data[0]) {
    case kTypeMode:
    case kTypeRow:
      if (target.data[1] != kind && !busy()) setup(target.data[1]);
      return true;
    case kTypeAction:
      if (!busy()) startWork();
      return true;
    case kTypeReveal: ask("reveal"); return true;
    case kTypeDone: ask("done"); return true;
    case kTypeCopyLink:
      copied = true;
      changed();
      ask("copy-link");
      return true;
    case kTypeOpenLink: ask("open-link"); return true;
    case kTypeShareLink: ask("share-link"); return true;
    case kTypeShareInstead:
      if (!busy()) {
        // This leaves the download sheet, so the next layout is the card with share chosen; the
        // host is told afterwards.
        setup(kShare);
        ask("share-instead");
      }
      return true;
    default: return false;
  }
}

bool ExportView::event(const TVUEvent& ev) {
  // Escape asks to close in every state, even while work runs.
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_ESCAPE) {
    ask("done");
    return true;
  }
  // Return starts the work only when nothing has the focus; otherwise the base class gets the key.
  // It is consumed even when no work can start.
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_RETURN && focusId == 0) {
    // Follows where the action button can be pressed: the card has none once ready or shared,
    // while the download sheet can start again after a result.
    const bool ready = download ? !busy() : state == kIdle || state == kFailed;
    if (ready) startWork();
    return true;
  }
  return View::event(ev);
}

}  // namespace tvu
