// The console pane's words: run titles, the folded run's line count, the filter
// labels with the problems count, and the label of a line's source link. They
// only read the session's console records.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "editor/project/console_records.h"

namespace tvu {

// The console's three filters, in the order of their labels.
enum ConsoleFilter : uint32_t { kConsoleAll = 0, kConsoleOutput = 1, kConsoleProblems = 2 };
inline constexpr uint32_t kConsoleFilterCount = 3;

// Bytes of a line's text that its source link's label keeps before "…".
inline constexpr uint32_t kSourceLabelTextBytes = 48;

// Whether a line of this kind shows under the filter.
bool consoleShows(uint32_t filter, uint8_t kind);

// "Run {number} · {time} · running", "… · stopped after {seconds} s", "… · stopped
// at an error" or "… · restarted after {seconds} s", the start time as "%H:%M",
// in UTC while the host clock is fixed and in local time otherwise.
std::string runTitle(const game::ConsoleRun& run);
// "{count} line" or "{count} lines".
std::string runLineCount(uint32_t count);

// Every run's problem count plus its warning lines.
uint32_t consoleProblemCount(const std::deque<game::ConsoleRun>& runs);
// "All", "Output", and "Problems" or "Problems {count}" when the count is above 0.
std::string consoleFilterLabel(uint32_t filter, uint32_t problemCount);

// "%s:%u": the module and the line the link goes to.
std::string sourceWords(const game::ConsoleLine& line);
// "Go to {module}, line {line}: {text}", the text cut at a character boundary to at
// most 48 bytes and followed by "…" when it was longer.
std::string sourceLinkLabel(const game::ConsoleLine& line);
// "Show Frame {frame}" with the frame already in words.
std::string showFrameLabel(std::string_view frameText);
// "×%u".
std::string repeatBadge(uint32_t count);

}  // namespace tvu
