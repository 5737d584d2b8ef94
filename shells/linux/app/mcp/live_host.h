// tavlo_mcp::McpLiveHost: the application's one assistant server. It starts,
// stops and re-keys the loopback listener, publishes the endpoint (the port
// in "mcp-endpoint.json", the token in the secret store), tells the settings
// window its status and the texts that set up an AI client, remembers the
// clients the person allowed and asks the person about the others: one sheet
// per client, a 120 s wait per call, everything withdrawn when the server
// stops. Main loop only, except the session maker the listener calls on its
// own queue, whose callbacks only move onto the loop.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shells/linux/app/mcp/endpoint_file.h"
#include "shells/linux/app/mcp/home_project.h"
#include "shells/linux/app/mcp/live_session.h"
#include "shells/linux/app/mcp/mcp_listener.h"
#include "shells/linux/app/mcp/project_window.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_host {
struct HostFolder;
class HostRecents;
}  // namespace tavlo_host

namespace tavlo_mcp {

// How many ports a start tries, from the stored one (or the default) up.
inline constexpr int kListenTries = 20;
// Seconds a call waits for the person before it is answered `Unanswered`.
inline constexpr double kAskTimeout = 120.0;
// Seconds without a message after which a session is no longer listed.
inline constexpr double kIdleAfter = 600.0;

struct McpStatus {
  enum class Kind { Off, Waiting, Connected, Failed };
  Kind kind = Kind::Off;
  std::string detail;  // the clients' names when connected; the failure when failed

  // "off", "waiting", "connected:" followed by the names, "failed".
  std::string settingsText() const;
  friend bool operator==(const McpStatus&, const McpStatus&) = default;
};

enum class McpAnswer { Allowed, Denied, Unanswered };

// A client the person allowed, and when (seconds since 1970).
struct McpAllowedApp {
  std::string client;
  double at = 0;
  friend bool operator==(const McpAllowedApp&, const McpAllowedApp&) = default;
};

class McpLiveHost {
 public:
  using Done = std::function<void(McpAnswer)>;
  using OpenDone = std::function<void(McpAnswer, bool forSession)>;
  struct Held {
    int64_t id = 0;
    Done done;
  };
  // The calls waiting for one open ask; client and detail stay apart, so a
  // name holding a line feed withdraws its own sheet.
  struct OpenAsk {
    std::string client;
    std::string detail;
    std::vector<OpenDone> waiting;
  };
  // Where a protocol session's live session is kept between its messages.
  struct SessionBox {
    std::shared_ptr<McpLiveSession> session;
  };
  // An AI client's latest noted work in one project.
  struct Work {
    std::string client;  // its display name
    double at = 0;
    bool changed = false;
  };
  using WindowList = std::vector<std::shared_ptr<ProjectWindow>>;

  // The application's one server on its main loop, made by the first call.
  static McpLiveHost& shared(tavlo_host::MainLoop& loop);

  // The application's server: the application folder and the per-user secret store.
  explicit McpLiveHost(tavlo_host::MainLoop& loop);
  McpLiveHost(tavlo_host::MainLoop& loop, std::string folder, std::shared_ptr<McpTokenStore> tokens);
  ~McpLiveHost();
  McpLiveHost(const McpLiveHost&) = delete;
  McpLiveHost& operator=(const McpLiveHost&) = delete;

  // The server; true when it runs afterwards.
  bool start();
  void stop();
  // Stops, keeps a fresh token with the stored port and address, and starts
  // again when it was running; clients with the old token are refused.
  void newToken();
  bool running() const { return listener != nullptr; }

  const McpStatus& status() const { return status_; }
  // Stores the status; a change notifies.
  void setStatus(McpStatus status);
  // `serial` grows by one (wrapping), then every change listener runs in order.
  void changed();

  // The endpoint of the last start or new token, else the stored one, else
  // the default port with a token kept nowhere.
  McpEndpoint currentEndpoint();
  std::string url();
  // The text a setup command ("ai.copy-…") puts on the clipboard; none for others.
  std::optional<std::string> clientSetupText(const std::string& command);
  // What the listener makes each protocol session with.
  std::function<McpSession()> makeSession();

  // While the application shows a modal alert its loop stands still: the alert
  // calls this from its own wait whenever `alertWake` was called, and the
  // sessions' messages come in here, answered at once; a call that would reach
  // a project is answered as waiting, so nothing a client gave up on is done
  // later. The sessions' ends wait for the loop.
  void serveWhileAlertUp();
  // Called from the listener's thread whenever a message is on its way in; set
  // before the endpoint starts.
  void setAlertWake(std::function<void()> wake);
  // True while serveWhileAlertUp runs.
  bool alertUp = false;

