// The console pane's rows and the measures they take.
#include "editor/panes/console_rows.h"

#include <algorithm>
#include <cstring>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/panes/console_words.h"
#include "editor/panes/frame_words.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Measures the console and stacks it into rows from the top down. consoleRows walks the runs, asks
// runFolded which are open, adds a header for each run, and for an open one the shown lines with a
// problem's detail and buttons. A row's height comes from the same functions that give text spans
// and button stacking, so what is placed in a row must be worked out with the same painter,
// density and width. Nothing is kept between calls; a change of any input needs the rows built
// again.
constexpr float kHeaderSideRoom = 36;     // the chevron on the left, the margin on the right
constexpr float kLeastTextRoom = 40;
constexpr float kCountGap = 8;            // between the title's last line and the line count
constexpr float kPrintX = 52;             // a print's text, after the frame
constexpr float kWarningX = 70;           // a warning's or problem's text, after the frame and the icon
constexpr float kTextGap = 8;             // before the repeat badge and the source label
constexpr float kDetailSideRoom = 78;
constexpr float kTouchLinkRow = 44;       // a touch row with a source link is at least this high

bool contains(const std::vector<uint32_t>& list, uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool touch(const kit::Painter& p) { return p.density == kit::Density::Touch; }

// When the wrap gives no lines, one span of length zero stands in, so callers can take lines - 1
// as an index. starts and lengths must hold kConsoleWrapLines entries each.
uint32_t wrapped(const kit::Painter& p, kit::TypeRole role, float wrapWidth, const std::string& text,
                 uint32_t* starts, uint32_t* lengths) {
  const uint32_t n =
      kit::wrap(p, kit::type(role, p.density), text.c_str(), wrapWidth, starts, lengths, kConsoleWrapLines);
  if (n > 0) return n;
  starts[0] = 0;
  lengths[0] = 0;
  return 1;
}

}  // namespace

bool runFolded(uint32_t number, bool isLast, const std::vector<uint32_t>& unfolded,
               const std::vector<uint32_t>& folded) {
  if (contains(folded, number)) return true;
  return !isLast && !contains(unfolded, number);
}

ConsoleHeader consoleHeader(const kit::Painter& p, float width, const game::ConsoleRun& run, bool open) {
  ConsoleHeader h;
  h.title = runTitle(run);
  const kit::Type bold = kit::labelBold(p.density);
  const float room = std::max(width - kHeaderSideRoom, kLeastTextRoom);
  const float titleWidth = p.measure(bold, h.title.c_str()).width;
  float countWidth = 0;
  if (!open) {
    h.count = runLineCount(static_cast<uint32_t>(run.lines.size()));
    countWidth = p.measure(kit::type(kit::TypeRole::Caption, p.density), h.count.c_str()).width + kCountGap;
  }
  const auto size = static_cast<uint32_t>(h.title.size());
  h.starts[0] = 0;
  h.lengths[0] = size;
  // Title and count that fit on one line need no wrapping. With a width of 300 the room is 264: a
  // title of 200 and a count of 60 plus the gap of 8 come to 268, so the code goes on, the wrap
  // gives one line, and the count gets a line of its own.
  if (titleWidth + countWidth <= room) return h;
  uint32_t starts[2] = {};
  uint32_t lengths[2] = {};
  const uint32_t n = kit::wrap(p, bold, h.title.c_str(), room, starts, lengths, 2);
  h.lines = n >= 2 ? 2 : 1;
  if (h.lines == 2) {
    h.starts[0] = starts[0];
    h.lengths[0] = lengths[0];
    // The second line holds the rest of the title, however long.
    h.starts[1] = starts[1];
    h.lengths[1] = size - starts[1];
  }
  if (!open) {
    const uint32_t last = h.lines - 1;
    const float lastWidth = p.measure(bold, h.title.c_str() + h.starts[last], h.lengths[last]).width;
    h.countOwnLine = h.lines == 1 || lastWidth + countWidth > room;
  }
  return h;
}

float consoleHeaderHeight(const kit::Painter& p, const ConsoleHeader& header) {
  const float least = touch(p) ? 44 : 28;
  const uint32_t lines = header.lines + (header.countOwnLine ? 1 : 0);
  if (lines <= 1) return least;
  const TVUTextMetrics box = p.measure(kit::labelBold(p.density), "Ag");
  // Two lines with an ascent of 12 and a descent of 4 give 2 * 18 + 8 = 44.
  return std::max(static_cast<float>(lines) * (box.ascent + box.descent + 2) + 8, least);
}

float detailWrapWidth(float width) { return std::max(width - kDetailSideRoom, kLeastTextRoom); }

float repeatBadgeWidth(const kit::Painter& p, const game::ConsoleLine& line) {
  if (line.count <= 1) return 0;
  const std::string badge = repeatBadge(line.count);
  return kConsoleBadgePad + p.measure(kit::type(kit::TypeRole::Caption, p.density), badge.c_str()).width +
         kConsoleBadgePad;
}

float repeatBadgeHeight(kit::Density density) { return density == kit::Density::Touch ? 22 : 16; }

