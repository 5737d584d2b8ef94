// The edits that make one script name an edited copy instead of a pack file:
// string literals that name the pack file replaced, and, for a cut, the call's
// tile argument that picked the cut frame removed. Kept apart from the project
// walk so that the scan can be checked on any text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::credits {

// Bytes [start, end) of the script become `text`.
struct TextEdit {
  size_t start = 0;
  size_t end = 0;
  std::string text;
};

struct ScriptRewrite {
  std::string_view oldBase;  // the pack file without its extension, folder kept
  std::string_view oldName;  // the pack file's project name
  std::string_view newBase;  // what a matching literal names instead
  bool cut = false;          // only literals in a call whose tile argument is the frame below
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// The edits in ascending order, none overlapping another.
std::vector<TextEdit> scriptEdits(std::string_view text, const ScriptRewrite& rewrite);
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits);

}  // namespace tvu::credits
