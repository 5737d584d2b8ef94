// The project's tunable constants: the tune() settings of its scripts, grouped
// by file (the project's mechanics first, in the settings' order, then the other
// top-level scripts with "main.py" first), their script text, the live drag that
// changes a running game without touching the file, and the write-back of a new
// default into the script as one undoable step. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_script {
struct ProjectMechanic;
}

namespace tvu::game {
class Session;
}

namespace tvu::mechanics {

struct Tune {
  std::string name;
  std::string label;  // the comment after the setting on its line; may be empty
  uint8_t kind = 0;   // 1 a switch, otherwise a number
  double minimum = 0;
  double maximum = 0;
  double step = 1;
  double value = 0;   // the default as the script writes it
  bool whole = true;  // bounds, step and default all integers (always for a switch)
};

struct TuneGroup {
  std::string title;
  std::string file;    // "jump.py"
  std::string module;  // "jump"
  bool mechanic = false;
  std::vector<Tune> tunes;
};

// With `all` false one group per mechanic of the project that has tunes; with
// `all` the other top-level scripts that have tunes follow. Empty without a session.
std::vector<TuneGroup> tuneGroups(game::Session* session, bool all);

// The value as script text: "True"/"False" for a switch, an integer for a whole
// setting, otherwise the shortest decimal that reads back to the same number.
std::string literal(const Tune& tune, double value);
// Clamped to the tune's range, then rounded to its step counted from the minimum.
double clampValue(const Tune& tune, double value);

// Rewrites the default on the tune's line of `file` as one undoable step; false
// when the file, the setting or the project files refuse it.
bool setTune(game::Session* session, std::string_view file, const Tune& tune, double value);

// A slider drag over one tune: the running game follows every move, the script
// is written once at the end, or the old value comes back when it is cancelled.
struct TuneDrag {
  std::string file;
  std::string module;
  Tune tune;  // its name is empty while no drag is in progress
  double startValue = 0;
  double value = 0;

  void begin(const TuneGroup& group, const Tune& tune);
  void move(game::Session* session, double value);
  void end(game::Session* session, bool commit);
  bool active() const { return !tune.name.empty(); }
};

// The module text's hash with line ends and trailing blanks made alike, as
// 16 hex digits; the pack library's own comparison when it knows the mechanic.
std::string normalisedHash(const tavlo_script::ProjectMechanic& mechanic, std::string_view text);
// The comparable hash of a module text: lines without trailing blanks, FNV-1a 64 in hex.
std::string moduleHash(std::string_view text);
// The mechanic's shown title: its module name with "_" as spaces, first letter capital.
std::string title(const tavlo_script::ProjectMechanic& mechanic);

}  // namespace tvu::mechanics
