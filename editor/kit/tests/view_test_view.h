// A small view for the View tests: a fixed toolbar (two buttons, one disabled,
// and a text field), a scrolling list of rows taller than the view, two
// retained layers and a volatile one. Every hook it overrides is recorded.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/kit/view.h"

namespace tvu::testing {

constexpr uint32_t kToolbarLayer = 1;
constexpr uint32_t kListLayer = 2;
constexpr uint32_t kOverlayLayer = 3;
// Row r starts at 40 + 40 * r, and the 20 standard rows end at 840. The tests write out scroll
// positions and rectangles worked out from these two values, so changing either one means changing
// those numbers.
constexpr float kRowHeight = 40;
constexpr float kListTop = 40;

class TestView : public View {
 public:
  // The standard layout; a test may replace it.
  std::function<void(TestView&)> lay = [](TestView& v) { v.standardLayout(); };
  // Read by the standard layout only: a test that changes it must set needsLayout for it to take
  // effect. The clip and the pan below are read in each build instead.
  uint32_t rowCount = 20;
  float listClipTop = kListTop;
  bool panToolbar = false;

  std::string log;  // "L" layout, "B" build, "R" resized, "P" prefsChanged
  // Counts recordings, not builds: it rises only when the retained layer has to be drawn again.
  uint32_t toolbarDrawn = 0;
  uint32_t listDrawn = 0;
  std::vector<std::pair<uint32_t, uint32_t>> activations;  // (target id, how)
  std::vector<uint32_t> chosen;
  std::vector<std::pair<std::string, uint32_t>> ended;

  // The members are initialised before this body runs, so log is ready when setSize() calls
  // resized() and writes its first letter.
  TestView() {
    init(0, nullptr);
    setSize(400, 300);
  }

  // The rectangle is given by its edges, not by a size. Returns the target's index, which serves
  // as parent for later targets and for setting further fields.
  int32_t fixed(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
                float y1, uint32_t actions) {
    const int32_t i = targets.add(parent, role, name, label, x0, y0, x1, y1, actions);
    targets.targets[i].scrolls = 0;
    targets.targets[i].layer = kToolbarLayer;
    return i;
  }

  void standardLayout() {
    const int32_t bar = fixed(-1, kRoleGroup, "toolbar", "Toolbar", 0, 0, 400, 40, 0);
    fixed(bar, kRoleButton, "toolbar.run", "Run", 10, 5, 90, 35, kActionPress);
    const int32_t stop = fixed(bar, kRoleButton, "toolbar.stop", "Stop", 100, 5, 180, 35, kActionPress);
    targets.targets[stop].flags = kTargetDisabled;
    fixed(bar, kRoleTextField, "toolbar.name", "Name", 200, 5, 390, 35, kActionPress | kActionFocus);
    const int32_t list = targets.add(-1, kRoleList, "list", "Rows", 0, kListTop, 400,
                                     kListTop + rowCount * kRowHeight, 0);
    targets.targets[list].layer = kListLayer;
    // Names are built from the row number, so a row keeps its id from one layout to the next. The
    // strings die after each turn, so the targets cannot point into them.
    for (uint32_t r = 0; r < rowCount; ++r) {
      const std::string name = "list.row." + std::to_string(r);
      const std::string label = "Row " + std::to_string(r);
      const float y = kListTop + r * kRowHeight;
      const int32_t row =
          targets.add(list, kRoleListItem, name.c_str(), label.c_str(), 0, y, 400, y + kRowHeight, kActionPress);
      targets.targets[row].layer = kListLayer;
    }
    targets.bandTop = kListTop;
    // Sets how far the view can scroll: 840 - 300 = 540 with 20 rows at the standard size.
    contentHeight = kListTop + rowCount * kRowHeight;
  }

  int32_t index(const char* name) const { return targets.find(targetId(name)); }
  // The name must be in the current layout, as the index is not checked. Lay out first, for
  // instance by building a frame.
  const Target& target(const char* name) const { return targets.targets[index(name)]; }

  void layout() override {
    log += "L";
    lay(*this);
  }
  void build(double) override {
    log += "B";
    bool fresh = false;
    // fresh tells whether the layer has to be recorded again; when it is false the commands from
    // an earlier build stand and must not be added a second time.
    CommandBuffer& bar = retained(kToolbarLayer, interactionKey(kToolbarLayer), 0, nullptr, &fresh);
    if (fresh) {
      toolbarDrawn += 1;
      bar.rect(0, 0, 400, 40, 0, theme->ground);
    }
    // Position and size, not edges: by default 0, 40, 400, 260. The bottom stays at 300 wherever
    // the top is moved.
    const float clip[4] = {0, listClipTop, 400, 300 - listClipTop};
    CommandBuffer& list = retained(kListLayer, interactionKey(kListLayer), TVU_LAYER_SCROLL_Y, clip, &fresh);
    if (fresh) {
      listDrawn += 1;
      list.textAt(10, 60, 0, 13, 0, "Row 0", 0);
    }
    volatileLayer(kOverlayLayer, 0, nullptr).rect(0, 0, 1, 1, 0, 0);
    // Applied outside the fresh branch, so panning works without recording the toolbar again.
    if (panToolbar) setLayerOffset(kToolbarLayer, 5, 0);
  }
  void resized(float, float) override { log += "R"; }
  void prefsChanged() override { log += "P"; }
  bool activate(const Target& t, uint32_t how) override {
    activations.push_back({t.id, how});
    return true;
  }
  void menuChosen(uint32_t item) override { chosen.push_back(item); }
  // The text is copied into a std::string and so must not be null; the tests expect an empty one
  // for a cancelled field.
  void fieldEnded(const char* text, uint32_t how) override { ended.push_back({text, how}); }
  // Becomes the label of the root node in the accessibility tree.
  const char* accessName() const override { return "Test pane"; }
};

}  // namespace tvu::testing
