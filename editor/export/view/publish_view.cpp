// The publish sheet's state: reading the project record, choosing the mode,
// filling the form, the title and note, every press, the text fields and
// Escape. Requests to the host are open requests of kind 17.
#include "editor/export/view/publish_view.h"

#include <cstring>

#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "editor/capi/tvu_game.h"
#include "editor/export/account_state.h"
#include "editor/export/age.h"
#include "editor/export/view/sheet_drawing.h"

namespace tvu {
namespace {

using sheet_drawing::localised;

// The title is formatted into at most this many bytes.
constexpr uint32_t kTitleBytes = 512;
// fillForm looks for this file in the project, and detailsNow sends the same name as the cover.
constexpr const char* kCoverFile = "cover.png";

// The sentence is localised before the name goes in, so a translation can put {game} where its
// grammar needs it: "Unpublish {game}?" with Maze reads "Unpublish Maze?".
std::string withGame(const char* english, const std::string& name) {
  const L10nArg arg{"game", 0, name.c_str(), 0};
  char out[kTitleBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

// Blanks inside the text stay: "  My  Game \n" becomes "My  Game", and blanks alone give an empty
// string. The pointer must not be null; fieldEnded returns on null before calling this.
std::string trimmed(const char* text) {
  std::string_view s(text);
  const char* blanks = " \t\r\n";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  const size_t last = s.find_last_not_of(blanks);
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

PublishView::PublishView() = default;
PublishView::~PublishView() = default;

std::string PublishView::errorNow() const {
  return record.error.empty() ? publish::errorCode() : record.error;
}

void PublishView::setGame(const char* name) {
  gameName = name != nullptr ? name : "";
  // A form not yet typed into takes the new name.
  if (!hasPage() && formTitle.empty()) formFilled = false;
  refresh();
  markLayout();
}

// Drops what belonged to the previous project, so its form, pending request or open confirmation
// can't act on the new one. Clearing projectRead makes refresh read the record even when no
// generation has moved. The view stores the bare pointer and doesn't free it, so the handle has to
// outlive its use here.
void PublishView::setProject(TVUGame* handle) {
  game = handle;
  projectRead = false;
  authorNeeded = false;
  copied = false;
  formFilled = false;
  editing = false;
  sent = false;
  confirming = false;
  publish::refresh();
  refresh();
  markLayout();
}

// Copies the record and link into the view. The generations are noted before the reads, so a
// change that lands during them still differs from the noted value and brings another read.
void PublishView::readProject() {
  projectRead = true;
  seenAccount = account::generation();
  seenPublish = publish::generation();
  if (injectedRecord) {
    record = *injectedRecord;
  } else {
    record = game != nullptr ? publish::project(game) : publish::Project{};
  }
  // Cleared first because linkState may leave `now` null, and the previous link's address would
  // otherwise remain.
  link = publish::Link{};
  if (injectedLink) {
    linkState = injectedLinkState;
    link = *injectedLink;
  } else {
    const publish::Link* now = nullptr;
    linkState = publish::linkState(game, static_cast<int64_t>(hostWallClock()), &now);
    if (now != nullptr) link = *now;
  }
  // The answer to what was sent has come: a saved edit ends editing, a failed one keeps the form and its error.
  if (sent && !record.busy) {
    sent = false;
    if (record.error.empty()) editing = false;
  }
}

// Setting formFilled keeps later refreshes from writing over what the person types. Code that
// wants the stored values back clears the flag, and the next chooseMode that lands on the form
// fills it again.
void PublishView::fillForm() {
  formFilled = true;
  if (hasPage()) {
    formTitle = record.page.title;
    formDescription = record.page.description;
    // Any value but "private" counts as open to people with the link, an empty one included.
    anyoneWithLink = record.page.visibility != "private";
    showCode = record.page.showCode;
    // A project can't be opened by others while its code is hidden, so hidden code forces this off
    // whatever the page stored. activate and detailsNow keep the same rule.
    allowOpen = showCode ? record.page.allowOpen : false;
  } else {
    formTitle = gameName;
    formDescription.clear();
    anyoneWithLink = true;
    showCode = true;
    allowOpen = true;
  }
  uint32_t length = 0;
  // An empty cover file counts as no cover.
  hasCover = game != nullptr && tvu_game_file(game, kCoverFile, &length) != nullptr && length > 0;
}

// The order of the tests is the priority: the age gate beats everything, then a missing record,
// then an open confirmation, then editing. A younger person whose game has a page therefore still
// gets kModeYounger.
void PublishView::chooseMode() {
  // If the page leaves the record while the confirmation is open, there is nothing left to
  // unpublish.
  if (!hasPage()) confirming = false;
  const int32_t state = record.state;
  if (younger) {
    mode = kModeYounger;
  } else if (state == publish::kNoRecord) {
    mode = kModeSignedOut;
  } else if (confirming) {
    mode = kModeConfirm;
  } else if (editing || state < publish::kRendering || state > publish::kFailed) {
    // The range test relies on the numeric order of the publish state constants: a value below
    // kRendering or above kFailed falls back to the form.
    mode = kModeForm;
  } else if (state == publish::kRendering) {
    // The first publish is still being sent while the record is busy.
    mode = record.busy ? kModeForm : kModePage;
  } else if (state == publish::kWithdrawn) {
    mode = kModeForm;
  } else if (state == publish::kTakenDown) {
    mode = kModeTakenDown;
  } else {
    mode = kModePage;
  }
  if (mode != kModeForm) {
    authorNeeded = false;
    return;
  }
  if (!formFilled) fillForm();
  if (editing) {
    authorNeeded = false;
  } else if (!authorNeeded) {
    bool someAuthor = false;
    for (const publish::Page& page : publish::pages()) someAuthor = someAuthor || !page.author.empty();
    // The name is asked for when none of the account's pages carries one, or when the last answer
    // was that it is required.
    authorNeeded = !someAuthor || record.error == "author_required";
  }
}

// Rereads the project when a generation has moved, but works out the mode, title and note on each
// call. The record and `younger` must be current before chooseMode, and the title depends on the
// mode it picks.
void PublishView::refresh() {
  if (!projectRead || account::generation() != seenAccount || publish::generation() != seenPublish ||
      age::generation() != seenAge) {
    readProject();
  }
  younger = age::younger();
  seenAge = age::generation();
  chooseMode();

  std::string name = mode == kModeForm && editing ? std::string() : gameName;
  // The published title wins over the project's name: a project called Draft whose page is titled
  // Maze shows "Maze is published".
  if (hasPage() && !record.page.title.empty()) name = record.page.title;
  if (mode == kModeForm && editing) {
    title = localised("Edit Details");
  } else if (mode == kModePage) {
    title = withGame(record.state == publish::kRendering ? "Publishing {game}\u2026" : "{game} is published", name);
  } else if (mode == kModeConfirm) {
    title = withGame("Unpublish {game}?", name);
  } else if (mode == kModeTakenDown) {
    title = withGame("{game} was taken down", name);
  } else {
    title = name.empty() ? std::string(localised("Publish")) : withGame("Publish {game}", name);
  }
  L10nArg n{"n", 1, nullptr, static_cast<int64_t>(age::threshold())};
  char out[kTitleBytes];
  l10nFormat(out, sizeof out, localised("A Tavlo Account is for people {n} and over. Everything else in Tavlo is yours."),
             &n, 1);
  note = out;
}

// Compares without updating the seen values, so it keeps answering true until refresh has taken
// the change in.
bool PublishView::wantsFrame() {
  return account::generation() != seenAccount || publish::generation() != seenPublish || age::generation() != seenAge;
}

void PublishView::ask(const char* name, const char* text) { requestOpen(kHostRequest, name, text); }

// Anything but the description or author action yields the title, so callers rule out openField 0
// first.
std::string& PublishView::fieldText(uint32_t action) {
  if (action == kFieldDescription) return formDescription;
  if (action == kFieldAuthor) return formAuthor;
  return formTitle;
}

void PublishView::openTextField(uint32_t action) {
  // The field is placed over its target's rectangle, so the targets have to be current before they
  // are searched.
  ensureLayout();
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != action || t.role != kRoleTextField) continue;
    const float rect[4] = {t.x0, t.y0, t.x1, t.y1};
    requestField(rect, fieldText(action).c_str(), targets.text(t.label), 0, false);
    openField = action;
    dirty = 1;
    return;
  }
}

void PublishView::fieldTyped(const char* text, uint32_t length) {
  if (openField == 0) return;
  const std::string typed(text != nullptr ? text : "", text != nullptr ? length : 0);
  // The title and author aren't trimmed while typing, since that would eat the space just typed
  // before the next word; fieldEnded trims them.
  fieldText(openField) = openField == kFieldDescription ? cutToCharacters(typed, kDescriptionLimit) : typed;
  dirty = 1;
  // The description's counter and the address preview follow the typing.
  markLayout();
}

void PublishView::fieldEnded(const char* text, uint32_t how) {
  const uint32_t ended = openField;
  // Cleared before the early return, so a cancelled field counts as closed too. Cancelling writes
  // nothing here, and the form keeps what fieldTyped last stored.
  openField = 0;
  markLayout();
  if (ended == 0 || how == kFieldCancelled || text == nullptr) return;
  fieldText(ended) = ended == kFieldDescription ? cutToCharacters(text, kDescriptionLimit) : trimmed(text);
}

// Returns true when the press was handled, even if it did nothing. Cases that change what the
// sheet shows break out to markLayout; those that just ask the host return at once.
bool PublishView::activate(const Target& target, uint32_t) {
  if ((target.flags & kTargetDisabled) != 0) return false;
  const std::string& pageUrl = record.page.url;
  switch (target.data[0]) {
    case kSignIn:
      if (younger) return true;
      ask("sign-in");
      return true;
    case kLink:
      if (younger || game == nullptr) return true;
      copied = false;
      publish::makeLink(game);
      break;
    case kExportWeb: ask("export-web"); return true;
    case kExportProject: ask("export-project"); return true;
    case kDone:
      // Done means three things: drop the edits, back out of the confirmation, or ask the host to
      // close. Clearing formFilled lets the page's stored details replace the discarded text.
      if (mode == kModeForm && editing) {
        sent = false;
        formFilled = false;
        editing = false;
      } else if (mode == kModeConfirm) {
        confirming = false;
      } else {
        ask("done");
        return true;
      }
      break;
    case kLinkCopy:
      ask("copy-link", link.url.c_str());
      copied = true;
      break;
    case kLinkOpen: ask("open-page", link.url.c_str()); return true;
    case kFieldTitle:
    case kFieldDescription:
    case kFieldAuthor: openTextField(target.data[0]); return true;
    case kCover: ask("cover"); return true;
    case kWho: anyoneWithLink = target.data[1] == 0; break;
    case kShowCode:
      showCode = !showCode;
      // Opening follows the code switch both ways: with code shown and opening off, two presses
      // here leave both on.
      allowOpen = showCode;
      break;
    case kAllowOpen:
      if (showCode) allowOpen = !allowOpen;
      break;
    case kGo:
      if (game == nullptr) return true;
      // `sent` takes the call's own result, so a request that didn't start leaves nothing to wait
      // for. readProject clears it once the record is no longer busy.
      sent = editing ? publish::edit(record.page.id.c_str(), detailsNow()) : publish::publish(game, detailsNow());
      break;
    case kCopyLink:
      ask("copy-link", pageUrl.c_str());
      copied = true;
      break;
    case kOpenPage: ask("open-page", pageUrl.c_str()); return true;
    case kEdit:
      formFilled = false;
      editing = true;
      copied = false;
      break;
    case kUnpublish: confirming = true; break;
    case kRepublish:
      if (game == nullptr) return true;
      sent = publish::republish(game, nullptr);
      break;
    case kReview: publish::review(record.page.id.c_str()); break;
    case kConfirm:
      publish::withdraw(record.page.id.c_str());
      confirming = false;
      // A withdrawn record leads back to the form, which then fills afresh instead of showing
      // earlier typing.
      formFilled = false;
      break;
    default: return false;  // the private row among them: it is always disabled
  }
  markLayout();
  return true;
}

bool PublishView::event(const TVUEvent& ev) {
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_ESCAPE) {
    // Escape acts like Done except while an edit is being sent: then it asks the host to close and
    // leaves the form and its text alone.
    if (mode == kModeForm && editing && !sent) {
      formFilled = false;
      editing = false;
      markLayout();
    } else if (mode == kModeConfirm) {
      confirming = false;
      markLayout();
    } else {
      ask("done");
    }
    return true;
  }
  return View::event(ev);
}

}  // namespace tvu
