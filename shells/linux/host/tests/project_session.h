// A host session on a project made in the test (the arena sample's files
// plus any the test adds, in the order given), in a window whose panes the
// test lays out by kind and shown tab, with the view objects behind them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/capi/view_handle.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/host/user_defaults.h"
#include "test-support/test_paths.h"
#include "test-support/zip_writer.h"

namespace tavlo_host_test {

struct PaneSpec {
  std::string kind;  // the pane kind's key: "code", "sprite", "sound-bank"...
  std::string tab;   // the shown tab; empty for none
};

class ProjectSession : public ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    store = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop);
    const auto arena = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(arena.has_value());
    for (const auto& [name, bytes] : *arena) files.emplace_back(name, std::string(bytes.begin(), bytes.end()));
  }
  void TearDown() override {
    session.reset();
    store.reset();
    ResourceScratch::TearDown();
  }

  void add(const std::string& name, const std::string& bytes) { files.emplace_back(name, bytes); }
  void open(bool withDefaults = true) {
    tavlo_test::ZipWriter zip;
    for (const auto& [name, bytes] : files) zip.add(name, bytes);
    session = tavlo_host::HostSession::create(zip.finish(), std::nullopt, "Arena", withDefaults ? store.get() : nullptr,
                                              loop);
    ASSERT_NE(session, nullptr);
    tvu_chrome_set_size(session->chrome(), 1280, 800);
  }
  // Lays the window out as these panes side by side, the first the main one,
  // the one at `focus` focused, and reconciles as after a change of panes.
  void show(const std::vector<PaneSpec>& panes, std::size_t focus = 0) {
    std::string tree;
    for (std::size_t i = panes.size(); i-- > 0;) {
      std::string pane = R"({"id":)" + std::to_string(i + 1) + R"(,"pane":")" + panes[i].kind + "\"";
      if (i == 0) pane += R"(,"main":true)";
      if (!panes[i].tab.empty()) pane += R"(,"tab":0,"tabs":[")" + panes[i].tab + "\"]";
      pane += "}";
      tree = tree.empty() ? pane : R"({"a":)" + pane + R"(,"b":)" + tree + R"(,"ratio":0.5,"split":"h"})";
    }
    const std::string layout =
        R"({"focused":)" + std::to_string(focus + 1) + R"(,"maximized":0,"root":)" + tree + R"(,"version":1})";
    ASSERT_NE(tvu_chrome_set_layout(session->chrome(), layout.data(), static_cast<std::uint32_t>(layout.size())), 0)
        << layout;
    session->reconcile(true);
    ASSERT_EQ(session->panes.size(), panes.size());
  }
  TVUViewHandle* view(std::size_t pane) const { return session->panes.at(pane).view; }
  template <typename View>
  View& object(std::size_t pane) const {
    return *static_cast<View*>(view(pane)->view);
  }
  std::string text(std::size_t pane) const {
    TVUViewHandle* handle = view(pane);
    return tavlo_host::CoreBytes::string([handle](std::uint8_t* buffer, std::uint32_t capacity) {
      return tvu_view_text(handle, reinterpret_cast<char*>(buffer), capacity);
    });
  }
  std::string file(const std::string& name) const {
    const auto bytes = session->fileBytes(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
  }
  // Files stored since the session began: each store moves the autosave timer once.
  std::uint32_t stores() const { return tvu_autosave_begin(session->autosave()); }
  // Changes a file as the files panel or the assistant would: in the game only.
  void change(const std::string& name, const std::string& bytes) {
    tvu_game_set_file(session->game(), name.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()));
  }
  static std::string str(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  tavlo_host::ManualLoop loop;
  std::unique_ptr<tavlo_host::UserDefaults> store;
  std::vector<std::pair<std::string, std::string>> files;
  std::shared_ptr<tavlo_host::HostSession> session;
};

}  // namespace tavlo_host_test
