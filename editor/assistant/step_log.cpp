// The step log: one localised sentence per tool call, for the Assistant pane.
#include <string>

#include "editor/assistant/arguments.h"
#include "editor/assistant/server.h"
#include "editor/base/arena.h"
#include "editor/base/l10n.h"

namespace tvu::mcp {
namespace {

// Turns a tool call's name, arguments and result text into one sentence and appends it to the
// server's steps. The result is parsed into a temporary arena, a chain of tool names picks the
// sentence, and the small helpers look up its translation and fill its single placeholder. The
// step also carries the time, whether the call was refused and the number of the change entry it
// wrote to.
constexpr uint64_t kResultArenaBlock = 64 * 1024;

const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }

// The singular text alone is hashed into the key, so both forms share one entry and rewording the
// singular changes that key.
const char* counted(const char* singular, const char* plural, int64_t count) {
  return l10nLookupPlural(l10nHash(singular), singular, plural, count);
}

bool isAny(std::string_view tool, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (tool == name) return true;
  }
  return false;
}

// Fills exactly one placeholder, as a number or as text. The result passes through a buffer of
// kTitleBytes, which bounds the title's length.
std::string filled(const char* format, const char* name, const char* text, int64_t number, bool isNumber) {
  const L10nArg args[] = {{name, uint8_t(isNumber ? 1 : 0), isNumber ? nullptr : text, number}};
  char out[kTitleBytes];
  l10nFormat(out, sizeof out, format, args, 1);
  return out;
}

// textArg gives null for a missing or mistyped member, so null is turned into an empty string
// here.
std::string withText(const char* format, const char* name, const char* text) {
  return filled(format, name, text ? text : "", 0, false);
}

std::string withNumber(const char* format, const char* name, int64_t number) {
  return filled(format, name, nullptr, number, true);
}

}  // namespace

void Server::noteStep(std::string_view tool, const JsonValue* arguments, std::string_view resultText, bool refused) {
  Arena arena;
  arena.init(kResultArenaBlock);
  const JsonValue* result = jsonParse(resultText.data(), static_cast<uint32_t>(resultText.size()), &arena);
  // A result that isn't an object is treated like none, so the lookups below take their fallbacks.
  if (result && result->type != JsonType::Object) result = nullptr;
  // The file named in the arguments wins. The result's own "file" is used when the argument is
  // missing or empty.
  const char* file = textArg(arguments, "file");
  if (!file || file[0] == '\0') file = textArg(result, "file");
  if (!file) file = "";
  // A string_view needn't end in a null byte, but the fallback sentence needs a C string.
  const std::string toolName(tool);

  std::string title;
  // This test covers all three writing tools and comes before their success sentences, so a
  // refused create_file also reads as "refused, nothing changed".
  const bool writes = isAny(tool, {"write_file", "edit_file", "create_file"});
  if (writes && refused) {
    title = withText(localised("Changed {file}: refused, nothing changed"), "file", file);
  } else if (isAny(tool, {"write_file", "edit_file"})) {
    title = withText(localised("Changed {file}"), "file", file);
  } else if (tool == "create_file") {
    title = withText(localised("Made {file}"), "file", file);
  } else if (tool == "read_project") {
    title = localised("Read the project");
  } else if (tool == "read_file") {
    title = withText(localised("Read {file}"), "file", file);
  } else if (tool == "check" && refused) {
    // Kept ahead of the plain check: a refusal without an "errors" member would count as 0 there
    // and read as "no problems".
    title = localised("Checked: refused");
  } else if (tool == "check") {
    const int64_t errors = intArg(result, "errors", 0);
    title = errors == 0 ? std::string(localised("Checked: no problems"))
                        : withNumber(counted("Checked: {count} problem", "Checked: {count} problems", errors), "count",
                                     errors);
  } else if (tool == "interface") {
    title = withText(localised("Read the interface of {module}"), "module", textArg(arguments, "module"));
  } else if (tool == "run" && result && result->get("error")) {
    // An "error" member takes precedence over the frame count, and the frame reads as 0 if the
    // error doesn't give one.
    title = withNumber(localised("Ran it on its own: it stopped at frame {frame}"), "frame",
                       intArg(result->get("error"), "frame", 0));
  } else if (tool == "run") {
    const int64_t frames = intArg(result, "frames", 0);
    title = withNumber(counted("Ran it on its own: {count} frame", "Ran it on its own: {count} frames", frames), "count",
                       frames);
  } else if (isAny(tool, {"read_world", "capture_frame"})) {
    // Frame 0 is a real frame, so -1 stands for a result that names none.
    const int64_t frame = intArg(result, "frame", -1);
    title = frame >= 0 ? withNumber(localised("Looked at frame {frame}"), "frame", frame)
                       : std::string(localised("Looked at the game"));
  } else if (tool == "game_state") {
    title = localised("Looked at your game");
  } else if (tool == "world_history") {
    title = localised("Followed a value over the frames");
  } else if (tool == "compare") {
    title = localised("Compared two runs");
  } else if (tool == "set_project_setting") {
    title = withText(localised("Changed Project Settings: {key}"), "key", textArg(arguments, "key"));
  } else if (tool == "set_mechanic_setting") {
    title = withText(localised("Changed the setting {name}"), "name", textArg(arguments, "name"));
  } else if (tool == "read_storage") {
    title = localised("Read the game\u2019s saved data");
  } else if (isAny(tool, {"list_mechanics", "read_mechanic"})) {
    title = localised("Read the mechanics");
  } else if (tool == "add_mechanic") {
    title = withText(localised("Added the mechanic {id}"), "id", textArg(arguments, "id"));
  } else if (isAny(tool, {"list_packs", "read_pack", "read_credits"})) {
    title = localised("Looked at the asset packs");
  } else if (tool == "add_pack") {
    title = withText(localised("Added the pack {id}"), "id", textArg(arguments, "id"));
  } else if (tool == "copy_from_pack") {
    title = withText(localised("Copied {file} from a pack"), "file", file);
  } else if (tool == "list_changes") {
    title = localised("Read its changes");
  } else if (tool == "revert_change") {
    title = withNumber(localised("Took back its change {number}"), "number", intArg(arguments, "change", 0));
  } else if (isAny(tool, {"rules", "search", "read_doc", "snippet"})) {
    title = localised("Read the help");
  } else if (tool == "save") {
    title = localised("Saved the project");
  } else {
    title = withText(localised("Used {tool}"), "tool", toolName.c_str());
  }
  // The file pointer and the result may point into the arena, so it is released only once the
  // title holds its own copy.
  arena.destroy();

  // The last entry is this call's only when changedThisCall is set. Otherwise the step carries 0,
  // which no entry uses as its number.
  const uint32_t change = changedThisCall && !changes.empty() ? changes.back().number : 0;
  steps.push_back(Step{toolName, std::move(title), wall(), refused, change});
  // The oldest steps go in a batch, so a full log doesn't shift its whole list on each call.
  if (steps.size() > kMaxSteps) steps.erase(steps.begin(), steps.begin() + kStepTrim);
}

}  // namespace tvu::mcp
