// A host session on the arena sample in a 1280 x 800 window of four panes
// (code, preview, console, sprite), its renderers made on a recording device
// through a maker that notes each one it makes.
#pragma once

#include <gtest/gtest.h>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "platform/gpu/testing/recording_device.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "test-support/test_paths.h"

namespace tavlo_host_test {

class WindowSession : public ResourceScratch {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
    ASSERT_TRUE(files.has_value());
    const auto archive = tavlo_host::HostProjectFolder::archive(*files);
    ASSERT_TRUE(archive.has_value());
    session = tavlo_host::HostSession::create(*archive, std::nullopt, "Arena", nullptr, loop);
    ASSERT_NE(session, nullptr);
    session->makeRenderer = [this](double scale, std::shared_ptr<tavlo_render::FontSet> fonts) {
      std::string error;
      auto renderer = tavlo_render::Renderer::create(device, scale, std::move(fonts), error);
      if (renderer != nullptr) made.push_back(renderer.get());
      return renderer;
    };
    TVUChrome* chrome = session->chrome();
    tvu_chrome_set_size(chrome, 1280, 800);
    TVULayout* layout = tvu_chrome_layout(chrome);
    const std::uint32_t code = firstPaneId();
    const std::uint32_t preview = tvu_layout_split(layout, code, 0, tvu::kPanePreview);
    ASSERT_NE(preview, 0u);
    ASSERT_NE(tvu_layout_split(layout, code, 1, tvu::kPaneConsole), 0u);
    ASSERT_NE(tvu_layout_split(layout, preview, 1, tvu::kPaneSprite), 0u);
    chrome_().markLayout();
    ASSERT_NE(tvu_chrome_frame(chrome, 0.5), nullptr);
    session->readPanes();
  }
  void TearDown() override {
    session.reset();
    ResourceScratch::TearDown();
  }

  tvu::Chrome& chrome_() { return *reinterpret_cast<tvu::Chrome*>(session->chrome()); }
  // Hands the edited layout back to the window root, which makes and parks pane views to match.
  void relayout() {
    TVULayout* layout = tvu_chrome_layout(session->chrome());
    std::string text(tvu_layout_encode(layout, nullptr, 0) + 1, '\0');
    text.resize(tvu_layout_encode(layout, text.data(), static_cast<std::uint32_t>(text.size())));
    ASSERT_NE(tvu_chrome_set_layout(session->chrome(), text.data(), static_cast<std::uint32_t>(text.size())), 0);
  }
  std::uint32_t firstPaneId() {
    TVULayoutPane pane{};
    return tvu_layout_pane(tvu_chrome_layout(session->chrome()), 0, &pane) != 0 ? pane.id : 0;
  }
  std::size_t shownPanes() const {
    std::size_t count = 0;
    for (const auto& pane : session->panes) count += pane.info.visible != 0 && pane.info.width > 0 && pane.info.height > 0;
    return count;
  }
  const tavlo_host::HostSession::Pane* paneOfKind(std::int32_t viewKind) const {
    for (const auto& pane : session->panes) {
      if (pane.info.view_kind == viewKind) return &pane;
    }
    return nullptr;
  }
  // The kind picker of the focused pane shows above the panes.
  void openMenu() { chrome_().openPicker(firstPaneId(), false); }

  tavlo_host::ManualLoop loop;
  tavlo_gpu::RecordingDevice device;
  std::vector<tavlo_render::Renderer*> made;
  std::shared_ptr<tavlo_host::HostSession> session;
};

}  // namespace tavlo_host_test
