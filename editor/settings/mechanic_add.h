// Adding library mechanics to a project and taking them out again: the entry a
// mechanic gets in "settings.tavloproj", the plan that adds it with everything
// it requires (or the one sentence that says why it cannot be added), its
// removal with or without what depends on it, and the start and update lines
// a new project's "main.py" gets. Planning changes nothing; adding, removing
// and including are one undoable step each. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/project_files.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/project_settings_doc.h"

namespace tvu::game {
class Session;
}

namespace tvu::mechanics {

// Why a mechanic cannot be added; 0 when it can.
enum Refusal : uint8_t {
  kCanAdd = 0,
  kNotInLibrary = 1,
  kFilesMissing = 2,
  kAlreadyAdded = 3,
  kFileClash = 4,
  kSecondGate = 5,
  kPackMissing = 6,
  kGameFunctionMissing = 7,
  kComponentClash = 8,
  kEngineNameMissing = 9,
  kNewerLanguage = 10,
  kDoesNotCompile = 11,
};

struct AddPlan {
  uint8_t refusal = kCanAdd;
  std::string message;             // the localised sentence of a refusal
  std::vector<std::string> added;  // required mechanics first, the one asked for last
  std::vector<FileOp> ops;         // per mechanic its files, then its entry
};

// What a mechanic writes into a new project's "main.py".
struct Wire {
  std::string title;
  std::vector<std::string> start;
  std::vector<std::string> update;
};

// The compact JSON of the mechanic's "mechanics" entry.
std::string entryJson(const packs::Mechanic& m);
// "settings.tavloproj" of the session as a document; its defaults without one.
settings::ProjectSettingsDoc projectSettings(game::Session& session);

AddPlan planAdd(game::Session& session, std::string_view id);
// Either out-parameter may be null.
bool add(game::Session& session, std::string_view id, std::string* message, std::vector<std::string>* added);

// The project's mechanics that require `id`, directly or not, each before
// every one it requires.
std::vector<std::string> dependents(game::Session& session, std::string_view id);
std::vector<FileOp> planRemove(game::Session& session, std::string_view id, bool withDependents);
bool remove(game::Session& session, std::string_view id, bool withDependents);

Wire wireOf(const packs::Mechanic& m);
std::string wireMain(std::string_view mainText, const std::vector<Wire>& wires);
// Adds the listed mechanics the project lacks, each its own step, then wires
// the new ones into "main.py". `message` may be null.
bool include(game::Session& session, const std::vector<std::string>& ids, std::string* message);

}  // namespace tvu::mechanics
