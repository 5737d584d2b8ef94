// Files other programs renamed or deleted under the window's tabs: a renamed
// file is followed by its tabs and editors; a deleted one keeps its text in
// the game, marked in its panes, until the person closes its tab, so nothing
// shown is lost and a copy saved then still holds it.
#include <set>

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

// The note of a pane whose file was deleted outside.
std::string deletedNote() { return tvu_words("Deleted on disk"); }

std::string moduleOf(const std::string& name) {
  return name.ends_with(kScript) ? name.substr(0, name.size() - kScript.size()) : name;
}

}  // namespace

bool HostSession::followRenames(ChangeSet& changes) {
  std::vector<std::pair<std::string, std::string>> renames;
  std::set<std::string> claimed;
  for (const auto& [gone, incoming] : changes) {
    if (incoming) continue;
    const Bytes* agreed = folder->knownData(gone);
    if (agreed == nullptr || !host_->file(gone)) continue;
    for (const auto& [added, bytes] : changes) {
      if (bytes && *bytes == *agreed && !claimed.contains(added) && folder->knownData(added) == nullptr &&
          !host_->file(added)) {
        renames.emplace_back(gone, added);
        claimed.insert(added);
        break;
      }
    }
  }
  for (const auto& rename : renames) {
    // Named, not bound: lambdas below capture them, which clang 14 refuses for bindings.
    const std::string& gone = rename.first;
    const std::string& added = rename.second;
    // The editor's version moves: edits not yet written go to the new name.
    const std::vector<std::uint8_t> current = *host_->file(gone);
    folder->accept(gone, std::nullopt);
    folder->accept(added, changes.at(added));
    changes.erase(gone);
    changes.erase(added);
    CoreBytes::with(current, [&](const std::uint8_t* pointer, std::uint32_t count) {
      tvu_game_set_file(game(), added.c_str(), pointer, count);
      return true;
    });
    tvu_game_set_file(game(), gone.c_str(), nullptr, 0);
    keptDeleted_.erase(gone);
    tvu_chrome_follow_file(chrome_, gone.c_str(), added.c_str());
    for (auto& [view, record] : loaded) {
      if (record.name == gone) record.name = added;
    }
    for (const Pane& pane : panes) {
      const auto record = loaded.find(pane.view);
      if (pane.isCode() && record != loaded.end() && record->second.name == added) {
        tvu_view_set_module_name(pane.view, moduleOf(added).c_str());
      }
    }
    if (const auto bank = banks.find(gone); bank != banks.end()) {
      banks[added] = bank->second;
      banks.erase(gone);
    }
  }
  return !renames.empty();
}

bool HostSession::shownInATab(const std::string& name) const {
  TVULayout* layout = tvu_chrome_layout(chrome_);
  if (layout == nullptr) return false;
  const int count = tvu_layout_pane_count(layout);
  for (int index = 0; index < count; ++index) {
    TVULayoutPane pane{};
    const auto at = static_cast<std::uint32_t>(index);
    if (tvu_layout_pane(layout, at, &pane) == 0) continue;
    if (pane.tab_count == 0 && pane.kind == kCodePaneKind && name == mainScript_) return true;
    for (std::uint32_t tab = 0; tab < pane.tab_count; ++tab) {
      const char* shown = tvu_layout_pane_tab(layout, at, tab);
      if (shown != nullptr && *shown != '\0' && resolve(shown) == name) return true;
    }
  }
  return false;
}

std::string HostSession::keptDeletedChip(const Pane& pane) const {
  const auto record = loaded.find(pane.view);
  if (record == loaded.end() || !keptDeleted_.contains(record->second.name)) return "";
  return deletedNote();
}

void HostSession::followKeptDeleted() {
  std::erase_if(keptDeleted_, [this](const auto& entry) {
    const std::string& name = entry.first;
    if (!host_->file(name)) return true;
    if (name == kSettingsFile || shownInATab(name)) return false;
    tvu_game_set_file(game(), name.c_str(), nullptr, 0);
    return true;
  });
  showChips();
}

void HostSession::showChips() {
  for (const Pane& pane : panes) {
    std::string chip = changedLinesChip(pane);
    if (chip.empty()) chip = keptDeletedChip(pane);
    const auto shown = chips.find(pane.id());
    if (shown != chips.end() ? shown->second == chip : chip.empty()) continue;
    chips[pane.id()] = chip;
    tvu_chrome_set_pane_changed(chrome_, pane.id(), chip.c_str());
  }
}

}  // namespace tavlo_host
