// Scripts reach the storage, struct and networking natives through the native
// dispatch: by row route, by name and as net properties.
#include <gtest/gtest.h>

#include <string>

#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {
namespace {

// In session the first tuple is taken before connecting. The second connect then fails by setting
// net.error, not by raising, and the status stays 'connecting'.
constexpr const char* kSource =
    "def keep():\n    storage.save('best', 1200)\n    return storage.load('best'), storage.has('best')\n"
    "def keep_none():\n    storage.save('k', None)\n"
    "def packed():\n    return struct.unpack('<I', struct.pack('>Hxx', 258)), struct.calcsize('@bi')\n"
    "def bad_format():\n    return struct.calcsize('i i')\n"
    "def session():\n    s = (net.status, net.error, net.recv())\n    net.connect('ws://x')\n"
    "    net.connect('ws://x')\n    return s, net.status, net.mode, net.error\n";

TEST(DataNativesDispatch, ScriptsCallStorageStructAndNet) {
  Game game(kSource);
  // For packed, '>Hxx' turns 258 into the bytes 1, 2, 0, 0, which '<I' reads as 1 + 2 * 256 = 513.
  // '@bi' is 1 + 4 = 5, with no padding.
  const struct {
    const char* function;
    const char* shows;
  } cases[] = {
      {"keep", "(1200, True)"},
      {"keep_none", "TypeError: storage.save: value must be int, float, str or bool"},
      {"packed", "((513,), 5)"},
      {"bad_format", "TypeError: struct format has no code ' '"},
      {"session", "(('disconnected', None, ()), 'connecting', 0, 'already connected or hosting')"},
  };
  for (const auto& c : cases) {
    RunResult result = game.call(c.function);
    // A failing function is run a second time to get its error text, so it must fail the same way
    // twice.
    const std::string shown = result.ok() ? game.repr(result.value) : game.outcome(c.function);
    EXPECT_EQ(shown, c.shows) << c.function;
  }
  // The refused save left no entry behind.
  EXPECT_EQ(game.world().storage.count("k"), 0u);
}

}  // namespace
}  // namespace tavlo_script::binding_test
