// Reading the runner's command line.
#include "tools/tavlo-run/run_arguments.h"

#include <charconv>
#include <cmath>

namespace tavlo_run {

// Walks the words once, left to right, filling a local RunArguments that is moved into the result
// only after the last check, so a caller gets either a complete set or an error without arguments.
// A word that does not start with "--" is the project, and an option takes the word after it as
// its value. The first fault found ends the parse.
ParsedArguments parseRunArguments(std::span<const std::string_view> arguments) {
  ParsedArguments parsed;
  RunArguments run;
  bool haveProject = false;
  bool haveTicks = false;
  bool haveTickLimit = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) {
      if (haveProject) {
        parsed.error = "one project folder only; '" + std::string(argument) + "' is a second";
        return parsed;
      }
      run.project = std::string(argument);
      haveProject = true;
      continue;
    }
    // Points at the field to fill, so the four text options share one duplicate check and one
    // store; null leaves the two numeric options and unknown words.
    std::optional<std::string>* text = argument == "--input"    ? &run.input
                                       : argument == "--frames" ? &run.frames
                                       : argument == "--audio"  ? &run.audio
                                       : argument == "--storage" ? &run.storage
                                                                 : nullptr;
    const bool tickLimit = argument == "--tick-limit";
    if (!text && argument != "--ticks" && !tickLimit) {
      parsed.error = "unknown option '" + std::string(argument) + "'";
      return parsed;
    }
    // The next word is taken whatever it looks like: "--frames --audio" makes "--audio" the frames
    // path.
    if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
      parsed.error = std::string(argument) + " needs a value";
      return parsed;
    }
    const std::string_view value = arguments[++i];
    // The numeric fields start with defaults, so their own flags have to tell a second use.
    if ((text && text->has_value()) || (tickLimit && haveTickLimit) || (!text && !tickLimit && haveTicks)) {
      parsed.error = std::string(argument) + " is given twice";
      return parsed;
    }
    if (text) {
      *text = std::string(value);
      continue;
    }
    if (tickLimit) {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), run.tickLimit);
      // from_chars stops at the first character it cannot use, so the end check refuses "5s". It
      // also accepts "inf" and "nan", and nan would pass the test for below 0.
      if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(run.tickLimit) ||
          run.tickLimit < 0) {
        parsed.error = "--tick-limit needs a number of seconds, 0 or more, not '" + std::string(value) + "'";
        return parsed;
      }
      haveTickLimit = true;
      continue;
    }
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), run.ticks);
    if (error != std::errc() || end != value.data() + value.size()) {
      parsed.error = "--ticks needs a whole number from 0 to 4294967295, not '" + std::string(value) + "'";
      return parsed;
    }
    haveTicks = true;
  }
  if (!haveProject) {
    parsed.error = "no project folder given";
    return parsed;
  }
  parsed.arguments = std::move(run);
  return parsed;
}

}  // namespace tavlo_run
