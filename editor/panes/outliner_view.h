// tvu::OutlinerView (view kind 4): the entities of the World the game shows (live,
// or the recorded frame shown) as an indented tree, each row naming the entity,
// its layer and its components. A filter field narrows the list by name, and
// pressing a row picks that entity in the session for the inspector and the
// preview to follow. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/panes/game_pane.h"
#include "editor/panes/outliner_list.h"

namespace tvu {

class OutlinerView final : public GamePane {
 public:
  using Row = OutlinerRow;

  enum Tag : uint32_t { kTagRow = 14, kTagFilter = 15 };

  ~OutlinerView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool activate(const Target& target, uint32_t action) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override { return title(); }

  // ---- GamePane operations ----
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Outliner; }

  // Lists the shown World's entities again.
  void list();

  std::string filterText;
  std::vector<Row> rows;
  uint32_t listedGeneration = 0;

 private:
  float rowHeight() const { return touch ? 44 : 36; }
  float fieldHeight() const { return kit::sizes(density()).fieldHeight; }
  float rowsTop() const { return barSize + 8 + fieldHeight() + 30; }
  void drawContent(CommandBuffer& commands);
  void drawRow(const kit::Painter& p, const Target& target);
};

}  // namespace tvu
