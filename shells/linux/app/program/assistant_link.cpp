/*
 * Joins two sides through callbacks: the application reports windows that open, close, tick or get
 * a command, and the live host asks for the open projects or for one to be opened. The map from
 * controller to LiveProjectWindow is what both sides share; a controller without an entry is left
 * alone. Changes in the live host come back as undo titles, refreshed later from a task on the
 * loop.
 */
#include "shells/linux/app/program/assistant_link.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "editor/capi/tvu.h"

namespace tavlo_program {

AssistantLink::AssistantLink(AppDelegate& app, tavlo_mcp::McpLiveHost& live) : app_(app), live_(live) {
  app_.onAdded.push_back([this](AppWindowController& controller) { added(controller); });
  app_.onClosed.push_back([this](AppWindowController& controller) { closed(controller); });
  app_.updateActivity = [this](AppWindowController& controller) { return update(controller); };
  // The handler installed before is captured by value, then replaced: a command that perform()
  // does not take goes on to it, so links made one after another form a chain.
  app_.performMore = [this, earlier = app_.performMore](AppWindowController& controller, const std::string& command) {
    return perform(controller, command) || (earlier && earlier(controller, command));
  };
  app_.assistantUndo = [this](AppWindowController& controller) { return undo(controller); };
  live_.openProjects = [this] { return openProjects(); };
  live_.recents = &app_.places().sharedRecents();
  live_.projectsFolder = &app_.places().projectsFolder();
  // The listener's index is its size before the push, kept so that the destructor can find this
  // slot again.
  changeListener_ = live_.onChange.size();
  live_.onChange.push_back([this] { showUndoTitlesSoon(); });
  live_.opener = [this](const tavlo_mcp::McpHomeProject& project) -> std::shared_ptr<tavlo_mcp::ProjectWindow> {
    // The client's project opens behind the person's window, which keeps the keyboard.
    app_.opensBehind = true;
    // The open is recognised by the list growing: with 2 projects before and 3 after, the last one
    // is the new one. An unchanged count leaves opened null, and the client gets no window.
    const std::size_t before = app_.projects().size();
    AppWindowController* opened = nullptr;
    if (project.sourceKind != tavlo_mcp::McpHomeProject::SourceKind::Path) {
      // A project that has no place yet opens through the home window's flows.
      if (app_.openUnsaved) opened = app_.openUnsaved(project.source);
    } else {
      app_.openProject(project.source);
      if (app_.projects().size() != before) opened = app_.projects().back().get();
    }
    app_.opensBehind = false;
    return opened != nullptr ? windowFor(*opened) : nullptr;
  };
}

AssistantLink::~AssistantLink() {
  live_.openProjects = nullptr;
  live_.opener = nullptr;
  live_.recents = nullptr;
  live_.projectsFolder = nullptr;
  // The slot is emptied, not erased: erasing would shift the listeners behind it and make their
  // remembered indexes wrong.
  live_.onChange[changeListener_] = [] {};
  for (const auto& [controller, window] : windows_) {
    live_.projectClosed(*window);
    window->detach();
  }
}

void AssistantLink::followPreference() {
  live_.interactive = true;
  const char* enabled = tvu_prefs_get("tavlo.ai.enabled");
  // An unset preference counts as off. The running() checks below make repeated calls harmless, so
  // this can be called on every preference change.
  const bool wanted = enabled != nullptr && std::strcmp(enabled, "1") == 0;
  if (wanted && !live_.running()) {
    live_.start();
  } else if (!wanted && live_.running()) {
    live_.stop();
  }
}

std::shared_ptr<LiveProjectWindow> AssistantLink::windowFor(const AppWindowController& controller) const {
  const auto found = windows_.find(&controller);
  return found != windows_.end() ? found->second : nullptr;
}

void AssistantLink::added(AppWindowController& controller) {
  windows_[&controller] = std::make_shared<LiveProjectWindow>(controller);
}

void AssistantLink::closed(AppWindowController& controller) {
  const auto found = windows_.find(&controller);
  if (found == windows_.end()) return;
  // Every session forgets the project while its game is still there.
  live_.projectClosed(*found->second);
  // Others may still hold the shared object after the erase, so it is cut from its controller
  // first.
  found->second->detach();
  windows_.erase(found);
}

bool AssistantLink::update(AppWindowController& controller) {
  const auto window = windowFor(controller);
  if (window == nullptr) return false;
  // The result says whether anything moved; perform() and undo() force a frame on it.
  const bool moved = live_.updateActivity(*window, [this, &controller](const std::string& message) {
    report(&controller, message);
  });
  showUndoTitle(controller, *window);
  return moved;
}

void AssistantLink::showUndoTitle(AppWindowController& controller, LiveProjectWindow& window) {
  if (controller.closed()) return;
  const std::optional<std::string> title = live_.undoTitle(window);
  // Null stands for nothing to take back. The pointer is into the local title, which lives until
  // the call returns.
  tvu_chrome_set_undo_title(controller.session().chrome(), title ? title->c_str() : nullptr);
}

void AssistantLink::showUndoTitlesSoon() {
  // A change may come in the middle of a tool call: the titles are asked for
  // once it is over, before the person's next key.
  if (titlesPending_) return;
  // Several changes before the loop's next turn share one task: three in a row post once, and the
  // task clears the flag before it works.
  titlesPending_ = true;
  app_.loop().post([this, alive = std::weak_ptr<bool>(alive_)] {
    // This must come before any use of a member, since the link may be gone when the task runs.
    if (alive.expired()) return;
    titlesPending_ = false;
    for (const auto& [controller, window] : windows_) {
      if (window->controller() != nullptr) showUndoTitle(*window->controller(), *window);
    }
  });
}

bool AssistantLink::perform(AppWindowController& controller, const std::string& command) {
  const auto window = windowFor(controller);
  if (window == nullptr) return false;
  if (command == "ai.show-activity") {
    tvu_chrome_show_assistant(controller.session().chrome());
    controller.session().drain();
  } else if (command == "ai.stop") {
    live_.stopWork(*window, 0, true);
  } else {
    // False passes the command to the handler that was installed earlier.
    return false;
  }
  if (update(controller)) controller.window().view().forceFrame = true;
  return true;
}

bool AssistantLink::undo(AppWindowController& controller) {
  const auto window = windowFor(controller);
  if (window == nullptr) return false;
  const auto confirm = [this, &controller](const std::string& title, const std::string& detail) {
    // Only the answer 1 confirms, which is the first button; any other answer refuses the undo.
    return app_.services().alert(controller.window().port().window(), title, detail,
                                 {tvu_words("Undo Change"), tvu_words("Cancel")}) == 1;
  };
  const bool handled =
      live_.undoLastChange(*window, confirm, [this, &controller](const std::string& message) {
        report(&controller, message);
      });
  // The activity is brought up to date at once, so the window does not show the undone change
  // until its next tick.
  if (handled && update(controller)) controller.window().view().forceFrame = true;
  return handled;
}

tavlo_mcp::McpLiveHost::WindowList AssistantLink::openProjects() const {
  // Front first: the window with the keyboard, then the others from the latest opened.
  tavlo_mcp::McpLiveHost::WindowList list;
  AppWindowController* front = app_.frontmostProject();
  if (front != nullptr) {
    if (const auto window = windowFor(*front)) list.push_back(window);
  }
  const auto& projects = app_.projects();
  for (auto at = projects.rbegin(); at != projects.rend(); ++at) {
    // The front window is already in the list. With A, B and C opened in that order and B in
    // front, the result is B, C, A.
    if ((*at)->closed() || at->get() == front) continue;
    if (const auto window = windowFor(**at)) list.push_back(window);
  }
  return list;
}

void AssistantLink::report(AppWindowController* controller, const std::string& message) {
  // Without a shown window to put the alert over, the message goes to standard error instead.
  if (controller != nullptr && !controller->closed() && controller->window().port().shown()) {
    app_.services().alert(controller->window().port().window(), message, "", {tvu_words("OK")});
    return;
  }
  std::fprintf(stderr, "Tavlo MCP: %s\n", message.c_str());
}

}  // namespace tavlo_program
