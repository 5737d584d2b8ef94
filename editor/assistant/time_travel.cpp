// The time-travel tools: the person's game and the client's last two runs
// read frame by frame, stepped through, followed field by field and compared,
// without ever moving the game the person looks at.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/game_json.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/project/game_session.h"
#include "engine/world.h"

namespace tvu::mcp {
namespace {

// Answers the debugger's tool calls by reading kept snapshots of a session and building the reply
// as JSON text. A call first picks its session (the person's game, the last run or the one
// before), then in the frame tools settles on a frame whose snapshot exists, and only then reads
// worlds, fields or pixels. Replies grow by appending to a string opened with a brace and end in
// closeObject; a call that can't be answered leaves through refused, which gets the error flag.
// The server's lastRead map remembers a frame for each source, so a later step can count from it.
constexpr uint32_t kDefaultWorldLimit = 50;
// Also the maximum that read_world's schema in the tool catalogue states for limit, so the two
// change together; the default of 50 stands in that tool's description.
constexpr int64_t kMaxWorldLimit = 200;
constexpr size_t kMaxHistoryRuns = 300;
// Caps each of compare's two lists of entities found on one side only.
constexpr size_t kMaxOnlyKeys = 50;
// Caps the differences compare writes out; those beyond it are still counted.
constexpr size_t kMaxFieldItems = 100;
// Given as the refusal by sourceFor and by read_console, which resolves its source on its own.
constexpr std::string_view kSourceChoice = "source: \"game\", \"run\" or \"previous_run\"";

// Both ends belong to the range: world_history loops up to and including last.
struct Kept {
  uint32_t first = 0;
  uint32_t last = 0;
};

// Both ends start at 0, so a range of 0 to 0 doesn't by itself show that a frame is there;
// hasFrames asks for the snapshot as well.
Kept keptOf(const game::Session& session) {
  Kept kept;
  session.history(&kept.first, &kept.last);
  return kept;
}

std::string keptJson(const game::Session& session) {
  const Kept kept = keptOf(session);
  std::string out = "{";
  addNumber(out, "first", kept.first);
  addNumber(out, "last", kept.last);
  return closeObject(out);
}

// A run that doesn't exist becomes a JSON null, so game_state's reply has its run and previous_run
// keys either way.
std::string runJson(const game::Session* session) {
  if (!session) return "null";
  std::string out = "{";
  addNumber(out, "frames", session->frame);
  addRaw(out, "kept", keptJson(*session));
  return closeObject(out);
}

// A session that holds the snapshot of its last kept frame has frames to read.
bool hasFrames(const game::Session* session) {
  // The null test must come first because keptOf takes a reference; with it, callers can hand over
  // person or lastRun.get() unchecked.
  return session && session->worldAt(keptOf(*session).last) != nullptr;
}

// A shownFrame of -1 means no frame is picked out, and then the live frame counts. The test must
// precede the cast, which would turn -1 into 4294967295.
uint32_t personSees(const game::Session& session) {
  return session.shownFrame != -1 ? static_cast<uint32_t>(session.shownFrame) : session.frame;
}

// A missing argument and an empty one both come back as an empty string, which the callers treat
// as not given.
std::string text(const JsonValue* arguments, const char* name) {
  return std::string(textValue(arguments, name).value_or(std::string_view()));
}

// A number argument: absent when missing, 0 when present but no number.
std::optional<int64_t> looseNumber(const JsonValue* arguments, const char* name) {
  const JsonValue* value = arguments ? arguments->get(name) : nullptr;
  if (!value) return std::nullopt;
  // A number that wholeNumber can't turn into an int64_t counts as 0 too. So "frame":"40", a
  // string, asks for frame 0 and not for the default frame.
  return value->type == JsonType::Number ? wholeNumber<int64_t>(value->number).value_or(0) : 0;
}

// Takes the frame in 64 bits so that the message can quote one that no uint32_t holds: a step of
// -1 from frame 0 reads "frame -1 isn't kept".
std::string notKept(int64_t frame, const Kept& kept) {
  return "frame " + std::to_string(frame) + " isn't kept: frames " + std::to_string(kept.first) + " to " +
         std::to_string(kept.last) + " are";
}

// Items that aren't strings are skipped, so ["hero", 5] gives only hero. A missing list or another
// type gives an empty vector, which compare takes as no filter at all.
std::vector<std::string> textsOf(const JsonValue* list) {
  std::vector<std::string> out;
  if (!list || list->type != JsonType::Array) return out;
  for (const JsonValue* item = list->first; item; item = item->next) {
    if (item->type == JsonType::String) out.emplace_back(item->text, item->length);
  }
  return out;
}

}  // namespace

// Tests the tool's name branch by branch, each branch returning its own reply; a name that matches
// none of them runs on into compare at the end. The lambdas up front share the choice of source
// and frame, so the tools using them agree on defaults and refusals. `person` may be null, and
// lastRun and previousRun may be empty.
std::string Server::debugger(std::string_view tool, game::Session* person, const JsonValue* arguments, bool& error) {
  // The session of a source, or null with the refusal in `why`.
  auto sourceFor = [&](std::string source, std::string& chosen, std::string& why) -> game::Session* {
    // With no source named, the person's game wins if it has frames to read, otherwise the last
    // run is tried.
    if (source.empty()) source = hasFrames(person) ? "game" : "run";
    // Handed out before the checks, so the caller gets the resolved name, which it needs for the
    // reply and as the key into lastRead.
    chosen = source;
    if (source == "game") {
      if (hasFrames(person)) return person;
      why = "the game hasn't run in Tavlo: run it headless (run), then read source \"run\"";
    } else if (source == "run") {
      if (hasFrames(lastRun.get())) return lastRun.get();
      why = "no run yet: call run first";
    } else if (source == "previous_run") {
      if (hasFrames(previousRun.get())) return previousRun.get();
      why = "no run before the last one: run again after your change";
    } else {
      why = std::string(kSourceChoice);
    }
    return nullptr;
  };
  // Goes by the session's address, not the source's name: the person's game starts from the frame
  // on show, a headless run from its last kept one.
  auto defaultFrame = [&](game::Session& session) {
    return &session == person ? personSees(session) : keptOf(session).last;
  };
  // An explicit frame outranks step, and step outranks the default. The sum is kept in 64 bits so
  // that stepping back past frame 0 gives a negative number, not a huge frame.
  auto frameFor = [&](game::Session& session, const std::string& source, uint32_t& frame, std::string& why) {
    int64_t wanted = defaultFrame(session);
    if (const std::optional<int64_t> given = looseNumber(arguments, "frame")) {
      wanted = *given;
    } else if (const std::optional<int64_t> step = looseNumber(arguments, "step")) {
      const auto read = lastRead.find(source);
      // Each source has its own place to step from. After reading frame 40 of "run", a step of -1
      // means 39; with nothing read yet and a last kept frame of 120, it means 119. The remembered
      // frame may have been dropped since, so only the result is checked below.
      wanted = (read != lastRead.end() ? int64_t{read->second} : int64_t{defaultFrame(session)}) + *step;
    }
    // The range test has to come before the cast, or 4294967297 would wrap round to frame 1 and
    // read the wrong world.
    if (wanted < 0 || wanted > int64_t{UINT32_MAX} || !session.worldAt(static_cast<uint32_t>(wanted))) {
      why = notKept(wanted, keptOf(session));
      return false;
    }
    frame = static_cast<uint32_t>(wanted);
    return true;
  };
  // Returns an object still open: the caller adds its own members and must finish with
  // closeObject.
  auto header = [&](game::Session& session, const std::string& source, uint32_t frame) {
    std::string out = "{";
    addText(out, "source", source);
    addNumber(out, "frame", frame);
    addRaw(out, "kept", keptJson(session));
    if (&session == person) addNumber(out, "person_sees", personSees(session));
    return out;
  };
  // A missing or negative scale becomes 0 and is passed on to picture as it is; compare's pixel
  // count uses 1 instead.
  const int64_t scale = std::max<int64_t>(0, intArg(arguments, "scale", 0));

  if (tool == "game_state") {
    std::string game = "{";
    // A game without frames is an answer here, "not run", and not a refusal, so the client can
    // call this tool at any time.
    if (hasFrames(person)) {
      const uint32_t state = person->state;
      // Any state other than these three reads as "stopped".
      addText(game, "state", state == game::kRunning  ? "running"
                             : state == game::kPaused ? "paused"
                             : state == game::kFailed ? "error"
                                                      : "stopped");
      addNumber(game, "frame", person->frame);
      addRaw(game, "kept", keptJson(*person));
      addNumber(game, "shown", personSees(*person));
      // Being shown a frame isn't enough: with the live frame at 200, a shown frame of 200 gives
      // false and one of 150 gives true.
      addFlag(game, "rewound", person->shownFrame != -1 && uint32_t(person->shownFrame) != person->frame);
      if (person->pickedEntity != 0) addText(game, "picked", entityId(game::entityOf(person->pickedEntity)));
    } else {
      addText(game, "state", "not run");
      addText(game, "note", "the game hasn't run in Tavlo since it opened");
    }
    std::string out = "{";
    addRaw(out, "game", closeObject(game));
    addRaw(out, "run", runJson(lastRun.get()));
    addRaw(out, "previous_run", runJson(previousRun.get()));
    addText(out, "note", "read_world, capture_frame and world_history read these frames; nothing moves the person's game");
    return closeObject(out);
  }

  if (tool == "read_world" || tool == "capture_frame") {
    std::string source;
    std::string why;
    game::Session* session = sourceFor(text(arguments, "source"), source, why);
    uint32_t frame = 0;
    if (!session || !frameFor(*session, source, frame, why)) return refused(error, why);
    // Set before any drawing, so a capture_frame that then fails to draw has still moved the place
    // the next step counts from. world_history and compare leave lastRead alone.
    lastRead[source] = frame;
    std::string out = header(*session, source, frame);
    if (tool == "read_world") {
      WorldQuery query;
      for (std::string& name : textsOf(arrayArg(arguments, "entities"))) query.entities.insert(std::move(name));
      // Component names are folded to lower case for the query, while entity names above keep
      // their case.
      for (const std::string& name : textsOf(arrayArg(arguments, "components"))) query.components.insert(lowerCase(name));
      // A limit of 0 becomes 1, one of 500 becomes 200, and a missing one 50.
      query.limit = static_cast<uint32_t>(std::clamp<int64_t>(intArg(arguments, "limit", kDefaultWorldLimit), 1, kMaxWorldLimit));
      addRaw(out, "world", worldJson(*session, *session->worldAt(frame), frame, query));
    }
    if (tool == "capture_frame" || flagArg(arguments, "image").value_or(false)) {
      std::vector<uint32_t> pixels;
      uint32_t width = 0;
      uint32_t height = 0;
      std::string failure;
      // For capture_frame the picture is the whole answer, so failing to draw refuses the call.
      // read_world still has its world to give, and puts the reason where the picture would be.
      if (picture(*session, frame, scale, pixels, width, height, failure)) {
        addRaw(out, "picture", attach(pixels, width, height, frame, source));
      } else if (tool == "capture_frame") {
        return refused(error, failure);
      } else {
        addText(out, "picture", failure);
      }
    }
    return closeObject(out);
  }

  if (tool == "read_entity") {
    std::string source;
    std::string why;
    game::Session* session = sourceFor(text(arguments, "source"), source, why);
    uint32_t frame = 0;
    if (!session || !frameFor(*session, source, frame, why)) return refused(error, why);
    // The dereference relies on frameFor, which returns true only for a frame whose snapshot
    // exists.
    const World& world = *session->worldAt(frame);
    const std::string wanted = text(arguments, "entity");
    TvEntityId id{};
    if (!findEntity(world, wanted, id)) {
      const std::string f = std::to_string(frame);
      return refused(error, "no entity " + wanted + " is alive at frame " + f,
                     "read_world {\"frame\":" + f + "} lists those that are");
    }
    // Unlike read_world, this waits until the entity is found: a refused call leaves the stepping
    // place where it was.
    lastRead[source] = frame;
    std::vector<game::EntityField> rows;
    game::describeEntity(*session, world, game::keyOf(id), nullptr, rows, false);
    std::string out = header(*session, source, frame);
    addRaw(out, "entity", entityJson(world, id, rows));
    // Frame 0 has nothing before it, and the unsigned subtraction would wrap to 4294967295.
    const World* before = frame > 0 ? session->worldAt(frame - 1) : nullptr;
    if (!before) {
      // Here "changed" holds a sentence; when the frame before is kept and the entity was alive in
      // it, it holds an array, empty if nothing moved.
      addText(out, "changed", "the frame before isn't kept");
    } else if (!game::entityAlive(*before, id)) {
      addFlag(out, "appeared", true);
    } else {
      const auto was = fieldsOf(*session, *before, id, nullptr);
      std::vector<std::string> changes;
      // Values are compared as the texts fieldsOf gives. A field that the earlier frame lacked has
      // "now" but no "was".
      for (const auto& fieldNow : fieldsOf(*session, world, id, nullptr)) {
        const auto& name = fieldNow.first;
        const auto& value = fieldNow.second;
        const auto earlier = std::find_if(was.begin(), was.end(), [&](const auto& field) { return field.first == name; });
        if (earlier != was.end() && earlier->second == value) continue;
        std::string item = "{";
        addText(item, "field", name);
        if (earlier != was.end()) addText(item, "was", earlier->second);
        addText(item, "now", value);
        changes.push_back(closeObject(item));
      }
      addRaw(out, "changed", arrayJson(changes));
    }
    return closeObject(out);
  }

  if (tool == "world_history") {
    std::string source;
    std::string why;
    game::Session* session = sourceFor(text(arguments, "source"), source, why);
    if (!session) return refused(error, why);
    if (textArg(arguments, "value")) {
      return refused(error, "module values aren't read in this build of Tavlo",
                     "an entity and its field: {\"entity\":\"hero\",\"field\":\"Entity.y\"}");
    }
    const std::string entity = text(arguments, "entity");
    const std::string field = text(arguments, "field");
    // The tool's schema marks neither argument as required, so their absence is caught here, with
    // an example call as the hint.
    if (entity.empty() || field.empty()) {
      return refused(error, "an entity and its field", "world_history {\"entity\":\"hero\",\"field\":\"Entity.y\"}");
    }
    const Kept kept = keptOf(*session);
    // Narrows the asked range to the kept one: with frames 100 to 399 kept, from 50 becomes 100
    // and to 1000 becomes 399. A range wholly outside leaves lo above hi, so the loop never runs
    // and the call ends in the refusal below.
    const int64_t lo = std::max<int64_t>(kept.first, std::max<int64_t>(0, intArg(arguments, "from", kept.first)));
    const int64_t hi = std::min<int64_t>(kept.last, std::max<int64_t>(0, intArg(arguments, "to", kept.last)));
    const std::string wanted = lowerCase(field);
    // A field given without its component, such as "y", is matched against what follows the first
    // dot of each name, so it finds "Entity.y". The first field that fits wins.
    const bool bare = wanted.find('.') == std::string::npos;
    // A stretch of consecutive frames with one value, both ends included.
    struct Run {
      int64_t from = 0;
      int64_t to = 0;
      std::string value;
    };
    std::optional<Run> open;
    std::vector<std::string> runs;
    bool found = false;
    // Reads `open` without checking it, and leaves it set; callers test it first, then replace it
    // or are done.
    auto closeRun = [&] {
      std::string item = "{";
      addNumber(item, "from", double(open->from));
      addNumber(item, "to", double(open->to));
      addText(item, "value", open->value);
      runs.push_back(closeObject(item));
    };
    // The counter is 64 bits wide, so stepping past the last frame can't wrap even at the top of
    // the uint32_t range.
    for (int64_t frame = lo; frame <= hi; ++frame) {
      const World* world = session->worldAt(static_cast<uint32_t>(frame));
      if (!world) continue;
      // The placeholders are folded like ordinary values, so the frames before a spawn show up as
      // a stretch of "(not alive)".
      std::string value = "(not alive)";
      TvEntityId id{};
      // The entity is looked up anew in every frame, so a name follows whichever entity findEntity
      // gives for it in that frame.
      if (findEntity(*world, entity, id)) {
        value = "(no such field)";
        for (const auto& [name, text] : fieldsOf(*session, *world, id, nullptr)) {
          const std::string folded = lowerCase(name);
          const size_t dot = folded.find('.');
          if (folded == wanted || (bare && dot != std::string::npos && folded.substr(dot + 1) == wanted)) {
            value = text;
            // Only a real value sets this. If every frame gave a placeholder, the call is refused
            // with a hint on how to see the field names.
            found = true;
            break;
          }
        }
      }
      // Joins a frame only if it directly follows: values 3, 3, 4 at frames 10, 11, 12 give 10 to
      // 11 and 12 to 12. A frame skipped for want of a snapshot ends the stretch, even when the
      // value is the same after it.
      if (open && open->value == value && open->to + 1 == frame) {
        open->to = frame;
        continue;
      }
      if (open) closeRun();
      open = Run{frame, frame, value};
      if (runs.size() >= kMaxHistoryRuns) break;
    }
    if (open) closeRun();
    if (!found) {
      return refused(error,
                     "no field " + field + " on " + entity + " in frames " + std::to_string(lo) + " to " +
                         std::to_string(hi),
                     "read_world {\"entities\":[\"" + entity + "\"]} shows its fields as \"Component.field\"");
    }
    std::string out = "{";
    addText(out, "source", source);
    addText(out, "entity", entity);
    addText(out, "field", field);
    addRaw(out, "kept", keptJson(*session));
    addRaw(out, "values", arrayJson(runs));
    return closeObject(out);
  }

  if (tool == "read_console") {
    std::string source = text(arguments, "source");
    // Decides by console runs and not by kept frames, as sourceFor would, because a console can be
    // read without any snapshot.
    if (source.empty()) source = person && !person->consoleRuns.empty() ? "game" : "run";
    game::Session* session = nullptr;
    if (source == "game") {
      session = person;
    } else if (source == "run") {
      session = lastRun.get();
    } else if (source == "previous_run") {
      session = previousRun.get();
    } else {
      return refused(error, kSourceChoice);
    }
    // Past this point runs has at least one element, which the back() and front() calls below
    // need.
    if (!session || session->consoleRuns.empty()) {
      if (source == "game") {
        return refused(error, "the game hasn't run in Tavlo since it opened",
                       "run it headless (run), then read_console {\"source\":\"run\"}");
      }
      return refused(error, source == "run" ? "no run yet" : "no run before the last one", "call run first");
    }
    const auto& runs = session->consoleRuns;
    const game::ConsoleRun* chosen = &runs.back();
    if (const std::optional<int64_t> asked = looseNumber(arguments, "run")) {
      const int64_t number = std::max<int64_t>(0, *asked);
      // Cleared so that a number matching no run can be told from the default, the last run.
      chosen = nullptr;
      for (const game::ConsoleRun& run : runs) {
        if (run.number == number) chosen = &run;
      }
      if (!chosen) {
        return refused(error, "run " + std::to_string(number) + " isn't kept: runs " + std::to_string(runs.front().number) +
                                  " to " + std::to_string(runs.back().number) + " are");
      }
    }
    const int64_t since = std::max<int64_t>(0, intArg(arguments, "since_frame", 0));
    const std::string level = text(arguments, "level");
    std::vector<std::string> lines;
    uint64_t matched = 0;
    for (const game::ConsoleLine& line : chosen->lines) {
      // Only "problem" and "warning" filter; an empty level, "print" or any other word keeps every
      // line.
      if (level == "problem" && line.kind != game::ConsoleLine::kProblem) continue;
      if (level == "warning" && line.kind == game::ConsoleLine::kPrint) continue;
      // A folded line counts by its later frame: one first printed at frame 5 and last at 80 stays
      // for a since_frame of 60.
      if (std::max(line.firstFrame, line.lastFrame) < since) continue;
      // Counted before the cap, so the reply can say how many lines matched when it shows fewer.
      ++matched;
      if (lines.size() < kMaxConsoleLines) lines.push_back(consoleLineJson(line));
    }
    std::string out = "{";
    addText(out, "source", source);
    addNumber(out, "run", chosen->number);
    addText(out, "state", chosen->end == game::ConsoleRun::kRunning   ? "running"
                          : chosen->end == game::ConsoleRun::kStopped ? "stopped"
                          : chosen->end == game::ConsoleRun::kFailed  ? "error"
                                                                      : "restarted");
    if (source == "game") {
      std::vector<std::string> numbers;
      for (const game::ConsoleRun& run : runs) numbers.push_back(numberText(run.number));
      addRaw(out, "runs", arrayJson(numbers));
    }
    addRaw(out, "lines", arrayJson(lines));
    if (lines.size() < matched) {
      addNumber(out, "shown", double(lines.size()));
      addNumber(out, "matched", double(matched));
    }
    // The error is held by the session, not by each console run, so it is given only with the
    // newest run and never with an older one asked for by number.
    if (chosen == &runs.back() && session->error.set != 0) addRaw(out, "error", errorJson(session->error));
    return closeObject(out);
  }

  // compare: side a and side b, their worlds field by field and their pictures pixel by pixel.
  struct Side {
    // Serves three times: as the key of the side's argument object, as its key in the reply and as
    // the prefix of its refusals.
    const char* name;
    std::string source;
    game::Session* session = nullptr;
    uint32_t frame = 0;
    // Field texts by entity key, then by field name.
    std::map<std::string, std::map<std::string, std::string>> entities;
  };
  Side sides[2] = {{"a", "", nullptr, 0, {}}, {"b", "", nullptr, 0, {}}};
  const char* defaults[2] = {"previous_run", "run"};
  // Both sessions are resolved before any frame is, since the default frame depends on both.
  for (int i = 0; i < 2; ++i) {
    const JsonValue* side = objectArg(arguments, sides[i].name);
    const char* source = textArg(side, "source");
    std::string why;
    sides[i].session = sourceFor(source ? source : defaults[i], sides[i].source, why);
    if (!sides[i].session) return refused(error, std::string(sides[i].name) + ": " + why);
  }
  // The last frame both can have reached: runs ending at 120 and 200 are compared at 120. If the
  // longer one no longer keeps that frame, the check below refuses and names the side.
  const uint32_t commonLast = std::min(keptOf(*sides[0].session).last, keptOf(*sides[1].session).last);
  for (Side& side : sides) {
    const JsonValue* own = objectArg(arguments, side.name);
    // A side's own frame comes first, then the frame shared by both, then the common last one.
    std::optional<int64_t> frame = looseNumber(own, "frame");
    if (!frame) frame = looseNumber(arguments, "frame");
    const int64_t wanted = frame.value_or(commonLast);
    if (wanted < 0 || wanted > int64_t{UINT32_MAX} || !side.session->worldAt(static_cast<uint32_t>(wanted))) {
      const Kept kept = keptOf(*side.session);
      return refused(error, std::string(side.name) + ": frame " + std::to_string(wanted) + " isn't kept in " +
                                side.source + ": frames " + std::to_string(kept.first) + " to " +
                                std::to_string(kept.last) + " are");
    }
    side.frame = static_cast<uint32_t>(wanted);
  }
  std::set<std::string, std::less<>> only;
  for (std::string& name : textsOf(arrayArg(arguments, "entities"))) only.insert(std::move(name));
  for (Side& side : sides) {
    const World& world = *side.session->worldAt(side.frame);
    for (const TvEntityId id : aliveIn(world)) {
      const std::string name = nameOf(world, id);
      // Keyed by name where there is one, so an entity pairs up across two runs even if its id
      // differs; a nameless one can pair only by id.
      const std::string key = name.empty() ? entityId(id) : name;
      if (!only.empty() && !only.contains(key) && !only.contains(entityId(id))) continue;
      // Entities of the same name share one entry, in which a later one's value replaces an
      // earlier one's for the same field.
      auto& fields = side.entities[key];
      for (auto& [field, value] : fieldsOf(*side.session, world, id, nullptr)) fields[field] = std::move(value);
    }
  }
  auto onlyIn = [](const Side& here, const Side& there) {
    std::vector<std::string> keys;
    for (const auto& [key, fields] : here.entities) {
      if (!there.entities.contains(key) && keys.size() < kMaxOnlyKeys) keys.push_back(key);
    }
    return keys;
  };
  const std::vector<std::string> onlyA = onlyIn(sides[0], sides[1]);
  const std::vector<std::string> onlyB = onlyIn(sides[1], sides[0]);
  uint64_t differing = 0;
  std::vector<std::string> fields;
  for (const auto& [key, inA] : sides[0].entities) {
    const auto inB = sides[1].entities.find(key);
    if (inB == sides[1].entities.end()) continue;
    // The names of both sides are merged, so a field present on one side only is reported too,
    // with "(none)" for the other.
    std::set<std::string> names;
    for (const auto& field : inA) names.insert(field.first);
    for (const auto& field : inB->second) names.insert(field.first);
    for (const std::string& name : names) {
      const auto a = inA.find(name);
      const auto b = inB->second.find(name);
      const std::string va = a != inA.end() ? a->second : "(none)";
      const std::string vb = b != inB->second.end() ? b->second : "(none)";
      if (va == vb) continue;
      // Counted before the cap is tested: with 130 differences, 100 are listed and
      // fields_differing says 130.
      ++differing;
      if (fields.size() >= kMaxFieldItems) continue;
      std::string item = "{";
      addText(item, "entity", key);
      addText(item, "field", name);
      addText(item, "a", va);
      addText(item, "b", vb);
      fields.push_back(closeObject(item));
    }
  }
  std::string out = "{";
  for (const Side& side : sides) {
    std::string described = "{";
    addText(described, "source", side.source);
    addNumber(described, "frame", side.frame);
    addRaw(out, side.name, closeObject(described));
  }
  // Rests on the full count, not the capped list. With `entities` given it speaks only of the
  // entities that passed the filter.
  addFlag(out, "same_world", differing == 0 && onlyA.empty() && onlyB.empty());
  addRaw(out, "only_in_a", arrayJson(stringsJson(onlyA)));
  addRaw(out, "only_in_b", arrayJson(stringsJson(onlyB)));
  addRaw(out, "fields", arrayJson(fields));
  if (differing > fields.size()) addNumber(out, "fields_differing", double(differing));

  std::vector<uint32_t> pixels[2];
  uint32_t width[2] = {0, 0};
  uint32_t height[2] = {0, 0};
  std::string failure;
  bool drawn = true;
  for (int i = 0; i < 2 && drawn; ++i) {
    // Drawn at scale 1 whatever scale was asked for, so the counts and the box are in game pixels.
    // The first failure ends the loop, and its reason takes the place of the count.
    drawn = picture(*sides[i].session, sides[i].frame, 1, pixels[i], width[i], height[i], failure);
  }
  if (!drawn) {
    // The rest of the reply stands even without pictures, so a failed drawing doesn't refuse the
    // call.
    addText(out, "pixels", failure);
  } else if (width[0] != width[1] || height[0] != height[1]) {
    addText(out, "pixels", "the two pictures differ in size: " + std::to_string(width[0]) + "x" +
                               std::to_string(height[0]) + " and " + std::to_string(width[1]) + "x" +
                               std::to_string(height[1]));
  } else {
    uint64_t different = 0;
    // The box starts inside out, so the first differing pixel sets all four edges. Differences at
    // (3,5) and (10,2) end as left 3, top 2, right 10, bottom 5, with the edges included.
    uint32_t left = width[0];
    uint32_t top = height[0];
    uint32_t right = 0;
    uint32_t bottom = 0;
    for (uint32_t y = 0; y < height[0]; ++y) {
      for (uint32_t x = 0; x < width[0]; ++x) {
        const size_t at = size_t{y} * width[0] + x;
        if (pixels[0][at] == pixels[1][at]) continue;
        ++different;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    std::string counted = "{";
    addNumber(counted, "different", double(different));
    addNumber(counted, "of", double(uint64_t{width[0]} * height[0]));
    // Without a difference the box would still hold its inside-out start, so it is left out.
    if (different > 0) {
      addRaw(counted, "box", arrayJson({numberText(left), numberText(top), numberText(right), numberText(bottom)}));
    }
    addRaw(out, "pixels", closeObject(counted));
  }
  if (flagArg(arguments, "image").value_or(false)) {
    std::vector<std::string> pictures;
    // Drawn again, this time at the requested scale. A side that can't be drawn is left out, so
    // the array may hold fewer than two pictures.
    for (const Side& side : sides) {
      std::vector<uint32_t> shot;
      uint32_t w = 0;
      uint32_t h = 0;
      std::string why;
      if (picture(*side.session, side.frame, scale, shot, w, h, why)) {
        pictures.push_back(attach(shot, w, h, side.frame, side.source));
      }
    }
    addRaw(out, "pictures", arrayJson(pictures));
  }
  return closeObject(out);
}

}  // namespace tvu::mcp
