// The live host's side of the client sessions: their messages and ends on
// the loop, the status line, the activity log, the work noted per project
// and what ended sessions leave for the project windows.
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "shells/linux/app/mcp/live_host.h"

namespace tavlo_mcp {
namespace {

// An ended project keeps the activity of this many ended sessions.
constexpr size_t kEndedKept = 3;

// A missing key, a value that isn't an array and an array without elements all count as empty.
bool emptyList(const JsonValue& activity, std::string_view key) {
  const JsonValue* list = activity.get(key);
  return list == nullptr || list->type != tvu::JsonType::Array || list->elements.empty();
}

}  // namespace

// Gives nullopt for no text, text that doesn't parse or a root that isn't an object, so callers
// can set fields on the result at once.
std::optional<JsonValue> McpLiveHost::readActivity(TVUMcp* server) {
  uint32_t length = 0;
  const char* text = tvu_mcp_activity(server, &length);
  if (text == nullptr || length == 0) return std::nullopt;
  JsonValue activity;
  if (!tvu::sound::parseJson(text, length, activity) || activity.type != tvu::JsonType::Object) return std::nullopt;
  return activity;
}

McpLiveHost& McpLiveHost::shared(tavlo_host::MainLoop& loop) {
  // Made once, by whichever thread comes first, on the loop of that first call.
  static McpLiveHost* instance = nullptr;
  static std::once_flag made;
  // The instance is never deleted, so the reference stays good until the process ends.
  std::call_once(made, [&loop] { instance = new McpLiveHost(loop); });
  return *instance;
}

// The first message makes the session and puts it in the table; later ones find it in the box.
// Each message raises pending until its reply comes.
void McpLiveHost::receive(const McpMessagePtr& message, const std::shared_ptr<SessionBox>& box,
                          const std::function<void(std::string)>& reply) {
  if (!box->session) {
    box->session = std::make_shared<McpLiveSession>(*this);
    sessions[box->session.get()] = box->session;
  }
  // A reference of its own keeps the session alive through this call, even if a callback takes it
  // out of the table.
  const std::shared_ptr<McpLiveSession> session = box->session;
  session->lastMessage = clock();
  // Raised before the session sees the message, since the reply may come before receive() returns.
  ++session->pending;
  changed();
  // The client is working exactly while one of its messages waits for its answer.
  std::weak_ptr<McpLiveSession> weak = session;
  std::weak_ptr<Life> life = life_;
  session->receive(message, [weak, life, reply](std::string answer) {
    const auto alive = life.lock();
    // Held weakly, so an open reply doesn't keep an ended session alive. The check on pending
    // keeps the count from going below zero.
    if (const auto answered = weak.lock(); answered && answered->pending > 0) {
      --answered->pending;
      if (alive && alive->host != nullptr) answered->lastMessage = alive->host->clock();
    }
    // Sent even when the session or the host is gone, as the client still waits for it.
    reply(std::move(answer));
    // The host is looked at again, because the reply just run may have ended it.
    if (alive && alive->host != nullptr) {
      alive->host->changed();
      alive->host->refreshStatus();
    }
  });
  refreshStatus();
}

// A session counts while a message is open or its last one is recent. Were idleAfter 30, a session
// last heard at 100 would be listed at 129 and not at 130.
bool McpLiveHost::listed(const McpLiveSession& session) const {
  return session.pending > 0 || clock() - session.lastMessage < idleAfter;
}

// Keeps at most one timer, set for the listed session that goes idle first. Sessions with an open
// message are passed over: their reply calls refreshStatus(), which comes back here.
void McpLiveHost::scheduleIdleLook() {
  if (idleLook_ != 0) loop_.cancel(idleLook_);
  idleLook_ = 0;
  double soonest = -1;
  for (const auto& [key, session] : sessions) {
    if (session->pending > 0 || !listed(*session)) continue;
    // Were idleAfter 30 and the clock at 110, last messages at 100 and 105 would leave 20 and 25,
    // so the timer is set for 20. The -1 means none found yet.
    const double left = session->lastMessage + idleAfter - clock();
    if (soonest < 0 || left < soonest) soonest = left;
  }
  if (soonest < 0) return;
  std::weak_ptr<Life> life = life_;
  idleLook_ = loop_.after(soonest, [life] {
    const auto alive = life.lock();
    if (alive == nullptr || alive->host == nullptr) return;
    // Cleared first, because refreshStatus() schedules again and would otherwise cancel a timer
    // that has already fired.
    alive->host->idleLook_ = 0;
    alive->host->refreshStatus();
    alive->host->changed();
  });
}

void McpLiveHost::sessionEnded(const std::shared_ptr<SessionBox>& box) {
  // A client that connected but sent no message has no session to end.
  if (!box->session) return;
  // The box keeps the ended session: a later message of it gets the ended error.
  if (!box->session->closed) keepEnded(*box->session);
  box->session->end();
  sessions.erase(box->session.get());
  refreshStatus();
}

// Sessions that haven't given a client name are left out, and two sessions of one client give its
// name twice. Sorting keeps the order of the table from changing the status text.
std::vector<std::string> McpLiveHost::clientNames() const {
  std::vector<std::string> names;
  for (const auto& [key, session] : sessions) {
    if (!session->client.empty() && listed(*session)) names.push_back(tvu_mcp_client_words(session->client.c_str(), 0));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void McpLiveHost::refreshStatus() {
  // Without a listener the status set by start() or stop() stands, such as a failure, and late
  // replies don't overwrite it.
  if (!listener) return;
  // Done even when the status stays the same, since each message moves the time a session goes
  // idle.
  scheduleIdleLook();
  const std::vector<std::string> names = clientNames();
  if (names.empty()) return setStatus({McpStatus::Kind::Waiting, {}});
  std::string joined;
  // A name is one line of the settings window.
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + shownClientName(name);
  setStatus({McpStatus::Kind::Connected, joined});
}

// Writes only when the environment variable names a file; a file that can't be opened drops the
// line silently.
void McpLiveHost::log(const std::string& text) {
  const char* path = std::getenv("TAVLO_MCP_LOG");
  if (path == nullptr || *path == '\0') return;
  timeval now {};
  ::gettimeofday(&now, nullptr);
  tm local {};
  ::localtime_r(&now.tv_sec, &local);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(now.tv_usec / 1000));
  // A label holding a line break would forge a line of its own.
  std::string line = stamp + shownClientName(text) + "\n";
  // O_APPEND puts each line at the file's current end, O_NOFOLLOW refuses a path whose last part
  // is a symbolic link, and 0600 lets only the owner read a newly created file.
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;
  ::close(fd);
}

// Saves what the session did in each project it served, marked "gone", for the project's window to
// show. Projects with neither changes nor steps are skipped, so they don't push out useful
// entries.
void McpLiveHost::keepEnded(McpLiveSession& session) {
  for (const auto& project : session.servedProjects()) {
    TVUMcp* server = session.server(project.get());
    if (server == nullptr) continue;
    auto activity = readActivity(server);
    if (!activity || (emptyList(*activity, "changes") && emptyList(*activity, "steps"))) continue;
    tvu::jsonField(*activity, "session") = tvu::jsonNumber(static_cast<double>(session.id));
    tvu::jsonField(*activity, "state") = tvu::jsonString("gone");
    auto& kept = ended[project.get()];
    kept.push_back(std::move(*activity));
    // The oldest is at the front: a fourth ended session drops the first.
    if (kept.size() > kEndedKept) kept.erase(kept.begin());
  }
}

void McpLiveHost::noteWork(const ProjectWindow& project, const std::string& client, bool changedFiles) {
  Work& noted = work[&project];
  noted.client = client;
  noted.at = clock();
  // Once true it stays true: a later call that only reads doesn't hide that files were changed.
  noted.changed = changedFiles || noted.changed;
  changed();
}

// These tables are keyed by the window's address, which a new window may get later. Entries left
// behind would then show up as the new project's.
void McpLiveHost::projectClosed(const ProjectWindow& project) {
  for (const auto& [key, session] : sessions) session->forget(&project);
  work.erase(&project);
  ended.erase(&project);
  afterAI.erase(&project);
  activitySignatures.erase(&project);
  changed();
}

// Only sessions with a server for this project, the latest call in it first. A session with no
// call there counts as 0 and sorts last, and equal times keep the table's order.
std::vector<std::shared_ptr<McpLiveSession>> McpLiveHost::sessionsIn(const ProjectWindow& project) const {
  std::vector<std::shared_ptr<McpLiveSession>> found;
  for (const auto& [key, session] : sessions) {
    if (session->server(&project) != nullptr) found.push_back(session);
  }
  const auto lastIn = [&project](const McpLiveSession& session) {
    const auto at = session.lastCallIn.find(&project);
    return at == session.lastCallIn.end() ? 0.0 : at->second;
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const auto& a, const auto& b) { return lastIn(*a) > lastIn(*b); });
  return found;
}

void McpLiveHost::addWindow(const std::shared_ptr<ProjectWindow>& window, WindowPlace place) {
  // Taken out first, so a window added again moves instead of being listed twice. This also clears
  // closed windows, so the places below count live ones only.
  removeWindow(*window);
  switch (place) {
    case WindowPlace::Front: windows.insert(windows.begin(), window); break;
    // Second place, behind the front window: adding W to A, B gives A, W, B. In an empty list it
    // becomes the first.
    case WindowPlace::Behind: windows.insert(windows.begin() + (windows.empty() ? 0 : 1), window); break;
    case WindowPlace::Back: windows.push_back(window); break;
  }
}

void McpLiveHost::removeWindow(const ProjectWindow& window) {
  // Windows that have already closed are swept out along with the one named.
  std::erase_if(windows, [&](const std::weak_ptr<ProjectWindow>& held) {
    const auto alive = held.lock();
    return !alive || alive.get() == &window;
  });
}

}  // namespace tavlo_mcp
