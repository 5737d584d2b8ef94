// The tune() settings read from the project's scripts, their text, the writes
// of new values and the live drag.
#include "editor/settings/tunes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "editor/base/heap_json.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "script/front/arena.h"
#include "script/front/module_interface.h"
#include "script/front/parser.h"

namespace tvu::mechanics {
namespace {

// Finds the tune() settings in script text and writes new values by replacing just the characters
// of the value. tunes() parses a script and records each setting's range, value and place in the
// text; clampValue() and literal() turn a wanted number into the text that goes there. setTune()
// and resetAll() both pass through setTunes(), which commits the changed script as one undo step,
// while setAutomatic() edits the project settings. A TuneDrag sends values to the running game as
// a slider moves and leaves the file alone until it ends.
constexpr double kDecimals = 1e9;
// Below this size a double holds whole numbers exactly and they fit a long long, so literal() can
// print them as integers.
constexpr double kLargestWhole = 1e15;
constexpr double kTolerance = 1e-9;
// 17 significant digits are enough to bring back any double exactly.
constexpr int kMostDigits = 17;
// The running game gets at most one value in this time while a slider moves.
constexpr double kSendInterval = 0.05;

// A switch becomes 1 or 0, so both kinds of tune share one number field. Anything but a bool, int
// or float counts as 0.
double numberOf(const tavlo_script::Value& v) {
  if (v.is_bool()) return v.b ? 1 : 0;
  if (v.is_int()) return static_cast<double>(v.i);
  if (v.is_float()) return v.f;
  return 0;
}

bool isWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

// Matches one form, NAME: tune(...) = value, with a single plain name as target. The call is
// compared by its text, and name is set only when the result is true.
bool isTuneStatement(const tavlo_script::AssignNode& assign, const tavlo_script::SymbolTable& symbols,
                     std::string_view* name) {
  if (assign.targets.count != 1 || assign.value == nullptr) return false;
  const auto* target = tavlo_script::node_as<tavlo_script::NameNode>(assign.targets[0]);
  const auto* call = tavlo_script::node_as<tavlo_script::CallNode>(assign.annotation);
  if (target == nullptr || call == nullptr) return false;
  const auto* callee = tavlo_script::node_as<tavlo_script::NameNode>(call->callee);
  if (callee == nullptr || symbols.text(callee->name) != "tune") return false;
  *name = symbols.text(target->name);
  return true;
}

// True only while the game runs; a paused game counts as no game for a drag.
bool preview(const game::Session* session) { return session != nullptr && session->state == game::kRunning; }

}  // namespace

std::vector<Tune> tunes(std::string_view source) {
  std::vector<Tune> found;
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kArenaChunk, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  // One syntax error anywhere gives an empty list, so no position is taken from a script that was
  // only partly understood.
  if (parsed.module == nullptr || !parsed.diagnostics.empty()) return found;
  const tavlo_script::ModuleInterface face = tavlo_script::extract_interface(parsed.module, source, symbols);
  // A name set twice is matched with its settings in order.
  std::map<std::string, size_t, std::less<>> used;
  for (const tavlo_script::Node* statement : parsed.module->body) {
    const auto* assign = tavlo_script::node_as<tavlo_script::AssignNode>(statement);
    std::string_view name;
    if (assign == nullptr || !isTuneStatement(*assign, symbols, &name)) continue;
    // Counts the settings of this name already matched. If a name is set twice, the second
    // statement finds 1 here, passes over the first setting and takes the next.
    size_t& seen = used[std::string(name)];
    size_t match = 0;
    const tavlo_script::InterfaceSetting* setting = nullptr;
    for (const tavlo_script::InterfaceSetting& s : face.settings) {
      if (s.name != name) continue;
      if (match++ == seen) {
        setting = &s;
        break;
      }
    }
    if (setting == nullptr) continue;
    ++seen;
    const tavlo_script::SourceSpan span = assign->value->span;
    // Added in 64 bits so that the sum cannot wrap. A span past the end is dropped because
    // setTunes() later cuts and replaces text by it.
    if (static_cast<uint64_t>(span.offset) + span.length > source.size()) continue;
    Tune t;
    t.name = setting->name;
    t.label = setting->label;
    t.kind = setting->kind == kTuneSwitch ? kTuneSwitch : kTuneNumber;
    t.min = setting->min;
    t.max = setting->max;
    // clampValue() divides by the step, so a missing or negative one becomes 1.
    t.step = setting->step > 0 ? setting->step : 1;
    t.value = numberOf(setting->default_value);
    t.start = span.offset;
    t.length = span.length;
    found.push_back(std::move(t));
  }
  return found;
}

double clampValue(const Tune& t, double v) {
  if (t.kind == kTuneSwitch) return v == 0 ? 0 : 1;
  if (!std::isfinite(v)) return t.value;
  v = std::min(std::max(v, t.min), t.max);
  if (t.step > 0) {
    // Rounds to whole steps from the lower end, then limits again because the last step may
    // overshoot. With a range of 0 to 10 and step 4, 10 is 2.5 steps, rounds to 3 and gives 12,
    // which is cut back to 10.
    v = std::min(t.min + t.step * std::round((v - t.min) / t.step), t.max);
  }
  // Nine decimals remove the noise of binary fractions: 0.30000000000000004 becomes 0.3.
  v = std::round(v * kDecimals) / kDecimals;
  // A range whose bounds are not finite can still make a NaN here.
  return std::isfinite(v) ? v : t.value;
}

std::string literal(const Tune& t, double v) {
  if (t.kind == kTuneSwitch) return v != 0 ? "True" : "False";
  if (!std::isfinite(v)) v = std::isfinite(t.value) ? t.value : 0;
  char text[64];
  // Both value and step must be whole. With step 0.5 a value of 3 goes on to the code below and
  // ends as "3.0".
  if (std::fabs(v) < kLargestWhole && isWhole(v) && isWhole(t.step)) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    return text;
  }
  const double tolerance = std::max(std::fabs(v), 1.0) * kTolerance;
  // Tries more digits until the text reads back close enough, so the shortest form wins. For 0.25
  // one digit gives 0.2, which is off by 0.05, and two give "0.25".
  for (int precision = 1; precision <= kMostDigits; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, v);
    if (precision == kMostDigits || std::fabs(std::strtod(text, nullptr) - v) <= tolerance) break;
  }
  std::string out = text;
  // Text with an exponent is left alone, since ".0" after it would spoil the number.
  if (out.find_first_of(".e") == std::string::npos && !isWhole(t.step)) out += ".0";
  return out;
}

