// What the assistant's connection reads of and hands to a project window: the
// project's own files, its changes taken into the open editors, and the chips
// that say whose change marked a code pane's lines.
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {

std::string HostSession::viewText(TVUViewHandle* view) {
  return CoreBytes::string([view](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_view_text(view, reinterpret_cast<char*>(buffer), capacity);
  });
}

void HostSession::followChangedLines() {
  for (const Pane& pane : panes) {
    if (!pane.isCode()) continue;
    const std::uint32_t marked = tvu_view_changed_lines(pane.view);
    std::string chip;
    const auto author = markedBy.find(pane.view);
    if (marked > 0 && author != markedBy.end() && !author->second.empty()) {
      const char* words = tvu_mcp_words("changed", author->second.c_str(), static_cast<int>(marked), "");
      chip = words != nullptr ? words : "";
    }
    const auto shown = chips.find(pane.id());
    if (shown == chips.end() || shown->second != chip) {
      chips[pane.id()] = chip;
      tvu_chrome_set_pane_changed(chrome_, pane.id(), chip.c_str());
    }
    // A later plain edit must never carry the old author's name.
    if (marked == 0) markedBy.erase(pane.view);
  }
}

std::map<std::string, std::vector<std::uint8_t>> HostSession::ownFiles() const {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : fileNames()) {
    if (name.find('/') != std::string::npos) continue;
    files[name] = fileOrEmpty(name);
  }
  return files;
}

void HostSession::takeInFromAI(const ChangeSet& files, const std::string& author) {
  if (files.empty()) return;
  // The assistant's tool server changed the game's files itself.
  takeIn(files, false, author);
  noteEdit();
}

}  // namespace tavlo_host