  // The protocol sessions' messages and ends, on the loop.
  void receive(const McpMessagePtr& message, const std::shared_ptr<SessionBox>& box,
               const std::function<void(std::string)>& reply);
  void sessionEnded(const std::shared_ptr<SessionBox>& box);
  void refreshStatus();
  // The display names of the listed sessions' clients, sorted; sessions without a name are left out.
  std::vector<std::string> clientNames() const;
  // A session is listed while it has a request in progress or sent a message within `idleAfter`.
  bool listed(const McpLiveSession& session) const;
  // Appends "HH:MM:SS.mmm " and the text to the file TAVLO_MCP_LOG names, when it names one.
  static void log(const std::string& text);

  // What a session did in its projects, kept for the windows' Assistant panes
  // before it ends: at most the three latest per project.
  void keepEnded(McpLiveSession& session);
  void noteWork(const ProjectWindow& project, const std::string& client, bool changed);
  // Every session forgets the project; its work, ended activity and snapshot go.
  // Runs before the window's game goes.
  void projectClosed(const ProjectWindow& project);
  // The live sessions with a tool server in the project, latest call first.
  std::vector<std::shared_ptr<McpLiveSession>> sessionsIn(const ProjectWindow& project) const;
  // A tool server's activity as a JSON object; none when it has none or it is no object.
  static std::optional<JsonValue> readActivity(TVUMcp* server);

  // The project window's side of the assistant's work: the toolbar label, the
  // Assistant panes' activity and the person's presses in them.
  using Report = std::function<void(const std::string& message)>;
  using Confirm = std::function<bool(const std::string& title, const std::string& detail)>;
  struct AiLabel {
    std::string name;    // a client's display name; empty for state 0
    uint32_t state = 0;  // 0 none, 1 connected, 2 working, 3 stopped
    bool working = false;
  };
  AiLabel aiLabel(const ProjectWindow& project) const;
  // One pass of the window's timer: the label, the panes' actions, and a new
  // activity state when anything moved. An empty report drops messages (the
  // window is gone). True when the window should be drawn again.
  bool updateActivity(ProjectWindow& project, const Report& report);
  // {"sessions":[ended entries, then the live sessions least recently active first]}.
  std::string activityState(const ProjectWindow& project) const;
  // Marks the session (every session when all) stopped in the project.
  void stopWork(const ProjectWindow& project, int64_t session, bool all);
  void reject(const ProjectWindow& project, int64_t session, uint32_t proposal);

  // Undo and review of the assistant's changes.
  struct Undoable {
    std::shared_ptr<McpLiveSession> session;
    uint32_t change = 0;
    std::vector<std::string> files;
  };
  // The most recent session's change that Undo may take back while the files
  // still equal the snapshot taken after it.
  std::optional<Undoable> lastUndoable(ProjectWindow& project);
  // "Undo W’s Change"; none when Undo has no assistant change to take back.
  std::optional<std::string> undoTitle(ProjectWindow& project);
  // False when there is nothing to undo; true when this handled the command,
  // also when the person cancelled the question.
  bool undoLastChange(ProjectWindow& project, const Confirm& confirm, const Report& report);
  // None on success, else what to tell the person.
  std::optional<std::string> revert(ProjectWindow& project, int64_t session, uint32_t change);
  std::optional<std::string> accept(ProjectWindow& project, int64_t session, uint32_t proposal);

  // The windows the application registered, front first: what `openProjects`
  // gives until the application's own window list replaces it.
  enum class WindowPlace { Front, Behind, Back };
  // Behind: just behind the window in front, as a window opened for a client goes.
  void addWindow(const std::shared_ptr<ProjectWindow>& window, WindowPlace place);
  void removeWindow(const ProjectWindow& window);
  // The home's projects: the unsaved ones, then the projects folder's, then other recents.
  std::vector<McpHomeProject> listHomeProjects();
  // "meta" "projectID" of the archive or project folder at the path; none when unreadable.
  static std::optional<std::string> projectID(const std::string& path);

  // "mcp-allowed.json": the clients the person allowed, oldest first.
  std::vector<McpAllowedApp> readAllowed() const;
  void writeAllowed(const std::vector<McpAllowedApp>& list);
  void allow(const std::string& client);
  // Matches the raw name or the name as the settings row shows it; that
  // client's live sessions ask again at their next call.
  void forgetAllowed(const std::string& client);
  std::string allowedText() const;

