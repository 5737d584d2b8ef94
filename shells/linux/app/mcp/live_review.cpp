// Taking back and reviewing what an assistant did in a project: the change
// the application's Undo may take back, its menu title and its question, and
// the Assistant pane's revert and accept with their files taken into the window.
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/live_session.h"

namespace tavlo_mcp {
namespace {

// The tool server explains a refusal in a buffer this big.
constexpr uint32_t kReasonBuffer = 512;
// What refusal() cuts at: the text before it is taken as the list of files. The leading space
// belongs to the mark, so "a, b changed since then" leaves "a, b" without a space at the end.
constexpr std::string_view kChangedSince = " changed since";

// Parts a sentence doesn't need keep their defaults: empty strings and a count of 0.
std::string words(const char* key, const std::string& name = {}, int count = 0, const std::string& files = {}) {
  return tvu_mcp_words(key, name.c_str(), count, files.c_str());
}

// The refusal for the person: with the files that changed since when the
// reason names them, else the plain "can't be taken back now".
std::string refusal(const char* key, const McpLiveSession& session, const char* reason) {
  const std::string_view text(reason);
  const size_t at = text.find(kChangedSince);
  if (at == std::string_view::npos) return words("cant-undo");
  return words(key, displayName(session), 0, std::string(text.substr(0, at)));
}

}  // namespace

// Finds the assistant's change that Undo may take back now. It answers only while the window's
// files equal the snapshot in afterAI, stored by projectPath and accept after a change; once the
// person has edited anything since, there is no answer and undoLastChange leaves Undo to its
// caller.
std::optional<McpLiveHost::Undoable> McpLiveHost::lastUndoable(ProjectWindow& project) {
  const auto snapshot = afterAI.find(&project);
  if (snapshot == afterAI.end()) return std::nullopt;
  const auto list = sessionsIn(project);
  if (list.empty()) return std::nullopt;
  // Counts on sessionsIn listing the session with the latest work first; the other sessions are
  // not tried.
  const auto& latest = list.front();
  TVUMcp* server = latest->server(&project);
  if (server == nullptr) return std::nullopt;
  const int change = tvu_mcp_undoable(server);
  if (change == 0) return std::nullopt;
  // Has to come before the comparison, as it comes before each reading of the files in revert and
  // accept, so that edits still waiting in the window count as a difference.
  project.syncEdits();
  if (!project.ownFilesEqual(snapshot->second)) return std::nullopt;

  // From here on the change can be undone; what follows only looks up its file names for the
  // question. Missing or odd activity returns found with no files, and undoLastChange then goes
  // ahead without asking.
  Undoable found{latest, static_cast<uint32_t>(change), {}};
  const auto activity = readActivity(server);
  const JsonValue* changes = activity ? activity->get("changes") : nullptr;
  if (changes == nullptr || changes->type != tvu::JsonType::Array) return found;
  for (const JsonValue& entry : changes->elements) {
    // The default of -1 can't equal an unsigned change number, so an entry without a number is
    // passed over.
    if (entry.type != tvu::JsonType::Object || entry.num("change", -1) != static_cast<double>(found.change)) continue;
    const JsonValue* files = entry.get("files");
    if (files == nullptr || files->type != tvu::JsonType::Array) break;
    std::vector<std::string> names;
    for (const JsonValue& file : files->elements) {
      // One name that isn't a string drops the whole list rather than showing the person a part of
      // it as if it were all.
      if (file.type != tvu::JsonType::String) return found;
      names.push_back(file.text);
    }
    found.files = std::move(names);
    break;
  }
  return found;
}

// Shares lastUndoable with undoLastChange, so the menu title and the action go by the same
// conditions.
std::optional<std::string> McpLiveHost::undoTitle(ProjectWindow& project) {
  const auto undoable = lastUndoable(project);
  if (!undoable) return std::nullopt;
  return words("undo", displayName(*undoable->session));
}

// False means there is no assistant change to undo and the caller still has the Undo to deal with.
// True means it was dealt with here, also when the person said no or the revert was refused and
// reported.
bool McpLiveHost::undoLastChange(ProjectWindow& project, const Confirm& confirm, const Report& report) {
  const auto undoable = lastUndoable(project);
  if (!undoable) return false;
  // Only a change of two or more named files is put to the person. One file, or a list that
  // couldn't be read, is reverted straight away.
  if (undoable->files.size() >= 2) {
    std::string shown;
    for (const std::string& file : undoable->files) {
      if (!shown.empty()) shown += ", ";
      shown += file == "settings.tavloproj" ? words("project-settings") : file;
    }
    const std::string title =
        words("undo-files", displayName(*undoable->session), static_cast<int>(undoable->files.size()));
    const std::string detail = words("undo-files-detail", {}, 0, shown);
    // Without a confirm callback a change of several files is left alone, as if the person had
    // said no.
    if (!confirm || !confirm(title, detail)) return true;
  }
  if (const auto message = revert(project, undoable->session->id, undoable->change); message && report) {
    report(*message);
  }
  return true;
}

// Finds the session by its number, lets its server take the change back, and hands the window the
// difference. nullopt means it was done; a string is the sentence for the person.
std::optional<std::string> McpLiveHost::revert(ProjectWindow& project, int64_t session, uint32_t change) {
  for (const auto& [key, live] : sessions) {
    if (live->id != session) continue;
    TVUMcp* server = live->server(&project);
    if (server == nullptr) break;
    project.syncEdits();
    // Read after syncEdits and before the server acts, so the difference taken below holds the
    // revert's own changes and not the person's pending edits.
    const ProjectFiles before = project.ownFiles();
    char reason[kReasonBuffer] = {};
    if (tvu_mcp_revert(server, change, reason, kReasonBuffer) == 0) return refusal("cant-undo", *live, reason);
    project.takeInFromAI(fileChanges(before, project.ownFiles()), "");
    // The snapshot no longer describes the files. Without it lastUndoable has no answer until an
    // assistant's next change stores a new one.
    afterAI.erase(&project);
    changed();
    return std::nullopt;
  }
  return words("cant-undo");
}

// Runs the same steps as revert, but ends by recording the result as an assistant's work: a fresh
// snapshot for lastUndoable and a note under the client's name.
std::optional<std::string> McpLiveHost::accept(ProjectWindow& project, int64_t session, uint32_t proposal) {
  for (const auto& [key, live] : sessions) {
    if (live->id != session) continue;
    TVUMcp* server = live->server(&project);
    if (server == nullptr) break;
    project.syncEdits();
    const ProjectFiles before = project.ownFiles();
    char reason[kReasonBuffer] = {};
    if (tvu_mcp_accept(server, proposal, reason, kReasonBuffer) == 0) return refusal("cant-accept", *live, reason);
    const ChangedFiles changes = fileChanges(before, project.ownFiles());
    const std::string name = displayName(*live);
    project.takeInFromAI(changes, name);
    // Read again after takeInFromAI, so the snapshot is what the window holds once the changes are
    // in; lastUndoable compares against exactly that.
    afterAI[&project] = project.ownFiles();
    noteWork(project, name, !changes.empty());
    return std::nullopt;
  }
  return words("cant-undo");
}

}  // namespace tavlo_mcp
