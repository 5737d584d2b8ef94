// What a player's shell hears of only as events between two ticks, the text typed
// and the wheel's turns, kept by the rules every host follows (engine/host_input.h)
// until the tick's record takes them. Free of SDL, so the web shell keeps them too.
#pragma once

#include <string>
#include <string_view>

#include "engine/input_record.h"

class EventInput {
 public:
  // Text as typed, in UTF-8.
  void addText(std::string_view utf8);
  // A turn of the wheel in notches (a fraction from a trackpad), positive away from the player.
  void addWheel(float notches);
  // Writes what was kept into the tick's record and starts over.
  void handOn(TvInputData& record);

 private:
  std::string text_;  // waiting for the next tick
  float wheel_ = 0;   // scroll points since the last tick
};
