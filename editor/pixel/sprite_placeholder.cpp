// The sprite view's placeholder pictures and outside changes: the placeholder
// facts of its file, the actions the file panel asks for (draw over, replace,
// restyle), drawing over a placeholder, following the file when it changes
// outside the view without echoing the view's own saves, and the swap note
// with its Undo of the last project change.
#include <algorithm>

#include "editor/assets/art_record.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"

namespace tvu::pixel {
namespace {

constexpr uint32_t kOpenChooseFile = 1;

// The session has to match as well as the name, so a file of the same name in another window's
// project doesn't take up the request. An empty request or a null session matches nothing.
bool askedHere(const AskedAction& asked, const std::string& file, const game::Session* session) {
  return !asked.empty() && asked.name == file && session != nullptr && asked.session == session->id;
}

}  // namespace

// One slot shared by all views, handed out by reference so that askDraw can fill it and
// readPlaceholder can empty it. A second request replaces one that hasn't been taken up. The
// replace and style slots work the same way.
AskedAction& askedDrawName() {
  static AskedAction asked;
  return asked;
}

AskedAction& askedReplaceName() {
  static AskedAction asked;
  return asked;
}

AskedAction& askedStyleName() {
  static AskedAction asked;
  return asked;
}

const char* styleDisplayName(uint32_t style) {
  switch (style) {
    case 0: return localised("Pixel");
    case 1: return localised("Generated");
    case 2: return localised("1-bit");
    case 3: return localised("Flat");
    default: return localised("Placeholders");
  }
}

// Only leaves the request; the view that shows this file in this session acts on it in its next
// readPlaceholder. Without a window the id is stored as 0.
void SpriteView::askDraw(const game::Session* window, std::string_view name) {
  askedDrawName() = AskedAction{window ? window->id : 0, std::string(name)};
}

void SpriteView::askReplace(const game::Session* window, std::string_view name) {
  askedReplaceName() = AskedAction{window ? window->id : 0, std::string(name)};
}

void SpriteView::askStyle(const game::Session* window, std::string_view name) {
  askedStyleName() = AskedAction{window ? window->id : 0, std::string(name)};
}

// The end of the project's journal serves as a mark: showSwapNote stores it, and the note's Undo
// works only while it is unchanged.
uint64_t SpriteView::projectChangeCount() const { return session ? session->projectFiles().journalEnd() : 0; }

// Compares decoded pixels rather than bytes, so a file packed differently but with the same
// picture counts as shown. Unreadable data or another size gives false.
bool SpriteView::shows(const std::vector<uint8_t>& png) {
  Pixels theirs;
  int32_t w = 0;
  int32_t h = 0;
  if (!decodePng(png.data(), png.size(), &theirs, &w, &h)) return false;
  if (w != doc.image.width || h != doc.image.height) return false;
  // The view's own save decodes to exactly this: compare with what it writes.
  const std::vector<uint8_t> own = doc.png();
  Pixels ours;
  int32_t ow = 0;
  int32_t oh = 0;
  if (!decodePng(own.data(), own.size(), &ours, &ow, &oh) || ow != w || oh != h) return false;
  return *ours == *theirs;
}

// Once the document has a reference layer, the drawing over has begun and the bar is no longer
// offered.
bool SpriteView::placeholderBarShown() const {
  return !pack.fromPack && !damaged && placeholder.isPlaceholder && doc.referenceIndex() < 0;
}

// Does two things in order: it refreshes the placeholder facts if the file or project has changed,
// then takes up a waiting request for this file. The order matters because startDrawing uses the
// role's size read in the first part.
void SpriteView::readPlaceholder() {
  if (session == nullptr || fileName.empty()) {
    // Layout is asked for only when there were facts to drop, so repeated calls without a file
    // don't keep causing it.
    if (placeholder.isPlaceholder || placeholder.hasRole) {
      placeholder = PlaceholderInfo{};
      markLayout();
    }
    return;
  }
  const std::vector<uint8_t>* bytes = session->file(fileName);
  uint64_t h = kFnvOffsetBasis;
  hashText(&h, fileName.c_str());
  mix(&h, session->filesGeneration);
  const uint32_t size = bytes ? static_cast<uint32_t>(bytes->size()) : 0;
  mix(&h, size);
  uint32_t key = static_cast<uint32_t>(h);
  // Zero is kept free: other methods set placeholderKey to 0 to force a fresh read. A hash that
  // comes out as 0 is therefore stored as 1.
  if (key < 2) key = 1;
  if (key != placeholder.placeholderKey) {
    const PlaceholderInfo old = placeholder;
    // Cleared before the record is read, so a record that can't be read leaves no old facts
    // behind. The key is set all the same, so the read isn't tried again until something changes.
    placeholder = PlaceholderInfo{};
    placeholder.placeholderKey = key;
    art::Record record;
    if (art::readRecord(*session, &record)) {
      placeholder.isPlaceholder = art::isPlaceholder(record, fileName, bytes);
      if (const art::Role* role = record.role(fileName)) {
        placeholder.hasRole = true;
        placeholder.roleWidth = role->w;
        placeholder.roleHeight = role->h;
      }
    }
    // A changed role size alone asks for no layout; only the two flags do.
    if (old.isPlaceholder != placeholder.isPlaceholder || old.hasRole != placeholder.hasRole) markLayout();
  }

  const bool asked = askedHere(askedDrawName(), fileName, session) ||
                     askedHere(askedReplaceName(), fileName, session) ||
                     askedHere(askedStyleName(), fileName, session);
  // The request is left waiting rather than dropped, so it is taken up once the open sheet is
  // closed.
  if (!asked || bytes == nullptr || pack.fromPack || resizeSheet.open || copySheet.open ||
      exportSheet.open) {
    return;
  }
  // Waits until the document holds the file's current pixels, so the action doesn't start from an
  // earlier picture. It comes last because it encodes one PNG and decodes two.
  if (!shows(*bytes)) return;
  if (askedHere(askedDrawName(), fileName, session)) {
    // Emptied before the action runs, so one request leads to one action even if that action
    // fails.
    askedDrawName().clear();
    startDrawing();
  }
  if (askedHere(askedReplaceName(), fileName, session)) {
    askedReplaceName().clear();
    askPicture();
  }
  if (askedHere(askedStyleName(), fileName, session)) {
    askedStyleName().clear();
    openStyle();
  }
}

// If the document refuses, the tool and the layout stay as they were.
bool SpriteView::startDrawing() {
  if (!doc.startDrawing(placeholder.roleWidth, placeholder.roleHeight)) return false;
  setTool(Tool::kPencil);
  edited();
  markLayout();
  return true;
}

void SpriteView::askPicture() {
  if (session == nullptr || pack.fromPack) return;
  requestOpen(kOpenChooseFile, "image", nullptr);
}

// Takes over a change made outside the view. The view's own save comes back with the same pixels
// and ends at the shows test, so it doesn't reload itself. A missing or unreadable picture leaves
// the document alone but still has the placeholder facts read again.
void SpriteView::followFile(const std::vector<uint8_t>* png, const std::vector<uint8_t>* meta) {
  // A reload would replace the pixels under a stroke being drawn.
  if (stroke.active) return;
  if (png != nullptr && shows(*png)) return;
  if (png != nullptr) {
    const char* metaText = meta ? reinterpret_cast<const char*>(meta->data()) : nullptr;
    const uint64_t metaLength = meta ? meta->size() : 0;
    // A failed load blanks a document: try it on a scratch one, so the view's
    // document (and what the host would save of it) stays as it was.
    SpriteDoc scratch;
    if (scratch.load(png->data(), png->size(), metaText, metaLength)) {
      // The mark is taken before the load so that the document's counters can be put back after
      // it. filesGeneration is copied from the restored value, so these lines have to stay in this
      // order.
      const GuardMark mark = guardBegin();
      doc.load(png->data(), png->size(), metaText, metaLength);
      doc.generation = mark.generation;
      doc.settingsGeneration = mark.settingsGeneration;
      filesGeneration = doc.generation;
      loadedPng = *png;
      loadedMeta.assign(metaText ? metaText : "", metaLength);
      loads += 1;
      damaged = false;
      edited();
    }
  }
  // Zero equals no stored key, so the next readPlaceholder reads the record again.
  placeholder.placeholderKey = 0;
  markLayout();
}

// Call this after the project change has been made: the mark is the journal's end at this moment,
// and Undo takes back the last entry.
void SpriteView::showSwapNote(const std::string& text) {
  swapNote = SwapNote{};
  swapNote.text = text;
  swapNote.undoMark = projectChangeCount();
  placeholder.placeholderKey = 0;
  markLayout();
}

bool SpriteView::swapActivate(const Target& target) {
  // Only the style tags use this, and they check it against the list before reading with it.
  const auto index = static_cast<size_t>(target.data[1]);
  switch (target.data[0]) {
    case kTagReplaceWith: askPicture(); break;
    case kTagDraw: startDrawing(); break;
    case kTagRemoveReference: {
      // Counted while the reference is still there, because the note tells how many cells its
      // removal leaves empty.
      const int32_t count = doc.undrawnCells();
      // A pack picture's removal is rolled back by the guard: no note for it.
      if (doc.removeReference() && !pack.fromPack) {
        swapNote = SwapNote{};
        swapNote.text = count == 0 ? std::string(localised("Reference removed"))
                                   : filled(count == 1 ? "Reference removed \u00B7 {count} cell is empty in the game now"
                                                       : "Reference removed \u00B7 {count} cells are empty in the game now",
                                            {numberArg("count", count)});
        placeholder.placeholderKey = 0;
        edited();
      }
      break;
    }
    case kTagReplaceFit:
      replaceSheet.keepSize = false;
      planReplace();
      break;
    case kTagReplaceKeep:
      replaceSheet.keepSize = true;
      planReplace();
      break;
    case kTagReplaceCancel: closeReplace(); break;
    case kTagReplaceApply: applyReplace(); break;
    case kTagStyleChoice:
      if (index < styleSheet.styles.size()) styleSheet.chosenStyle = styleSheet.styles[index];
      break;
    case kTagStyleAnother: {
      StyleSheet& s = styleSheet;
      // The seed moves on even if no preview can be made, so the next press tries a different one.
      s.seed = art::nextSeed(s.seed);
      art::Record record;
      if (index < s.styles.size() && session != nullptr && art::readRecord(*session, &record)) {
        art::Image made;
        if (art::makeRole(record, fileName, art::kGenerated, s.seed, &made)) {
          // The preview always has the role's size and starts out as zeros. Only the overlap is
          // copied, each side with its own row width: a 12 × 20 picture for a 16 × 16 role leaves
          // columns 12 to 15 at zero and loses rows 16 to 19.
          std::vector<uint32_t> preview(static_cast<size_t>(s.roleWidth) * static_cast<size_t>(s.roleHeight), 0);
          for (int32_t y = 0; y < std::min(s.roleHeight, made.h); ++y) {
            for (int32_t x = 0; x < std::min(s.roleWidth, made.w); ++x) {
              preview[static_cast<size_t>(y) * static_cast<size_t>(s.roleWidth) + static_cast<size_t>(x)] =
                  made.rgba[static_cast<size_t>(y) * static_cast<size_t>(made.w) + static_cast<size_t>(x)];
            }
          }
          s.previews[index] = std::move(preview);
        }
        s.previewGeneration += 1;
      }
      s.chosenStyle = art::kGenerated;
      break;
    }
    case kTagStyleCancel: closeStyle(); break;
    case kTagStyleApply: applyStyle(); break;
    case kTagSwapUndo:
      // Undoes only if nothing has been journaled since the note appeared. With a mark of 7 and a
      // count of 8, undo would take back someone else's change, so it is skipped. The note goes
      // away in both cases.
      if (session && swapNote.undoMark != 0 && projectChangeCount() == swapNote.undoMark) {
        session->projectFiles().undo();
      }
      swapNote = SwapNote{};
      break;
    default: return false;
  }
  markLayout();
  return true;
}

// One handler for the replace and the style sheet. Apply goes to the replace sheet if that is open
// and to the style sheet otherwise; close is sent to both without asking which one is open.
bool SpriteView::swapEvent(const TVUEvent& e) {
  const SheetCall apply = [](SpriteView& v) {
    if (v.replaceSheet.open) {
      v.applyReplace();
    } else {
      v.applyStyle();
    }
  };
  const SheetCall close = [](SpriteView& v) {
    v.closeReplace();
    v.closeStyle();
  };
  return modalSheetEvent(e, {kTagReplaceCancel, kTagStyleCancel}, apply, close);
}

}  // namespace tvu::pixel
