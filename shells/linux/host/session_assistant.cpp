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

std::string HostSession::changedLinesChip(const Pane& pane) const {
  if (!pane.isCode()) return "";
  const std::uint32_t marked = tvu_view_changed_lines(pane.view);
  const auto author = markedBy.find(pane.view);
  if (marked == 0 || author == markedBy.end() || author->second.empty()) return "";
  const char* words = tvu_mcp_words("changed", author->second.c_str(), static_cast<int>(marked), "");
  return words != nullptr ? words : "";
}

void HostSession::followChangedLines() {
  showChips();
  // A later plain edit must never carry the old author's name.
  for (const Pane& pane : panes) {
    if (pane.isCode() && tvu_view_changed_lines(pane.view) == 0) markedBy.erase(pane.view);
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