std::vector<TuneGroup> tuneGroups(game::Session& session, bool withScripts) {
  std::vector<TuneGroup> groups;
  const settings::ProjectSettingsDoc doc = projectSettings(session);
  std::vector<std::string> mechanicFiles;
  for (const settings::MechanicLink& link : doc.mechanics) {
    TuneGroup g;
    g.id = link.id;
    const packs::Mechanic* known = packs::findMechanic(link.id);
    g.title = known != nullptr ? title(*known) : link.id;
    g.module = link.module;
    g.file = link.module + ".py";
    const sound::Json* automatic = link.json.get("auto");
    // Automatic is the default: only a Boolean false switches it off, and a missing "auto" or one
    // of another type counts as on.
    g.automatic = automatic == nullptr || automatic->type != JsonType::Boolean || automatic->boolean != 0;
    const sound::Json* hooks = link.json.get("hooks");
    const sound::Json* update = hooks != nullptr ? hooks->get("update") : nullptr;
    if (update != nullptr && update->type == JsonType::String) g.update = update->text;
    // Remembered so that a mechanic's script is not listed a second time among the own scripts.
    mechanicFiles.push_back(g.file);
    const std::vector<uint8_t>* bytes = session.file(g.file);
    // A mechanic without its script is left out. One whose script has no tunes is still listed,
    // unlike an own script.
    if (bytes == nullptr) continue;
    g.tunes = tunes(textOf(*bytes));
    groups.push_back(std::move(g));
  }
  if (!withScripts) return groups;
  std::vector<std::string> scripts;
  for (const std::string& name : session.fileNames()) {
    // Takes Python files at the top level of the project and passes over names that start with a
    // dot.
    if (name.size() < 3 || !name.ends_with(".py") || name.find('/') != std::string::npos || name.starts_with(".")) {
      continue;
    }
    if (std::find(mechanicFiles.begin(), mechanicFiles.end(), name) != mechanicFiles.end()) continue;
    scripts.push_back(name);
  }
  std::sort(scripts.begin(), scripts.end());
  // The partition is stable, so the other scripts keep their alphabetical order behind the main
  // one.
  std::stable_partition(scripts.begin(), scripts.end(), [](const std::string& n) { return n == kMainFile; });
  for (const std::string& file : scripts) {
    TuneGroup g;
    g.title = file;
    g.file = file;
    g.module = file.substr(0, file.size() - 3);
    g.tunes = tunes(textOf(*session.file(file)));
    if (!g.tunes.empty()) groups.push_back(std::move(g));
  }
  return groups;
}

