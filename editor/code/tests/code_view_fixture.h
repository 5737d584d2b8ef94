// A code view at the fixed metrics (no measuring callback: line height 20,
// 7 points a byte), light, 800 × 600 unless a test resizes it, with frames built at
// given times and its targets and frame read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/code/code_view.h"
#include "editor/code/tests/frame_probe.h"

namespace tvu::code::test {

inline constexpr float kViewWidth = 800;
inline constexpr float kViewHeight = 600;

// The modifiers of key chords.
inline constexpr uint32_t kCommand = TVU_MOD_COMMAND;
inline constexpr uint32_t kShift = TVU_MOD_SHIFT;
inline constexpr uint32_t kOption = TVU_MOD_OPTION;

class CodeViewTest : public ::testing::Test {
 protected:
  CodeView view;

  CodeViewTest() {
    const TVUPlatform fixed{nullptr, nullptr};
    view.init(kCodeViewKind, &fixed);
    view.setSize(kViewWidth, kViewHeight);
    view.setDark(false);
  }

  std::vector<ProbeLayer> frame(double time) { return probe(*view.buildFrame(time)); }

  // A key going down, through the View's event handling; whether it was taken.
  bool key(uint32_t code, uint32_t modifiers = 0, uint32_t character = 0) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    e.modifiers = modifiers;
    e.character = character;
    return view.handleEvent(e);
  }

  // A text of `count` lines "line N".
  static std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
  }

  // The value text of a target, or "" when it is missing.
  std::string target_value(const char* id) {
    view.ensureLayout();
    const int32_t index = view.targets.find(targetId(id));
    if (index < 0) return "";
    return view.targets.text(view.targets.targets[index].value);
  }
  bool has_target(const char* id) {
    view.ensureLayout();
    return view.targets.find(targetId(id)) >= 0;
  }
};

}  // namespace tvu::code::test
