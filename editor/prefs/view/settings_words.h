// The settings view's own helpers for words: localising an English text and
// formatting a localised pattern into a buffer of a fixed size, cut on a whole
// UTF-8 sequence. Shared by the view's files only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::prefs {

// Sizes of the buffers texts are formatted into, NUL included.
inline constexpr uint32_t kSectionNameBytes = 48;
inline constexpr uint32_t kRowNameBytes = 64;
inline constexpr uint32_t kPartNameBytes = 80;  // segment, minus and plus names
inline constexpr uint32_t kLongNameBytes = 96;  // forget and result names, OK buttons
inline constexpr uint32_t kLanguageBytes = 96;
inline constexpr uint32_t kSentenceBytes = 160;
inline constexpr uint32_t kNoteBytes = 320;
inline constexpr uint32_t kQueryTextBytes = 400;
inline constexpr uint32_t kDateBytes = 64;
inline constexpr uint32_t kStepperBytes = 32;
inline constexpr uint32_t kPercentBytes = 16;

// The translation of an English text; "" for null.
inline const char* localised(const char* english) { return english ? l10nLookup(l10nHash(english), english) : ""; }

// The localised pattern with its {name} arguments filled, cut to `capacity` bytes less the NUL.
std::string formatted(uint32_t capacity, const char* english, std::initializer_list<L10nArg> args);
// A text cut to `capacity` bytes less the NUL, on a whole UTF-8 sequence.
std::string cut(uint32_t capacity, const std::string& text);

inline L10nArg textArg(const char* name, const std::string& text) { return L10nArg{name, 0, text.c_str(), 0}; }
inline L10nArg numberArg(const char* name, int64_t n) { return L10nArg{name, 1, nullptr, n}; }

}  // namespace tvu::prefs
