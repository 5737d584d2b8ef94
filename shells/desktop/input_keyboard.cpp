// The scancode table: letters, digits, modifiers, space, enter, escape, tab,
// backspace and the arrows; every other key reads as nothing.

#include "shells/desktop/input_keyboard.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>

namespace {

// Key codes run without a gap: letters 1 to 26, digits 27 to 36, then the named keys from 37 to
// 53.
constexpr int kKeyA = 1;
constexpr int kKeyNum0 = 27;
constexpr int kKeyNum1 = 28;

struct KeyOfScancode {
  SDL_Scancode scancode;
  int key;
};

constexpr KeyOfScancode kNamedKeys[] = {
    {SDL_SCANCODE_LSHIFT, 37}, {SDL_SCANCODE_RSHIFT, 38}, {SDL_SCANCODE_LCTRL, 39},     {SDL_SCANCODE_RCTRL, 40},
    {SDL_SCANCODE_LALT, 41},   {SDL_SCANCODE_RALT, 42},   {SDL_SCANCODE_LGUI, 43},      {SDL_SCANCODE_RGUI, 44},
    {SDL_SCANCODE_SPACE, 45},  {SDL_SCANCODE_RETURN, 46}, {SDL_SCANCODE_ESCAPE, 47},    {SDL_SCANCODE_TAB, 48},
    {SDL_SCANCODE_BACKSPACE, 49}, {SDL_SCANCODE_LEFT, 50}, {SDL_SCANCODE_RIGHT, 51},    {SDL_SCANCODE_UP, 52},
    {SDL_SCANCODE_DOWN, 53},
};

}  // namespace

// Letters and 1 to 9 are offsets into their runs: C gives 1 + 2 = 3, and 5 gives 28 + 4 = 32. Zero
// has its own case because SDL places it after 9, while the engine's codes place it before 1.
int scancodeToKey(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kKeyA + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return kKeyNum1 + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return kKeyNum0;
  for (const KeyOfScancode& named : kNamedKeys) {
    if (named.scancode == scancode) return named.key;
  }
  return 0;
}

// Only sets keys and never clears one, so the record must come in with its keys up.
void fillKeys(TvInputData& record, const std::uint8_t* state, int count) {
  const int read = std::min(count, kScancodesRead);
  for (int scancode = 0; scancode < read; ++scancode) {
    if (state[scancode] == 0) continue;
    const int key = scancodeToKey(scancode);
    // Code 0 means no key, so unmapped scancodes must not mark entry 0 as down.
    if (key == 0) continue;
    record.keys[key].down = 1;
    record.keys[key].value = 1.0f;
  }
}
