// The projects a client session sees: the open windows, then the home's
// closed projects; opening a closed one once the person agrees.
#include <filesystem>
#include <set>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/live_session.h"
#include "shells/linux/host/unicode_names.h"

namespace tavlo_mcp {
namespace {

// Wraps a tool's properties as its input schema. With additionalProperties false the schema
// declares that no other argument is taken. "required" is left to the caller:
// openProjectDefinition adds it, list_projects has nothing to require.
JsonValue schemaObject(JsonValue properties) {
  JsonValue schema = tvu::jsonObject();
  tvu::jsonField(schema, "type") = tvu::jsonString("object");
  tvu::jsonField(schema, "properties") = std::move(properties);
  tvu::jsonField(schema, "additionalProperties") = tvu::jsonBool(false);
  return schema;
}

// The path as the file system names it, without "." and ".." pieces.
}  // namespace

// The lambda builds the definition on the first call and the static keeps it, so the returned
// reference stays good for the life of the process. McpLiveSession::handle copies it to the head
// of the tools/list answer.
const JsonValue& listProjectsDefinition() {
  static const JsonValue definition = [] {
    JsonValue tool = tvu::jsonObject();
    tvu::jsonField(tool, "name") = tvu::jsonString("list_projects");
    tvu::jsonField(tool, "description") = tvu::jsonString(
        "The projects in Tavlo on this computer, as its home lists them: the open ones first (the window in front "
        "first), then the closed ones (unsaved, in the app's folder, recents) by name and id. Each: id, name, place "
        "(folder, .tavlo, not saved), open, front, unsaved, whether an AI changed it this session. Every other tool "
        "takes `project` (an id or a unique name from here) for an open one; left out, the window in front. "
        "Example: list_projects {}. Usual mistake: reading a closed project; open it with open_project first.");
    // An empty properties object: the tool takes no arguments.
    tvu::jsonField(tool, "inputSchema") = schemaObject(tvu::jsonObject());
    return tool;
  }();
  return definition;
}

// Kept in a static like the definition above. The call itself is not run by callTool:
// McpLiveSession::dispatch picks it out first, because its answer may have to wait for the person.
const JsonValue& openProjectDefinition() {
  static const JsonValue definition = [] {
    JsonValue tool = tvu::jsonObject();
    tvu::jsonField(tool, "name") = tvu::jsonString("open_project");
    tvu::jsonField(tool, "description") = tvu::jsonString(
        "Opens a closed project from list_projects in its own window, behind the person's (they keep typing where "
        "they are), after Tavlo asks them; then gives it as read_project does. Only when the person asked for work "
        "in that project. Refused when they say Don't Open, or don't answer in two minutes. Example: open_project "
        "{\"project\":\"Bat Cave\"}. Usual mistake: asking again after a no.");
    JsonValue project = tvu::jsonObject();
    tvu::jsonField(project, "type") = tvu::jsonString("string");
    tvu::jsonField(project, "description") = tvu::jsonString("An id or a unique name from list_projects.");
    JsonValue properties = tvu::jsonObject();
    tvu::jsonField(properties, "project") = std::move(project);
    JsonValue schema = schemaObject(std::move(properties));
    // JsonValue is given its Array type by hand here, as in listProjects; the required name must
    // match the key put in properties above and the one openProject reads.
    JsonValue required;
    required.type = tvu::JsonType::Array;
    required.elements.push_back(tvu::jsonString("project"));
    tvu::jsonField(schema, "required") = std::move(required);
    tvu::jsonField(tool, "inputSchema") = std::move(schema);
    return tool;
  }();
  return definition;
}

// Takes the home's list and leaves out what is already open. The ids and places of the open
// windows are gathered first, then a home project is dropped when either its path or its id is
// among them. Names are not compared, so a closed project that shares its name with an open one
// stays in the list. The home's order is kept.
std::vector<McpHomeProject> McpLiveSession::closedHomeProjects() {
  std::set<std::string> ids;
  std::set<std::string> paths;
  for (const auto& window : host.openProjects()) {
    ids.insert(window->projectId());
    // The folder goes before the file when a window has both. A window with neither adds no path
    // and can be recognised by its id alone.
    if (auto place = window->folderUrl() ? window->folderUrl() : window->url()) paths.insert(standardized(*place));
  }
  std::vector<McpHomeProject> closed;
  for (McpHomeProject& project : host.homeProjects()) {
    // Only a Path source can be compared with the windows' places, and both sides go through
    // standardized so that two spellings of one place can meet. This test comes before the id test
    // and holds for unreachable projects too.
    if (project.sourceKind == McpHomeProject::SourceKind::Path && paths.count(standardized(project.source))) continue;
    // An unreachable project's id is only its name: it never stands for an open one.
    if (project.reachable && ids.count(project.id)) continue;
    closed.push_back(std::move(project));
  }
  return closed;
}

// The index must be the window's position in host.openProjects(), since position 0 is what makes
// an entry the front one.
JsonValue McpLiveSession::openProjectEntry(const ProjectWindow& project, size_t index) const {
  JsonValue entry = tvu::jsonObject();
  tvu::jsonField(entry, "id") = tvu::jsonString(project.projectId());
  tvu::jsonField(entry, "name") = tvu::jsonString(project.title());
  const bool unsaved = !project.url().has_value();
  // Chosen in order: a window with a folder says "folder", whatever its url; without a folder, no
  // url gives "not saved" and a url gives ".tavlo".
  tvu::jsonField(entry, "place") =
      tvu::jsonString(project.folderUrl() ? "folder" : (unsaved ? "not saved" : ".tavlo"));
  tvu::jsonField(entry, "open") = tvu::jsonBool(true);
  tvu::jsonField(entry, "front") = tvu::jsonBool(index == 0);
  tvu::jsonField(entry, "unsaved") = tvu::jsonBool(unsaved);
  const auto noted = host.work.find(&project);
  // host.work is keyed by the window's address and written through noteWork. A window without a
  // note there reads as not changed.
  tvu::jsonField(entry, "changed_by_ai") = tvu::jsonBool(noted != host.work.end() && noted->second.changed);
  return entry;
}

// Open windows come first in the host's order, so the loop index can serve as the front test.
// Closed projects follow with the same keys plus "in", which names their section of the home.
JsonValue McpLiveSession::listProjects() {
  JsonValue entries;
  entries.type = tvu::JsonType::Array;
  const McpLiveHost::WindowList open = host.openProjects();
  for (size_t i = 0; i < open.size(); ++i) entries.elements.push_back(openProjectEntry(*open[i], i));
  for (const McpHomeProject& project : closedHomeProjects()) {
    JsonValue entry = tvu::jsonObject();
    tvu::jsonField(entry, "id") = tvu::jsonString(project.id);
    tvu::jsonField(entry, "name") = tvu::jsonString(project.name);
    tvu::jsonField(entry, "place") = tvu::jsonString(project.place);
    tvu::jsonField(entry, "open") = tvu::jsonBool(false);
    tvu::jsonField(entry, "front") = tvu::jsonBool(false);
    // There is no window to ask about a closed project, so its section in the home decides.
    tvu::jsonField(entry, "unsaved") = tvu::jsonBool(project.section == McpHomeProject::Section::Unsaved);
    tvu::jsonField(entry, "in") = tvu::jsonString(sectionText(project.section));
    // Notes of an assistant's work are kept per window, so a closed project has none to look up.
    tvu::jsonField(entry, "changed_by_ai") = tvu::jsonBool(false);
    // Written only when false: an entry without "reachable" can be reached.
    if (!project.reachable) tvu::jsonField(entry, "reachable") = tvu::jsonBool(false);
    entries.elements.push_back(std::move(entry));
  }
  JsonValue payload = tvu::jsonObject();
  tvu::jsonField(payload, "projects") = std::move(entries);
  tvu::jsonField(payload, "note") = tvu::jsonString(
      "The projects open in Tavlo's windows (the one in front first), then the ones its home lists that aren't "
      "open: unsaved, in the app's folder, recents. A closed project is listed but not read: open_project asks the "
      "person to open it.");
  return payload;
}

// Looks for the name among the open windows, then among closed ids, then among closed names, and
// asks the person only once a single reachable project is left. Each refusal goes out through done
// at once; after a question, done is handed on to the answer's callback.
void McpLiveSession::openProject(const JsonValue& requestId, const JsonValue& arguments, Reply done) {
  const JsonValue* given = arguments.get("project");
  if (given == nullptr || given->type != tvu::JsonType::String || given->text.empty()) {
    return done(errorEnvelope(requestId, "Name the project to open: an id or a unique name from list_projects."));
  }
  const std::string name = given->text;
  std::string shared;
  // Already open, so there is nothing to ask: the answer is the same read a client would get. The
  // nullptr lets projectPath resolve the name again by itself. If resolve filled shared instead,
  // several open windows fit the name, and the call is refused without looking at closed projects.
  if (resolve(name, &shared)) return done(readProject(requestId, name, nullptr));
  if (!shared.empty()) return done(errorEnvelope(requestId, shared));
  // Within this method closed is the list of projects and hides the session's own closed flag.
  const std::vector<McpHomeProject> closed = closedHomeProjects();
  std::vector<McpHomeProject> matches;
  for (const McpHomeProject& project : closed) {
    if (project.id == name) matches.push_back(project);
  }
  // Names are tried only when no id fits, so an id wins over an equal name. If one project has the
  // id "cave" and another is called "Cave", asking for "cave" finds the first alone; with no such
  // id, the lower-cased names meet and the second is found.
  if (matches.empty()) {
    const std::string wanted = tavlo_host::lowerCasedName(name);
    for (const McpHomeProject& project : closed) {
      if (tavlo_host::lowerCasedName(project.name) == wanted) matches.push_back(project);
    }
  }
  if (matches.empty()) {
    return done(errorEnvelope(requestId,
                              "No project in Tavlo's list is called " + name + ": list_projects says what there is."));
  }
  // Two matches are never settled by picking the first: the person would be asked about a project
  // the client may not have meant.
  if (matches.size() > 1) {
    return done(errorEnvelope(requestId,
                              "Several projects are called " + name + ": name one by its id from list_projects."));
  }
  // A copy, because the callback below carries the project past the end of this method, when
  // closed and matches are gone.
  const McpHomeProject project = matches.front();
  // Checked before the question, so the person isn't asked to agree to something that can't be
  // opened.
  if (!project.reachable) {
    return done(errorEnvelope(requestId, project.name +
                                             " can't be reached: its file was moved, or isn't downloaded yet. Ask "
                                             "the person to find it in Tavlo's home."));
  }
  // Set by openAskAnswered once the person said yes for the whole session; from then on closed
  // projects open without a question.
  if (opensAllowed) return openNow(project, requestId, done);
  McpLiveHost::log("live: open_project asking the person");
  // Held weakly, so a waiting question doesn't keep the session alive. If the session is gone when
  // the answer comes, done still gets an empty string and the caller isn't left waiting.
  std::weak_ptr<McpLiveSession> self = weak_from_this();
  host.askOpen(client, project.name,
               [self, project, requestId, done = std::move(done)](McpAnswer answer, bool forSession) {
                 if (const auto session = self.lock()) {
                   session->openAskAnswered(answer, forSession, project, requestId, done);
                 } else {
                   done(std::string());
                 }
               });
}

void McpLiveSession::openAskAnswered(McpAnswer answer, bool forSession, const McpHomeProject& project,
                                     const JsonValue& requestId, const Reply& done) {
  // The session may have ended while the person was thinking, with the object still held
  // somewhere. Then nothing is opened, even on a yes.
  if (closed) return done(std::string());
  switch (answer) {
    case McpAnswer::Allowed:
      // Only a yes for the session is remembered. A plain yes covers this one project, and a no or
      // no answer leaves the flag as it was, so a later call asks again.
      if (forSession) opensAllowed = true;
      return openNow(project, requestId, done);
    case McpAnswer::Denied:
      return done(errorEnvelope(requestId, "The person chose not to open " + project.name +
                                               " in Tavlo. Don't ask again unless they ask you to; they can open it "
                                               "themselves from Tavlo's home."));
    case McpAnswer::Unanswered:
      return done(errorEnvelope(requestId, "Tavlo asked the person whether to open " + project.name +
                                               ", and they haven't answered in two minutes. Ask them to answer in "
                                               "Tavlo's window, then call again."));
  }
}

// Reached with the person's agreement only: from openAskAnswered on a yes, or from openProject
// when opensAllowed is set. A host without an opener is answered like an opener that failed.
void McpLiveSession::openNow(const McpHomeProject& project, const JsonValue& requestId, const Reply& done) {
  const std::shared_ptr<ProjectWindow> opened = host.opener ? host.opener(project) : nullptr;
  if (!opened) return done(errorEnvelope(requestId, "Tavlo couldn't open " + project.name + "."));
  // The window itself goes along with its id. The read then lands in this window even if another
  // open one carries the same id, which by id alone would be refused as shared.
  done(readProject(requestId, opened->projectId(), opened));
}

}  // namespace tavlo_mcp
