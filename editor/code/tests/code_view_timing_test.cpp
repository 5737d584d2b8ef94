// When the code view checks its module and wakes the host: half a second after
// the last edit, again after a sibling changes, and on the caret's blink.
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

TEST_F(CodeViewTest, TheCheckRunsHalfASecondAfterTheLastEditAndOnce) {
  view.set_text("x = 1");
  frame(1.0);  // the text arrived at 0: checked now
  const uint32_t runs = view.checks_run;
  view.editor.type("y");
  view.after_edit(true);
  frame(1.4);
  EXPECT_EQ(view.checks_run, runs);
  frame(1.5);
  EXPECT_EQ(view.checks_run, runs + 1);
  frame(1.6);
  EXPECT_EQ(view.checks_run, runs + 1);

  view.set_sibling("other", "z = 2", false);
  frame(1.7);
  EXPECT_EQ(view.checks_run, runs + 2);
  view.set_module_name("main");
  frame(1.8);
  EXPECT_EQ(view.checks_run, runs + 3);
}

TEST_F(CodeViewTest, WakeTimeFollowsTheCheckAndTheBlink) {
  view.set_text("abc");
  EXPECT_DOUBLE_EQ(view.wake_time(), 0.5);  // unfocused: the check only
  frame(0.6);
  EXPECT_EQ(view.wake_time(), 0);  // unfocused and idle

  view.setFocused(true);
  frame(0.6);  // focus restarts the blink at 0.6
  EXPECT_DOUBLE_EQ(view.wake_time(), 1.1);

  view.paste("more");  // at 0.6: the check is due at 1.1
  view.editor.select_all();  // and a selection draws no caret to blink
  frame(0.7);
  EXPECT_DOUBLE_EQ(view.wake_time(), 1.1);
  frame(1.2);
  EXPECT_EQ(view.wake_time(), 0);
}

TEST_F(CodeViewTest, TheCaretIsSolidForHalfASecondThenBlinks) {
  view.setFocused(true);
  frame(0);  // focused before the change
  view.set_text("abc");
  const auto caret_shown = [&](double time) {
    const std::vector<ProbeLayer> layers = frame(time);
    const ProbeLayer* caret = find_layer(layers, kLayerCaret);
    return caret != nullptr && !caret->commands.empty();
  };
  EXPECT_TRUE(caret_shown(0.3));
  EXPECT_FALSE(caret_shown(0.75));
  EXPECT_TRUE(caret_shown(1.25));
  EXPECT_FALSE(caret_shown(1.5));
}

}  // namespace
}  // namespace tvu::code::test
