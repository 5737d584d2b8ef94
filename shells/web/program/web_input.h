// The browser's keyboard, mouse, touch and gamepads as the engine's input: the page's
// events keep the current state, and each tick reads it into its record the way
// the desktop player reads SDL's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input_record.h"
#include "shells/desktop/input_events.h"
#include "shells/desktop/input_pointer.h"

class WebInput {
 public:
  // Listens on the window (keys) and on the canvas named by `canvas` ("#canvas").
  void listen(const char* canvas);

  // One tick's raw record: `drawable` is the canvas in device pixels, `scene` the game's size.
  void fill(TvInputData& record, const TvInputData& previous, TvVector2i drawable, TvVector2i scene);

  // Event side, called by the page's listeners.
  void setKey(int key, bool down);
  void addText(const char* utf8);
  void setPointer(double cssX, double cssY, std::uint32_t buttonMask);
  // Whether the pointer is over the canvas (between its mouseenter and mouseleave).
  void setOverCanvas(bool over) { overCanvas_ = over; }
  // A turn of the wheel in notches, positive away from the player.
  void addWheel(double notches);
  void setFingers(std::vector<FingerSample> fingers) { fingers_ = std::move(fingers); }
  const char* canvas() const { return canvas_.c_str(); }

 private:
  void readGamepads(TvGamepadState (&pads)[kTvGamepads]);

  std::string canvas_;
  bool keys_[kTvKeySlots] = {};
  EventInput events_;  // the text typed and the wheel turned since the last tick
  double pointerX_ = 0;  // CSS pixels from the canvas's top-left corner
  double pointerY_ = 0;
  bool overCanvas_ = false;
  std::uint32_t buttons_ = 0;  // in the mask's layout (input_pointer.h)
  std::vector<FingerSample> fingers_;  // positions as fractions of the canvas
};
