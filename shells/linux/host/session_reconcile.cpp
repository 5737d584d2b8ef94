// The game's files reach the open editors: each pane works out the file it
// shows and is loaded again only when that file, or the pane's own document,
// moved away from what the pane was last loaded from. Also the small file-map
// helpers: the file names, a file's text and what a tab name means.
#include <algorithm>
#include <set>

#include "editor/base/kept_bytes.h"
#include "editor/project/asset_names.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/file_names.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

// This is compared with a pane's own kind, while the two numbers below are view kinds. reconcile
// reads both fields, so the numbers must not be swapped between them.
constexpr std::uint32_t kPreviewPane = 11;
constexpr std::int32_t kSoundView = 20;
constexpr std::int32_t kBankView = 21;
// Records of views that left the window are kept up to this many, so a pane
// switched away and back is not loaded again.
constexpr std::size_t kKeptRecords = 64;
constexpr std::string_view kBankExtension = ".soundbank";

// The lower-cased extension of a path's last component, without its dot.
std::string extensionOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot in a folder name does not count: "v1.2/notes" has its last dot before the slash and
  // yields no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  // A leading dot makes a hidden name, not an extension: for "art/.py" the slash is at 3 and the
  // dot at 4, so the result is empty.
  if (dot == (slash == std::string::npos ? 0 : slash + 1)) return "";
  return lowerName(name.substr(dot + 1));
}

// reconcileCode loads a file's bytes only for these extensions; a name with another one counts as
// empty text there.
bool isTextKind(const std::string& name) {
  const std::string extension = extensionOf(name);
  return extension == "py" || extension == "md" || extension == "json" || extension == "txt";
}

}  // namespace

// The names come in the game's own order, which reconcileSound relies on for its first match. Null
// names are skipped, so the list can be shorter than the count.
std::vector<std::string> HostSession::fileNames() const {
  std::vector<std::string> names;
  const int count = tvu_game_file_count(game());
  // A negative count cast to size_t would ask for an enormous reservation, so it is raised to zero
  // first.
  names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int index = 0; index < count; ++index) {
    if (const char* name = tvu_game_file_name(game(), index)) names.emplace_back(name);
  }
  return names;
}

// A missing file gives nullopt and an empty one an empty string, so callers can tell them apart.
std::optional<std::string> HostSession::fileText(const std::string& name) const {
  const auto bytes = host_->file(name);
  if (!bytes) return std::nullopt;
  return CoreBytes::text(*bytes);
}

std::string HostSession::resolve(const std::string& name) const { return tvu::fileForTab(fileNames(), name); }

// check matters to code views alone. When true, a view whose text differs from its record is
// brought back to the file; when false, such text stays as long as the file's name and bytes still
// match the record.
void HostSession::reconcile(bool check) {
  const std::map<std::uint32_t, std::string> tabs = paneTabs();
  readPanes();
  for (const Pane& pane : panes) {
    const auto tab = tabs.find(pane.id());
    // The conditional yields a temporary string, which the reference keeps alive for this round. A
    // pane without a tab gets an empty name.
    const std::string& name = tab != tabs.end() ? tab->second : std::string();
    if (pane.info.kind == kPreviewPane) tvu_chrome_set_pane_chip(chrome_, pane.id(), sceneSize_.c_str());
    switch (pane.info.view_kind) {
      case kCodeView:
        reconcileCode(pane, name, check);
        break;
      case kSpriteView:
      case kTilemapView:
        reconcilePicture(pane, name);
        break;
      case kFontView:
        reconcileFont(pane, name);
        break;
      case kSoundView:
      case kBankView:
        reconcileSound(pane, name);
        break;
      case kAudioView:
        reconcileAudio(pane, name);
        break;
      case kGuideView:
        reconcileGuide(pane);
        break;
      default:
        // A view of another kind keeps no record, so if it later shows one of the kinds above it
        // is loaded afresh.
        loaded.erase(pane.view);
        break;
    }
  }
  std::set<TVUViewHandle*> shown;
  for (const Pane& pane : panes) shown.insert(pane.view);
  // Past the limit all records of views not shown go at once, not just the surplus: 65 records
  // with five panes open leave at most five.
  if (loaded.size() > kKeptRecords) {
    std::erase_if(loaded, [&shown](const auto& entry) { return !shown.contains(entry.first); });
  }
  // This follows the trimming above, so that entries of the records just dropped go too.
  std::erase_if(siblingsGiven, [this](const auto& entry) { return !loaded.contains(entry.first); });
  dropLeftRenderers();
  followKeptDeleted();
}

