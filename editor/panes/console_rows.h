// The console pane's rows: which runs fold, how high a run's header is, how many
// lines a warning, a problem or its detail wraps to, whether a problem's two
// buttons stack, and the rows of the whole console stacked from the top. The
// pane lays out and draws from these; they measure through the kit's painter.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/project/console_records.h"

namespace tvu {

inline constexpr uint32_t kConsoleWrapLines = 4;  // most lines of a line's text or a detail
inline constexpr float kConsoleSourceRight = 12;  // a line's source label ends this far from the right
inline constexpr float kConsoleBadgePad = 5;      // inside the repeat badge, each side

struct ConsoleRow {
  enum Kind : uint8_t { kHeader = 0, kLine = 1, kDetail = 2, kActions = 3 };
  uint8_t kind = kHeader;
  uint32_t run = 0;   // position in the session's run list
  uint32_t line = 0;  // position in the run's lines; 0 for a header
  float y = 0;        // from the top of the first row
  float height = 0;
};

// One run's header as it is laid out and drawn.
struct ConsoleHeader {
  std::string title;
  std::string count;   // the line count of a folded run, else empty
  uint32_t lines = 1;  // title lines: 1 or 2
  uint32_t starts[2] = {};
  uint32_t lengths[2] = {};
  bool countOwnLine = false;
};

// What the rows depend on besides the console itself.
struct ConsoleRowsInput {
  float width = 0;  // the view's width
  uint32_t filter = 0;
  const std::vector<uint32_t>* unfolded = nullptr;  // run numbers opened by hand
  const std::vector<uint32_t>* folded = nullptr;    // run numbers folded by hand
};

// Where a line's text stands: from `x0` (after the frame, and the icon of a warning
// or problem), wrapped before `x1` so that the repeat badge and the source label keep
// their room at the right, in 1 to 4 lines; the last line holds the rest of the text.
struct ConsoleLineText {
  float x0 = 0;
  float x1 = 0;
  uint32_t lines = 1;
  uint32_t starts[kConsoleWrapLines] = {};
  uint32_t lengths[kConsoleWrapLines] = {};
};

// Folded by hand; else any run but the last folds unless opened by hand.
bool runFolded(uint32_t number, bool isLast, const std::vector<uint32_t>& unfolded,
               const std::vector<uint32_t>& folded);

ConsoleHeader consoleHeader(const kit::Painter& p, float width, const game::ConsoleRun& run, bool open);
float consoleHeaderHeight(const kit::Painter& p, const ConsoleHeader& header);
// A printed, warned or failed line's text in a view of that width.
ConsoleLineText consoleLineText(const kit::Painter& p, float width, const game::ConsoleLine& line);
// The repeat badge's pill: its width (0 for a line said once) and its height.
float repeatBadgeWidth(const kit::Painter& p, const game::ConsoleLine& line);
float repeatBadgeHeight(kit::Density density);
// Wrapped lines (1 to 4) of a problem's detail; `starts` and `lengths` hold room for 4 each.
uint32_t detailLines(const kit::Painter& p, float width, const std::string& text, uint32_t* starts, uint32_t* lengths);
float detailWrapWidth(float width);
// Whether "Go to Line" and "Show Frame {frame}" stand one above the other.
bool actionsStacked(const kit::Painter& p, float width, std::string_view frameText);
// A print's line height (24 pointer, 30 touch) and a problem's button height.
float consoleLineHeight(kit::Density density);
float consoleButtonHeight(kit::Density density);

// Fills `rows` from the console, stacked without gaps; returns their total height.
float consoleRows(const kit::Painter& p, const std::deque<game::ConsoleRun>& runs, const ConsoleRowsInput& input,
                  std::vector<ConsoleRow>& rows);

}  // namespace tvu
