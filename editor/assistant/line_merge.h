// Lines of text compared, merged three ways and counted: what the file tools
// need to write over an older version without losing the person's newer edit,
// and to say how many lines a change added and removed. Lines are split at the
// line feed byte and keep it; nothing here knows an encoding.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::mcp {

// The largest diff table (base lines times other lines) worth filling: 16
// million 4-byte cells, 64 MB; a larger merge is refused instead.
inline constexpr uint64_t kMaxDiffCells = 16'000'000;

// Base lines [start, end) replaced by `lines`; start == end inserts before
// base line `start`, no lines deletes.
struct Hunk {
  uint64_t start = 0;
  uint64_t end = 0;
  std::vector<std::string_view> lines;
};

// The text cut after every line feed; a rest after the last one is a last
// piece. Joining the pieces gives the text back.
std::vector<std::string_view> splitLines(std::string_view text);

// The changes that turn `base` into `other`, in order; false, with nothing
// appended, when the table would exceed kMaxDiffCells.
bool hunks(const std::vector<std::string_view>& base, const std::vector<std::string_view>& other,
           std::vector<Hunk>& out);

// Line range of the theirs text (from 1) where two edits collided.
struct Conflict {
  uint64_t first = 0;
  uint64_t last = 0;
};

// Both edits of `base` applied together: true with the merged text. False when
// they touch the same lines (`conflict` names them in theirs) or a diff is too
// large (`conflict` left as the caller set it).
bool merge3(std::string_view base, std::string_view mine, std::string_view theirs, std::string& merged,
            Conflict& conflict);

// How many times each line occurs, line feeds left out; a rest after the last
// line feed counts only when it is not empty.
std::map<std::string_view, int64_t> lineCounts(std::string_view bytes);

// Lines added and removed, in any order: moving a line counts nothing.
void lineDelta(std::string_view before, std::string_view after, int32_t& added, int32_t& removed);

}  // namespace tvu::mcp
