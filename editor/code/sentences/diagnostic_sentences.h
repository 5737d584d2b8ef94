// The beginner's sentence of every diagnostic code, in the interface language
// and in English: the code view shows it, and so does everything that tells a
// person why the scripts did not compile (the run's console, tavlo-run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::code {

// Asset diagnostics, found in the text beside the script diagnostics.
inline constexpr uint16_t kAssetUnknownName = 0xFE01;
inline constexpr uint16_t kAssetNoAnimation = 0xFE02;
inline constexpr uint16_t kAssetTileAndAnimation = 0xFE03;

// The sentence of a code; English while this thread's English switch is on.
std::string diagnostic_sentence(uint16_t code, std::string_view detail);
// The same sentence in English, whatever the interface language.
std::string diagnostic_english(uint16_t code, std::string_view detail);

// A compile error in the front end's words, "expected ':'" or "expected ':' -
// newline", as the sentence of its diagnostic code (in English when asked);
// a message that is no diagnostic's comes back as it is.
std::string diagnostic_sentence_of_message(std::string_view message, bool english);

}  // namespace tvu::code
