// The headless run tool: the project's files copied into a muted session of
// its own, run on the real engine for a number of frames with scripted input,
// answered with its console, error, worlds and pictures, and kept for time travel.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/game_json.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/project/game_session.h"
#include "script/bridge/input_names.h"

namespace tvu::mcp {
namespace {

// At `kRunStep` a frame this is about 60 seconds of the run's own time. `kFramesRange` spells the
// number out, so the two must change together.
constexpr int64_t kMaxFrames = 1800;
// Without "frames" a run goes this far past the last input frame, and at least kDefaultFrames.
constexpr int64_t kFramesAfterInput = 30;
constexpr int64_t kDefaultFrames = 60;
// The refusal in `readPlan` names this number in its text as well.
constexpr size_t kMaxCaptures = 6;
constexpr uint32_t kRunWorldLimit = 200;
// Bounds the ticks spent waiting for the frame counter to move, so a game that stays on one frame
// can't hold the loop.
constexpr uint32_t kMaxTicksAFrame = 8;
// The run's own time: from 1000 s, one frame and a microsecond a tick, so each
// tick advances exactly one frame whatever the machine.
constexpr double kRunStart = 1000.0;
// The extra microsecond keeps rounding from leaving a tick just short of a frame. Over 1800 ticks
// it adds up to 1.8 ms, far below the 33.3 ms of one frame.
constexpr double kRunStep = 1.0 / 30.0 + 1e-6;
// Wall time by the server's clock, not the run's own time. The "stopped" text of the answer states
// the same 10 seconds.
constexpr double kRunBudgetSeconds = 10.0;
constexpr std::string_view kFramesRange = "frames: from 1 to 1800";

struct KeyEvent {
  uint32_t code = 0;
  bool down = false;
};

// Absent `x`, `y` or `left` means that value stays as the last mouse event left it. `hasMouse`
// tells an event without a mouse object, which sends no mouse call, from one with an empty object,
// which repeats the current state.
struct InputEvent {
  std::vector<KeyEvent> keys;
  bool hasMouse = false;
  std::optional<float> x;
  std::optional<float> y;
  std::optional<bool> left;
};

// What a run was asked for, read before anything runs.
struct RunPlan {
  std::map<int64_t, std::vector<InputEvent>> inputs;
  int64_t frames = kDefaultFrames;
  std::set<int64_t> worldAt;
  WorldQuery query;
  std::set<int64_t> capture;
  int64_t scale = 0;
};

// A missing value and one that is no number both give nothing, so callers can pass the result of a
// lookup unchecked.
std::optional<int64_t> wholeOf(const JsonValue* value) {
  if (!value || value->type != JsonType::Number) return std::nullopt;
  return wholeNumber<int64_t>(value->number);
}

// The refusal's text and fix, or nothing when the arguments make a plan.
struct PlanRefusal {
  std::string message;
  std::string fix;
};

// On a refusal `plan` may be half filled, so the caller must drop it. A "frames" value that is no
// number counts as absent and gets the default length.
std::optional<PlanRefusal> readPlan(const JsonValue* arguments, RunPlan& plan) {
  int64_t lastInput = 0;
  if (const JsonValue* inputs = arguments ? arguments->get("inputs") : nullptr) {
    if (inputs->type != JsonType::Array) return PlanRefusal{"inputs: a list of {frame, keys?, mouse?}", ""};
    for (const JsonValue* item = inputs->first; item; item = item->next) {
      // A missing frame becomes -1 and so meets the same refusal as 0 or a negative one.
      const int64_t frame = wholeOf(item->get("frame")).value_or(-1);
      if (frame < 1) return PlanRefusal{"each input needs a frame from 1", ""};
      InputEvent event;
      if (const JsonValue* keys = objectArg(item, "keys")) {
        for (const JsonValue* key = keys->first; key; key = key->next) {
          const int code = tavlo_script::key_code_for_name(key->name);
          if (code <= 0) {
            return PlanRefusal{std::string("not a key name: ") + key->name,
                               "the names input.down() takes: \"left\", \"space\", \"a\"\u2026"};
          }
          // True or a nonzero number presses the key; every other value, null and text included,
          // releases it.
          const bool down = key->type == JsonType::Boolean ? key->boolean != 0
                                                           : (key->type == JsonType::Number && key->number != 0);
          event.keys.push_back({static_cast<uint32_t>(code), down});
        }
      }
      if (const JsonValue* mouse = objectArg(item, "mouse")) {
        event.hasMouse = true;
        // Each coordinate is read by itself, so a mouse object with only "x" moves the pointer
        // sideways and keeps its height.
        if (const JsonValue* x = mouse->get("x"); x && x->type == JsonType::Number) event.x = float(x->number);
        if (const JsonValue* y = mouse->get("y"); y && y->type == JsonType::Number) event.y = float(y->number);
        event.left = flagArg(mouse, "left");
      }
      // Several items may name the same frame; they are played in the order of the list.
      plan.inputs[frame].push_back(std::move(event));
      lastInput = std::max(lastInput, frame);
    }
  }
  // A given length is not compared with the inputs: those past the last frame are accepted and
  // never played.
  if (const std::optional<int64_t> frames = wholeOf(arguments ? arguments->get("frames") : nullptr)) {
    if (*frames < 1 || *frames > kMaxFrames) return PlanRefusal{std::string(kFramesRange), ""};
    plan.frames = *frames;
  } else {
    // The last input may sit at frame 1770, which gives exactly 1800 frames; 1771 is refused.
    // Below that, a last input at 30 or earlier gives 60 frames, and one at 31 gives 61.
    if (lastInput > kMaxFrames - kFramesAfterInput) return PlanRefusal{std::string(kFramesRange), ""};
    plan.frames = lastInput <= kFramesAfterInput ? kDefaultFrames : lastInput + kFramesAfterInput;
  }
  if (const JsonValue* worldAt = arrayArg(arguments, "world_at")) {
    for (const JsonValue* item = worldAt->first; item; item = item->next) {
      // Entries that are negative or no number are dropped without a refusal, and the set merges
      // repeats.
      if (const std::optional<int64_t> frame = wholeOf(item); frame && *frame >= 0) plan.worldAt.insert(*frame);
    }
  }
  if (const JsonValue* entities = arrayArg(arguments, "entities")) {
    for (const JsonValue* item = entities->first; item; item = item->next) {
      if (item->type == JsonType::String) plan.query.entities.emplace(item->text, item->length);
    }
  }
  plan.query.limit = kRunWorldLimit;
  if (const JsonValue* capture = arguments ? arguments->get("capture") : nullptr) {
    if (capture->type != JsonType::Array) return PlanRefusal{"capture: a list of frames, as [30, 90]", ""};
    for (const JsonValue* item = capture->first; item; item = item->next) {
      if (const std::optional<int64_t> frame = wholeOf(item); frame && *frame >= 0) plan.capture.insert(*frame);
    }
    // Counted after repeats are merged, so [30, 30, 90] makes two captures.
    if (plan.capture.size() > kMaxCaptures) return PlanRefusal{"capture: at most 6 frames a run", "run again for more"};
  }
  // A negative scale becomes 0, which leaves the choice to `picture`.
  plan.scale = std::max<int64_t>(0, intArg(arguments, "scale", 0));
  return std::nullopt;
}

// A plain function with the server passed as context, the form in which `setTickLimit` is handed
// its clock.
double serverClock(void* server) { return static_cast<Server*>(server)->clock(); }

}  // namespace

// A refused plan returns before any session is made, so the two kept runs and their read positions
// survive a call with bad arguments.
std::string Server::run(game::Session& from, const JsonValue* arguments, bool& refused) {
  RunPlan plan;
  if (const std::optional<PlanRefusal> no = readPlan(arguments, plan)) {
    refused = true;
    return refusal(no->message, no->fix);
  }

  auto session = std::make_unique<game::Session>();
  game::Session& game = *session;
  for (const std::string& name : from.fileNames()) {
    const std::vector<uint8_t>* bytes = from.file(name);
    if (bytes) game.setFile(name, bytes->data(), bytes->size());
  }
  game.resourceReader = from.resourceReader;
  game.resourceContext = from.resourceContext;
  game.muted.store(1);
  game.headless = 1;
  const double start = clock();
  // The VM's stop path ends a tick that never returns once the run's budget is spent.
  game.setTickLimit(kRunBudgetSeconds, serverClock, this);
  double t = kRunStart;
  // The tick limit is already in place here, so the game's start is held to the budget like every
  // later tick.
  game.run(t);
  game.tick(t);

  float mouseX = 0;
  float mouseY = 0;
  bool mouseLeft = false;
  bool stopped = false;
  std::vector<std::string> worlds;
  std::vector<std::string> captures;
  std::set<uint32_t> captured;
  auto captureFrame = [&](uint32_t frame) {
    // A frame is pictured once, even when the loop stays on it or several requested frames fall
    // back to the last one.
    if (!captured.insert(frame).second) return;
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string why;
    if (picture(game, frame, plan.scale, pixels, width, height, why)) {
      captures.push_back(attach(pixels, width, height, frame, "run"));
      return;
    }
    // A failed picture doesn't fail the run: its place in the list gets an object with the frame
    // and the reason.
    std::string none = "{";
    addNumber(none, "frame", frame);
    addText(none, "none", why);
    captures.push_back(closeObject(none));
  };

  // The loop also ends when the game leaves the running state by itself, so fewer frames than
  // planned may be played.
  for (int64_t i = 1; i <= plan.frames && game.state == game::kRunning; ++i) {
    // Inputs are looked up by the loop's step `i`, while worlds and captures go by `game.frame`,
    // the frame really reached.
    if (const auto events = plan.inputs.find(i); events != plan.inputs.end()) {
      for (const InputEvent& event : events->second) {
        for (const KeyEvent& key : event.keys) game.key(key.code, key.down);
        if (!event.hasMouse) continue;
        mouseX = event.x.value_or(mouseX);
        mouseY = event.y.value_or(mouseY);
        mouseLeft = event.left.value_or(mouseLeft);
        game.mouse(mouseX, mouseY, mouseLeft ? 1 : 0, true);
      }
    }
    const uint32_t before = game.frame;
    // Every step gets only what is left of the whole budget: after 9.2 seconds the limit is 0.8. A
    // spent budget still gives a tiny positive limit.
    const double left = kRunBudgetSeconds - (clock() - start);
    game.setTickLimit(left > 0 ? left : 1e-9, serverClock, this);
    // Ends with the first tick that moves the frame on. The run's time advances with each further
    // try.
    for (uint32_t n = 0; n < kMaxTicksAFrame && game.frame == before && game.state == game::kRunning; ++n) {
      t += kRunStep;
      game.tick(t);
    }
    const uint32_t reached = game.frame;
    if (plan.worldAt.contains(reached)) {
      if (const World* world = game.shownWorld()) worlds.push_back(worldJson(game, *world, reached, plan.query));
    }
    if (plan.capture.contains(reached)) captureFrame(reached);
    // A run whose every frame was played is whole, however long its last one took.
    const bool whole = i == plan.frames && reached != before;
    // With 60 frames planned, a run that passes 10 seconds while playing frame 60 is whole, but
    // one that passes them at frame 59 is stopped.
    if (!whole && clock() - start > kRunBudgetSeconds) {
      stopped = true;
      break;
    }
  }
  // Frames beyond the end get the last picture instead, and only once: if the game ended at frame
  // 60, asking for 30, 90 and 200 gives 30 and one of 60.
  for (const int64_t frame : plan.capture) {
    if (frame > int64_t{game.frame}) captureFrame(game.frame);
  }

  std::vector<std::string> console;
  // Only the latest console run is reported, and from it the first `kMaxConsoleLines` lines; later
  // lines are left out.
  if (!game.consoleRuns.empty()) {
    for (const game::ConsoleLine& line : game.consoleRuns.back().lines) {
      if (console.size() >= kMaxConsoleLines) break;
      console.push_back(consoleLineJson(line));
    }
  }
  // The error the budget's stop raised is the stop itself, not the game's.
  const bool failed = game.error.set != 0 && !stopped;
  std::string answer = "{";
  // A game that ended early without an error is still ok; "frames" shows how far it came.
  addFlag(answer, "ok", !failed && !stopped);
  addNumber(answer, "frames", game.frame);
  addRaw(answer, "console", arrayJson(console));
  if (failed) addRaw(answer, "error", errorJson(game.error));
  if (stopped) addText(answer, "stopped", "after 10 seconds of wall time, at the frame said");
  addRaw(answer, "worlds", arrayJson(worlds));
  if (!plan.capture.empty()) addRaw(answer, "captures", arrayJson(captures));
  // Frame count, console, error and worlds were read before this, so the answer shows the game as
  // the loop left it.
  game.stop();
  uint32_t first = 0;
  uint32_t last = 0;
  game.history(&first, &last);
  std::string kept = "{";
  addNumber(kept, "first", first);
  addNumber(kept, "last", last);
  addRaw(answer, "kept", closeObject(kept));

  // The last run must move over before the new one takes its place; the run that was `previousRun`
  // is freed here.
  previousRun = std::move(lastRun);
  lastRun = std::move(session);
  // Read positions move along with their runs. The old one is erased first, so that if "run" was
  // never read, "previous_run" isn't left with a position from the discarded run.
  lastRead.erase("previous_run");
  if (const auto read = lastRead.find("run"); read != lastRead.end()) {
    lastRead["previous_run"] = read->second;
    lastRead.erase("run");
  }
  return closeObject(answer);
}

}  // namespace tvu::mcp
