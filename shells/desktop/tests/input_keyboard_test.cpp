// SDL scancodes to engine keys.

#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <array>

#include "shells/desktop/input_keyboard.h"

namespace {

// Checks the mapping from scancodes to keys and the key records filled through it. The first test
// gives scancodeToKey one code at a time, with 0, 511 and -1 among those that must yield key 0.
// The second passes a whole keyboard state through fillKeys and looks at every key slot.
TEST(InputKeyboard, ScancodesMapToEngineKeys) {
  struct Case {
    int scancode, key;
  };
  const Case cases[] = {
      {4, 1},    {29, 26},  {30, 28},  {38, 36},  {39, 27},  {225, 37}, {229, 38}, {224, 39}, {228, 40},
      {226, 41}, {230, 42}, {227, 43}, {231, 44}, {44, 45},  {40, 46},  {41, 47},  {43, 48},  {42, 49},
      {80, 50},  {79, 51},  {82, 52},  {81, 53},
      // Function keys, keypad, editing keys, punctuation and locks have no key.
      {58, 0},   {89, 0},   {74, 0},   {76, 0},   {54, 0},   {57, 0},   {0, 0},    {511, 0},  {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(scancodeToKey(c.scancode), c.key) << c.scancode;
}

TEST(InputKeyboard, OnlyKeysTheEngineKnowsReadAsDown) {
  std::array<std::uint8_t, kScancodesRead> state{};
  state[SDL_SCANCODE_RIGHT] = 1;
  state[SDL_SCANCODE_F1] = 1;
  state[SDL_SCANCODE_KP_5] = 1;
  TvInputData record{};
  fillKeys(record, state.data(), static_cast<int>(state.size()));
  for (int key = 0; key < kTvKeySlots; ++key) {
    // F1 is held as well but maps to key 0, so slot 0 has to stay up too.
    const bool right = key == 51;
    EXPECT_EQ(record.keys[key].down, right ? 1 : 0) << key;
    EXPECT_EQ(record.keys[key].value, right ? 1.0f : 0.0f) << key;
  }
}

}  // namespace
