// Taking a mechanic out of a project, with the mechanics that depend on it first.
#include <algorithm>
#include <functional>
#include <set>

#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"

namespace tvu::mechanics {
namespace {

// Plans and commits the removal of a mechanic, working from the requirement lists saved in the
// project's settings and not from the library. dependents finds the mechanics that need the given
// one, directly or through others, and orders them so that each goes before what it requires.
// planRemove turns that order into file and settings operations, and remove commits them together.
bool needs(const settings::MechanicLink& link, std::string_view id) {
  const sound::Json* list = link.json.get("requires");
  if (list == nullptr || list->type != JsonType::Array) return false;
  return std::any_of(list->elements.begin(), list->elements.end(),
                     [&](const sound::Json& e) { return e.type == JsonType::String && e.text == id; });
}

}  // namespace

std::vector<std::string> dependents(game::Session& session, std::string_view id) {
  const settings::ProjectSettingsDoc doc = projectSettings(session);
  // Pointers into doc.mechanics, valid because doc is never changed in this function.
  std::vector<const settings::MechanicLink*> collected;
  std::vector<std::string> pending{std::string(id)};
  while (!pending.empty()) {
    const std::string looking = pending.back();
    pending.pop_back();
    for (const settings::MechanicLink& link : doc.mechanics) {
      // Skipping the starting id keeps it out of its own dependents when requirements form a
      // cycle.
      if (link.id == id || std::find(collected.begin(), collected.end(), &link) != collected.end()) continue;
      if (!needs(link, looking)) continue;
      collected.push_back(&link);
      pending.push_back(link.id);
    }
  }
  std::vector<std::string> order;
  std::set<std::string, std::less<>> visited;
  // Adds a mechanic after those that need it. If B requires A and C requires B, visiting B goes to
  // C first, giving C, B for A. The visited set ends cycles.
  const std::function<void(const std::string&)> visit = [&](const std::string& current) {
    if (!visited.insert(current).second) return;
    for (const settings::MechanicLink& link : doc.mechanics) {
      if (std::find(collected.begin(), collected.end(), &link) != collected.end() && needs(link, current)) {
        visit(link.id);
      }
    }
    order.push_back(current);
  };
  for (const settings::MechanicLink& link : doc.mechanics) {
    if (std::find(collected.begin(), collected.end(), &link) != collected.end()) visit(link.id);
  }
  return order;
}

std::vector<FileOp> planRemove(game::Session& session, std::string_view id, bool withDependents) {
  std::vector<FileOp> ops;
  settings::ProjectSettingsDoc doc = projectSettings(session);
  // No operations means the mechanic isn't in the project, which remove reports as false.
  if (doc.mechanicIndex(id) == settings::kNoLink) return ops;
  std::vector<std::string> ids;
  if (withDependents) ids = dependents(session, id);
  ids.emplace_back(id);
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  for (const std::string& each : ids) {
    // Looked up afresh each time, because earlier removals in this loop change the list.
    const uint32_t index = doc.mechanicIndex(each);
    if (index == settings::kNoLink) continue;
    std::vector<std::string> names;
    if (const packs::Mechanic* known = packs::findMechanic(each)) names = known->files;
    else names.push_back(doc.mechanics[index].module + ".py");
    for (const std::string& name : names) {
      const ProjectFiles::Entry* entry = files.byName(name);
      const std::vector<uint8_t>* bytes = session.file(name);
      // A file the project no longer has is skipped; the settings entry is still removed.
      if (entry == nullptr || bytes == nullptr) continue;
      FileOp op;
      op.type = kFileRemove;
      op.id = entry->id;
      op.name = name;
      // Carries the file's present contents, including the user's edits, not the library's.
      op.bytes = *bytes;
      ops.push_back(std::move(op));
    }
    const settings::Op edit = doc.removeMechanic(each);
    doc.apply(edit);
    ops.push_back(settingsOp(settings::encodeOp(edit)));
  }
  return ops;
}

bool remove(game::Session& session, std::string_view id, bool withDependents) {
  const std::vector<FileOp> ops = planRemove(session, id, withDependents);
  return !ops.empty() && session.projectFiles().commit(ops, "");
}

}  // namespace tvu::mechanics
