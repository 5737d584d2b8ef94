// Reading the mechanics list and hooks objects of settings.tavloproj. A mistake never
// stops the game: it becomes one warning and the entry or field is left out.
#include <utility>

#include "script/bridge/mechanics.h"

namespace tavlo_script {

namespace {

// The module whose hooks the engine calls without any listing; read_entry refuses it as a
// mechanic.
constexpr std::string_view kEntryModule = "main";

// Callers may pass null for `warnings` to read without collecting messages.
void warn(std::vector<std::string>* warnings, std::string message) {
  if (warnings) warnings->push_back(std::move(message));
}

std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

// ASCII letters, digits and "_", not beginning with a digit.
bool is_identifier(std::string_view text) {
  // An empty text is refused first, which also makes text[0] valid to read. Plain character ranges
  // keep the result independent of the locale.
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// The text of a member when the first one of that key is a string; empty otherwise.
std::string string_member(const Json& object, std::string_view key) {
  // A missing member and one of the wrong type look the same to the caller, who has to decide what
  // empty means.
  const Json* value = object.member(key);
  return value && value->is_string() ? value->string : std::string();
}

// The hooks value under a label ("hooks", or "jump's hooks" inside the list); true
// when no warning was added.
bool read_hooks(const Json& value, std::string_view label, MechanicHooks* out, std::vector<std::string>* warnings) {
  *out = MechanicHooks{};
  const std::string prefix(label);
  if (!value.is_object()) {
    warn(warnings, prefix + " are not an object.");
    return false;
  }
  // Kept apart from the warnings list so that the result is also right when that list is null.
  bool clean = true;
  // Each row ties a key to the field it sets, so a further true-or-false hook needs only a new row
  // here.
  const std::pair<std::string_view, bool MechanicHooks::*> flags[] = {
      {"start", &MechanicHooks::start},
      {"on_hit_tile", &MechanicHooks::on_hit_tile},
      {"on_hit_body", &MechanicHooks::on_hit_body},
      {"pauses", &MechanicHooks::pauses},
  };
  for (const auto& [key, field] : flags) {
    const Json* flag = value.member(key);
    // An absent key leaves the field at its default of false and is no mistake.
    if (!flag) continue;
    if (flag->is_bool()) {
      out->*field = flag->bool_value;
    } else {
      warn(warnings, prefix + ": " + quoted(key) + " is true or false.");
      clean = false;
    }
  }
  // Only "early", "late" and false are accepted. A value of true is refused because it doesn't say
  // which side of main's update is meant, and null is refused too.
  if (const Json* update = value.member("update")) {
    if (update->is_string() && update->string == "early") {
      out->update = MechanicUpdate::early;
    } else if (update->is_string() && update->string == "late") {
      out->update = MechanicUpdate::late;
    } else if (update->is_bool() && !update->bool_value) {
      out->update = MechanicUpdate::none;
    } else {
      warn(warnings, prefix + ": \"update\" is \"early\", \"late\" or false.");
      clean = false;
    }
  }
  // Null counts as having no gate, unlike a null "update". The name has to be an identifier
  // because plan_hooks joins it to the module name with a dot.
  if (const Json* gate = value.member("gate"); gate && !gate->is_null()) {
    if (gate->is_string() && is_identifier(gate->string)) {
      out->gate = gate->string;
    } else {
      warn(warnings, prefix + ": \"gate\" names one of its functions.");
      clean = false;
    }
  }
  return clean;
}

// One entry of the list, appended to `mechanics` unless it has to be left out.
void read_entry(const Json& entry, std::vector<ProjectMechanic>& mechanics, std::vector<std::string>* warnings) {
  if (!entry.is_object()) {
    warn(warnings, "An entry of \"mechanics\" is not an object.");
    return;
  }
  ProjectMechanic mechanic;
  mechanic.id = string_member(entry, "id");
  mechanic.module = string_member(entry, "module");
  // An entry may leave out "module" when its id can serve as one: {"id": "jump"} gets the module
  // jump, while {"id": "double jump"} has to name its module.
  if (mechanic.module.empty() && is_identifier(mechanic.id)) mechanic.module = mechanic.id;
  if (!is_identifier(mechanic.module)) {
    // The message shows the id, or the unusable module text when there is no id.
    warn(warnings, "The mechanic " + quoted(mechanic.id.empty() ? mechanic.module : mechanic.id) +
                       " has no module name, so it is not run.");
    return;
  }
  // Filled in after the module is known to be valid, so every mechanic kept has both names.
  if (mechanic.id.empty()) mechanic.id = mechanic.module;
  // Refers into `mechanic`, so it must not be used after the move at the end.
  const std::string& module = mechanic.module;
  if (module == kEntryModule) {
    warn(warnings, "main.py can't be a mechanic: the engine already calls its hooks.");
    return;
  }
  // Modules must be unique, ids need not be. The test comes before the other fields are read, so a
  // repeated entry adds this one warning and no others.
  for (const ProjectMechanic& earlier : mechanics) {
    if (earlier.module == module) {
      warn(warnings, "The mechanic " + module + " is listed twice; the first is used.");
      return;
    }
  }
  // The names are only collected here. They are matched when the mechanics are ordered, so an
  // entry may require one that is listed after it.
  if (const Json* requires_value = entry.member("requires")) {
    if (requires_value->is_array()) {
      for (const Json& name : requires_value->items) {
        if (name.is_string()) mechanic.requirements.push_back(name.string);
      }
    } else {
      warn(warnings, module + "'s \"requires\" is not a list.");
    }
  }
  // The result is ignored because a faulty hook costs only that field; the mechanic itself stays
  // in the list.
  if (const Json* hooks = entry.member("hooks")) read_hooks(*hooks, module + "'s hooks", &mechanic.hooks, warnings);
  if (const Json* auto_value = entry.member("auto")) {
    // With a value of another type, auto_run keeps its default of true.
    if (auto_value->is_bool()) {
      mechanic.auto_run = auto_value->bool_value;
    } else {
      warn(warnings, module + "'s \"auto\" is true or false.");
    }
  }
  mechanics.push_back(std::move(mechanic));
}

}  // namespace

std::vector<ProjectMechanic> read_project_mechanics(std::string_view settings, std::vector<std::string>* warnings) {
  std::vector<ProjectMechanic> mechanics;
  // Has to come before parsing: an empty text is not a JSON value and would add a warning, but
  // here it just means no mechanics.
  if (settings.empty()) return mechanics;
  Json root;
  if (!Json::parse(settings, &root)) {
    warn(warnings, "settings.tavloproj is not JSON, so its mechanics are not run.");
    return mechanics;
  }
  const Json* list = root.member("mechanics");
  // Having no list is normal and gives no warning. A root that isn't an object also ends up here,
  // since it has no members to find.
  if (!list || list->is_null()) return mechanics;
  if (!list->is_array()) {
    warn(warnings, "settings.tavloproj's \"mechanics\" is not a list.");
    return mechanics;
  }
  // Entries are read in text order, which is what makes the first of two equal modules the one
  // kept.
  for (const Json& entry : list->items) read_entry(entry, mechanics, warnings);
  return mechanics;
}

// When the text can't be read, `out` is reset as well, so hooks from an earlier call don't linger
// in it.
bool read_mechanic_hooks(std::string_view text, MechanicHooks* out, std::vector<std::string>* warnings) {
  Json value;
  if (!Json::parse(text, &value)) {
    *out = MechanicHooks{};
    warn(warnings, "The hooks are not JSON.");
    return false;
  }
  // `value` is a Json, so this picks the overload below and does not call itself.
  return read_mechanic_hooks(value, out, warnings);
}

bool read_mechanic_hooks(const Json& value, MechanicHooks* out, std::vector<std::string>* warnings) {
  // The label starts each message, as in: hooks: "start" is true or false.
  return read_hooks(value, "hooks", out, warnings);
}

std::vector<std::string> mechanic_modules(const std::vector<ProjectMechanic>& mechanics) {
  std::vector<std::string> modules;
  modules.reserve(mechanics.size());
  // Names are copied as they stand; for a list from read_project_mechanics they are already
  // distinct.
  for (const ProjectMechanic& mechanic : mechanics) modules.push_back(mechanic.module);
  return modules;
}

}  // namespace tavlo_script
