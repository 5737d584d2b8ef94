// Grapheme-cluster steps and the character tables the code editor needs: which
// characters attach to the one before, which are drawn two cells wide, and the
// word/space/punctuation classes of word motion and whole-word find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tvu::code {

enum CharClass : int { kWordClass = 0, kSpaceClass = 1, kPunctuationClass = 2 };

bool is_extender(uint32_t code_point);
bool is_regional_indicator(uint32_t code_point);
// The next cluster boundary after byte i (the length at or past the end).
size_t next_cluster(std::string_view bytes, size_t i);
// The start of the cluster that ends at byte i.
size_t prev_cluster(std::string_view bytes, size_t i);
bool is_wide(uint32_t code_point);
int char_class(uint32_t code_point);

}  // namespace tvu::code
