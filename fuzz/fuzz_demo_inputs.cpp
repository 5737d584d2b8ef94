// Any bytes as a mechanic's "test/inputs.json": the demo reads them and plays
// 60 frames of a small scene with them. Every run must end, the frame limit
// must stay within 32 bits, and the touches the scripted input leaves in the
// game must be ones it began, never more than a record can name.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/compose/register_editor.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_view.h"
#include "test-support/zip_writer.h"

namespace {

constexpr std::uint32_t kFrames = 60;

void addDemo(const std::uint8_t* data, std::size_t size) {
  const std::string manifest = R"({"kind": "mechanic", "id": "demo", "title": "Demo"})";
  tavlo_test::ZipWriter zip;
  const std::string scene = "def update():\n    draw.rect(0, 0, 4, 4)\n";
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"demo.py", std::vector<std::uint8_t>{'x', ' ', '=', ' ', '1', '\n'}},
      {"test/main.py", std::vector<std::uint8_t>(scene.begin(), scene.end())},
      {"test/inputs.json", std::vector<std::uint8_t>(data, data + size)}};
  for (const auto& [name, bytes] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data = bytes;
    zip.add(std::move(entry));
  }
  const std::vector<std::uint8_t> archive = zip.finish();
  tvu::packs::add(manifest.data(), static_cast<std::uint32_t>(manifest.size()), archive.data(),
                  static_cast<std::uint32_t>(archive.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool wired = [] {
    tvu::registerEditor();
    return true;
  }();
  (void)wired;
  tvu::packs::resetLibrary();
  addDemo(data, size);
  TVUViewHandle* handle = tvu_view_create(TVU_VIEW_MECHANICS, nullptr);
  auto& view = static_cast<tvu::settings::ProjectSettingsView&>(*tvu::viewOf(handle));
  tvu_view_show_mechanic(handle, "demo");
  double now = 10;
  for (std::uint32_t i = 0; i <= kFrames; ++i) {
    view.tickDemo(now);
    now += 1.0 / 30;
  }
  std::size_t most = 0;
  for (const tvu::settings::DemoInput& input : view.inputs) {
    if (input.frame == 0 || input.frame > tvu::settings::kLastDemoFrame) std::abort();
    most = std::max(most, input.touches.size());
  }
  if (view.frameLimit > tvu::settings::kLastDemoFrame + tvu::settings::kDemoFramesAfter) std::abort();
  if (view.demo != nullptr && view.demo->touches.size() > most) std::abort();
  tvu_view_destroy(handle);
  return 0;
}
