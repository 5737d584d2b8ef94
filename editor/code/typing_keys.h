// The typing keys of touch layouts: the bar of layout 0 that the host shows
// above the on-screen keyboard, the tray keys of layout 1 that the code view
// draws itself, and the keyboard key. Built per interface locale on the main
// thread; records handed out stay readable for the life of the process.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tvu::code {

// What a key does (its `type`).
enum TypingKeyType : uint32_t {
  kKeyInsert = 0,
  kKeyWrap = 1,
  kKeyIndent = 2,
  kKeyOutdent = 3,
  kKeyUndo = 4,
  kKeyRedo = 5,
  kKeyCharLeft = 6,
  kKeyCharRight = 7,
  kKeyWordLeft = 8,
  kKeyWordRight = 9,
  kKeyLineStart = 10,
  kKeyLineEnd = 11,
  kKeySelect = 12,
  kKeyCaretPad = 13,
  kKeyKeyboard = 14,
  kKeyCut = 20,
  kKeyCopy = 21,
  kKeyPaste = 22,
  kKeyHideKeyboard = 23,
};

inline constexpr uint32_t kBarLayout = 0;
inline constexpr uint32_t kTrayLayout = 1;

// Builds both tables and the keyboard key when the locale changed since the last build.
void typingKeyTables();
// The number of keys of layout 0 or 1 (0 for others); `out`, when given, gets the first (null when none).
uint32_t typingKeys(uint32_t layout, const TVUTypingKey** out);
const TVUTypingKey* typingKeyboardKey();

}  // namespace tvu::code
