// What the engine answers with is made in the tick's frame region too: an
// answer the spent region has no room for stops the script with the VM's own
// MemoryError, never a missing attribute or a refused call.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

struct Case {
  const char* what;
  const char* expression;  // of the entity e
};

const Case kCases[] = {
    {"entity name", "e.name"},
    {"entity colour", "e.color"},
    {"entity children", "e.children"},
    {"entity sprite", "e.sprite"},
    {"text field of a component", "e.Stats.label"},
    {"text field read through its handle", "s.label"},
    {"colour made", "Color(1, 0, 0)"},
    {"vector made", "Vector3(1, 2, 3)"},
    {"buffer made", "IntBuffer(4)"},
};

TEST(EngineAnswers, AnAnswerWithoutRoomInTheFrameRegionIsAMemoryError) {
  std::string source =
      "component Stats:\n"
      "    label: str\n"
      "def label(e):\n"
      "    e.Stats.label = 'brave'\n";
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    source += "def case" + std::to_string(i) + "(e, s):\n    return " + kCases[i].expression + "\n";
  }
  Game game(source);
  const TvEntityId id = game.spawn();
  ASSERT_TRUE(game.call("label", {Game::entity(id)}).ok());
  Heap& heap = game.vm->heap();
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].what);
    const std::string name = "case" + std::to_string(i);
    // The handle is made first, so that only reading through it meets the spent region.
    Value handle;
    VM::Failure failure;
    ASSERT_TRUE(game.vm->load_attribute(Game::entity(id), "Stats", &handle, &failure)) << failure.message;
    RunResult whole = game.call(name, {Game::entity(id), handle});
    ASSERT_TRUE(whole.ok()) << whole.error.format();
    heap.set_frame_budget(heap.frame_bytes_in_use());
    EXPECT_EQ(game.outcome(name, {Game::entity(id), handle}), "MemoryError: frame budget exhausted");
    heap.set_frame_budget(Heap::kDefaultFrameBudget);
    game.next_frame();
  }
}

}  // namespace
}  // namespace tavlo_script::binding_test
