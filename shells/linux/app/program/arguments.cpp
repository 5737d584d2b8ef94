/*
 * Turns the word list into one Arguments value in a single pass from left to right. The first word
 * that cannot be accepted ends the pass with mode bad and a reason. The rule that ties options to
 * each other is checked after the loop, so their order on the command line is free.
 */
#include "shells/linux/app/program/arguments.h"

#include <charconv>

namespace tavlo_program {
namespace {

// More ticks than a person waits for a picture: a mistyped count is refused.
constexpr int kMostRunTicks = 30 * 60 * 10;

Arguments bad(std::string problem) {
  Arguments arguments;
  arguments.mode = Arguments::Mode::bad;
  arguments.problem = std::move(problem);
  return arguments;
}

}  // namespace

Arguments parseArguments(const std::vector<std::string>& list) {
  // The relay is exactly one argument: an assistant client starts it so.
  if (list.size() == 1 && list[0] == "--mcp") {
    Arguments relay;
    relay.mode = Arguments::Mode::relay;
    return relay;
  }
  Arguments parsed;
  bool ticksGiven = false;
  for (std::size_t at = 0; at < list.size(); ++at) {
    const std::string& word = list[at];
    if (word == "--version" || word == "--help") {
      if (list.size() != 1) return bad(word + " stands alone");
      parsed.mode = word == "--version" ? Arguments::Mode::version : Arguments::Mode::help;
      return parsed;
    }
    if (word == "--mcp") {
      parsed.keepTitles = true;
    } else if (word == "--run") {
      parsed.run = true;
    } else if (word == "--screenshot" || word == "--ticks" || word == "--access") {
      // The next word is taken as the value even when it starts with a dash: "--screenshot --run"
      // names a picture file "--run".
      if (at + 1 >= list.size() || list[at + 1].empty()) return bad(word + " needs a value");
      const std::string& value = list[++at];
      if (word == "--access") {
        parsed.access = value;
        continue;
      }
      if (word == "--screenshot") {
        parsed.screenshot = value;
        continue;
      }
      int ticks = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ticks);
      // from_chars stops at the first character that is no digit, so "60x" parses as 60 but leaves
      // end short of the word's end and is refused.
      if (error != std::errc() || end != value.data() + value.size() || ticks < 1 || ticks > kMostRunTicks) {
        return bad("--ticks takes a whole number from 1 to " + std::to_string(kMostRunTicks));
      }
      parsed.ticks = ticks;
      // ticks has a default, so its value alone cannot tell whether --ticks was given.
      ticksGiven = true;
    } else if (word.size() > 1 && word[0] == '-') {
      // A lone "-" is too short to match and becomes the PATH.
      return bad("unknown option " + word);
    } else if (parsed.path.has_value()) {
      return bad("one PATH at most");
    } else {
      parsed.path = word;
    }
  }
  if ((parsed.run || ticksGiven) && !parsed.screenshot.has_value()) {
    return bad("--run and --ticks go with --screenshot");
  }
  return parsed;
}

}  // namespace tavlo_program
