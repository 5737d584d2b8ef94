// Project tool calls of a client session: which open project a call is for,
// the session's own tool server in that window, the person's stop, the files
// the call changed taken into the window, and the project line first.
#include <algorithm>
#include <cassert>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/live_session.h"
#include "shells/linux/host/unicode_names.h"

namespace tavlo_mcp {
namespace {

// A stretch of work stays in its window while project calls come closer than this.
constexpr double kPinSeconds = 120.0;

// Tools that either the lobby or a project's server can answer; callTool picks between them.
bool isCatalogueTool(std::string_view name) {
  return name == "list_mechanics" || name == "read_mechanic" || name == "list_packs" || name == "read_pack";
}

// The message with its arguments (never holding "project") put back in.
JsonValue rebuilt(JsonValue message, JsonValue params, JsonValue arguments) {
  // "project" belongs to the live layer: handle adds it to the tool schemas, and it is taken out
  // again before a message reaches a tool server.
  tvu::jsonRemove(arguments, "project");
  tvu::jsonField(params, "arguments") = std::move(arguments);
  tvu::jsonField(message, "params") = std::move(params);
  return message;
}

}  // namespace

// Sorts a tool call three ways: the list of projects is answered here, what needs no window goes
// to the lobby, and the rest goes to projectPath. open_project doesn't come this way from a
// client, since dispatch takes it first.
std::string McpLiveSession::callTool(const JsonValue& message, const JsonValue& requestId) {
  // The gate let this call through on this name; without one it reaches no tool server.
  const std::optional<std::string> named = toolName(message);
  if (!named) return withoutToolName(message);
  const std::string& name = *named;
  // The dereference counts on toolName having found the name inside params, so the two must go on
  // agreeing about where a tool's name stands.
  const JsonValue params = *member(message, "params", tvu::JsonType::Object);
  const JsonValue* foundArguments = member(params, "arguments", tvu::JsonType::Object);
  const JsonValue arguments = foundArguments ? *foundArguments : tvu::jsonObject();

  if (name == "list_projects") return envelope(requestId, listProjects(), false);
  bool toLobby = isDocumentationTool(name);
  // A catalogue tool goes to the lobby only when no project is named and no window is open. With a
  // window open, list_packs is answered by that project's server; with a project named and nothing
  // open, it goes on to projectPath and is refused there.
  if (isCatalogueTool(name)) toLobby = arguments.get("project") == nullptr && host.openProjects().empty();
  if (toLobby) return lobbyAnswer(rebuilt(message, params, arguments));
  return projectPath(message, params, arguments, requestId);
}

// Runs one call in one window: find the window, find or make its server, honour a stop, bring the
// window's edits in, call, then hand the changed files back. The JSON values come by value because
// they are edited and moved on.
std::string McpLiveSession::projectPath(JsonValue message, JsonValue params, JsonValue arguments,
                                        const JsonValue& requestId) {
  std::optional<std::string> name;
  if (const JsonValue* given = arguments.get("project"); given && given->type == tvu::JsonType::String) {
    name = given->text;
  }
  tvu::jsonRemove(arguments, "project");
  std::string shared;
  // openedNow is set only while readProject runs for a window that was just opened. It goes before
  // the name, because resolving an id that two windows share would end in a refusal.
  const std::shared_ptr<ProjectWindow> project = openedNow ? openedNow : resolve(name, &shared);
  if (!project) {
    // The refusals go from the most exact to the most general: several windows fit, no name was
    // given, the project is known but closed, nothing is known by that name.
    if (!shared.empty()) return errorEnvelope(requestId, shared);
    if (!name) {
      return errorEnvelope(requestId, host.openProjects().empty()
                                          ? "No project is open in Tavlo: ask the person to open one (or make one "
                                            "with New Project)."
                                          : "Name the project: list_projects says which are open.");
    }
    // The closed projects are searched only to word the refusal. Nothing is opened from here; that
    // takes an open_project call.
    const std::string wanted = tavlo_host::lowerCasedName(*name);
    for (const McpHomeProject& closed : closedHomeProjects()) {
      if (closed.id == *name || tavlo_host::lowerCasedName(closed.name) == wanted) {
        return errorEnvelope(requestId,
                             closed.name + " isn't open in Tavlo: open_project asks the person to open it.");
      }
    }
    return errorEnvelope(requestId, notOpenSentence(*name));
  }
  TVUMcp* mcp = ensureServer(project);
  if (mcp == nullptr) return errorEnvelope(requestId, "Tavlo couldn't work in " + project->title() + ".");
  // isStopped also records this refusal, so it should be asked once per call. The return comes
  // before syncEdits and the server, so a stopped call neither reads nor changes the project's
  // files.
  if (isStopped(project.get())) {
    host.changed();
    return withProjectLine(errorEnvelope(requestId,
                                         "The person stopped your work in Tavlo. Ask them before you go on: your "
                                         "changes so far are kept, and they can see and revert each one in Tavlo's "
                                         "Assistant pane."),
                           *project);
  }
  project->syncEdits();
  // Taken after syncEdits, so that the person's pending edits are already in it and aren't counted
  // as the client's below.
  const ProjectFiles before = project->ownFiles();
  const uint32_t changesBefore = tvu_mcp_changes(mcp);
  const std::string who = tvu_mcp_client_words(client.c_str(), 0);
  const std::string answered =
      serverAnswer(mcp, jsonText(rebuilt(std::move(message), std::move(params), std::move(arguments))));
  bool changedAny = false;
  // The server's change count decides whether the files are read and compared a second time, which
  // spares calls that only read. A counted change that left the files equal gives an empty
  // difference, and changedAny stays false.
  if (tvu_mcp_changes(mcp) != changesBefore) {
    const ProjectFiles after = project->ownFiles();
    const ChangedFiles changed = fileChanges(before, after);
    project->takeInFromAI(changed, who);
    changedAny = !changed.empty();
    // Taken after the window has the changes; lastUndoable offers Undo only while the files still
    // equal this.
    host.afterAI[project.get()] = project->ownFiles();
  }
  // Stamped after the server has answered, so a long call doesn't use up the pin's time. Refused
  // calls return earlier and don't renew it.
  lastCall = host.clock();
  lastCallIn[project.get()] = host.clock();
  host.noteWork(*project, who, changedAny);
  return withProjectLine(answered, *project);
}

// Tries a given name as an id, then as a lower-cased title; with no name it keeps to the pinned
// window or takes the front one. nullptr with refusal filled means several windows fit, nullptr
// alone means none does. A given name doesn't move the pin.
std::shared_ptr<ProjectWindow> McpLiveSession::resolve(const std::optional<std::string>& name,
                                                       std::string* refusal) {
  const McpLiveHost::WindowList open = host.openProjects();
  if (name && !name->empty()) {
    // A project copied whole (a folder in a file manager) keeps its id: an id
    // two windows share is no way to tell them apart.
    McpLiveHost::WindowList byId;
    for (const auto& window : open) {
      if (window->projectId() == *name) byId.push_back(window);
    }
    // A single id match ends the search, even if another window's title reads the same.
    if (byId.size() == 1) return byId.front();
    if (byId.size() > 1) {
      if (refusal != nullptr) *refusal = sharedSentence(true, *name, byId);
      return nullptr;
    }
    const std::string wanted = tavlo_host::lowerCasedName(*name);
    McpLiveHost::WindowList byName;
    for (const auto& window : open) {
      if (tavlo_host::lowerCasedName(window->title()) == wanted) byName.push_back(window);
    }
    if (byName.size() == 1) return byName.front();
    if (byName.size() > 1 && refusal != nullptr) *refusal = sharedSentence(false, *name, byName);
    return nullptr;
  }
  const auto pin = pinned.lock();
  // The pin holds while its window lives, is still in the list, and the last call is under 120
  // seconds old. After a call at 1000, one at 1119 stays in the pinned window; at 1120 the
  // difference is 120, no longer less, and the front window is taken.
  if (pin && std::find(open.begin(), open.end(), pin) != open.end() && host.clock() - lastCall < kPinSeconds) {
    return pin;
  }
  if (open.empty()) {
    pinned.reset();
    return nullptr;
  }
  // Pinned from now on, so the following calls without a name stay here when the person brings
  // another window to the front.
  pinned = open.front();
  return open.front();
}

// Gives the session's own server for a window, made on the first call there and kept in servers.
// The key is a bare address, which a later window may get again, so the weak pointer stored beside
// it has to confirm that it is the same window.
TVUMcp* McpLiveSession::ensureServer(const std::shared_ptr<ProjectWindow>& project) {
  const auto found = servers.find(project.get());
  if (found != servers.end()) {
    if (found->second.project.lock() == project) return found->second.mcp;
    // The window at this address is another one. A closing window's servers are
    // forgotten before its game goes, so this one outlived its game.
    assert(false && "a project window closed without projectClosed");
    tvu_mcp_destroy(found->second.mcp);
    servers.erase(found);
  }
  TVUMcp* mcp = tvu_mcp_create(project->game(), project->title().c_str());
  if (mcp == nullptr) return nullptr;
  tvu_mcp_set_ask_first(mcp, -1);
  addSnippets(mcp);
  installCapture(mcp);
  // The client shook hands with the lobby alone. Its saved initialize message and the notification
  // that follows it in the protocol are replayed, so this server knows the client too; the answers
  // are dropped, as the client already has one.
  if (!initialize.empty()) {
    serverAnswer(mcp, initialize);
    serverAnswer(mcp, R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
  }
  // Stored last: when the server couldn't be made, no entry is left behind and the next call tries
  // again.
  servers[project.get()] = Served{project, mcp};
  return mcp;
}

// More than a test: each refusal is stamped, and the stop is lifted only by a call that comes
// after stopQuiet without one. If stopQuiet were 60, calls at 10 and 50 are both refused, and one
// at 110 goes through because 110 - 50 reaches 60. The first call after a stop has no stamp and is
// refused however late it comes.
bool McpLiveSession::isStopped(const ProjectWindow* project) {
  const auto mark = stopped.find(project);
  if (mark == stopped.end()) return false;
  const double now = host.clock();
  if (mark->second.refusedAt && now - *mark->second.refusedAt >= host.stopQuiet) {
    stopped.erase(mark);
    return false;
  }
  mark->second.refusedAt = now;
  return true;
}

// Puts the project line in front of the other content items. An answer that isn't an object with a
// result holding a content array, such as a JSON-RPC error, is returned as it came.
std::string McpLiveSession::withProjectLine(const std::string& answered, const ProjectWindow& project) {
  JsonValue whole;
  if (!tvu::sound::parseJson(answered.data(), answered.size(), whole) || whole.type != tvu::JsonType::Object) {
    return answered;
  }
  const JsonValue* result = member(whole, "result", tvu::JsonType::Object);
  const JsonValue* content = result ? member(*result, "content", tvu::JsonType::Array) : nullptr;
  if (content == nullptr) return answered;
  for (const JsonValue& item : content->elements) {
    if (item.type != tvu::JsonType::Object) return answered;
  }
  JsonValue line = tvu::jsonObject();
  tvu::jsonField(line, "type") = tvu::jsonString("text");
  tvu::jsonField(line, "text") = tvu::jsonString("Project: " + project.title() + " (id " + project.projectId() + ")");
  // result and content point into whole, so the new parts are built as copies and whole is
  // overwritten only once nothing more is read through those pointers.
  JsonValue items = *content;
  items.elements.insert(items.elements.begin(), std::move(line));
  JsonValue newResult = *result;
  tvu::jsonField(newResult, "content") = std::move(items);
  tvu::jsonField(whole, "result") = std::move(newResult);
  return jsonText(whole);
}

// Writes a read_project call as a client would send it and gives it to handle, so the answer comes
// by the usual way through callTool and projectPath. It doesn't pass the gate in receive again;
// the open_project call behind it already has.
std::string McpLiveSession::readProject(const JsonValue& requestId, const std::string& projectId,
                                        const std::shared_ptr<ProjectWindow>& project) {
  JsonValue arguments = tvu::jsonObject();
  tvu::jsonField(arguments, "project") = tvu::jsonString(projectId);
  JsonValue params = tvu::jsonObject();
  tvu::jsonField(params, "name") = tvu::jsonString("read_project");
  tvu::jsonField(params, "arguments") = std::move(arguments);
  JsonValue message = tvu::jsonObject();
  tvu::jsonField(message, "jsonrpc") = tvu::jsonString("2.0");
  tvu::jsonField(message, "id") = requestId;
  tvu::jsonField(message, "method") = tvu::jsonString("tools/call");
  tvu::jsonField(message, "params") = std::move(params);
  // Holds for this one call, which handle finishes before it returns. If it stayed set, later
  // calls would all land in this window whatever project they name. A null project leaves the
  // search to resolve.
  openedNow = project;
  std::string answered = handle(messageOf(std::move(message)));
  openedNow.reset();
  return answered;
}

// To be called while the window's game still exists, since the server was made on that game. The
// address serves only as a key here and isn't followed. Every entry under it goes, so a later
// window at the same address doesn't inherit a stop or a call time.
void McpLiveSession::forget(const ProjectWindow* project) {
  if (const auto found = servers.find(project); found != servers.end()) {
    tvu_mcp_destroy(found->second.mcp);
    servers.erase(found);
  }
  lastCallIn.erase(project);
  stopped.erase(project);
  if (const auto pin = pinned.lock(); pin.get() == project) pinned.reset();
}

// Unlike ensureServer this makes nothing: nullptr means the session has no server for this window,
// or that the entry belongs to an earlier window at the same address.
TVUMcp* McpLiveSession::server(const ProjectWindow* project) const {
  const auto found = servers.find(project);
  if (found == servers.end() || found->second.project.lock().get() != project) return nullptr;
  return found->second.mcp;
}

std::vector<std::shared_ptr<ProjectWindow>> McpLiveSession::servedProjects() const {
  std::vector<std::shared_ptr<ProjectWindow>> projects;
  for (const auto& [key, served] : servers) {
    // The same check as in server(): an entry whose window has gone is passed over.
    if (auto project = served.project.lock(); project && project.get() == key) projects.push_back(project);
  }
  return projects;
}

std::string McpLiveSession::notOpenSentence(const std::string& name) {
  return "No project open in Tavlo is called " + name + ": list_projects says which are open.";
}

// Callers pass at least two windows. For two called Cave it begins "Two projects open in Tavlo are
// called Cave: Cave (place) and Cave (place)"; three or more are counted in figures.
std::string McpLiveSession::sharedSentence(bool byId, const std::string& given,
                                           const std::vector<std::shared_ptr<ProjectWindow>>& windows) {
  std::string named;
  for (size_t i = 0; i < windows.size(); ++i) {
    // The last name is joined with "and", the ones between with a comma: of three, the second has
    // i + 1 = 2 and gets ", ", the third has 3 and gets " and ".
    if (i > 0) named += i + 1 == windows.size() ? " and " : ", ";
    const ProjectWindow& window = *windows[i];
    const std::optional<std::string> place = window.folderUrl() ? window.folderUrl() : window.url();
    named += window.title() + " (" + place.value_or("not saved") + ")";
  }
  const bool two = windows.size() == 2;
  // The advice turns to the other key: windows that share an id are to be told apart by name,
  // windows that share a name by id.
  const std::string how = byId ? " have the id " + given + ": " + named +
                                     ". A copied project keeps its id: name the one you mean by its name"
                               : " are called " + given + ": " + named +
                                     ". Name the one you mean by its id (list_projects gives each)";
  return (two ? std::string("Two") : std::to_string(windows.size())) + " projects open in Tavlo" + how +
         ", or ask the person to " + (two ? "close the other." : "close the others.");
}

}  // namespace tavlo_mcp
