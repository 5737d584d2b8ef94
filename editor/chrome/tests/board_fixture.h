// A KitBoard driven through the C calls, as a host drives it: with the fixed
// metrics, clicks at a target's centre, its accessibility nodes and its layers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/kit/hit_targets.h"

namespace tvu::testing {

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board = tvu_view_create(TVU_VIEW_KIT, nullptr);
    ASSERT_NE(board, nullptr);
    tvu_view_set_size(board, 800, 600);
    frame();
  }
  void TearDown() override { tvu_view_destroy(board); }

  const TVUFrame* frame() { return tvu_view_frame(board, now += 0.1); }

  std::string accessText() {
    tvu_view_access_build(board);
    std::vector<char> buffer(tvu_view_access_text(board, nullptr, 0) + 1);
    const uint32_t length = tvu_view_access_text(board, buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(length + 1, buffer.size());
    return buffer.data();
  }

  // The accessibility node of a target by its dotted name (after a fresh build).
  TVUAccessNode node(const char* name) {
    tvu_view_access_build(board);
    TVUAccessNode n{};
    const uint32_t index = tvu_view_access_find(board, targetId(name));
    EXPECT_NE(index, 0xFFFFFFFFu) << name;
    tvu_view_access_node(board, index, &n);
    return n;
  }

  bool send(uint32_t kind, float x, float y) {
    TVUEvent ev{};
    ev.kind = kind;
    ev.time = now;
    ev.x = x;
    ev.y = y;
    ev.clicks = kind == TVU_EVENT_PRESS ? 1 : 0;
    return tvu_view_handle_event(board, &ev);
  }

  // A press and a release at the target's centre, then a frame.
  void click(const char* name) {
    const TVUAccessNode n = node(name);
    const float x = n.x + n.w / 2;
    const float y = n.y + n.h / 2;
    send(TVU_EVENT_PRESS, x, y);
    send(TVU_EVENT_RELEASE, x, y);
    frame();
  }

  static uint32_t generationOf(const TVUFrame* f, uint32_t id) {
    for (uint32_t i = 0; i < f->layer_count; ++i) {
      if (f->layers[i].id == id) return f->layers[i].generation;
    }
    ADD_FAILURE() << "no layer " << id;
    return 0;
  }

  TVUViewHandle* board = nullptr;
  double now = 1;
};

}  // namespace tvu::testing
