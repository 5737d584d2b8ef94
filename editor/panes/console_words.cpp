// The console pane's words, localised, from the session's console records.
#include "editor/panes/console_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"

namespace tvu {
namespace {

// Turns the session's run and line records into the strings the console shows. Each public
// function picks a pattern, looks up its translation by the hash of the English text and fills in
// named arguments through one shared formatter. That formatter tries a small stack buffer first
// and allocates an exact size only for longer results. Nothing is kept between calls, so titles
// and counts reflect the records as they are at that moment.
std::string formatted(const char* pattern, const L10nArg* arguments, uint32_t count) {
  char small[160];
  const uint32_t length = l10nFormat(small, sizeof small, pattern, arguments, count);
  // The returned length excludes the terminator, so 159 bytes fit in the 160 and a result of 160
  // needs the second pass.
  if (length < sizeof small) return std::string(small, length);
  std::string text(length + 1, '\0');
  l10nFormat(text.data(), static_cast<uint32_t>(text.size()), pattern, arguments, count);
  text.resize(length);
  return text;
}

// The argument keeps only the pointer, so the text must outlive the formatting; callers hold it in
// a local string.
L10nArg textArg(const char* name, const char* text) { return L10nArg{name, 0, text, 0}; }
L10nArg numberArg(const char* name, int64_t value) { return L10nArg{name, 1, nullptr, value}; }

// The start time's hours and minutes; "--:--" for a time that cannot be broken down.
std::string clockWords(double wallStart) {
  // Checked before the cast, because converting a NaN or an out-of-range double to an integer is
  // undefined.
  if (!std::isfinite(wallStart) || std::fabs(wallStart) > 1e15) return "--:--";
  const std::time_t seconds = static_cast<std::time_t>(std::floor(wallStart));
  std::tm parts{};
  const bool ok = hostClockFixed() ? gmtime_r(&seconds, &parts) != nullptr : localtime_r(&seconds, &parts) != nullptr;
  if (!ok) return "--:--";
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &parts);
  return text;
}

int64_t wholeSeconds(const game::ConsoleRun& run) {
  const double span = run.endTime - run.start;
  // Written as a negated test so that a NaN span gives 0 too, as does an end before the start.
  // Otherwise 12.5 seconds becomes 13, and the cap keeps an infinite span within the integer's
  // range.
  if (!(span > 0)) return 0;
  return static_cast<int64_t>(std::min(std::round(span), 1e15));
}

}  // namespace

bool consoleShows(uint32_t filter, uint8_t kind) {
  if (filter == kConsoleOutput) return kind == game::ConsoleLine::kPrint;
  if (filter == kConsoleProblems) return kind != game::ConsoleLine::kPrint;
  return true;
}

std::string runTitle(const game::ConsoleRun& run) {
  const std::string time = clockWords(run.wallStart);
  // All three arguments go to every pattern, though the running and error titles do not use the
  // seconds.
  const L10nArg arguments[] = {numberArg("number", run.number), textArg("time", time.c_str()),
                               numberArg("seconds", wholeSeconds(run))};
  const char* pattern = nullptr;
  switch (run.end) {
    case game::ConsoleRun::kRunning:
      pattern = l10nLookup(l10nHash("Run {number} · {time} · running"), "Run {number} · {time} · running");
      break;
    case game::ConsoleRun::kFailed:
      pattern = l10nLookup(l10nHash("Run {number} · {time} · stopped at an error"),
                           "Run {number} · {time} · stopped at an error");
      break;
    case game::ConsoleRun::kRestarted:
      pattern = l10nLookup(l10nHash("Run {number} · {time} · restarted after {seconds} s"),
                           "Run {number} · {time} · restarted after {seconds} s");
      break;
    default:  // stopped, and any end reason this version does not know
      pattern = l10nLookup(l10nHash("Run {number} · {time} · stopped after {seconds} s"),
                           "Run {number} · {time} · stopped after {seconds} s");
      break;
  }
  return formatted(pattern, arguments, 3);
}

std::string runLineCount(uint32_t count) {
  const L10nArg argument = numberArg("count", count);
  return formatted(l10nLookupPlural(l10nHash("{count} line"), "{count} line", "{count} lines", count), &argument, 1);
}

// Problems come from each run's own counter, while warnings are counted from the lines the run
// holds. Two problems and three warning lines in one run, and one problem in another, give 6.
uint32_t consoleProblemCount(const std::deque<game::ConsoleRun>& runs) {
  uint32_t count = 0;
  for (const game::ConsoleRun& run : runs) {
    count += run.problems;
    for (const game::ConsoleLine& line : run.lines) count += line.kind == game::ConsoleLine::kWarning ? 1 : 0;
  }
  return count;
}

std::string consoleFilterLabel(uint32_t filter, uint32_t problemCount) {
  if (filter == kConsoleAll) return l10nLookup(l10nHash("All"), "All");
  if (filter == kConsoleOutput) return l10nLookup(l10nHash("Output"), "Output");
  if (problemCount == 0) return l10nLookup(l10nHash("Problems"), "Problems");
  const L10nArg argument = numberArg("count", problemCount);
  return formatted(l10nLookup(l10nHash("Problems {count}"), "Problems {count}"), &argument, 1);
}

std::string sourceWords(const game::ConsoleLine& line) {
  return line.module + ":" + std::to_string(line.line);
}

std::string sourceLinkLabel(const game::ConsoleLine& line) {
  // The cut never splits a character: if a three-byte character starts after 47 bytes, only those
  // 47 are kept.
  std::string text = line.text.substr(0, tvUtf8FitLength(line.text, kSourceLabelTextBytes));
  if (text.size() < line.text.size()) text += "\u2026";
  const L10nArg arguments[] = {textArg("module", line.module.c_str()), numberArg("line", line.line),
                               textArg("text", text.c_str())};
  return formatted(l10nLookup(l10nHash("Go to {module}, line {line}: {text}"), "Go to {module}, line {line}: {text}"),
                   arguments, 3);
}

std::string showFrameLabel(std::string_view frameText) {
  // A string view need not end in a zero byte, which the argument's plain pointer relies on, hence
  // the copy.
  const std::string frame(frameText);
  const L10nArg argument = textArg("frame", frame.c_str());
  return formatted(l10nLookup(l10nHash("Show Frame {frame}"), "Show Frame {frame}"), &argument, 1);
}

std::string repeatBadge(uint32_t count) { return "\u00D7" + std::to_string(count); }

}  // namespace tvu
