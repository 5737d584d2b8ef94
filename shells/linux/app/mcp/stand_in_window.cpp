// A project window without a window system: a host session over an archive.
#include "shells/linux/app/mcp/stand_in_window.h"

#include <cstring>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu_game.h"

namespace tavlo_mcp {

// Backs a project window with a host session: the game inside that session holds the files, and
// the window reads, compares and changes them there. fromArchive builds the session and runs one
// frame before handing the window out, so its panes have views by then. Changes from an assistant
// go into the game first and the panes are reconciled afterwards. Names holding "/" and null names
// are skipped when the own files are read, and a file without bytes counts as an empty one.
ProjectFiles gameOwnFiles(TVUGame* game) {
  ProjectFiles files;
  const int count = tvu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* name = tvu_game_file_name(game, i);
    if (name == nullptr || std::string_view(name).find('/') != std::string_view::npos) continue;
    uint32_t length = 0;
    const uint8_t* bytes = tvu_game_file(game, name, &length);
    files[name] = bytes ? FileBytes(bytes, bytes + length) : FileBytes();
  }
  return files;
}

// Each own file of the game must be in the map with the same bytes. The count at the end catches
// the other direction: with two files in the game and three in the map, seen stays 2 and the
// answer is false.
bool gameOwnFilesEqual(TVUGame* game, const ProjectFiles& files) {
  size_t seen = 0;
  const int count = tvu_game_file_count(game);
  for (int i = 0; i < count; ++i) {
    const char* name = tvu_game_file_name(game, i);
    if (name == nullptr || std::string_view(name).find('/') != std::string_view::npos) continue;
    const auto kept = files.find(name);
    if (kept == files.end()) return false;
    uint32_t length = 0;
    const uint8_t* bytes = tvu_game_file(game, name, &length);
    // A file without bytes counts as empty, as in gameOwnFiles, so both ways of comparing agree.
    if (!bytes) length = 0;
    if (length != kept->second.size() || (length != 0 && std::memcmp(bytes, kept->second.data(), length) != 0)) {
      return false;
    }
    ++seen;
  }
  return seen == files.size();
}

std::shared_ptr<StandInWindow> StandInWindow::fromArchive(std::span<const uint8_t> archive, std::string title,
                                                          std::optional<std::string> url, tavlo_host::MainLoop& loop) {
  // The session is given url and title before they are moved into the window below.
  auto session = tavlo_host::HostSession::create(archive, url, title, nullptr, loop);
  if (!session) return nullptr;
  std::shared_ptr<StandInWindow> window(new StandInWindow());
  window->session_ = std::move(session);
  window->title_ = std::move(title);
  window->url_ = std::move(url);
  TVUChrome* root = window->session_->chrome();
  tvu_chrome_set_size(root, kStandInWidth, kStandInHeight);
  tvu_chrome_show_assistant(root);
  // The frame lays the panes out and makes their views.
  tvu_chrome_frame(root, 0);
  window->session_->drain();
  return window;
}

// The callback runs in the destructor's body, while session_ and the game in it are still alive.
StandInWindow::~StandInWindow() {
  if (onClose) onClose(*this);
}

// Settings that are missing, unreadable or without a "meta" object give an empty id.
std::string StandInWindow::projectId() const {
  const auto settings = session_->fileBytes("settings.tavloproj");
  if (!settings) return {};
  tvu::sound::Json root;
  if (!tvu::sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root)) return {};
  const tvu::sound::Json* meta = root.get("meta");
  return meta && meta->type == tvu::JsonType::Object ? meta->str("projectID", "") : std::string();
}

void StandInWindow::takeInFromAI(const ChangedFiles& files, const std::string& author) {
  if (files.empty()) return;
  for (const auto& [name, bytes] : files) {
    if (bytes) {
      tvu_game_set_file(game(), name.c_str(), bytes->data(), static_cast<uint32_t>(bytes->size()));
    } else {
      tvu_game_set_file(game(), name.c_str(), nullptr, 0);
    }
  }
  takeIns.push_back({files, author});
  // The open panes show what the game's files hold now.
  session_->reconcile(false);
}

std::vector<WindowPane> StandInWindow::readPanes() {
  std::vector<WindowPane> panes;
  for (const auto& pane : session_->readPanes()) panes.push_back({pane.info.view_kind, pane.view});
  return panes;
}

std::vector<uint8_t> StandInWindow::archive() const {
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_archive(game(), &length);
  return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

}  // namespace tavlo_mcp
