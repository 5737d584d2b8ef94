// The project's tunable constants: the tune() settings of its scripts, grouped
// by file (the project's mechanics in the settings' order, then the person's
// own scripts with tunes, "main.py" first), their script text, the writes of
// new values as one undoable step each, a mechanic's automatic hooks, and the
// live drag that changes a running game without touching the file until it
// ends. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvu::game {
class Session;
}

namespace tvu::mechanics {

inline constexpr uint8_t kTuneNumber = 0;
inline constexpr uint8_t kTuneSwitch = 1;

struct Tune {
  std::string name;
  std::string label;  // the comment after the setting on its line; may be empty
  uint8_t kind = kTuneNumber;
  double min = 0;
  double max = 0;
  double step = 1;
  double value = 0;     // as the script writes it; a switch 1 or 0
  uint32_t start = 0;   // the value's source text in the script
  uint32_t length = 0;
};

struct TuneGroup {
  std::string id;     // the mechanic's; empty for a script of the person's own
  std::string title;  // the mechanic's title, or the file name
  std::string file;
  std::string module;
  bool automatic = true;  // the engine calls the mechanic's hooks by itself
  std::string update;     // "early", "late" or empty
  std::vector<Tune> tunes;
};

// The tunes of one script in source order; none when it does not parse.
std::vector<Tune> tunes(std::string_view source);
// Brought into the tune's range and onto its step; a value that is no finite
// number gives the tune's current value.
double clampValue(const Tune& t, double v);
// The value as script text: "True"/"False", an integer for a whole value of a
// whole-step tune, else the shortest decimal that reads back to it.
std::string literal(const Tune& t, double v);

// One group per mechanic of the project whose script is there (with or
// without tunes); with `withScripts` the person's scripts that have tunes follow.
std::vector<TuneGroup> tuneGroups(game::Session& session, bool withScripts);

using TuneValues = std::vector<std::pair<std::string, double>>;
// Writes the named tunes of `file` as one undoable step; false when nothing
// changed. A tune write alone does not count as a change of the code since
// the last run.
bool setTunes(game::Session& session, std::string_view file, const TuneValues& values);
bool setTune(game::Session& session, std::string_view file, std::string_view name, double value);
// Every setting of a project mechanic back to the library's default.
bool resetAll(game::Session& session, std::string_view id);
// Whether the engine calls the mechanic's hooks by itself ("auto").
bool setAutomatic(game::Session& session, std::string_view id, bool on);
// The line a person's own update() calls for a mechanic that is not automatic.
std::string callLine(const TuneGroup& g);

// A slider drag over one tune: the running game follows the moves, at most
// one value each 0.05 s, and the script is written once, when it ends.
struct TuneDrag {
  std::string file;
  std::string module;
  std::string name;  // empty while no drag is under way
  uint8_t kind = kTuneNumber;
  double start = 0;
  double current = 0;
  double lastTime = -1;
  double lastSent = 0;

  void begin(const TuneGroup& g, const Tune& t);
  void move(game::Session* session, double value, double now);
  // With `commit` the value is written into the script (the result of that
  // write); without, the game gets the start value back.
  bool end(game::Session* session, bool commit);
  bool active() const { return !name.empty(); }
};

}  // namespace tvu::mechanics