// A pane without a tab shows the main script. The view's text is replaced only if it differs from
// the file as shown or the file is empty; the module name, siblings and record are renewed either
// way.
void HostSession::reconcileCode(const Pane& pane, const std::string& tab, bool check) {
  const std::string name = tab.empty() ? mainScript_ : resolve(tab);
  const std::vector<std::uint8_t> bytes = isTextKind(name) ? fileOrEmpty(name) : std::vector<std::uint8_t>{};
  const auto record = loaded.find(pane.view);
  if (record == loaded.end()) siblingsGiven.erase(pane.view);
  if (record != loaded.end() && record->second.name == name && record->second.source == bytes &&
      (!check || viewText(pane.view) == record->second.text)) {
    setSiblings(pane.view, name);
    return;
  }
  const std::string text = CoreBytes::text(bytes);
  // A view that shows the file already keeps its undo: compared as it shows
  // it, so a file of CR LF breaks is not taken for a change.
  const std::string shown = tvu::shownScriptText(text);
  // Empty text is set even on a view that is already empty, and no other pane is searched for it.
  if (text.empty() || shown != viewText(pane.view)) {
    // Another pane on the file that shows it so already (one a Replace All
    // changed) lends its text with its history: Undo in either takes it back.
    const auto showing = text.empty() ? panes.end() : std::find_if(panes.begin(), panes.end(), [&](const Pane& other) {
      // The lender needs a record for the same file and must show exactly this text; a pane with
      // edits of its own does not qualify.
      const auto mirror = other.view != pane.view && other.isCode() ? loaded.find(other.view) : loaded.end();
      return mirror != loaded.end() && mirror->second.name == name && viewText(other.view) == shown;
    });
    if (showing != panes.end()) {
      tvu_view_follow_text(pane.view, showing->view);
    } else {
      CoreBytes::with(CoreBytes::bytes(text), [&](const std::uint8_t*, std::uint32_t count) {
        tvu_view_set_text(pane.view, text.c_str(), count);
        return true;
      });
    }
  }
  // Only the script ending is cut, so a folder in the file's name stays part of the module name.
  const std::string module = name.ends_with(kScript) ? name.substr(0, name.size() - kScript.size()) : name;
  tvu_view_set_module_name(pane.view, module.c_str());
  setSiblings(pane.view, name);
  // The text is read back from the view, since it can differ from the file's bytes in its line
  // breaks. The sync passes compare with this text, while source keeps the bytes as stored.
  // Generation stays 0 because code views are compared by text.
  loaded[pane.view] = Loaded{pane.view, name, viewText(pane.view), 0, bytes};
}

void HostSession::reconcilePicture(const Pane& pane, const std::string& tab) {
  const bool sprite = pane.info.view_kind == kSpriteView;
  const std::string name = resolve(tab);
  // With no file for the tab, the view and its record stay as they are.
  if (name.empty()) return;
  std::vector<std::uint8_t> source = pictureSource(name, sprite);
  const auto record = loaded.find(pane.view);
  if (record != loaded.end()) {
    Loaded& was = record->second;
    const std::uint32_t generation = tvu_view_document_generation(pane.view);
    // All three must match: a document edited since its last sync has another generation and is
    // loaded again from the file.
    if (was.name == name && was.source == source && was.generation == generation) return;
    // Only the file's name changed (a rename in the files panel): the editor keeps its state and undo.
    if (was.name != name && !host_->file(was.name) && was.source == source && was.generation == generation) {
      // The old name must be gone from the files. If both "a.png" and "b.png" exist with equal
      // bytes, the tab moved to another file and a real load is due.
      tvu_view_set_asset_name(pane.view, assetName(name).c_str());
      was.name = name;
      was.text.clear();
      return;
    }
  }
  loadPicture(pane.view, sprite, name, false);
  // Read after the load, which can itself move the generation; the earlier number could make the
  // next pass load again.
  const std::uint32_t generation = tvu_view_document_generation(pane.view);
  loaded[pane.view] = Loaded{pane.view, name, "", generation, pictureSource(name, sprite)};
}

