// The entry of a mechanic and the plan that adds it with its requirements.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "editor/base/heap_json.h"
#include "editor/base/l10n.h"
#include "editor/base/uuids.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library_parts.h"
#include "editor/pack_files/pack_names.h"
#include "script/binding/script_program.h"
#include "script/bridge/native_registry.h"
#include "script/front/arena.h"
#include "script/front/module_interface.h"
#include "script/front/name_tables.h"
#include "script/front/parser.h"

namespace tvu::mechanics {
namespace {

// Decides whether a library mechanic can join a project and, if so, builds the operations that put
// it there. planAdd orders the mechanic after its missing requirements, gathers facts from the
// project's scripts, then checks and plans each mechanic in turn against a copy of the settings
// that grows with every entry. The combined scripts are compiled last, and the first failed check
// ends planning with a code and a localised sentence. add commits the finished operations in one
// call, so the project's files and settings are not edited before every check has passed.
constexpr uint32_t kMessageCapacity = 1024;

L10nLiteral notInLibrary = l10nLiteral("This mechanic isn't in this version of Tavlo.");
L10nLiteral requiredMissing = l10nLiteral("{title} needs {other}, which this version of Tavlo doesn't have.");
L10nLiteral filesMissing = l10nLiteral("{title}'s files aren't here yet.");
L10nLiteral alreadyAdded = l10nLiteral("{title} is already in this project.");
L10nLiteral fileClash = l10nLiteral(
    "{title} can't be added: this project has a file called {file} already. Rename your file, then add it.");
L10nLiteral secondGate = l10nLiteral(
    "{title} can't be added: {other} already decides when this game is paused, and only one mechanic can.");
L10nLiteral packMissing = l10nLiteral("{title} needs the asset pack {pack}. Add the pack to this project first.");
L10nLiteral functionMissing =
    l10nLiteral("{title} needs a {function}() in {file}, which it calls. Add one, then add {title}.");
L10nLiteral componentClash = l10nLiteral(
    "{title} can't be added: its component {component} has {fields}, and {place}'s {component} has {other}. "
    "Rename one of them, or give them the same fields.");
L10nLiteral engineNameMissing =
    l10nLiteral("{title} needs {name}, which this version of Tavlo doesn't have. Update Tavlo to add it.");
L10nLiteral newerLanguage = l10nLiteral(
    "{title} is written for a newer Tavlo Script than this version of Tavlo has. Update Tavlo to add it.");
L10nLiteral doesNotCompile = l10nLiteral("{title} can't be added: with it, {file} doesn't compile (line {line}: {message}).");
L10nLiteral projectChanged = l10nLiteral("The project changed while the mechanic was being added. Try again.");

struct Arg {
  const char* name;
  std::string text;
};

// The list holds raw pointers into args, so args must stay alive until l10nFormat has written its
// result. The returned string is a copy of the stack buffer.
std::string sentence(L10nLiteral& literal, const std::vector<Arg>& args) {
  std::vector<L10nArg> list;
  for (const Arg& a : args) list.push_back(L10nArg{a.name, 0, a.text.c_str(), 0});
  char out[kMessageCapacity];
  l10nFormat(out, kMessageCapacity, literal.text(), list.data(), static_cast<uint32_t>(list.size()));
  return out;
}

// Starts from a fresh plan, so operations already gathered for earlier mechanics never travel with
// a refusal.
AddPlan refused(uint8_t code, std::string message) {
  AddPlan plan;
  plan.refusal = code;
  plan.message = std::move(message);
  return plan;
}

std::string ownedText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// One parsed project script: whether it parsed cleanly, its components and
// top-level functions.
struct ScriptFacts {
  // Stays false when the script gave any diagnostic. planAdd then gives the script the benefit of
  // the doubt instead of reporting a function as missing.
  bool clean = false;
  std::vector<std::pair<std::string, std::vector<std::string>>> components;
  std::set<std::string> functions;
};

// The symbol table and arena die with this call, so the facts hold names as strings of their own
// and no nodes.
ScriptFacts factsOf(const std::string& source) {
  ScriptFacts facts;
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kArenaChunk, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  // A script that doesn't parse yields no components and no functions, so it can't cause a
  // component clash either.
  if (parsed.module == nullptr || !parsed.diagnostics.empty()) return facts;
  facts.clean = true;
  // Looks at the module's direct statements, so a function nested in another one doesn't count as
  // callable by a mechanic.
  for (const tavlo_script::Node* statement : parsed.module->body) {
    if (const auto* f = tavlo_script::node_as<tavlo_script::FunctionNode>(statement)) {
      facts.functions.emplace(symbols.text(f->name));
    }
  }
  const tavlo_script::ModuleInterface face = tavlo_script::extract_interface(parsed.module, source, symbols);
  for (const tavlo_script::InterfaceComponent& c : face.components) {
    std::vector<std::string> fields;
    for (const tavlo_script::InterfaceField& f : c.fields) fields.push_back(f.name);
    // Sorting and dropping repeats makes the later comparison independent of declaration order: y,
    // x, x becomes x, y.
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    // A component declared twice in one module keeps the later fields.
    auto same = std::find_if(facts.components.begin(), facts.components.end(),
                             [&](const auto& known) { return known.first == c.name; });
    if (same != facts.components.end()) same->second = std::move(fields);
    else facts.components.emplace_back(c.name, std::move(fields));
  }
  return facts;
}

// Who holds a component name so far. The fields are sorted, and place is a script's file name or
// the title of a mechanic planned earlier; it goes into the clash message.
struct Registered {
  std::vector<std::string> fields;
  std::string place;
};

// The depth-first order of addition; false with the requiring title and the
// missing id when a requirement is not in the library.
struct Walk {
  // A reference, so the document must outlive the walk.
  const settings::ProjectSettingsDoc& doc;
  std::set<std::string, std::less<>> visited;
  std::vector<const packs::Mechanic*> order;
  std::string missing;
  std::string requiredBy;