bool setTunes(game::Session& session, std::string_view file, const TuneValues& values) {
  const std::vector<uint8_t>* bytes = session.file(file);
  if (bytes == nullptr) return false;
  const std::string old(textOf(*bytes));
  std::vector<Tune> found = tunes(old);
  // Replaces from the end of the text to its start. Writing 10 over 5 makes the text one character
  // longer, which would shift the positions of all later tunes.
  std::sort(found.begin(), found.end(), [](const Tune& a, const Tune& b) { return a.start > b.start; });
  std::string text = old;
  bool replaced = false;
  for (const Tune& t : found) {
    for (const auto& [name, value] : values) {
      // No text is made of a value that is not a number.
      if (name != t.name || !std::isfinite(value)) continue;
      const std::string next = literal(t, clampValue(t, value));
      // Compares text and not numbers: a stored 1 with step 0.25 is rewritten as 1.0, while a
      // value already in its written form makes no undo step.
      if (next == std::string_view(text).substr(t.start, t.length)) continue;
      text.replace(t.start, t.length, next);
      replaced = true;
      break;
    }
  }
  if (!replaced) return false;
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName(file);
  if (entry == nullptr) return false;
  // Asked before the commit, because afterwards the new value itself would count as a change of
  // the code.
  const bool codeWasChanged = session.codeChanged();
  FileOp op;
  op.type = kFileReplace;
  op.id = entry->id;
  op.name = std::string(file);
  op.bytes.assign(text.begin(), text.end());
  op.oldBytes.assign(old.begin(), old.end());
  const bool committed = files.commit({op}, "");
  // Takes the new text as the one the game was started with, so a tune write asks for no restart.
  // If the code had changed earlier, the hash stays, or that change would be hidden.
  if (committed && !codeWasChanged) session.scriptsHashAtRun = session.scriptsHash();
  return committed;
}

bool setTune(game::Session& session, std::string_view file, std::string_view name, double value) {
  return setTunes(session, file, {{std::string(name), value}});
}

// Needs the mechanic both in the library, for the defaults, and in the project, for the script to
// write. Defaults that match no tune in the script are passed over, and the result is false if
// nothing changes.
bool resetAll(game::Session& session, std::string_view id) {
  const packs::Mechanic* m = packs::findMechanic(id);
  const settings::ProjectSettingsDoc doc = projectSettings(session);
  const uint32_t index = doc.mechanicIndex(id);
  if (m == nullptr || index == settings::kNoLink) return false;
  TuneValues values;
  for (const packs::MechanicSetting& s : m->settings) values.emplace_back(s.name, s.defaultValue);
  return setTunes(session, doc.mechanics[index].module + ".py", values);
}

bool setAutomatic(game::Session& session, std::string_view id, bool on) {
  settings::ProjectSettingsDoc doc = projectSettings(session);
  const uint32_t index = doc.mechanicIndex(id);
  if (index == settings::kNoLink) return false;
  const sound::Json& entry = doc.mechanics[index].json;
  const sound::Json* automatic = entry.get("auto");
  const bool current = automatic == nullptr || automatic->type != JsonType::Boolean || automatic->boolean != 0;
  if (current == on) return false;
  // entry refers into doc.mechanics, and applying the removal takes that element out, so the copy
  // has to be made first.
  sound::Json copy = entry;
  std::erase_if(copy.members, [](const sound::JsonMember& m) { return m.key == "auto"; });
  if (!on) jsonField(copy, "auto") = jsonBool(false);
  const settings::Op removal = doc.removeMechanic(id);
  // Applied to the local document so that the insertion is built on a list without this id. The
  // stored file changes only through the commit below.
  if (!doc.apply(removal)) return false;
  settings::Op insertion = doc.insertMechanic(id, sound::jsonWrite(copy));
  // insertMechanic() aims at the end of the list; this puts the entry back in its old place. The
  // limit keeps the index within the byte that holds it.
  insertion.index = static_cast<uint8_t>(std::min<uint32_t>(index, settings::kMaxLinkPosition));
  return session.projectFiles().commit(
      {settingsOp(settings::encodeOp(removal)), settingsOp(settings::encodeOp(insertion))}, "");
}

std::string callLine(const TuneGroup& g) { return g.module + ".update()"; }

void TuneDrag::begin(const TuneGroup& g, const Tune& t) {
  file = g.file;
  module = g.module;
  name = t.name;
  kind = t.kind;
  start = t.value;
  current = t.value;
  lastSent = t.value;
  // A negative time means that nothing has been sent yet, so the first move is not held back.
  lastTime = -1;
}

void TuneDrag::move(game::Session* session, double value, double now) {
  if (name.empty()) return;
  // Noted before the early returns, so end() knows the latest value even if it was held back or
  // the game was paused.
  current = value;
  if (!preview(session) || value == lastSent) return;
  if (lastTime >= 0 && now - lastTime < kSendInterval) return;
  // Value and time are noted only if the game took the value; otherwise the next move tries again
  // at once.
  if (session->setGlobal(module + "." + name, value, kind == kTuneSwitch, nullptr)) {
    lastSent = value;
    lastTime = now;
  }
}

bool TuneDrag::end(game::Session* session, bool commit) {
  if (name.empty()) return false;
  const std::string tune = name;
  // Clearing the name ends the drag, so a second end() or a late move() does nothing. The copy
  // above is still needed for the write.
  name.clear();
  if (preview(session)) {
    // Sends the last value if it was held back, or the start value when the drag is cancelled, so
    // the game agrees with the file.
    const double last = commit ? current : start;
    if (last != lastSent) session->setGlobal(module + "." + tune, last, kind == kTuneSwitch, nullptr);
  }
  // A drag that returns to its start writes nothing. The value is limited and stepped in
  // setTune(), not while it moves.
  if (session != nullptr && commit && current != start) return setTune(*session, file, tune, current);
  return false;
}

}  // namespace tvu::mechanics
