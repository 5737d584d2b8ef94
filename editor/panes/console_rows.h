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

inline constexpr uint32_t kConsoleWrapLines = 4;  // most lines of a warning's text or a detail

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

// Folded by hand; else any run but the last folds unless opened by hand.
bool runFolded(uint32_t number, bool isLast, const std::vector<uint32_t>& unfolded,
               const std::vector<uint32_t>& folded);

ConsoleHeader consoleHeader(const kit::Painter& p, float width, const game::ConsoleRun& run, bool open);
float consoleHeaderHeight(const kit::Painter& p, const ConsoleHeader& header);
// Wrapped lines (1 to 4) of a warning's or problem's text and of a problem's detail;
// `starts` and `lengths` hold room for 4 each.
uint32_t warningLines(const kit::Painter& p, float width, const std::string& text, uint32_t* starts, uint32_t* lengths);
uint32_t detailLines(const kit::Painter& p, float width, const std::string& text, uint32_t* starts, uint32_t* lengths);
float warningWrapWidth(float width);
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