  // Appends a mechanic after its requirements. If A requires B and C, and B requires C, the visits
  // run A, B, C and the order comes out C, B, A. Marking the id before descending is what ends a
  // cycle: with A and B requiring each other, the second visit to A returns at once and the order
  // is B, A. After a false return the order is incomplete and must not be used.
  bool visit(const packs::Mechanic& m) {
    if (!visited.insert(m.id).second) return true;
    for (const std::string& required : m.requiresMechanics) {
      // A requirement the project already has is passed over together with its own requirements,
      // which are not looked at again.
      if (doc.mechanicIndex(required) != settings::kNoLink) continue;
      const packs::Mechanic* next = packs::findMechanic(required);
      if (next == nullptr) {
        missing = required;
        requiredBy = title(m);
        return false;
      }
      if (!visit(*next)) return false;
    }
    if (std::find(order.begin(), order.end(), &m) == order.end()) order.push_back(&m);
    return true;
  }
};

bool engineKnows(const tavlo_script::NativeRegistry& registry, const std::string& name) {
  if (registry.find(name) >= 0 || registry.resolves(name)) return true;
  // A dotted name can't be one of the plain global names, so the registry's answer is final for
  // it.
  if (name.find('.') != std::string::npos) return false;
  const std::vector<std::string_view> globals = tavlo_script::tavlo_global_names();
  return std::find(globals.begin(), globals.end(), name) != globals.end();
}

bool compiles(const std::map<std::string, std::string>& sources, std::string_view settingsText,
              tavlo_script::CompileError* error) {
  return tavlo_script::ScriptProgram::compile(sources, nullptr, error, settingsText) != nullptr;
}

}  // namespace

// Builds the settings entry as JSON text. "requires" is left out when empty, and the removal code
// reads a missing list as no requirements.
std::string entryJson(const packs::Mechanic& m) {
  sound::Json entry = jsonObject();
  jsonField(entry, "id") = jsonString(m.id);
  jsonField(entry, "module") = jsonString(m.module);
  jsonField(entry, "version") = jsonString(m.version);
  jsonField(entry, "revision") = jsonNumber(m.revision);
  std::string base = m.hash(m.module + ".py");
  // Falls back to the first listed hash when the module's script has none under its own name; with
  // no hash at all, "base" is left out.
  if (base.empty() && !m.sha256.empty()) base = m.sha256.front().hex;
  if (!base.empty()) jsonField(entry, "base") = jsonString(base);
  if (!m.requiresMechanics.empty()) {
    sound::Json& list = jsonField(entry, "requires");
    list.type = JsonType::Array;
    for (const std::string& id : m.requiresMechanics) list.elements.push_back(jsonString(id));
  }
  sound::Json hooks;
  // Hooks arrive as JSON text. Text that doesn't parse, or parses to something other than an
  // object, becomes {}, so "hooks" is an object in each entry written here.
  if (!sound::parseJson(m.hooks.data(), m.hooks.size(), hooks) || hooks.type != JsonType::Object) hooks = jsonObject();
  jsonField(entry, "hooks") = std::move(hooks);
  return sound::jsonWrite(entry);
}

// Gives the caller a separate document to query or edit; changes to it reach the project only as
// committed operations. A project without a settings file is loaded as empty text.
settings::ProjectSettingsDoc projectSettings(game::Session& session) {
  settings::ProjectSettingsDoc doc;
  const std::vector<uint8_t>* bytes = session.file(game::kSettingsFile);
  if (bytes != nullptr) doc.load(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  else doc.load("", 0);
  return doc;
}

// The order of the checks decides which refusal the user sees when several apply. Planning leaves
// the project's files alone but does refresh the file list and advance its id state, even if a
// later check refuses.
AddPlan planAdd(game::Session& session, std::string_view id) {
  const packs::Mechanic* wanted = packs::findMechanic(id);
  if (wanted == nullptr) return refused(kNotInLibrary, sentence(notInLibrary, {}));
  const std::string wantedTitle = title(*wanted);
  const settings::ProjectSettingsDoc doc = projectSettings(session);
  if (doc.mechanicIndex(id) != settings::kNoLink) {
    return refused(kAlreadyAdded, sentence(alreadyAdded, {{"title", wantedTitle}}));
  }
  Walk walk{doc, {}, {}, {}, {}};
  // The sentence names the mechanic that has the unmet requirement, which may be deep in the chain
  // and not the one asked for. The missing one appears by id, since the library has no title for
  // it.
  if (!walk.visit(*wanted)) {
    return refused(kNotInLibrary, sentence(requiredMissing, {{"title", walk.requiredBy}, {"other", walk.missing}}));
  }

  std::map<std::string, std::string> scripts;
  for (const std::string& name : session.fileNames()) {
    // Takes scripts from the project's top folder: "main.py" is stored as "main", while
    // "tools/a.py" and ".a.py" are skipped.
    if (name.find('/') != std::string::npos || !name.ends_with(".py") || name.starts_with(".")) continue;
    if (const std::vector<uint8_t>* bytes = session.file(name)) scripts[name.substr(0, name.size() - 3)] = ownedText(*bytes);
  }
  std::map<std::string, ScriptFacts> facts;
  std::map<std::string, Registered> components;
  for (const auto& [module, source] : scripts) {
    ScriptFacts& f = facts[module] = factsOf(source);
    // try_emplace keeps the first holder of a name. The map runs in module name order, so with the
    // same component in "a" and "b", a clash is reported against a.py.
    for (const auto& [name, fields] : f.components) components.try_emplace(name, Registered{fields, module + ".py"});
  }

  // Found from the hooks saved in the settings, so a mechanic the library no longer knows still
  // holds the gate; its id then stands in for the title.
  std::string gateOwner;
  for (const settings::MechanicLink& link : doc.mechanics) {
    const sound::Json* hooks = link.json.get("hooks");
    const sound::Json* gate = hooks != nullptr ? hooks->get("gate") : nullptr;
    if (gate == nullptr || gate->type != JsonType::String || gate->text.empty()) continue;
    const packs::Mechanic* known = packs::findMechanic(link.id);
    gateOwner = known != nullptr ? title(*known) : link.id;
  }

  // planned collects the new entries while doc stays as the project is now. Both are needed at the
  // end, to compile the project with and without the mechanics.
  settings::ProjectSettingsDoc planned = doc;
  ProjectFiles& files = session.projectFiles();
  // Must come before idState and the file operations below, which build on the current state of
  // the project's files.
  files.refresh();
  const tavlo_script::NativeRegistry registry;
  std::map<std::string, std::string> toCompile = scripts;
  std::set<std::string> written;
  AddPlan plan;
  // Requirements come first, so a refusal names the mechanic that actually fails, and each one is
  // checked against the components and gate of those before it.
  for (const packs::Mechanic* m : walk.order) {
    const std::string t = title(*m);
    if (!m->hasArchive) return refused(kFilesMissing, sentence(filesMissing, {{"title", t}}));
    for (const std::string& name : m->files) {
      // The library checks names when it reads a mechanic; a name that would
      // still leave the project's folder or hide itself is no file of it.
      if (m->asset(name) == nullptr || !packs::isSafePackName(name) || !isNewFileName(name)) {
        return refused(kFilesMissing, sentence(filesMissing, {{"title", t}}));
      }
    }
    for (const std::string& name : m->files) {
      if (session.file(name) != nullptr) return refused(kFileClash, sentence(fileClash, {{"title", t}, {"file", name}}));
    }
    if (!m->gate.empty()) {
      if (!gateOwner.empty()) return refused(kSecondGate, sentence(secondGate, {{"title", t}, {"other", gateOwner}}));
      // Recording the new owner makes two gated mechanics within the same plan clash as well.
      gateOwner = t;
    }
    for (const std::string& pack : m->requiresPacks) {
      // Packs are not added along with a mechanic, unlike required mechanics; the user has to add
      // them first.
      if (doc.packIndex(pack) != settings::kNoLink) continue;
      const packs::Pack* known = packs::find(pack);
      return refused(kPackMissing, sentence(packMissing, {{"title", t}, {"pack", known != nullptr ? known->title : pack}}));
    }
    for (const std::string& need : m->requiresGame) {
      // Splits at the first dot: "main.on_hit" asks for on_hit in main.py. An entry without a dot
      // names no script and is skipped.
      const size_t dot = need.find('.');
      if (dot == std::string::npos) continue;
      const std::string module = need.substr(0, dot);
      const std::string function = need.substr(dot + 1);
      const auto found = facts.find(module);
      // Passes when the function is there or when the script didn't parse, since its functions are
      // then unknown. The facts cover the project's own scripts, not those of mechanics in this
      // plan.
      if (found != facts.end() && (!found->second.clean || found->second.functions.count(function) != 0)) continue;
      return refused(kGameFunctionMissing,
                     sentence(functionMissing, {{"title", t}, {"function", function}, {"file", module + ".py"}}));
    }
    for (const std::string& name : m->uses) {
      if (!engineKnows(registry, name)) {
        return refused(kEngineNameMissing, sentence(engineNameMissing, {{"title", t}, {"name", name}}));
      }
    }
    if (m->language > 1) return refused(kNewerLanguage, sentence(newerLanguage, {{"title", t}}));
    for (const packs::MechanicComponent& c : m->components) {
      // Sorted to match the registered form, so fields listed as y, x agree with a script's x, y.
      // A shared name with equal fields is allowed; the message still shows the mechanic's fields
      // in their own order.
      std::vector<std::string> sorted = c.fields;
      std::sort(sorted.begin(), sorted.end());
      const auto known = components.find(c.name);
      if (known == components.end()) {
        components.emplace(c.name, Registered{sorted, t});
      } else if (known->second.fields != sorted) {
        return refused(kComponentClash, sentence(componentClash, {{"title", t},
                                                                  {"component", c.name},
                                                                  {"fields", joined(c.fields)},
                                                                  {"place", known->second.place},
                                                                  {"other", joined(known->second.fields)}}));
      }
    }
    // Continues the project's id sequence. The advanced state is stored back after the loop, so
    // the next mechanic in the plan doesn't draw the same ids.
    tvu::ops::Uuids uuids{files.idState};
    for (const std::string& name : m->files) {
      FileOp op;
      op.type = kFileAdd;
      op.id = uuids.take();
      op.name = name;
      // The file is written in the interface language, and that translated text is also what gets
      // compiled below.
      op.bytes = fileFor(*m, name, l10nLocaleCode());
      written.insert(name);
      if (name.ends_with(".py")) toCompile[name.substr(0, name.size() - 3)] = ownedText(op.bytes);
      plan.ops.push_back(std::move(op));
    }
    files.idState = uuids.state;
    // Each entry is applied at once, so the next insertion is worked out against settings that
    // already contain it.
    const settings::Op entry = planned.insertMechanic(m->id, entryJson(*m));
    planned.apply(entry);
    plan.ops.push_back(settingsOp(settings::encodeOp(entry)));
    plan.added.push_back(m->id);
  }

  tavlo_script::CompileError error;
  // Compiles the project as it would be after the commit: old and new scripts together, with the
  // planned settings.
  if (!compiles(toCompile, planned.json(), &error)) {
    // An error in a newly written file always refuses. An error elsewhere refuses only if the
    // project compiled before, so a project whose main.py was already broken can still take the
    // mechanic.
    bool refuse = written.count(error.file) != 0;
    if (!refuse) {
      tavlo_script::CompileError before;
      refuse = compiles(scripts, doc.json(), &before);
    }
    if (refuse) {
      char lineText[16];
      std::snprintf(lineText, sizeof lineText, "%u", static_cast<unsigned>(error.line));
      return refused(kDoesNotCompile, sentence(doesNotCompile, {{"title", wantedTitle},
                                                                {"file", error.file},
                                                                {"line", lineText},
                                                                {"message", error.message}}));
    }
  }
  return plan;
}

// message is set on failure and added on success; the other is left untouched, and either pointer
// may be null.
bool add(game::Session& session, std::string_view id, std::string* message, std::vector<std::string>* added) {
  AddPlan plan = planAdd(session, id);
  if (plan.refusal != kCanAdd) {
    if (message != nullptr) *message = plan.message;
    return false;
  }
  // A failed commit is reported as the project having changed, and the caller can try again with a
  // fresh plan.
  if (!session.projectFiles().commit(plan.ops, "")) {
    if (message != nullptr) *message = projectChanged.text();
    return false;
  }
  if (added != nullptr) *added = std::move(plan.added);
  return true;
}

}  // namespace tvu::mechanics
