// Changed files reach an open window: what other programs changed in a
// folder project (taken in when the editor had not touched the file, held for
// the person when both sides changed it), and the one take-in that pushes a
// set of changed files into the game, the open editors, the sound banks and
// the session's settings.
#include <algorithm>

#include "editor/base/heap_json.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {


using Version = std::optional<std::vector<std::uint8_t>>;

// An empty file is not a missing one.
bool same(const Version& a, const Version& b) { return a.has_value() == b.has_value() && (!a || *a == *b); }

Version versionOf(const Bytes* bytes) { return bytes != nullptr ? Version(*bytes) : std::nullopt; }

}  // namespace

std::vector<std::string> HostSession::takeOutsideChanges() {
  std::vector<std::string> held;
  if (folder == nullptr) return held;
  // In name order, as the map keeps them: upper-case ASCII before lower-case.
  HostFolderProject::Changes changes = folder->scan();
  if (changes.empty()) return held;
  syncAllEdits();
  const bool renamed = followRenames(changes);
  bool kept = false;
  ChangeSet taken;
  for (const auto& [name, incoming] : changes) {
    const Version current = host_->file(name);
    const Version written = writtenBytes(name);
    // A file kept for its tab after a deletion was agreed on as it was kept.
    const auto keptFor = keptDeleted_.find(name);
    const Version agreed =
        keptFor != keptDeleted_.end() ? Version(keptFor->second) : versionOf(folder->knownData(name));
    if (same(incoming, current) || same(incoming, written)) {
      folder->accept(name, incoming);
      if (incoming) keptDeleted_.erase(name);
    } else if (same(current, agreed) || same(written, agreed)) {
      folder->accept(name, incoming);
      if (!incoming && current && (name == kSettingsFile || shownInATab(name))) {
        keptDeleted_[name] = *current;
        kept = true;
        continue;
      }
      keptDeleted_.erase(name);
      taken[name] = incoming;
    } else {
      folder->hold(name, incoming);
      held.push_back(name);
    }
  }
  if (!taken.empty()) {
    takeIn(taken, true, "");
  } else if (renamed || kept) {
    // The panes show what was renamed or kept; takeIn does this after its own loads.
    reconcile(true);
    if (onOutsideChange) onOutsideChange();
  }
  if (!held.empty() && onOutsideConflict) onOutsideConflict(held);
  return held;
}

void HostSession::takeIn(const ChangeSet& files, bool intoGame, const std::string& author) {
  if (intoGame) {
    for (const auto& file : files) {
      const std::string& name = file.first;
      const auto& bytes = file.second;
      if (!bytes) {
        tvu_game_set_file(game(), name.c_str(), nullptr, 0);
        continue;
      }
      CoreBytes::with(*bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
        tvu_game_set_file(game(), name.c_str(), pointer, count);
        return true;
      });
    }
  }

  // Panes closed since the last read would leave their views dangling.
  readPanes();
  const auto holds = [&files](const std::string& name) { return !name.empty() && files.contains(name); };
  for (const Pane& pane : panes) {
    const auto record = loaded.find(pane.view);
    if (record == loaded.end()) continue;
    Loaded& was = record->second;
    const std::int32_t kind = pane.info.view_kind;
    if (kind == kCodeView) {
      if (!holds(was.name)) continue;
      const Version& bytes = files.at(was.name);
      const std::vector<std::uint8_t> source = bytes.value_or(std::vector<std::uint8_t>{});
      const std::string text = CoreBytes::text(source);
      CoreBytes::with(CoreBytes::bytes(text), [&](const std::uint8_t*, std::uint32_t count) {
        if (author.empty()) {
          tvu_view_replace_text(pane.view, text.c_str(), count);
        } else if (tvu_view_replace_text_by(pane.view, text.c_str(), count, author.c_str()) != 0) {
          markedBy[pane.view] = author;
        }
        return true;
      });
      was = Loaded{pane.view, was.name, viewText(pane.view), was.generation, source};
    } else if (kind == kSpriteView || kind == kTilemapView || kind == kFontView) {
      std::vector<std::string> watched{was.name};
      if (kind == kSpriteView) {
        watched.push_back(metaName(was.name));
      } else if (kind == kTilemapView) {
        const char* tileset = tvu_view_tileset_name(pane.view);
        const std::string set = tileset != nullptr ? tileset : "";
        if (!set.empty()) watched.insert(watched.end(), {set + ".png", set});
      } else {
        const std::string base = fontBase(was.name);
        watched.insert(watched.end(), {base + ".font.png", base + ".ttf", base + ".otf"});
      }
      if (std::none_of(watched.begin(), watched.end(), holds) || !host_->file(was.name)) continue;
      const std::string name = was.name;
      if (kind == kFontView) {
        loadFont(pane.view, name, true);
        was = Loaded{pane.view, name, was.text, tvu_view_document_generation(pane.view), fontSource(name)};
      } else {
        loadPicture(pane.view, kind == kSpriteView, name, true);
        was = Loaded{pane.view, name, was.text, tvu_view_document_generation(pane.view),
                     pictureSource(name, kind == kSpriteView)};
      }
    } else if (kind == kAudioView && holds(was.name)) {
      // Reconcile below hands the pane the new bytes.
      loaded.erase(record);
    }
  }

  for (const auto& file : files) {
    const std::string& name = file.first;
    const auto& bytes = file.second;
    const auto bank = banks.find(name);
    if (bank == banks.end()) continue;
    TVUSoundBank* handle = bank->second.bank;
    if (bytes) {
      CoreBytes::with(*bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
        // A bank that refuses the replacement is loaded afresh, its undo lost.
        if (!tvu_sound_bank_replace_data(handle, name.c_str(), pointer, count)) {
          tvu_sound_bank_set_data(handle, name.c_str(), pointer, count);
        }
        return true;
      });
    }
    // What the bank holds now came from the files: edit sync must not copy it back.
    bank->second.generation = tvu_sound_bank_generation(handle);
  }

  host_->addPacks();
  if (const auto settings = host_->file(kSettingsFile)) {
    tvu::sound::Json parsed;
    if (tvu::sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), parsed) &&
        parsed.type == tvu::JsonType::Object) {
      readSettings(parsed);
    }
  }
  reconcile(true);
  if (onOutsideChange) onOutsideChange();
}

void HostSession::resolveHeld(bool keepMine) {
  if (folder == nullptr) return;
  const std::vector<std::string> names = folder->unanswered();
  if (names.empty()) return;
  if (keepMine) {
    // A file whose other version the Trash refuses stays pending: the writes say so.
    for (const std::string& name : names) folder->keepMine(name);
    noteEdit();
    return;
  }
  ChangeSet outside;
  for (const std::string& name : names) outside[name] = folder->held().at(name);
  for (const auto& [name, version] : outside) folder->accept(name, version);
  takeIn(outside, true, "");
}

}  // namespace tavlo_host
