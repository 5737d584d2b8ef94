// The preview pane's texts, composed with the localisation tables' formats.
#include "editor/panes/preview_words.h"

#include <algorithm>
#include <iterator>

#include "editor/window/command_table.h"
#include "editor/panes/frame_words.h"

namespace tvu::preview {
namespace {

// Turns frame numbers, counts and source places into localised display text. A composing function
// fills an argument array and passes it with a translated format to format(), which returns an
// owned string; joined() scans its format itself, and runKeys() asks the command table. Formats
// with a singular and a plural stay plain strings, because their translation is picked by count at
// call time.
constexpr uint32_t kTextCapacity = 512;
constexpr const char* kRunCommand = "run.run";
constexpr const char* kModuleSuffix = ".py";
// The name Python gives to code at a module's top level, which is no function to show.
constexpr const char* kModuleFunction = "<module>";

L10nLiteral frameFormat = l10nLiteral("Frame {frame}");
L10nLiteral stoppedFormat = l10nLiteral("The game stopped at frame {frame}");
L10nLiteral fpsFormat = l10nLiteral("{fps} fps");
// Has bare "%s" places, not named ones, so joined() fills it and format() doesn't.
L10nLiteral joinFormat = l10nLiteral("%s \u00B7 %s");
L10nLiteral lineFormat = l10nLiteral("{file} \u00B7 line {line}");
L10nLiteral functionFormat = l10nLiteral("{file} \u00B7 line {line} \u00B7 in {function}()");
L10nLiteral outerFormat = l10nLiteral("in {file}, line {line}");

constexpr const char* kEntityOne = "{count} entity";
constexpr const char* kEntityMany = "{count} entities";
constexpr const char* kBackOne = "Frame {frame} \u00B7 {count} frame back";
constexpr const char* kBackMany = "Frame {frame} \u00B7 {count} frames back";

std::string format(const char* text, const L10nArg* args, uint32_t count) {
  char buffer[kTextCapacity];
  const uint32_t length = l10nFormat(buffer, sizeof buffer, text, args, count);
  // The length is capped at 511, so a longer result can't make the string read past the buffer.
  return std::string(buffer, std::min<uint32_t>(length, sizeof buffer - 1));
}

// Borrows the text's pointer: the string must outlive the format() call, so callers keep composed
// words in a named local, not a temporary.
L10nArg textArg(const char* name, const std::string& text) { return L10nArg{name, 0, text.c_str(), 0}; }
L10nArg numberArg(const char* name, int64_t n) { return L10nArg{name, 1, nullptr, n}; }

}  // namespace

L10nLiteral previewTitle = l10nLiteral("Preview");
L10nLiteral restartLabel = l10nLiteral("Restart");
L10nLiteral resumeLabel = l10nLiteral("Resume");
L10nLiteral pauseLabel = l10nLiteral("Pause");
L10nLiteral reloadLabel = l10nLiteral("Code changed. Reload");
L10nLiteral debugLabel = l10nLiteral("Debug");
L10nLiteral gameLabel = l10nLiteral("Game");
L10nLiteral runLabel = l10nLiteral("Run");
L10nLiteral showHereLabel = l10nLiteral("Show Here");
L10nLiteral historyLabel = l10nLiteral("Frame history");
L10nLiteral errorLabel = l10nLiteral("The game stopped");
L10nLiteral gotoLabel = l10nLiteral("Go to Line");
L10nLiteral closeLabel = l10nLiteral("Close");
L10nLiteral notRunning = l10nLiteral("The game isn't running");
L10nLiteral codeChangedWords = l10nLiteral("Code changed");
L10nLiteral reloadWords = l10nLiteral("Reload");
L10nLiteral liveWords = l10nLiteral("live");
L10nLiteral ownWindowWords = l10nLiteral("Playing in its own window");

std::string frameText(const std::string& words) {
  const L10nArg args[] = {textArg("frame", words)};
  return format(frameFormat.text(), args, 1);
}

std::string stoppedAt(uint32_t frame) {
  const std::string words = frameWords(frame);
  const L10nArg args[] = {textArg("frame", words)};
  return format(stoppedFormat.text(), args, 1);
}

std::string fpsText(int64_t fps) {
  const L10nArg args[] = {numberArg("fps", fps)};
  return format(fpsFormat.text(), args, 1);
}

std::string entitiesText(int64_t count) {
  const L10nArg args[] = {numberArg("count", count)};
  // The singular English text is also the lookup key, so rewording it changes which translation is
  // found. A count of 1 gives "1 entity", 5 gives "5 entities".
  return format(l10nLookupPlural(l10nHash(kEntityOne), kEntityOne, kEntityMany, count), args, 1);
}

std::string joined(const std::string& a, const std::string& b) {
  // The format's "%s" places are filled in order, as printf would.
  const std::string f = joinFormat.text();
  std::string out;
  const std::string* parts[] = {&a, &b};
  size_t next = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    // One pass over the format alone, so a "%s" inside a or b is copied as it stands. A third "%s"
    // in the format would stay literal, since both parts are used up.
    if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's' && next < std::size(parts)) {
      out += *parts[next++];
      ++i;
    } else {
      out += f[i];
    }
  }
  return out;
}

std::string framesBack(uint32_t frame, int64_t count) {
  const std::string words = frameWords(frame);
  const L10nArg args[] = {textArg("frame", words), numberArg("count", count)};
  // The plural follows the distance, not the frame number: frame 12 with count 1 reads "Frame 12 ·
  // 1 frame back".
  return format(l10nLookupPlural(l10nHash(kBackOne), kBackOne, kBackMany, count), args, 2);
}

std::string location(const std::string& module, uint32_t line, const std::string& function) {
  const bool withFunction = !function.empty() && function != kModuleFunction;
  const L10nArg args[] = {textArg("file", module), numberArg("line", line), textArg("function", function)};
  return format(withFunction ? functionFormat.text() : lineFormat.text(), args, 3);
}

std::string outerLocation(const std::string& module, uint32_t line) {
  const std::string file = module + kModuleSuffix;
  const L10nArg args[] = {textArg("file", file), numberArg("line", line)};
  return format(outerFormat.text(), args, 2);
}

std::string runKeys(uint32_t platform) { return commandChordText(kRunCommand, platform); }

}  // namespace tvu::preview
