// What the assistant views' tests share: a view of a kind made through the C
// interface and measured at the kit's fixed metrics (7 points a byte), and
// reading back its targets and the texts of its draw list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"

namespace tvu_assistant_view_test {

class ViewTest : public ::testing::Test {
 protected:
  void make(uint32_t kind, float width, float height) {
    const TVUPlatform fixed{nullptr, nullptr};
    handle = tvu_view_create(kind, &fixed);
    ASSERT_NE(handle, nullptr);
    tvu_view_set_size(handle, width, height);
  }
  void TearDown() override { tvu_view_destroy(handle); }

  tvu::View& view() { return *tvu::viewOf(handle); }
  void frame() { tvu_view_frame(handle, 0); }
  void resize(float width, float height) {
    tvu_view_set_size(handle, width, height);
    frame();
  }
  const tvu::Target* target(std::string_view name) {
    view().ensureLayout();
    const int32_t at = view().targets.find(tvu::targetId(std::string(name).c_str()));
    return at < 0 ? nullptr : &view().targets.targets[at];
  }
  std::vector<std::string> targetNames() {
    view().ensureLayout();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < view().targets.count; ++i) {
      names.emplace_back(view().targets.text(view().targets.targets[i].name));
    }
    return names;
  }
  // Presses a target as a click on it would; false when there is none or it is not handled.
  bool press(std::string_view name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    const tvu::Target copy = *t;  // a press may lay the view out again
    return view().activate(copy, tvu::kActionPress);
  }
  bool key(uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    return tvu_view_handle_event(handle, &e);
  }

  TVUViewHandle* handle = nullptr;
};

}  // namespace tvu_assistant_view_test
