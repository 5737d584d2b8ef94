// Reading the window root's own controls in tests: a target by its id text,
// its label and value, the parts a pane bar holds, and pressing a control as an
// accessibility client does.
#pragma once

#include <string>
#include <vector>

#include "editor/chrome/tests/chrome_fixture.h"
#include "editor/kit/hit_targets.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::testing {

class BarTest : public ChromeTest {
 protected:
  // The window laid out afresh.
  static void laidOut(Chrome& c) {
    c.markLayout();
    c.ensureLayout();
  }
  static const Target* find(Chrome& c, const std::string& name) { return tvu::testing::namedTarget(c.targets, name); }
  static std::string label(Chrome& c, const std::string& name) {
    const Target* t = find(c, name);
    return t ? c.targets.text(t->label) : "<none>";
  }
  static std::string value(Chrome& c, const std::string& name) {
    const Target* t = find(c, name);
    return t ? c.targets.text(t->value) : "<none>";
  }
  // The controls of a slot's bar in the order they were added, by part.
  static std::vector<uint32_t> barParts(Chrome& c, uint32_t slot) {
    std::vector<uint32_t> parts;
    for (uint32_t i = 0; i < c.targets.count; ++i) {
      const Target& t = c.targets.targets[i];
      if (t.layer == kGroupPaneBase + slot && t.data[0] != kPartNone && t.data[0] != kPartPaneContent) {
        parts.push_back(t.data[0]);
      }
    }
    return parts;
  }
  static bool press(Chrome& c, const std::string& name) {
    c.ensureLayout();
    return tvu_chrome_access_do(handle(c), targetId(name.c_str()), kActionPress);
  }
  // A layout of panes stacked top to bottom, the first focused.
  static std::string stackedJson(uint32_t kind, uint32_t count) {
    std::string tree;
    for (uint32_t i = 1; i <= count; ++i) {
      const std::string leaf = "{\"id\":" + std::to_string(i) + ",\"pane\":\"" + paneKindInfo(kind)->key + "\"}";
      tree = tree.empty() ? leaf : "{\"split\":\"v\",\"ratio\":0.5,\"a\":" + tree + ",\"b\":" + leaf + "}";
    }
    return "{\"version\":1,\"focused\":1,\"root\":" + tree + "}";
  }
};

}  // namespace tvu::testing
