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
#include "test-support/pack_fixture.h"

namespace {

constexpr std::uint32_t kFrames = 60;

void addDemo(const std::uint8_t* data, std::size_t size) {
  const tavlo_test::PackFixture demo = tavlo_test::mechanicFixture(
      "demo", "Demo", "",
      {{"demo.py", "x = 1\n"},
       {"test/main.py", "def update():\n    draw.rect(0, 0, 4, 4)\n"},
       {"test/inputs.json", std::string(reinterpret_cast<const char*>(data), size)}});
  tvu::packs::add(demo.manifest.data(), static_cast<std::uint32_t>(demo.manifest.size()), demo.archive.data(),
                  static_cast<std::uint32_t>(demo.archive.size()));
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