ConsoleLineText consoleLineText(const kit::Painter& p, float width, const game::ConsoleLine& line) {
  ConsoleLineText out;
  out.x0 = line.kind == game::ConsoleLine::kPrint ? kPrintX : kWarningX;
  // Works inward from the right edge. A warning in a width of 300 with a source label of 60 and no
  // badge has its text from 70 to 300 - 12 - 60 - 8 = 220.
  float right = width - kConsoleSourceRight;
  if (!line.module.empty() && line.line > 0) {
    const std::string source = sourceWords(line);
    right -= p.measure(kit::type(kit::TypeRole::Caption, p.density), source.c_str()).width + kTextGap;
  }
  const float badge = repeatBadgeWidth(p, line);
  if (badge > 0) right -= badge + kTextGap;
  // The text keeps at least 40 even where the labels leave less, so the wrap width stays positive.
  out.x1 = std::max(right, out.x0 + kLeastTextRoom);
  out.lines = wrapped(p, kit::TypeRole::Mono, out.x1 - out.x0, line.text, out.starts, out.lengths);
  // What did not fit in the lines kept goes on the last one, which is cut short where it ends.
  const uint32_t last = out.lines - 1;
  out.lengths[last] = static_cast<uint32_t>(line.text.size()) - out.starts[last];
  return out;
}

uint32_t detailLines(const kit::Painter& p, float width, const std::string& text, uint32_t* starts,
                     uint32_t* lengths) {
  return wrapped(p, kit::TypeRole::Caption, detailWrapWidth(width), text, starts, lengths);
}

// Adds up the same widths, left edge and gap that the buttons are placed with. A row's height
// follows from the answer, so placing must ask with the same width and frame text.
bool actionsStacked(const kit::Painter& p, float width, std::string_view frameText) {
  const char* goTo = l10nLookup(l10nHash("Go to Line"), "Go to Line");
  const std::string show = showFrameLabel(frameText);
  const float first = kit::buttonWidth(p, kit::ButtonKind::Secondary, goTo, kit::Icon::None, false);
  const float second = kit::buttonWidth(p, kit::ButtonKind::Secondary, show.c_str(), kit::Icon::None, false);
  return kActionsLeft + first + kActionsGap + second > width - 8;
}

float consoleLineHeight(kit::Density density) { return density == kit::Density::Touch ? 30 : 24; }
float consoleButtonHeight(kit::Density density) { return kit::sizes(density).smallButtonHeight; }

float consoleRows(const kit::Painter& p, const std::deque<game::ConsoleRun>& runs, const ConsoleRowsInput& input,
                  std::vector<ConsoleRow>& rows) {
  rows.clear();
  // Stands in for a list that was not given, so the references below have something that outlives
  // the call.
  static const std::vector<uint32_t> none;
  const std::vector<uint32_t>& unfolded = input.unfolded ? *input.unfolded : none;
  const std::vector<uint32_t>& folded = input.folded ? *input.folded : none;
  const float lineHeight = consoleLineHeight(p.density);
  const float button = consoleButtonHeight(p.density);
  uint32_t starts[kConsoleWrapLines];
  uint32_t lengths[kConsoleWrapLines];
  float y = 0;
  const auto add = [&](uint8_t kind, uint32_t run, uint32_t line, float height) {
    rows.push_back(ConsoleRow{kind, run, line, y, height});
    y += height;
  };
  for (uint32_t r = 0; r < runs.size(); ++r) {
    const game::ConsoleRun& run = runs[r];
    const bool open = !runFolded(run.number, r + 1 == runs.size(), unfolded, folded);
    add(ConsoleRow::kHeader, r, 0, consoleHeaderHeight(p, consoleHeader(p, input.width, run, open)));
    if (!open) continue;
    for (uint32_t i = 0; i < run.lines.size(); ++i) {
      const game::ConsoleLine& line = run.lines[i];
      // A line the filter hides takes its detail and buttons with it, while the run's header
      // stays. Rows keep positions in the unfiltered lists, so they can index the session's runs
      // directly.
      if (!consoleShows(input.filter, line.kind)) continue;
      float height = lineHeight * static_cast<float>(consoleLineText(p, input.width, line).lines);
      // One touch line of 30 grows to 44; two lines, 60, stay as they are.
      if (touch(p) && !line.module.empty() && line.line > 0) height = std::max(height, kTouchLinkRow);
      add(ConsoleRow::kLine, r, i, height);
      if (line.kind != game::ConsoleLine::kProblem) continue;
      if (!line.detail.empty()) {
        add(ConsoleRow::kDetail, r, i,
            lineHeight * static_cast<float>(detailLines(p, input.width, line.detail, starts, lengths)));
      }
      const bool stacked = actionsStacked(p, input.width, frameWords(line.firstFrame));
      // The 4 stands between stacked buttons and the 8 is padding above and below: buttons of 24
      // make 60 stacked, 32 side by side.
      add(ConsoleRow::kActions, r, i, stacked ? 2 * button + 4 + 8 : button + 8);
    }
  }
  return y;
}

}  // namespace tvu
