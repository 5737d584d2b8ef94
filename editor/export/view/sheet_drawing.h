// What the export folder's sheets (export, publish, sign-in) draw alike: their
// layer keys and their backdrop.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"

namespace tvu::sheet_drawing {

// The one retained layer a sheet draws in.
inline constexpr uint32_t kLayer = 1;
// Outside a sheet window the card keeps this much of the view around it, and
// no less width than this.
inline constexpr float kCardMargin = 32;
inline constexpr float kCardNarrowest = 200;
inline constexpr float kCardPad = 24;
inline constexpr float kLeastTop = 16;
inline constexpr float kLineLeading = 4;
inline constexpr uint32_t kMostLines = 16;
// Room for a sentence with its values filled in.
inline constexpr uint32_t kWordsBytes = 512;

// The English words in the interface language.
inline const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }

template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

inline void mixText(uint64_t* h, const std::string& text) { hashBytes(h, text.data(), text.size() + 1); }

// A sheet in a window of its own fills it; over a window it is a raised card on a scrim.
inline void backdrop(const kit::Painter& p, CommandBuffer& buffer, const Theme& t, float width, float height,
                     const float (&card)[4], bool sheetWindow, bool dark) {
  constexpr float kRadius = 16;
  constexpr uint32_t kScrimLight = 0x00000059;
  constexpr uint32_t kScrimDark = 0x00000080;
  if (sheetWindow) {
    buffer.rect(0, 0, width, height, 0, t.overlay);
    return;
  }
  buffer.rect(0, 0, width, height, 0, dark ? kScrimDark : kScrimLight);
  kit::floatingShadow(p, card[0], card[1], card[2], card[3], kRadius);
  buffer.rect(card[0], card[1], card[2], card[3], kRadius, t.overlay);
  buffer.stroke(card[0], card[1], card[2], card[3], kRadius, t.hairline);
}

}  // namespace tvu::sheet_drawing
