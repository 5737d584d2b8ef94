// tavlo_mcp::McpLiveSession: one protocol session of one AI client with the
// running application. It owns a lobby (a project-less game and its tool
// server) that answers what needs no project, asks the person before a
// client that was never allowed changes anything, routes project tool calls
// to a tool server of its own in the chosen project window, and tells the
// client the projects there are and opens a closed one once the person
// agrees. Main loop only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_assistant.h"
#include "shells/linux/app/mcp/home_project.h"
#include "shells/linux/app/mcp/mcp_json.h"
#include "shells/linux/app/mcp/mcp_message.h"
#include "shells/linux/app/mcp/project_window.h"

namespace tavlo_mcp {

class McpLiveHost;
enum class McpAnswer;

// Tools every client may use without being allowed, answered by the lobby.
bool isDocumentationTool(std::string_view name);
// The text added to the lobby's instructions, starting with its line break.
const std::string& liveModeText();
const JsonValue& listProjectsDefinition();
const JsonValue& openProjectDefinition();

class McpLiveSession : public std::enable_shared_from_this<McpLiveSession> {
 public:
  using Reply = std::function<void(std::string)>;
  struct Stopped {
    double at = 0;
    std::optional<double> refusedAt;
  };
  struct Served {
    std::weak_ptr<ProjectWindow> project;
    TVUMcp* mcp = nullptr;
  };

  explicit McpLiveSession(McpLiveHost& host);
  ~McpLiveSession();
  McpLiveSession(const McpLiveSession&) = delete;
  McpLiveSession& operator=(const McpLiveSession&) = delete;

  // The consent gate, then dispatch; the reply comes now or after the person answers.
  void receive(const McpMessagePtr& message, Reply reply);
  void dispatch(const McpMessagePtr& message, Reply reply);
  // The answer to one message, with its log line.
  std::string answer(const McpMessage& message);
  std::string handle(const McpMessage& message);
  void asked(McpAnswer answer, const McpMessagePtr& message, const JsonValue& id, const Reply& reply);
  std::string refusal(McpAnswer answer) const;
  void openProjectAnswered(const std::string& answer, const McpMessage& message, const Reply& reply);
  // Destroys every tool server and the lobby; later messages get the ended error.
  void end();

  // {"id","jsonrpc","result":{"content":[text of payload],"isError","structuredContent"}}.
  static std::string envelope(const JsonValue& id, const JsonValue& payload, bool isError);
  static std::string errorEnvelope(const JsonValue& id, const std::string& sentence);
  // The label of a message in log lines; never its contents.
  static std::string describe(const McpMessage& message);
  int addSnippets(TVUMcp* server);

  // Routing into projects.
  std::string callTool(const JsonValue& message, const JsonValue& id);
  // Null for no project; then *refusal, when given, says why an id or a name
  // two open projects share names neither (empty for any other miss).
  std::shared_ptr<ProjectWindow> resolve(const std::optional<std::string>& name, std::string* refusal = nullptr);
  TVUMcp* ensureServer(const std::shared_ptr<ProjectWindow>& project);
  bool isStopped(const ProjectWindow* project);
  static std::string withProjectLine(const std::string& answer, const ProjectWindow& project);
  std::string readProject(const JsonValue& id, const std::string& projectId,
                          const std::shared_ptr<ProjectWindow>& project);
  void forget(const ProjectWindow* project);
  TVUMcp* server(const ProjectWindow* project) const;
  std::vector<std::shared_ptr<ProjectWindow>> servedProjects() const;

  // The project list and opening.
  std::vector<McpHomeProject> closedHomeProjects();
  JsonValue listProjects();
  JsonValue openProjectEntry(const ProjectWindow& project, size_t index) const;
  void openProject(const JsonValue& id, const JsonValue& arguments, Reply done);
  void openAskAnswered(McpAnswer answer, bool forSession, const McpHomeProject& project, const JsonValue& id,
                       const Reply& done);
  void openNow(const McpHomeProject& project, const JsonValue& id, const Reply& done);
  static std::string notOpenSentence(const std::string& name);
  // Why the id (or else the name) `given`, which these windows share, reaches none of them.
  static std::string sharedSentence(bool byId, const std::string& given,
                                    const std::vector<std::shared_ptr<ProjectWindow>>& windows);

  McpLiveHost& host;
  const int64_t id;
  TVUGame* lobbyGame = nullptr;
  TVUMcp* lobby = nullptr;
  std::string initialize;
  std::string client;
  std::map<const ProjectWindow*, Served> servers;
  std::weak_ptr<ProjectWindow> pinned;
  double lastCall = -1000.0;
  bool denied = false;
  bool opensAllowed = false;
  bool closed = false;
  std::map<const ProjectWindow*, double> lastCallIn;
  // Messages received and not yet answered, and when the last one came.
  int pending = 0;
  double lastMessage = -1000.0;
  std::map<const ProjectWindow*, Stopped> stopped;
  std::shared_ptr<ProjectWindow> openedNow;

 private:
  // The lobby reads the message as its value writes it, never the bytes as received.
  std::string lobbyAnswer(const JsonValue& message);
  std::string projectPath(JsonValue message, JsonValue params, JsonValue arguments, const JsonValue& id);
};

// The session's AI client as the person reads its name.
inline std::string displayName(const McpLiveSession& session) { return tvu_mcp_client_words(session.client.c_str(), 0); }

// The process's game painter as the server's picture hook, when there is a painter.
void installCapture(TVUMcp* server);
// One message to a tool server; the answer copied at once, empty for none.
std::string serverAnswer(TVUMcp* server, const std::string& message);

}  // namespace tavlo_mcp
