// A project window on the arena demo game (samples/arena of this build,
// assembled by the target demo_game) with panes laid out by kind and shown tab,
// for the host session's benchmarks.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/compose/register_editor.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "test-support/zip_writer.h"

namespace tavlo_bench {

// Every file of the demo game's folder, with `extra` files after them, as one archive; empty without the game.
// The editor's views are wired first, as every program wires them at start.
inline std::vector<std::uint8_t> arenaArchive(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  tvu::registerEditor();
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "samples" / "arena";
  if (!std::filesystem::is_directory(folder, error)) return {};
  tavlo_test::ZipWriter zip;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zip.add(entry.path().filename().string(), data);
  }
  for (const auto& [name, data] : extra) zip.add(name, data);
  return zip.finish();
}

// A session of the demo game with `extra` files, on `loop`; null without the game.
inline std::shared_ptr<tavlo_host::HostSession> arenaSession(
    const std::vector<std::pair<std::string, std::string>>& extra, tavlo_host::ManualLoop& loop) {
  const std::vector<std::uint8_t> archive = arenaArchive(extra);
  return archive.empty() ? nullptr : tavlo_host::HostSession::create(archive, std::nullopt, "Arena", nullptr, loop);
}

// Lays the window out as these panes side by side ({pane kind key, shown tab or ""}) and reconciles.
inline bool layOut(tavlo_host::HostSession& session, const std::vector<std::pair<std::string, std::string>>& panes) {
  std::string tree;
  for (std::size_t i = panes.size(); i-- > 0;) {
    std::string pane = "{\"id\":" + std::to_string(i + 1) + ",\"pane\":\"" + panes[i].first + "\"";
    if (i == 0) pane += ",\"main\":true";
    if (!panes[i].second.empty()) pane += ",\"tab\":0,\"tabs\":[\"" + panes[i].second + "\"]";
    pane += "}";
    tree = tree.empty() ? pane : "{\"a\":" + pane + ",\"b\":" + tree + ",\"ratio\":0.5,\"split\":\"h\"}";
  }
  const std::string layout = "{\"focused\":1,\"maximized\":0,\"root\":" + tree + ",\"version\":1}";
  tvu_chrome_set_size(session.chrome(), 1280, 800);
  if (tvu_chrome_set_layout(session.chrome(), layout.data(), static_cast<std::uint32_t>(layout.size())) == 0) {
    return false;
  }
  session.reconcile(true);
  return session.panes.size() == panes.size();
}

}  // namespace tavlo_bench
