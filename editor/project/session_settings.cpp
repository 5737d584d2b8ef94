// What a run takes from "settings.tavloproj" (by the same text search as the
// exported player, so preview and export agree), which listed mechanics are
// unchanged library copies, and the live tuning of a running game's settings.
#include <cmath>

#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "engine/current_engine_scope.h"
#include "engine/settings_search.h"
#include "script/binding/script_program.h"
#include "script/bridge/json.h"

namespace tvu::game {
namespace {

// A tuned whole number is tried as an int only below this magnitude.
constexpr double kLargestTunedInt = 1e15;

// A missing member, one of another type and an empty string all give an empty view. The view
// points into the object, so it must not outlive it.
std::string_view stringMember(const tavlo_script::Json& object, std::string_view key) {
  const tavlo_script::Json* member = object.member(key);
  return member != nullptr && member->is_string() ? std::string_view(member->string) : std::string_view();
}

}  // namespace

// Defaults are set first and replaced one by one, so a missing file or value leaves its default
// and nothing carries over from the previous run. The raw text is kept for compileScripts().
void Session::readSettings() {
  const std::vector<uint8_t>* bytes = file(kSettingsFile);
  settingsText = bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
  sceneWidth = kDefaultSceneWidth;
  sceneHeight = kDefaultSceneHeight;
  renderEffects = TvRenderFX{};  // effects on as a whole, each off at half strength
  if (settingsText.empty()) return;
  if (const std::optional<TvVector2i> scene = readSceneSize(settingsText)) {
    sceneWidth = static_cast<uint32_t>(scene->x);
    sceneHeight = static_cast<uint32_t>(scene->y);
  }
  if (const std::optional<TvRenderFX> effects = readRenderEffects(settingsText)) renderEffects = *effects;
}

// Without a readable settings file and a "mechanics" array the set is empty. If a module is listed
// twice, one entry that counts as unchanged is enough to include it.
std::set<std::string, std::less<>> Session::unchangedMechanics() const {
  std::set<std::string, std::less<>> unchanged;
  const std::vector<uint8_t>* bytes = file(kSettingsFile);
  if (bytes == nullptr) return unchanged;
  tavlo_script::Json settings;
  if (!tavlo_script::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                 &settings)) {
    return unchanged;
  }
  const tavlo_script::Json* mechanics = settings.member("mechanics");
  if (mechanics == nullptr || !mechanics->is_array()) return unchanged;
  for (const tavlo_script::Json& entry : mechanics->items) {
    const std::string_view module = stringMember(entry, "module");
    if (module.empty()) continue;
    const std::string_view base = stringMember(entry, "base");
    // A module the person edited is theirs; one that cannot be compared counts
    // as the library's copy.
    const std::vector<uint8_t>* text = file(std::string(module) + std::string(kScriptModuleExtension));
    std::string hash;
    // All four conditions must hold. With base "a1", a found hash of "b2" means edited and left
    // out, while "a1" means unchanged; a missing text or base also keeps the module in the set.
    const bool edited =
        text != nullptr && !base.empty() &&
        projectServices().findMechanic(stringMember(entry, "id"),
                                       std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                                       &hash) &&
        hash != base;
    if (!edited) unchanged.emplace(module);
  }
  return unchanged;
}

// Reads a script global as a number, a switch as 1 or 0. When it returns false, out is untouched:
// no running or paused program, no such global, or a value of another type.
bool Session::globalNumber(std::string_view name, double* out) {
  if (!engine || !program || (state != kRunning && state != kPaused)) return false;
  const tavlo_script::VM* vm = program->vm();
  if (vm == nullptr || !vm->has_global(name)) return false;
  const tavlo_script::Value value = vm->global(name);
  if (value.is_bool()) {
    *out = value.b ? 1 : 0;
  } else if (value.is_int()) {
    *out = static_cast<double>(value.i);
  } else if (value.is_float()) {
    *out = value.f;
  } else {
    return false;
  }
  return true;
}

// Tries the type that suits the value, then falls back to a float. It returns false without
// writing errorOut when there is no live program to ask.
bool Session::setGlobal(std::string_view name, double value, bool isSwitch, std::string* errorOut) {
  if (!engine || !program || (state != kRunning && state != kPaused)) return false;
  tavlo_script::VM* vm = program->vm();
  if (vm == nullptr) return false;
  TvCurrentEngineScope scope(engine.get());
  using Code = tavlo_script::VM::SetGlobal;
  tavlo_script::Value next;
  if (isSwitch) {
    next = tavlo_script::Value::boolean(value != 0);
  } else if (std::trunc(value) == value && std::fabs(value) < kLargestTunedInt) {
    // The magnitude limit also keeps this cast in range. 3.0 goes in as the int 3, while 2.5,
    // 1e15, infinity and NaN go in as floats.
    next = tavlo_script::Value::integer(static_cast<long long>(value));
  } else {
    next = tavlo_script::Value::number(value);
  }
  Code code = vm->set_global(name, next);
  // The global may hold a float, or its limits may refuse the int, so a whole number gets a second
  // try as a float. A switch gets none, so it is never written as a number.
  if (!isSwitch && (code == Code::wrong_type || code == Code::out_of_limits)) {
    code = vm->set_global(name, tavlo_script::Value::number(value));
  }
  // The message belongs to the last attempt, so after a retry it describes the float's failure.
  if (errorOut != nullptr && code != Code::ok) *errorOut = tavlo_script::VM::set_global_message(code);
  return code == Code::ok;
}

}  // namespace tvu::game
