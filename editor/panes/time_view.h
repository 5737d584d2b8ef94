// tvu::TimeView (view kind 3): the scrubber of the recorded frames. A track spans
// the frames the session keeps, with ticks, marks where the current run printed or
// failed and a playhead at the frame shown; pressing or dragging on it shows that
// frame (pausing a running game). The bar steps a frame back or forward and goes
// back to live. While a script value is followed, a lane under the track marks
// the frames where it changed and steps from change to change. Main thread only.
#pragma once

#include <cstdint>

#include "editor/panes/game_pane.h"

namespace tvu {

class TimeView final : public GamePane {
 public:
  enum Tag : uint32_t {
    kTagTrack = 10,
    kTagPrevious = 11,
    kTagNext = 12,
    kTagLive = 13,
    kTagPreviousChange = 41,
    kTagNextChange = 42,
  };

  ~TimeView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t action) override;
  const char* accessName() const override { return title(); }

  // ---- GamePane operations ----
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Time; }

  bool hasLane() const;
  float laneHeight() const;
  void trackRect(float rect[4]) const;
  uint32_t frameAtX(float x) const;

  bool scrubbing = false;

 private:
  // A run has started and not been stopped.
  bool hasEngine() const;
  // The recorded frame shown, or the current frame while live.
  uint32_t frameShown() const;
  bool pastShown() const;
  void kept(uint32_t* first, uint32_t* last) const;
  void show(uint32_t frame);
  void stepBy(int32_t direction);
  // Sets the track's range and value, and disables the lane's buttons where no
  // change lies that way; a key of the buttons' states.
  uint64_t refreshTargets();
  void drawBarLayer(CommandBuffer& commands);
  void drawContent(CommandBuffer& commands);
  void drawLane(const kit::Painter& p, uint32_t first, uint32_t last);
};

}  // namespace tvu
