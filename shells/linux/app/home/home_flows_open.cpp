// Opening and making projects from the home screen: a path (a recent one
// resolved first), an unsaved project, a new project from the catalogue and
// the first launch's new game.
#include <filesystem>

#include "editor/capi/tvu.h"
#include "platform/files/bounded_read.h"
#include "shells/linux/app/home/home_flows.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_app {
namespace {

// The first-launch hint the new game's window shows.
constexpr std::uint32_t kFirstLaunchHint = 1;

}  // namespace

// Registers one handler per action number and column, so the same number can lead to different
// methods: 7 runs trash for a path but discard for an unsaved project. The parameter is moved into
// dataHome_, so homeTrasher has to read the member. Members are initialised in declaration order,
// which means dataHome_ must stay declared ahead of trash_ in the class.
HomeFlows::HomeFlows(HomeActions& actions, HomeProjects& projects, HomeServices& services, tavlo_host::MainLoop& loop,
                     std::string dataHome)
    : actions_(actions), projects_(projects), services_(services), loop_(loop), dataHome_(std::move(dataHome)),
      trash_(tavlo_host::homeTrasher(dataHome_)), waits_(loop) {
  using Column = HomeColumn;
  // Wraps a member function as a plain callback. Each one holds a bare this, with no alive_ check,
  // so none may run after this object is gone.
  auto flow = [this](void (HomeFlows::*member)(const HomeAction&)) {
    return [this, member](const HomeAction& action) { (this->*member)(action); };
  };
  actions_.setFlow(1, Column::Path, flow(&HomeFlows::open));
  // Needs its own lambda because openUnsavedProject takes a reference and returns the session,
  // which is dropped here; saveUnsaved is the caller that uses it.
  actions_.setFlow(1, Column::Unsaved, [this](const HomeAction& action) { openUnsavedProject(action.name); });
  actions_.setFlow(2, Column::Path, flow(&HomeFlows::create));
  actions_.setFlow(4, Column::Path, flow(&HomeFlows::locate));
  actions_.setFlow(5, Column::Path, flow(&HomeFlows::rename));
  actions_.setFlow(6, Column::Path, flow(&HomeFlows::duplicate));
  actions_.setFlow(6, Column::Unsaved, flow(&HomeFlows::duplicateUnsaved));
  actions_.setFlow(7, Column::Path, flow(&HomeFlows::trash));
  actions_.setFlow(7, Column::Unsaved, flow(&HomeFlows::discard));
  actions_.setFlow(8, Column::Path, flow(&HomeFlows::removeRecent));
  actions_.setFlow(10, Column::Unsaved, flow(&HomeFlows::saveUnsaved));
  actions_.setFlow(11, Column::Unsaved, flow(&HomeFlows::discard));
  actions_.setFlow(14, Column::Path, flow(&HomeFlows::convert));
  actions_.setFlow(15, Column::Path, flow(&HomeFlows::reveal));
}

// Expires the weak pointers held by posted and waiting callbacks before any member is destroyed,
// so one that runs late returns without touching this.
HomeFlows::~HomeFlows() { alive_.reset(); }

void HomeFlows::beep() {
  if (services_.beep) services_.beep();
}

// A recent path is resolved first, since the project may now be at place.url instead of the path
// the list holds. A recent that resolves to Missing, like a path that is no recent at all, falls
// through to the plain check on disk, and beeps if nothing is there.
void HomeFlows::open(const HomeAction& action) {
  const std::string& path = action.name;
  tavlo_host::HostRecents& recents = actions_.places().sharedRecents();
  if (recents.contains(path)) {
    const tavlo_host::HostRecents::Place place = recents.resolve(path);
    if (place.kind == tavlo_host::HostRecents::Place::Kind::Here) {
      if (projects_.openProject) projects_.openProject(place.url);
      return;
    }
    if (place.kind == tavlo_host::HostRecents::Place::Kind::Downloading) {
      openWhenDownloaded(path);
      return;
    }
  }
  if (somethingAt(path)) {
    if (projects_.openProject) projects_.openProject(path);
  } else {
    beep();
  }
}

// Polls until the recent resolves to Here, then opens it. The path is captured by value because
// the caller's action need not live as long as the wait.
void HomeFlows::openWhenDownloaded(const std::string& path) {
  std::weak_ptr<bool> alive = alive_;
  waits_.open(
      path, tavlo_host::kDownloadPollInterval, tavlo_host::kDownloadTimeout,
      [this, alive, path]() -> std::optional<std::string> {
        if (alive.expired()) return std::nullopt;
        // Resolved afresh on each poll; Downloading and Missing both answer nothing.
        const auto place = actions_.places().sharedRecents().resolve(path);
        if (place.kind != tavlo_host::HostRecents::Place::Kind::Here) return std::nullopt;
        return place.url;
      },
      [this, alive](const std::string& url) {
        if (alive.expired()) return;
        if (projects_.openProject) projects_.openProject(url);
        // The list was built while the item was still marked kNotDownloaded, so it is rebuilt.
        actions_.reload();
      });
}

