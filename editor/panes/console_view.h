// tvu::ConsoleView (view kind 6): what the running game prints, warns and fails
// with, grouped by run under a header each. Older runs fold by themselves and
// the latest stays open; a filter shows everything, only printed output, or only
// warnings and problems. Lines carry their frame, repeats show as a badge, a line
// with a source location links to the code editor, and a problem offers "Go to
// Line" and "Show Frame". The pane follows the end while new lines arrive until
// the person scrolls up. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/panes/console_rows.h"
#include "editor/panes/console_words.h"
#include "editor/panes/game_pane.h"

namespace tvu {

class ConsoleView final : public GamePane {
 public:
  using Row = ConsoleRow;
  using Header = ConsoleHeader;

  // Target tags, beside the base's kind and "More".
  enum Tag : uint32_t {
    kTagGoToLine = 8,
    kTagFilterSegment = 16,
    kTagRun = 17,
    kTagSource = 18,
    kTagShowFrame = 19,
    kTagFilterMenu = 43,
  };
  // Menu rows: the console menu's own and the filter menu's.
  enum MenuRow : uint32_t { kMenuClear = 1, kMenuAll = 10, kMenuOutput = 11, kMenuProblems = 12 };
  // A target's index for a line: run index × 65536 + line index.
  static constexpr uint32_t kLineStride = 65536;
  // The bytes of the caller's buffer for the problems label.
  static constexpr uint32_t kLabelBuffer = 64;

  ~ConsoleView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  void scrollMoved() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t action) override;
  void menuChosen(uint32_t id) override;
  const char* accessName() const override { return title(); }
  uint32_t commandState(const char* command, const char** reason) const override;

  // ---- GamePane operations ----
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Console; }
  float barHeight() const override;

  bool runFolded(uint32_t run, bool isLast) const;
  void buildRows();
  Header header(const kit::Painter& p, uint32_t run, bool open) const;
  // labels[0] "All", labels[1] "Output", labels[2] the problems label written into `buffer`.
  void filterLabels(char* buffer, uint32_t size, const char* labels[3]) const;

  uint32_t filter = kConsoleAll;
  std::vector<uint32_t> unfolded;
  std::vector<uint32_t> folded;
  bool follow = true;
  uint32_t newestRun = 0;  // the number of the newest run seen, 0 for none
  std::vector<Row> rows;
  float rowsTop = 0;
  float filterWidth = 0;

 private:
  kit::Painter measurer() const;
  float rowTop(const Row& row) const { return rowsTop + row.y - scrollY; }
  // The line a target's index names, or null when it names none any more.
  const game::ConsoleLine* lineAt(uint32_t index) const;
  void layoutFilter(float left, float right);
  void layoutRowTargets();
  void toggleRun(uint32_t runIndex, uint32_t action);
  void openFilterMenu(const Target& target);
  void openConsoleMenu(const Target& target);
  void followEnd();
  // Disables "Show Frame" where its frame is no longer recorded; a key of the buttons' states.
  uint64_t refreshShowFrame();
  uint64_t barKey() const;
  void drawFilter(CommandBuffer& commands);
  void drawContent(CommandBuffer& commands);
  // The empty console's words, from `top` down.
  void drawEmpty(const kit::Painter& p, float top);
  void drawHeader(const kit::Painter& p, const Row& row, float top);
  void drawLine(const kit::Painter& p, const Row& row, float top);
  void drawDetail(const kit::Painter& p, const Row& row, float top);
  void drawDangerBar(const kit::Painter& p, float top, float bottom);
  void drawButtons(const kit::Painter& p);
};

}  // namespace tvu
