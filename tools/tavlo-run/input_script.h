// A run's scripted input: a text file of lines "TICKS INPUT ARGS", TICKS being one
// tick T or an inclusive range T-U (ticks count from 0), and INPUT one of
//   key NAME | mouse left|middle|right | pointer X Y | wheel D | text TEXT |
//   touch ID X Y | pad P BUTTON [VALUE] | stick P left|right X Y
// with the scripts' own key and gamepad button names. Blank lines and lines whose
// first character that is not blank is "#" are skipped. The player turns the lines
// into each tick's raw input record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_records.h"
#include "engine/input_record.h"

namespace tavlo_run {

enum class InputKind : std::uint8_t { Key, Mouse, Pointer, Wheel, Text, Touch, PadButton, Stick };

// Mouse button slots of the input record.
inline constexpr int kMouseLeftSlot = 0;
inline constexpr int kMouseRightSlot = 1;
inline constexpr int kMouseMiddleSlot = 2;
// A gamepad button counts as down from this value on.
inline constexpr float kPadButtonDownValue = 0.5f;

struct InputEvent {
  std::uint32_t first = 0;  // first tick, inclusive
  std::uint32_t last = 0;   // last tick, inclusive
  InputKind kind = InputKind::Key;
  int slot = 0;             // key code, mouse slot, or gamepad index
  int button = 0;           // gamepad button, or stick 0 left / 1 right
  std::int32_t touchId = 0;
  float x = 0, y = 0;       // position, wheel amount (x) or button value (x)
  std::string text;
  std::size_t line = 0;     // 1-based line of the file
};

struct InputScript {
  std::vector<InputEvent> events;  // in file order
  bool padNamed[kTvGamepads] = {};  // a pad any line names is connected throughout
};

struct InputParse {
  bool ok = false;
  std::size_t line = 0;  // the bad line when not ok
  std::string reason;
  InputScript script;
};

InputParse parseInputScript(std::string_view text);

// Builds the raw input record of tick 0, 1, 2 and so on, one call a tick.
class InputPlayer {
 public:
  InputPlayer(const InputScript& script, TvVector2i sceneSize);
  TvInputData next();

 private:
  struct TouchRun {
    std::uint32_t first, last;
  };
  void admitAndExpire();
  const TouchRun* runOf(std::int32_t id, std::uint32_t tick) const;

  const InputScript& script_;
  TvVector2i sceneSize_;
  std::vector<std::size_t> byFirstTick_;  // event indices sorted by first tick
  std::size_t nextEvent_ = 0;             // the next of byFirstTick_ to admit
  std::vector<std::size_t> active_;       // events covering the current tick, in file order
  std::map<std::int32_t, std::vector<TouchRun>> touchRuns_;  // each id's runs of consecutive ticks
  std::uint32_t tick_ = 0;
  bool pointerKnown_ = false;
  float pointerX_ = 0, pointerY_ = 0;
  std::map<std::int32_t, TvVector2> lastTouch_;  // touches of the previous tick, for their movement
};

}  // namespace tavlo_run