void HostSession::reconcileFont(const Pane& pane, const std::string& tab) {
  const std::string name = resolve(tab);
  // Any other name, an unresolved tab included, leaves the view untouched. Unlike pictures, a
  // renamed font is loaded anew.
  if (!name.ends_with(".font.json")) return;
  const std::vector<std::uint8_t> source = fontSource(name);
  const auto record = loaded.find(pane.view);
  if (record != loaded.end() && record->second.name == name && record->second.source == source &&
      record->second.generation == tvu_view_document_generation(pane.view)) {
    return;
  }
  loadFont(pane.view, name, false);
  const std::uint32_t generation = tvu_view_document_generation(pane.view);
  loaded[pane.view] = Loaded{pane.view, name, "", generation, fontSource(name)};
}

void HostSession::reconcileSound(const Pane& pane, const std::string& tab) {
  std::string name;
  if (tab.ends_with(kBankExtension)) {
    name = tab;
  } else {
    for (const std::string& file : fileNames()) {
      // The first bank outside any folder serves a pane whose tab names none: of "sfx/a.soundbank"
      // and "main.soundbank", the second is taken.
      if (file.ends_with(kBankExtension) && file.find('/') == std::string::npos) {
        name = file;
        break;
      }
    }
    if (name.empty()) name = "sounds.soundbank";
  }
  const auto record = loaded.find(pane.view);
  // The name is enough here, because takeIn puts changed bytes into the open bank itself.
  if (record != loaded.end() && record->second.name == name) return;
  tvu_view_set_sound_bank(pane.view, openBank(name));
  loaded[pane.view] = Loaded{pane.view, name, "", 0, {}};
}

void HostSession::reconcileAudio(const Pane& pane, const std::string& tab) {
  if (tab.empty()) return;
  const auto record = loaded.find(pane.view);
  // Bytes are not compared: takeIn erases the record when the file changes, and that brings the
  // pane past this test.
  if (record != loaded.end() && record->second.name == tab) return;
  const std::vector<std::uint8_t> bytes = fileOrEmpty(tab);
  CoreBytes::with(bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
    tvu_view_set_audio(pane.view, tab.c_str(), count == 0 ? nullptr : pointer, count);
    return true;
  });
  loaded[pane.view] = Loaded{pane.view, tab, "", 0, {}};
}

void HostSession::reconcileGuide(const Pane& pane) {
  // An entry in guides marks the view as set up, so stored progress is handed over once and never
  // over later steps.
  if (guides.contains(pane.view)) return;
  if (defaults != nullptr) {
    if (const auto stored = defaults->text(guideKey()); stored && !stored->empty()) {
      CoreBytes::with(CoreBytes::bytes(*stored), [&](const std::uint8_t*, std::uint32_t count) {
        tvu_guide_set_progress(pane.view, stored->c_str(), count);
        return true;
      });
    }
  }
  // The baseline is what the view reports back, not the stored text, so syncDocuments writes
  // nothing until the progress really changes.
  guides[pane.view] = CoreBytes::string([&pane](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_guide_progress(pane.view, reinterpret_cast<char*>(buffer), capacity);
  });
}

void HostSession::takeDeleted() {
  TVUGame* const files = game();
  const int count = tvu_files_deleted_count(files);
  if (count <= 0) return;
  std::vector<DeletedFile> deleted;
  for (int index = 0; index < count; ++index) {
    const char* name = tvu_files_deleted_name(files, index);
    if (name == nullptr) continue;
    std::uint32_t length = 0;
    const std::uint8_t* bytes = tvu_files_deleted_bytes(files, index, &length);
    DeletedFile file{name, {}};
    // A deleted file without bytes is still reported, with empty data.
    if (bytes != nullptr && length != 0) file.data.assign(bytes, bytes + length);
    deleted.push_back(std::move(file));
  }
  // The list is cleared after names and bytes were copied out, and before the callback, so
  // deletions the callback causes are not wiped with it.
  tvu_files_deleted_clear(files);
  if (onDeleted) onDeleted(deleted);
}

}  // namespace tavlo_host
