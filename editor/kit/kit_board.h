// tvu::KitBoard: the scrolling board that shows every control of the UI kit in
// each of its states, with live controls that can be clicked, chosen, typed
// into and reset. It is the visual reference of the kit; its state lives only
// in the view.
#pragma once

#include <cstdint>

#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

class KitBoard : public View {
 public:
  static constexpr uint32_t kSectionCount = 6;
  static constexpr uint32_t kFirstSectionLayer = 100;
  static constexpr uint32_t kIndicatorLayer = 200;
  static constexpr uint32_t kNameCapacity = 128;
  // A short game title; the name field starts with it.
  static constexpr const char* kSampleTitle = "Moon Garden";

  // Control numbers, kept in a target's first data word.
  enum Control : uint32_t {
    kNoControl = 0,
    kRun = 1,
    kShare = 2,
    kShowAll = 3,
    kDelete = 4,
    kMore = 5,
    kGrid = 6,
    kExport = 7,
    kWave = 8,
    kPanel = 9,
    kTool = 10,
    kSwatch = 11,
    kRow = 12,
    kNameField = 13,
    kSheetClose = 14,
    kBannerReload = 15,
    kBannerDismiss = 16,
    kHintGotIt = 17,
    kEmptyNew = 18
  };

  // Rows of the More menu.
  enum MenuRow : uint32_t { kMenuShowGrid = 1, kMenuReset = 2 };

  KitBoard();
  ~KitBoard() override;

  void layout() override;
  void build(double now) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override { return "Kit"; }

  // Adds a target in a section's layer with its control number, second data word and flags.
  int32_t control(int32_t parent, uint32_t section, uint32_t role, const char* name, const char* label, float x0,
                  float y0, float x1, float y1, uint32_t actions, uint32_t number, uint32_t word, uint32_t flags);
  uint64_t sectionKey(uint32_t section) const;
  void drawSection(uint32_t section, CommandBuffer& buffer);

  uint8_t running = 0;
  uint8_t grid = 1;
  uint32_t wave = 0;
  int32_t panel = -1;
  uint32_t tool = 0;
  uint32_t swatch = 8;
  uint32_t row = 1;
  uint8_t editing = 0;
  char name[kNameCapacity] = {};
  uint8_t banner = 1;
  uint8_t hint = 1;
  uint32_t activations = 0;
  uint32_t lastControl = 0;
  float margin = 24;
  float sections[kSectionCount][4] = {};
  // layout positions
  float galleryTop = 0;
  float listTop = 0;
  float sheetRect[4] = {};
  float hintRect[4] = {};
  float emptyRect[4] = {};
  float errorFieldTop = 0;

 private:
  kit::Painter painterFor(CommandBuffer& buffer) const;
  // Each lays out one section's controls from `top` and returns where its content ends.
  float layoutButtons(int32_t group, float left, float right, float top);
  float layoutSegments(int32_t group, float left, float right, float top);
  float layoutTools(int32_t group, float left, float right, float top);
  float layoutList(int32_t group, float left, float right, float top);
  float layoutFields(int32_t group, float left, float right, float top);
  float layoutContainers(int32_t group, float left, float right, float top);
  void drawButtons(const kit::Painter& p);
  void drawSegments(const kit::Painter& p);
  void drawTools(const kit::Painter& p);
  void drawList(const kit::Painter& p);
  void drawFields(const kit::Painter& p);
  void drawContainers(const kit::Painter& p);
  // The target of a name, or null.
  const Target* targetNamed(const char* targetName) const;
  kit::State stateNamed(const char* targetName) const;

  CommandBuffer scratch;  // controls drawn while laying out, to learn their rectangles
};

}  // namespace tvu