// Tries three ways in order: the file a kept version belongs to, a window that already has the
// project, then a new session from the stored bytes. Null means there is no session to go on with,
// and saveUnsaved then opens no sheet.
std::shared_ptr<tavlo_host::HostSession> HomeFlows::openUnsavedProject(const std::string& reference) {
  const auto entry = actions_.places().unsaved().lookup(reference);
  if (!entry.has_value()) {
    beep();
    return nullptr;
  }
  // A version kept because its file could not be written opens at that file.
  if (!entry->place.empty()) return openKept(entry->place);
  if (projects_.sessions) {
    for (const auto& session : projects_.sessions()) {
      // Only sessions without a url are compared, by project id; raising the match avoids a second
      // session on the same stored project.
      if (!session->url.has_value() && session->projectId() == entry->id) {
        if (projects_.raise) projects_.raise(*session);
        return session;
      }
    }
  }
  tavlo_host::Bytes bytes;
  if (tavlo_files::readFileBounded(entry->file, kLargestProject, bytes) != tavlo_files::ReadOutcome::Read) {
    beep();
    return nullptr;
  }
  // The nullopt place keeps the session never-saved, so a later save still has to ask for a name.
  auto session = tavlo_host::HostSession::create(bytes, std::nullopt, entry->name, &actions_.defaults(), loop_);
  if (session == nullptr) {
    beep();
    return nullptr;
  }
  if (!projects_.addWindow || !projects_.addWindow(session)) return nullptr;
  return session;
}

// openProject answers only yes or no, so the session is looked up afterwards by its url. The
// comparison is on the exact text of the place, and a session without a url never matches.
std::shared_ptr<tavlo_host::HostSession> HomeFlows::openKept(const std::string& place) {
  if (!projects_.openProject || !projects_.openProject(place) || !projects_.sessions) return nullptr;
  for (const auto& session : projects_.sessions()) {
    if (session->url == place) return session;
  }
  return nullptr;
}

// The action's value is the route and its name the id; its text counts as setup only on the
// starter route and is ignored on others.
void HomeFlows::create(const HomeAction& action) {
  createProject(action.value, action.name,
                action.value == tavlo_host::HostHome::kStarterRoute ? std::optional<std::string>(action.text)
                                                                    : std::nullopt);
}

// Runs source, newProject, session and window in that order, and stops at the first that fails.
// The first three failures beep; a missing window only answers false.
bool HomeFlows::createProject(std::uint32_t route, const std::string& id, const std::optional<std::string>& setup) {
  using tavlo_host::HostHome;
  const std::optional<tavlo_host::Bytes> source = HostHome::source(route, id);
  if (!source.has_value()) {
    beep();
    return false;
  }
  const std::optional<std::string> origin = HostHome::origin(route, id);
  const auto made = HostHome::newProject(*source, setup, origin);
  if (!made.has_value()) {
    beep();
    return false;
  }
  auto session = tavlo_host::HostSession::create(made->bytes, std::nullopt, HostHome::name(route, id, setup),
                                                 &actions_.defaults(), loop_);
  if (session == nullptr) {
    beep();
    return false;
  }
  if (!projects_.addWindow || !projects_.addWindow(session)) return false;
  // A starter that teaches opens with its guide beside the code.
  if (route == HostHome::kStarterRoute && session->fileBytes("guide.json").has_value()) {
    tvu_chrome_show_guide(session->chrome(), 0);
  }
  return true;
}

bool HomeFlows::firstRun() {
  tavlo_host::UserDefaults& defaults = actions_.defaults();
  // A key that was never set counts as not done.
  if (defaults.boolean(kFirstRunDoneKey).value_or(false)) return false;
  // Set first: a first launch that fails half-way is not tried again.
  defaults.set(kFirstRunDoneKey, true);
  // The request the New Project sheet would send for it, so the first game
  // gets the pictures its code names.
  const std::string starter = "StarterBlank";
  // The result is not used; what follows depends on whether a session is open. front() needs
  // artLooks() to hold at least one look.
  createProject(tavlo_host::HostHome::kStarterRoute, starter,
                tavlo_host::HostHome::starterRequest(starter, tavlo_host::HostHome::artLooks().front(),
                                                     tvu_words("My Game")));
  if (!projects_.sessions) return false;
  const auto sessions = projects_.sessions();
  if (sessions.empty()) return false;
  // Sessions come in opening order, so after a successful create the last one is the new game.
  tvu_chrome_set_first_launch(sessions.back()->chrome(), 1);
  tvu_chrome_show_hint(sessions.back()->chrome(), kFirstLaunchHint);
  return true;
}

}  // namespace tavlo_app
