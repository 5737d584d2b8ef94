// The sprite view's pack pictures: the pack facts of its file, the banner's
// sentence, the rollback that keeps a pack picture unchanged, the edit-a-copy
// sheet's frame, name, places and copy, open targets (a clip or a rectangle to
// show once the file is loaded) and the credit that follows pack pixels
// through the clipboard.
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/pack_library.h"

namespace tvu::pixel {
namespace {

// Ties the sprite view to the pack its file belongs to. readPack refreshes the pack facts when its
// key changes, and the other methods rely on those facts, so it has to run first for a newly shown
// file. guardEnd takes back a change to a pack file by reloading the loaded bytes and opening the
// copy sheet, from which applyCopy makes a new file and asks to open it. The asked copy and the
// clipboard note are function-local statics shared by all views, so pixels copied in one view can
// be credited when pasted in another.
constexpr uint32_t kOpenProjectFile = 4;
constexpr int32_t kRectParts = 4;

// Keeps the low 32 bits and raises 0 to 1, so a computed key is never 0.
uint32_t keyOf(uint64_t h) {
  const auto key = static_cast<uint32_t>(h);
  return key < 2 ? 1 : key;
}

// Four comma-separated integers, each within 32 bits; false for anything else.
bool readRect(const std::string& value, int64_t out[kRectParts]) {
  const char* at = value.c_str();
  for (int32_t i = 0; i < kRectParts; ++i) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so an old ERANGE has to be cleared before each number.
    errno = 0;
    const long long n = std::strtoll(at, &end, 10);
    if (end == at || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
    out[i] = n;
    at = end;
    if (i + 1 < kRectParts) {
      if (*at != ',') return false;
      ++at;
    }
  }
  return true;
}

}  // namespace

AskedAction& askedCopyName() {
  static AskedAction asked;
  return asked;
}

PackClipNote& packClipNote() {
  static PackClipNote note;
  return note;
}

uint64_t clipboardHash() {
  const Clipboard& board = clipboard();
  if (!board.pixels) return 0;
  uint64_t h = kFnvOffsetBasis;
  // The size is hashed before the pixels, so the same words laid out as 2 by 8 and as 4 by 4 give
  // different hashes.
  const uint32_t size[2] = {static_cast<uint32_t>(board.width), static_cast<uint32_t>(board.height)};
  hashBytes(&h, size, sizeof size);
  hashBytes(&h, board.pixels->data(), board.pixels->size() * sizeof(uint32_t));
  return h;
}

void SpriteView::askCopy(const game::Session* window, std::string_view name) {
  askedCopyName() = AskedAction{window ? window->id : 0, std::string(name)};
}

void SpriteView::readPack() {
  AskedAction& asked = askedCopyName();
  // This uses the facts found by an earlier call, so a request for a file not yet known to be from
  // a pack waits for a later call. It is cleared before the sheet opens and so acts once.
  if (!asked.empty() && asked.name == fileName && session && asked.session == session->id && pack.fromPack &&
      !copySheet.open) {
    asked.clear();
    openCopy(-1, -1);
  }
  uint64_t h = kFnvOffsetBasis;
  mix(&h, packs::library().generation);
  hashText(&h, fileName.c_str());
  const uint32_t generation = session ? session->filesGeneration : 0;
  mix(&h, generation);
  // The key covers the library's generation, the file name and the session's files generation;
  // while none of them changes, the lookup below is skipped.
  const uint32_t key = keyOf(h);
  if (key == pack.packKey) return;
  const PackInfo old = pack;
  pack = PackInfo{};
  pack.packKey = key;
  if (session && !fileName.empty() && credits::packOf(session, fileName, &pack.packId, &pack.folder)) {
    pack.fromPack = true;
    const packs::Pack* known = packs::find(pack.packId);
    // A pack the library does not know still counts as a pack: its id serves as the title, and the
    // author, licence and credit stay at their defaults.
    pack.title = known ? known->title : pack.packId;
    if (known) {
      pack.author = known->author.empty() ? known->provider : known->author;
      pack.licence = known->licence.empty() ? known->license : known->licence;
      pack.credit = known->credit;
    }
  }
  if (pack.fromPack != old.fromPack || pack.title != old.title) markLayout();
}

std::string SpriteView::bannerWords() const {
  if (pack.author.empty()) {
    return filled("From {pack}. This file belongs to the pack, so it opens read-only.",
                  {textArg("pack", pack.title.c_str())});
  }
  const std::string licence = credits::licenceName(pack.licence);
  return filled("From {pack} by {author} \u00B7 {licence}. This file belongs to the pack, so it opens read-only.",
                {textArg("pack", pack.title.c_str()), textArg("author", pack.author.c_str()),
                 textArg("licence", licence.c_str())});
}

void SpriteView::guardEnd(const GuardMark& mark) {
  // A change of settings only is kept on screen, but the counters go back to the mark so that it
  // does not count as an edit. The flag is cleared at the end and covers one guarded step.
  if (pack.fromPack && settingsOnly) {
    doc.generation = mark.generation;
    doc.settingsGeneration = mark.settingsGeneration;
  } else if (pack.fromPack) {
    keepReadOnly(mark);
  }
  settingsOnly = false;
}

void SpriteView::keepReadOnly(const GuardMark& mark) {
  if (!pack.fromPack) return;
  // Equal counters mean that nothing changed since the mark, so there is nothing to roll back.
  if (doc.generation == mark.generation && doc.settingsGeneration == mark.settingsGeneration) return;
  if (stroke.active) stroke.cancel(doc);
  const Tool keptTool = tool;
  const int32_t clip = doc.currentClip;
  const int32_t frame = doc.currentFrame;
  doc.load(loadedPng.data(), loadedPng.size(), loadedMeta.empty() ? nullptr : loadedMeta.data(), loadedMeta.size());
  // Undo steps recorded against the discarded content would not fit the reloaded picture. The
  // counters then return to the mark, so the rollback itself does not look like a change.
  doc.undo.clear();
  doc.generation = mark.generation;
  doc.settingsGeneration = mark.settingsGeneration;
  // The clip is selected before the frame because the frame is a position within the clip. A clip
  // index that the reloaded file lacks is not restored.
  if (clip < static_cast<int32_t>(doc.clips.size())) {
    doc.selectClip(clip);
    doc.selectFrame(frame);
  }
  tool = keptTool;
  edited();
  openCopy(-1, -1);
}

void SpriteView::closeCopy() {
  if (!copySheet.open) return;
  copySheet = CopySheet{};
  if (fieldKind == kFieldCopyName) fieldKind = 0;
  focusId = 0;
  markLayout();
}

bool SpriteView::chosenFrame(credits::Frame* out, int32_t x, int32_t y) const {
  IRect r;
  const int32_t w = doc.image.width;
  const int32_t h = doc.image.height;
  const int32_t c = doc.gridSize;
  // The first match wins: a single selected cell, the selection's box, the current frame, then the
  // grid cell under the point. Callers without a point pass -1 for both coordinates.
  if (selectedCells.size() == 1) {
    r = doc.tileRect(selectedCells[0]);
  } else if (!doc.selection.empty()) {
    r = doc.selection.box;
  } else if (!doc.frameRect().empty()) {
    r = doc.frameRect();
  } else if (x >= 0 && y >= 0 && c >= 1) {
    const int32_t columns = std::max(1, w / c);
    const int32_t rows = std::max(1, h / c);
    // With a 64 by 32 picture and a grid of 16 there are 4 columns and 2 rows, so point 37,20 is
    // column 2, row 1, cell 2 + 4 * 1 = 6. Points in a leftover strip narrower than a cell choose
    // nothing.
    if ((columns >= 2 || rows >= 2) && x / c < columns && y / c < rows) r = doc.tileRect(x / c + columns * (y / c));
  }
  // A frame that covers the whole picture is no different from copying the file, so it is not
  // offered.
  if (r.empty() || (r.x0 == 0 && r.y0 == 0 && r.x1 == w && r.y1 == h)) return false;
  *out = credits::Frame{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
  return true;
}

void SpriteView::openCopy(int32_t x, int32_t y) {
  if (!pack.fromPack || session == nullptr) return;
  closeResize();
  copySheet = CopySheet{};
  copySheet.open = true;
  copySheet.frameOffered = chosenFrame(&copySheet.frame, x, y);
  copySheet.copyFrame = copySheet.frameOffered ? 1 : 0;
  credits::CopyPlan plan;
  plan.file = fileName;
  copySheet.name = credits::defaultName(session, plan);
  if (copySheet.copyFrame) {
    std::string stem;
    std::string ext;
    ProjectFiles::splitName(copySheet.name, &stem, &ext);
    const int32_t c = doc.gridSize;
    // The cell number tells copies of frames apart: a frame at 32,16 in a picture 64 wide with a
    // grid of 16 gives 1 * 4 + 2 = 6, which is added to the stem after a space.
    const int64_t index = c < 1 ? 0
                                : int64_t{copySheet.frame.y / c} * std::max(1, doc.image.width / c) +
                                      copySheet.frame.x / c;
    copySheet.name = session->projectFiles().freeName(stem + " " + std::to_string(index), ext, "");
  }
  // Runs last because the plan is built from the name and frame set above.
  planCopy();
  focusId = 0;
  markLayout();
}

credits::CopyPlan SpriteView::copyPlan(bool rewrite) const {
  credits::CopyPlan plan;
  plan.file = fileName;
  plan.cut = copySheet.copyFrame == 1;
  plan.x = copySheet.frame.x;
  plan.y = copySheet.frame.y;
  plan.w = copySheet.frame.w;
  plan.h = copySheet.frame.h;
  plan.name = copySheet.name;
  plan.rewrite = rewrite;
  return plan;
}

void SpriteView::planCopy() {
  copySheet.places.clear();
  if (session) {
    // Places are looked up as if rewriting were wanted, so the sheet can list them before the user
    // decides.
    copySheet.places = credits::places(session, copyPlan(true));
  }
  markLayout();
}

void SpriteView::applyCopy() {
  if (session == nullptr || !copySheet.open) return;
  std::string error;
  // Rewriting is requested only if it was chosen and there are places to rewrite. An empty result
  // means failure: the sheet stays open and shows the error.
  const std::string made = credits::editACopy(session, copyPlan(copySheet.rewrite && !copySheet.places.empty()), &error);
  if (made.empty()) {
    copySheet.error = error;
    markLayout();
    return;
  }
  closeCopy();
  requestOpen(kOpenProjectFile, made.c_str(), nullptr);
}

void SpriteView::openAt(const char* file, const char* target) {
  pendingFile = file ? file : "";
  pendingTarget = target ? target : "";
  // Tried at once in case the file is already loaded; otherwise the target stays pending until a
  // later call finds it loaded.
  applyOpenTarget();
}

void SpriteView::applyOpenTarget() {
  if (pendingFile.empty() || pendingFile != fileName || loads == 0) return;
  // Copied before the pending fields are cleared, so each target is used up once, even if it turns
  // out to be unusable.
  const std::string target = pendingTarget;
  pendingFile.clear();
  pendingTarget.clear();
  // Splitting at the first colon lets a clip name contain colons itself.
  const size_t colon = target.find(':');
  const std::string kind = target.substr(0, colon);
  const std::string value = colon == std::string::npos ? std::string() : target.substr(colon + 1);
  if (kind == "clip") {
    for (size_t i = 0; i < doc.clips.size(); ++i) {
      if (doc.clips[i].name != value) continue;
      doc.selectClip(static_cast<int32_t>(i));
      if (!doc.clips[i].frames.empty()) doc.selectFrame(0);
      dirty = 1;
    }
    edited();
  } else if (kind == "rect") {
    int64_t r[kRectParts] = {};
    if (!readRect(value, r)) return;
    // The sums are 64-bit because two 32-bit values can exceed 32 bits. In a 64 by 64 picture,
    // 56,56,16,16 is cut to the 8 by 8 corner, and a rectangle wholly outside is ignored.
    const int64_t x1 = std::min<int64_t>(r[0] + r[2], doc.image.width);
    const int64_t y1 = std::min<int64_t>(r[1] + r[3], doc.image.height);
    const int64_t x0 = std::max<int64_t>(r[0], 0);
    const int64_t y0 = std::max<int64_t>(r[1], 0);
    if (x1 <= x0 || y1 <= y0) return;
    const IRect rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                     static_cast<int32_t>(y1)};
    doc.selectClip(-1);
    doc.setSelection(Selection::rect(rect, doc.image.width, doc.image.height));
    edited();
  }
}

void SpriteView::notePackCopy() {
  PackClipNote& note = packClipNote();
  // Reset first, so copying from a file outside any pack also drops the credit of an earlier copy.
  note = PackClipNote{};
  if (!pack.fromPack || !clipboard().pixels) return;
  note.set = true;
  note.clipHash = clipboardHash();
  credits::Source& s = note.source;
  s.id = pack.packId;
  s.title = pack.title;
  // Removes the folder and its slash: packs/a/hero.png in packs/a becomes hero.png. The min keeps
  // substr from throwing when the name is shorter.
  s.file = fileName.substr(std::min(fileName.size(), pack.folder.size() + 1));
  if (const packs::Pack* known = packs::find(pack.packId)) {
    s.version = known->version;
    s.revision = known->revision;
  }
  if (!doc.selection.empty()) {
    const IRect& b = doc.selection.box;
    s.hasFrame = true;
    s.frame = credits::Frame{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
  }
  s.author = pack.author;
  s.licence = pack.licence;
  s.credit = pack.credit;
}

void SpriteView::notePaste() {
  const PackClipNote& note = packClipNote();
  if (pack.fromPack || !note.set || session == nullptr || fileName.empty()) return;
  // A differing hash means the clipboard has been filled with something else since the copy, so
  // the noted credit no longer applies.
  if (fileName.find('/') != std::string::npos || clipboardHash() != note.clipHash) return;
  credits::noteContains(*session, fileName, note.source);
}

}  // namespace tvu::pixel
