// tvu::InspectorView (view kind 5): the picked entity at the frame shown, each
// field with its change since the frame before (Entity tab); the running
// script's recorded globals by module, unfolding, followed and copied (Values
// tab); and the project's tunes as sliders and switches that change the running
// game live and write the script when the drag ends (Mechanics tab).
//   inspector_layout.cpp  description of the entity, tabs, Entity and Mechanics layout, layout key
//   inspector_draw.cpp    the bar, tab strip and content layers
//   inspector_input.cpp   tabs, tune presses and drags, the Values tab's actions
//   inspector_values.cpp  the Values tab's description of the history
//   inspector_values_view.cpp  the Values tab's layout, drawing and menu
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/panes/game_pane.h"
#include "editor/project/entity_rows.h"
#include "editor/settings/tunes.h"

namespace tvu {

class InspectorView : public GamePane {
 public:
  enum TabCode : uint8_t { kTabEntity = 0, kTabMechanics = 1, kTabValues = 2 };
  enum Tag : uint32_t {
    kTagFilter = 15,
    kTagTab = 34,
    kTagSlider = 35,
    kTagSwitch = 36,
    kTagValue = 37,
    kTagOpen = 38,
    kTagEntity = 39,
    kTagMechanicsLink = 40
  };
  static constexpr uint32_t kGroupTabs = 5;
  enum Layer : uint32_t { kLayerBar = 1, kLayerContent = 2, kLayerTabs = 5 };
  // The value menu's rows.
  enum ValueMenuRow : uint32_t { kMenuPrevious = 1, kMenuNext = 2, kMenuCopyValue = 3, kMenuCopyName = 4, kMenuShowInCode = 5 };
  // Open-request kind that asks the host to copy a text.
  static constexpr uint32_t kOpenCopyText = 7;
  // Element rows shown under one unfolded container.
  static constexpr uint32_t kElementRows = 200;

  struct TuneRow {
    uint32_t group = 0;
    uint32_t tune = 0;
  };

  struct ValueRow {
    uint8_t kind = 0;  // 0 module header, 1 value, 2 folder, 3 note
    uint8_t depth = 0;
    bool open = false;
    bool expandable = false;
    bool changedHere = false;
    bool dim = false;
    bool tooLarge = false;
    bool tune = false;
    bool pickable = false;
    std::string key;
    std::string name;
    std::string valueText;
    std::string changeText;
    std::string detail;
    std::string summary;
    std::string module;
    uint64_t entity = 0;
    bool entityAlive = false;
    float y = 0;
  };

  InspectorView() = default;
  ~InspectorView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override;
  void attachGame(game::Session* session) override;

  // ---- game pane operations ----
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Inspector; }
  bool scrolls() const override { return true; }
  float contentTop() const override { return scrollTop; }

  // ---- Entity and Mechanics tabs ----
  void describe();
  void describeFields();
  void layoutTargets();
  float layoutTunes(float y);
  double tuneValue(uint32_t row) const;
  // `time`: the event's, in seconds; the running game follows at most every 0.05 s.
  void tuneAt(const Target& target, float x, double time);

  // ---- Values tab ----
  bool isOpen(const std::string& key) const;
  void toggle(const std::string& key, bool group);
  void describeValues();
  void layoutValues();
  bool rowShows(float y) const;
  void buildValuesHead(const kit::Painter& painter);
  void buildValues(const kit::Painter& painter, CommandBuffer& commands);
  void valueMenu(int32_t row, float x, float y);

  // The frame shown (the recorded one, or the live one) and whether it lies in the past.
  uint32_t shownFrame() const;
  bool showsPast() const;

  uint8_t tab = kTabEntity;
  std::vector<uint8_t> tabs;
  std::vector<mechanics::TuneGroup> tuneGroups;
  std::vector<TuneRow> tuneRows;
  std::vector<float> groupTops;
  mechanics::TuneDrag drag;
  uint32_t dragRow = 0;
  float scrollTop = kFirstBarSize;
  std::vector<game::EntityField> fields;
  uint32_t describedGeneration = 0;
  uint64_t fieldsHash = 0;
  float nameBaseline = 0, entityCaptionTop = 0, noteTop = 0;
  std::vector<float> fieldTops;
  std::vector<std::string> noteLines, entityCaptionLines;

  std::vector<ValueRow> valueRows;
  std::vector<std::string> openPaths;
  std::vector<std::string> closedGroups;
  uint32_t valuesGeneration = 0;
  uint64_t valuesKey = 0;
  bool valuesAvailable = false;
  std::string valueFilter;
  std::string valuesCaption;
  std::vector<std::string> valuesCaptionLines;
  float valuesCaptionTop = 0;
  float valuesTop = 0;
  int32_t menuRow = -1;

 private:
  kit::Painter measurer() const;
  int32_t addTarget(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
                    float y1, uint32_t actions, uint32_t group, uint32_t tag, uint32_t index);
  void layoutEntity();
  void layoutTabs();
  void drawTabs();
  void drawContent();
  void drawEntity(const kit::Painter& p);
  void drawTunes(const kit::Painter& p);
  bool tuneRowValid(uint32_t row) const;
  void pressTune(const Target& target, uint32_t how);
  bool activateValue(const Target& target);
  void showInCode(const ValueRow& row);
};

// A text shortened in the middle to a start, "…" and an end (cut at UTF-8
// character boundaries) until it fits the width; the text itself when it fits.
std::string middleShortened(const kit::Painter& p, kit::Type type, const std::string& text, float width);

}  // namespace tvu
