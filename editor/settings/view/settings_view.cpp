// The Project Settings view's frame: its pages and the way between them, the
// document it loads and commits to, its two kinds of undo step, and the
// following of the project files' journal that brings other writers' settings
// edits into the open document.
#include "editor/settings/view/settings_view.h"

#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/voice_numbers.h"

namespace tvu::settings {
namespace {

constexpr std::string_view kCreditsRequest = "credits";
constexpr std::string_view kPackRequest = "pack:";

L10nLiteral projectSettingsTitle = l10nLiteral("Project Settings");
L10nLiteral packsTitle = l10nLiteral("Asset Packs");
L10nLiteral originTitle = l10nLiteral("Origin");
L10nLiteral mechanicsTitle = l10nLiteral("Mechanics");
L10nLiteral creditsTitle = l10nLiteral("CREDITS.txt");
L10nLiteral artTitle = l10nLiteral("Change the Art Style");
L10nLiteral backFormat = l10nLiteral("\u2039 {page}");

std::string& pendingRequest() {
  static std::string text;
  return text;
}

// The request another pane left for the next view, taken whole.
std::string takeOpenNextOn() {
  std::string text;
  text.swap(pendingRequest());
  return text;
}

const char* accessWords(uint8_t page) {
  switch (page) {
    case kPageMain:
      return projectSettingsTitle.text();
    case kPageOrigin:
      return originTitle.text();
    case kPageMechanics:
    case kPageMechanic:
      return mechanicsTitle.text();
    default:
      return packsTitle.text();
  }
}

}  // namespace

void ProjectSettingsView::openNextOn(std::string_view text) { pendingRequest() = text; }

const std::string& ProjectSettingsView::nextOn() { return pendingRequest(); }

ProjectSettingsView::ProjectSettingsView(uint8_t startOn) {
  doc.load(nullptr, 0);
  page = startPage = startOn;
  const std::string request = takeOpenNextOn();
  if (request == kCreditsRequest && startOn == kPageMain) {
    scrollToCredits = true;
  } else if (request.starts_with(kPackRequest) && startOn == kPagePacks) {
    // A pack the library does not know leaves the list open.
    const std::string id = request.substr(kPackRequest.size());
    if (packs::find(id) != nullptr) {
      page = kPagePack;
      packId = id;
    }
  }
}

ProjectSettingsView::~ProjectSettingsView() { forgetVoiceNumber(this); }

void ProjectSettingsView::goTo(uint8_t to, std::string_view id) {
  if (to >= kPageCount) return;
  pageScroll[page] = scrollY;
  page = to;
  if (to == kPagePack) packId = id;
  const bool remembered = to == kPageMain || to == kPageMechanics || (to == kPagePacks && id.empty());
  focusId = 0;
  pressedId = 0;
  edited();
  // The new page's extent is known only after its layout.
  ensureLayout();
  setScroll(remembered ? pageScroll[to] : 0);
}

void ProjectSettingsView::back() {
  switch (page) {
    case kPagePacks:
    case kPageMechanics:
      if (startPage == kPageMain) goTo(kPageMain, "");
      break;
    case kPageOrigin:
    case kPageCredits:
    case kPageArt:
      goTo(kPageMain, "");
      break;
    case kPagePack:
      goTo(kPagePacks, "");
      break;
    case kPageMechanic:
      goTo(kPageMechanics, "");
      break;
    default:
      break;
  }
}

std::string ProjectSettingsView::backWords() const {
  const char* to = nullptr;
  switch (page) {
    case kPagePacks:
    case kPageMechanics:
      if (startPage == kPageMain) to = projectSettingsTitle.text();
      break;
    case kPageOrigin:
    case kPageCredits:
    case kPageArt:
      to = projectSettingsTitle.text();
      break;
    case kPagePack:
      to = packsTitle.text();
      break;
    case kPageMechanic:
      to = mechanicsTitle.text();
      break;
    default:
      break;
  }
  if (to == nullptr) return {};
  const L10nArg argument{"page", 0, to, 0};
  const char* format = backFormat.text();
  std::string out(l10nFormat(nullptr, 0, format, &argument, 1), '\0');
  l10nFormat(out.data(), static_cast<uint32_t>(out.size()) + 1, format, &argument, 1);
  return out;
}

std::string ProjectSettingsView::pageTitle() const {
  switch (page) {
    case kPagePack:
      if (const packs::Pack* pack = packs::find(packId)) return pack->title;
      return packsTitle.text();
    case kPageMechanic:
      if (const packs::Mechanic* mechanic = packs::findMechanic(mechanicId); mechanic && !mechanic->title.empty()) {
        return mechanic->title;
      }
      return mechanicsTitle.text();
    case kPageCredits:
      return creditsTitle.text();
    case kPageArt:
      return artTitle.text();
    default:
      return accessWords(page);
  }
}

const char* ProjectSettingsView::accessName() const { return accessWords(page); }

void ProjectSettingsView::edited() {
  markLayout();
  laidOutKey = 0;
}

void ProjectSettingsView::attachGame(game::Session* attached) {
  session = attached;
  journalPosition = session != nullptr ? session->projectFiles().journalEnd() : 0;
  followFile();
  edited();
}

bool ProjectSettingsView::journalMoved() const {
  return session != nullptr && session->projectFiles().journalEnd() != journalPosition;
}

void ProjectSettingsView::followFile() {
  if (session == nullptr) {
    followedText.clear();
    followed = ProjectSettingsDoc{};
    return;
  }
  const std::vector<uint8_t>* stored = session->file(kSettingsFile);
  followedText = stored != nullptr ? std::string(stored->begin(), stored->end()) : std::string();
  followed.load(followedText.data(), followedText.size());
}

void ProjectSettingsView::followJournal() {
  if (session == nullptr) return;
  const ProjectFiles& files = session->projectFiles();
  const uint64_t end = files.journalEnd();
  if (journalPosition != end) {
    // A position past the end belongs to another journal: nothing in it can be trusted.
    bool missed = journalPosition < files.journalBase || journalPosition > end;
    bool seen = false;
    for (uint64_t at = files.journalResume(journalPosition); at < end && !missed; ++at) {
      const FileOp& op = files.journal[at - files.journalBase];
      if (op.type != kFileSettings) continue;
      seen = true;
      Op edit;
      const std::string_view text(reinterpret_cast<const char*>(op.bytes.data()), op.bytes.size());
      if (!decodeOp(text, &edit) || !doc.apply(edit)) {
        missed = true;
      } else {
        followed.apply(edit);
      }
    }
    journalPosition = end;
    if (missed) {
      const std::vector<uint8_t>* stored = session->file(kSettingsFile);
      const char* text = stored != nullptr ? reinterpret_cast<const char*>(stored->data()) : nullptr;
      const uint64_t length = stored != nullptr ? stored->size() : 0;
      const bool loaded = doc.load(text, length);
      unreadableText = !loaded && length > 0;
      undoKinds.clear();
      redoKinds.clear();
      followFile();
      edited();
      return;
    }
    if (seen) edited();
  }
  takeOtherWrites();
}

void ProjectSettingsView::takeOtherWrites() {
  // A drag holds a value that is no edit yet; the file is looked at once it ends.
  if (session == nullptr || draggedEffect != -1) return;
  const std::vector<uint8_t>* stored = session->file(kSettingsFile);
  // A settings file that went away or was emptied takes nothing from the
  // document; the next copy puts it back.
  if (stored == nullptr || stored->empty()) return;
  const std::string_view now(reinterpret_cast<const char*>(stored->data()), stored->size());
  if (now == followedText) return;
  ProjectSettingsDoc theirs;
  if (!theirs.load(now.data(), now.size())) {
    // Text that does not read must not be replaced: the view holds its edits until it reads again.
    followedText = now;
    unreadableText = true;
    edited();
    return;
  }
  ProjectSettingsDoc merged = theirs;
  keepOwnEdits(followed, doc, merged);
  followedText = now;
  followed = std::move(theirs);
  unreadableText = false;
  const std::string text = merged.json();
  if (text == doc.json()) return;
  // The history stays: its edits are compare-and-set, so a step the other
  // writer has overtaken simply no longer applies.
  std::vector<SettingsStep> undoSteps = std::move(doc.undoSteps);
  std::vector<SettingsStep> redoSteps = std::move(doc.redoSteps);
  doc.load(text.data(), text.size());
  doc.undoSteps = std::move(undoSteps);
  doc.redoSteps = std::move(redoSteps);
  edited();
}

bool ProjectSettingsView::commit(const Op& op) {
  followJournal();
  // A document that stands in for a file it could not read must never replace it.
  if (unreadableText || !doc.commit({op})) return false;
  undoKinds.push_back(kStepDocument);
  redoKinds.clear();
  noteUndoable = false;
  edited();
  return true;
}

bool ProjectSettingsView::canUndoStep(bool redo) const {
  const std::vector<uint8_t>& kinds = redo ? redoKinds : undoKinds;
  if (!kinds.empty() && kinds.back() == kStepFiles) {
    if (session == nullptr) return false;
    const ProjectFiles& files = session->projectFiles();
    return redo ? files.canRedo() : files.canUndo();
  }
  if (unreadableText) return false;
  return redo ? !doc.redoSteps.empty() : !doc.undoSteps.empty();
}

bool ProjectSettingsView::undo(bool redo) {
  followJournal();
  std::vector<uint8_t>& from = redo ? redoKinds : undoKinds;
  std::vector<uint8_t>& to = redo ? undoKinds : redoKinds;
  bool done = false;
  if (!from.empty() && from.back() == kStepFiles && session != nullptr) {
    ProjectFiles& files = session->projectFiles();
    done = redo ? files.redo() : files.undo();
    // The step's settings edits reach the document through the journal.
    followJournal();
    if (done) {
      to.push_back(kStepFiles);
      from.pop_back();
    }
  } else if (!unreadableText) {
    done = redo ? doc.redo() : doc.undo();
    if (done) {
      customSize = false;
      if (!from.empty()) {
        to.push_back(from.back());
        from.pop_back();
      }
    }
  }
  noteText.clear();
  noteUndoable = false;
  edited();
  return done;
}

bool ProjectSettingsView::load(const char* text, uint64_t length) {
  const bool loaded = doc.load(text, text != nullptr ? length : 0);
  unreadableText = !loaded && text != nullptr && length > 0;
  // The load emptied the document's history; steps of the file list stay undoable.
  std::erase(undoKinds, kStepDocument);
  std::erase(redoKinds, kStepDocument);
  followFile();
  // A new text ends a drag without a commit: what it held is gone.
  draggedEffect = -1;
  dragTarget = 0;
  customSize = false;
  edited();
  return loaded;
}

uint32_t ProjectSettingsView::voiceNumber() { return settings::voiceNumber(this); }

bool ProjectSettingsView::playingHere() const {
  if (session == nullptr || previewPlay == 0) return false;
  const sound::Audition& voice = session->audition;
  return voice.playing() && voice.lastVoice() == voiceNumberIfKnown(this);
}

bool ProjectSettingsView::wantsFrame() {
  if (previewPlay != 0 || journalMoved()) return true;
  // A running demo moves by the wall clock, which only frames read.
  if (page == kPageMechanic && demo != nullptr && demo->state == game::kRunning) return true;
  const packs::Library& library = packs::library();
  return std::any_of(library.packs.begin(), library.packs.end(),
                     [](const packs::Pack& pack) { return pack.state == packs::PackState::downloading; });
}

const TVUPixels* ProjectSettingsView::pixels(uint32_t id) {
  if (id < kOwnPictures) return packs::picture(id, &shown);
  const uint32_t at = id - kOwnPictures;
  if (at >= pictures.size() || pictures[at].pixels.empty()) return nullptr;
  const OwnPicture& own = pictures[at];
  shown = TVUPixels{};
  shown.id = id;
  shown.generation = own.generation;
  shown.width = static_cast<uint32_t>(own.width);
  shown.height = static_cast<uint32_t>(own.height);
  shown.rgba = own.pixels.data();
  return &shown;
}

}  // namespace tvu::settings