  void ask(const std::string& client, Done done);
  void askOpen(const std::string& client, const std::string& detail, OpenDone done);
  void withdrawAsks();
  // Called by the sheets and the timers.
  void answerAsk(const std::string& client, bool allowed);
  void askTimedOut(const std::string& client, int64_t id);
  void answerOpenAsk(const std::string& key, bool allowed, bool forSession);
  void finishOpenAsk(const std::string& key, McpAnswer answer, bool forSession);
  // The key's timer: it ends whatever ask of that key is pending then.
  void openAskTimedOut(const std::string& key);

  // Fields the rest of the application reads and replaces.
  // Present exactly while the server runs.
  std::shared_ptr<McpListener> listener;
  std::optional<McpEndpoint> endpoint;
  uint32_t serial = 0;
  std::vector<std::function<void()>> onChange;
  std::string folder;
  std::function<WindowList()> openProjects;
  std::function<std::vector<McpHomeProject>()> homeProjects;
  // Opens a home project in a window behind the person's; none when nothing new opened.
  std::function<std::shared_ptr<ProjectWindow>(const McpHomeProject&)> opener;
  std::map<const McpLiveSession*, std::shared_ptr<McpLiveSession>> sessions;
  std::map<const ProjectWindow*, Work> work;
  // The session clock: the loop's time.
  std::function<double()> clock;
  // A session with no message for this long leaves the client list and the
  // toolbar until it sends again.
  double idleAfter = kIdleAfter;
  double stopQuiet = 10.0;
  std::map<const ProjectWindow*, std::vector<JsonValue>> ended;
  std::map<const ProjectWindow*, ProjectFiles> afterAI;
  // Per project, what its Assistant panes were last handed: the serial, the
  // label and the panes. Kept by the host, so that hosts never share it.
  std::map<const ProjectWindow*, std::string> activitySignatures;
  std::shared_ptr<McpTokenStore> tokens;
  bool interactive = false;
  double askTimeout = kAskTimeout;
  // The sheets. Until the application has its ask sheet nothing is shown, and
  // every wait ends `Unanswered` at its timer.
  std::function<void(const std::string& client, std::function<void(bool allowed)> answer)> asker;
  std::function<void(const std::string& client)> cancelAsk;
  std::map<std::string, std::vector<Held>> held;
  std::set<std::string> asking;
  int64_t heldSerial = 0;
  std::function<void(const std::string& client, const std::string& detail,
                     std::function<void(bool allowed, bool forSession)> answer)>
      openAsker;
  std::function<void(const std::string& client, const std::string& detail)> cancelOpenAsk;
  std::map<std::string, OpenAsk> openAsks;

  // Where "Tavlo MCP: " lines go; standard error unless replaced.
  std::function<void(const std::string& line)> systemLog;
  // The first port a start tries when nothing is stored.
  uint16_t defaultPort = kDefaultPort;
  // The listener's options (its random source and peer test) for tests.
  McpListener::Options listenerOptions;
  // The running program's path for the setup texts; /proc/self/exe unless replaced.
  std::function<std::string()> executable;
  // The application's resources ("Snippets.json" and the snippets).
  std::function<std::optional<FileBytes>(const std::string& name)> resources;
  // The home list's places: the unsaved store lies in `folder`; without
  // recents and a projects folder the list has the unsaved group alone.
  tavlo_host::HostRecents* recents = nullptr;
  const tavlo_host::HostFolder* projectsFolder = nullptr;
  // The windows `addWindow` registered, front first.
  std::vector<std::weak_ptr<ProjectWindow>> windows;

 private:
  struct Life {
    McpLiveHost* host;
  };
  // The sessions' messages and ends on their way to the loop, oldest first.
  struct Inbox {
    struct Entry {
      bool end = false;
      std::function<void()> task;
    };
    std::mutex lock;
    std::deque<Entry> entries;
    std::function<void()> wake;
    // Runs what came in; during an alert an end goes back to the loop.
    void run(bool alert, tavlo_host::MainLoop& loop);
    void push(Entry entry, tavlo_host::MainLoop& loop, const std::shared_ptr<Inbox>& self);
  };
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  // Looks at the listed sessions again when the first of them goes idle.
  void scheduleIdleLook();
  std::uint64_t idleLook_ = 0;  // the loop timer, 0 when none

  tavlo_host::MainLoop& loop_;
  McpStatus status_;
  std::shared_ptr<Life> life_;
};

// The key of an open ask: the client, a line feed and the detail.
std::string openAskKey(const std::string& client, const std::string& detail);
// A name as one row of the settings shows it: control characters as spaces.
std::string shownClientName(const std::string& client);
// The allowed list's JSON and back; none when any element lacks a key or
// holds one of another type.
std::string allowedJson(const std::vector<McpAllowedApp>& list);
std::optional<std::vector<McpAllowedApp>> parseAllowed(std::string_view json);

}  // namespace tavlo_mcp
