// tavlo-mcp-serve --live: the live host on a waiting loop, one stand-in
// window per project, sheets answered by the options, and with --save each
// archive written back when the run ends.
#include "tools/tavlo-mcp-serve/live_serve.h"

#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <filesystem>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/capi/tvu.h"
#include "platform/files/whole_file.h"
#include "platform/files/write_failure.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/mcp/stand_in_window.h"
#include "shells/linux/app/mcp/waiting_loop.h"
#include "shells/linux/host/shell_places.h"
#include "tools/tavlo-mcp-serve/mcp_serve.h"
#include "tools/tavlo-mcp-serve/window_picture.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_mcp_serve {
namespace {

using tavlo_mcp::McpHomeProject;

// How long the loop sleeps at most before it looks at the quit flag again.
constexpr double kQuitLook = 0.1;
// How often each window's activity pass runs, as a project window's timer does.
constexpr double kActivityInterval = 0.25;

// What the command line asked for. An optional left empty means the option was not given, and
// "none" for `ask` or `openAsk` leaves the matching callback of the host unset.
struct LiveOptions {
  std::optional<std::string> folder;
  std::vector<std::string> allow;
  std::string ask = "none";
  std::string openAsk = "none";
  std::optional<std::string> home;
  std::optional<std::string> snippets;
  bool save = false;
  bool confirm = true;
  std::optional<std::string> pictures;
  std::vector<std::string> projects;
};

// The options; none, with what does not fit in `wrong`, when they do not.
std::optional<LiveOptions> readLiveOptions(std::span<const std::string> arguments, std::string& wrong) {
  LiveOptions options;
  // On a word that is not in the list it fills `wrong` itself, so the callers only have to return.
  const auto oneOf = [&](const std::string& option, const std::string& value,
                         std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
      if (value == word) return true;
    }
    wrong = option + " does not take '" + value + "'";
    return false;
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool takesValue = a == "--folder" || a == "--allow" || a == "--ask" || a == "--open-ask" ||
                            a == "--confirm" || a == "--pictures" || a == "--home" || a == "--snippets";
    // Checked before the branches below, so each `++i` there stays inside the arguments. The next
    // argument is taken whatever it looks like: "--folder --save" makes "--save" the folder.
    if (takesValue && (i + 1 == arguments.size() || arguments[i + 1].empty())) {
      wrong = a + " needs a value";
      return std::nullopt;
    }
    if (a == "--save") {
      options.save = true;
    } else if (a == "--folder") {
      options.folder = arguments[++i];
    } else if (a == "--allow") {
      // Repeating --allow adds a client, while a repeated option with a single value replaces the
      // earlier one.
      options.allow.push_back(arguments[++i]);
    } else if (a == "--ask") {
      options.ask = arguments[++i];
      if (!oneOf(a, options.ask, {"allow", "deny", "none"})) return std::nullopt;
    } else if (a == "--open-ask") {
      options.openAsk = arguments[++i];
      if (!oneOf(a, options.openAsk, {"allow", "session", "deny", "none"})) return std::nullopt;
    } else if (a == "--confirm") {
      const std::string& answer = arguments[++i];
      if (!oneOf(a, answer, {"yes", "no"})) return std::nullopt;
      options.confirm = answer == "yes";
    } else if (a == "--pictures") {
      options.pictures = arguments[++i];
    } else if (a == "--home") {
      options.home = arguments[++i];
    } else if (a == "--snippets") {
      options.snippets = arguments[++i];
    } else if (a.empty() || a[0] == '-') {
      // A lone "-" and an empty argument end up here too, so neither is taken for a project path.
      wrong = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      options.projects.push_back(a);
    }
  }
  if (options.projects.empty()) {
    wrong = "--live needs a PROJECT";
    return std::nullopt;
  }
  return options;
}

// A stand-in window over the project at the path (an archive or a project folder).
std::shared_ptr<tavlo_mcp::StandInWindow> openStandIn(const std::string& path, std::ostream& err,
                                                       tavlo_host::MainLoop& loop) {
  // The game serves just to turn the project, whichever form it has, into archive bytes. They are
  // copied into `archive` before the game is destroyed, because the window is built from them
  // afterwards.
  TVUGame* game = tvu_game_create();
  std::vector<uint8_t> archive;
  if (tavlo_project::openProject(game, path, err, "tavlo-mcp-serve")) {
    uint32_t length = 0;
    if (const uint8_t* bytes = tvu_game_archive(game, &length)) archive.assign(bytes, bytes + length);
  }
  tvu_game_destroy(game);
  // Covers both a project that would not open and one that gave no archive. The caller must be
  // ready for a null window.
  if (archive.empty()) return nullptr;
  return tavlo_mcp::StandInWindow::fromArchive(archive, titleOf(path), path, loop);
}

std::optional<tavlo_mcp::JsonValue> readJsonFile(const std::string& path) {
  const auto bytes = tavlo_files::readWholeFile(path);
  tavlo_mcp::JsonValue value;
  // A file that cannot be read and one that is not valid JSON give the same empty answer.
  if (!bytes || !tvu::sound::parseJson(reinterpret_cast<const char*>(bytes->data()), bytes->size(), value)) {
    return std::nullopt;
  }
  return value;
}

// The home list of the --home file; entries it cannot read are left out.
std::optional<std::vector<McpHomeProject>> readHome(const std::string& path) {
  const auto list = readJsonFile(path);
  if (!list || list->type != tvu::JsonType::Array) return std::nullopt;
  std::vector<McpHomeProject> home;
  for (const tavlo_mcp::JsonValue& entry : list->elements) {
    if (entry.type != tvu::JsonType::Object) continue;
    // An entry without a section counts as "recents", but one that names an unknown section is
    // dropped.
    const auto section = tavlo_mcp::sectionFrom(entry.str("section", "recents"));
    if (!section) continue;
    McpHomeProject project;
    project.id = entry.str("id", "");
    project.name = entry.str("name", "");
    project.place = entry.str("place", ".tavlo");
    project.section = *section;
    project.sourceKind = McpHomeProject::SourceKind::Path;
    project.source = entry.str("path", "");
    // The field is a number: left out it reads as 1, reachable, and 0 marks the project as out of
    // reach.
    project.reachable = entry.num("reachable", 1) != 0;
    if (project.name.empty()) continue;
    // The name stands in for a missing id. That is why entries without a name are dropped first:
    // every entry kept has both.
    if (project.id.empty()) project.id = project.name;
    home.push_back(std::move(project));
  }
  return home;
}

bool writeBack(const tavlo_mcp::StandInWindow& window, std::ostream& err) {
  // Relies on the window having a path, which openStandIn gives to each window it makes.
  const std::string path = *window.url();
  std::error_code error;
  // With an error code passed in, a path that cannot be looked up does not throw. It counts as no
  // folder, and the write below then reports the trouble.
  if (std::filesystem::is_directory(path, error)) {
    err << "tavlo-mcp-serve: " << path << " is a project folder; --save writes archives only\n";
    return false;
  }
  const std::vector<uint8_t> archive = window.archive();
  // Cleared so that the message below cannot show an error left by an earlier call. An empty
  // archive is refused without touching the file, and in that case no write sets errno.
  errno = 0;
  if (!archive.empty() &&
      tvu_write_file_atomic(path.c_str(), archive.data(), static_cast<uint32_t>(archive.size()))) {
    return true;
  }
  err << "tavlo-mcp-serve: " << tavlo_files::cannotWriteText(path, errno) << "\n";
  return false;
}

}  // namespace

int runLiveServe(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
                 const std::atomic<bool>* quit) {
  std::string wrong;
  const std::optional<LiveOptions> options = readLiveOptions(arguments, wrong);
  if (!options) {
    err << "tavlo-mcp-serve: " << wrong << "\n" << kLiveUsage;
    return kExitUsage;
  }
  std::optional<std::vector<McpHomeProject>> home;
  // The file is read only when --home was given. `home` stays empty otherwise, and that decides
  // further down whether the host gets a home list and an opener.
  if (options->home && !(home = readHome(*options->home))) {
    err << "tavlo-mcp-serve: cannot read the home list " << *options->home << "\n";
    return kExitFailed;
  }
  // Declared ahead of the host and the windows, which hold on to it, so it is destroyed after them
  // on every way out.
  tavlo_mcp::WaitingLoop loop;
  auto host = options->folder
                  ? std::make_unique<tavlo_mcp::McpLiveHost>(
                        loop, *options->folder,
                        std::make_shared<tavlo_mcp::McpTokenSecretStore>(
                            tavlo_secrets::SecretStore(tavlo_secrets::defaultStoreFile())))
                  : std::make_unique<tavlo_mcp::McpLiveHost>(loop);
  // Made before the windows, so the renderers they draw with go first.
  WindowPictures pictures;
  // A window's place in this list is the N of the input commands. Windows are added at the end and
  // none is taken out while the loop runs, so a number keeps its meaning.
  std::vector<std::shared_ptr<tavlo_mcp::StandInWindow>> windows;
  const auto keep = [&](const std::shared_ptr<tavlo_mcp::StandInWindow>& window,
                        tavlo_mcp::McpLiveHost::WindowPlace place) {
    tavlo_mcp::McpLiveHost* live = host.get();
    // Holds a plain pointer to the host, so the callback has to be cleared before the host goes,
    // as the end of the run does.
    window->onClose = [live](tavlo_mcp::StandInWindow& closing) { live->projectClosed(closing); };
    windows.push_back(window);
    host->addWindow(window, place);
  };
  for (const std::string& project : options->projects) {
    auto window = openStandIn(project, err, loop);
    if (!window) {
      err << "tavlo-mcp-serve: cannot open " << project << "\n";
      // One project that does not open ends the run before anything is served, so a script never
      // talks to a server that lacks a window.
      return kExitFailed;
    }
    keep(window, tavlo_mcp::McpLiveHost::WindowPlace::Back);
  }
  for (const std::string& client : options->allow) host->allow(client);
  if (home) {
    // Hands out a copy of the list read at the start; later changes to the file are not seen.
    host->homeProjects = [home] { return *home; };
    host->opener = [&](const McpHomeProject& project) -> std::shared_ptr<tavlo_mcp::ProjectWindow> {
      auto window = openStandIn(project.source, err, loop);
      // Windows opened this way join the same list. With two projects on the command line, the
      // first one opened from the home list is window 2, and --save writes it back as well.
      if (window) keep(window, tavlo_mcp::McpLiveHost::WindowPlace::Behind);
      return window;
    };
  }
  if (options->snippets) {
    const std::string list = *options->snippets;
    const std::filesystem::path beside = std::filesystem::path(list).parent_path();
    host->resources = [list, beside](const std::string& name) {
      // "Snippets.json" means the file given with --snippets, whatever that file is called. Other
      // names are looked up in the folder beside it.
      return tavlo_files::readWholeFile(name == "Snippets.json" ? list : (beside / name).string());
    };
  }
  // The sheets answer on the loop, as a person's click would.
  tavlo_host::MainLoop* loopOf = &loop;
  if (options->ask != "none") {
    const bool allowed = options->ask == "allow";
    host->asker = [loopOf, allowed](const std::string&, std::function<void(bool)> answer) {
      loopOf->post([answer, allowed] { answer(allowed); });
    };
  }
  if (options->openAsk != "none") {
    // The word becomes two flags: "allow" gives true and false, "session" gives true and true,
    // "deny" gives false and false.
    const bool allowed = options->openAsk != "deny";
    const bool forSession = options->openAsk == "session";
    host->openAsker = [loopOf, allowed, forSession](const std::string&, const std::string&,
                                                     std::function<void(bool, bool)> answer) {
      loopOf->post([answer, allowed, forSession] { answer(allowed, forSession); });
    };
  }
  host->systemLog = [&err](const std::string& line) { err << line << "\n"; };
  // What a shown window would put in an alert goes to the log.
  const tavlo_mcp::McpLiveHost::Report report = [&err](const std::string& message) {
    err << "Tavlo MCP: " << message << "\n";
  };
  const tavlo_mcp::McpLiveHost::Confirm confirm = [&options, &err](const std::string& title, const std::string&) {
    err << "tavlo-mcp-serve: asked \"" << title << "\": " << (options->confirm ? "yes" : "no") << "\n";
    return options->confirm;
  };
  // Windows that --home opens later get their passes from the same timer.
  loop.every(kActivityInterval, [&] {
    for (const auto& window : windows) host->updateActivity(*window, report);
  });
  // "undo N", "stop N" and "picture N" for window N, in the order the windows opened.
  const auto windowCommand = [&](const std::string& command) {
    const size_t space = command.find(' ');
    const std::string word = command.substr(0, space);
    // A command without a space has no number and is refused below as unknown.
    const std::string number = space == std::string::npos ? std::string() : command.substr(space + 1);
    size_t index = 0;
    const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), index);
    // The whole rest must be a number: "undo 1x" stops before the end, and "undo -1" fails because
    // from_chars takes no sign for an unsigned type.
    if (number.empty() || problem != std::errc() || end != number.data() + number.size()) {
      err << "tavlo-mcp-serve: unknown command " << command << "\n";
      return;
    }
    // Numbers start at 0, so with two windows 0 and 1 are valid.
    if (index >= windows.size()) {
      err << "tavlo-mcp-serve: no window " << index << "\n";
      return;
    }
    tavlo_mcp::StandInWindow& window = *windows[index];
    if (word == "undo") {
      const bool handled = host->undoLastChange(window, confirm, report);
      if (handled) host->updateActivity(window, report);
      // Flushed at once, because a script on the other end of a pipe waits for this line before it
      // goes on.
      out << "undo " << index << ": " << (handled ? "done" : "nothing") << "\n" << std::flush;
    } else if (word == "stop") {
      host->stopWork(window, 0, true);
      host->updateActivity(window, report);
      out << "stop " << index << ": done\n" << std::flush;
    } else if (word == "picture" && options->pictures) {
      // The pass runs first so that the picture does not show a state up to one timer interval
      // old. Without --pictures the word falls through to the unknown command message.
      host->updateActivity(window, report);
      // Window 1 is drawn to "1.png" in the given folder, so a second picture of the same window
      // goes to the same path.
      const std::string path = (std::filesystem::path(*options->pictures) / (std::to_string(index) + ".png")).string();
      std::string why;
      if (pictures.draw(window, loop.now(), path, why)) {
        out << "picture " << index << ": " << path << "\n" << std::flush;
      } else {
        // The answer line comes either way, so a script waiting for it never hangs.
        err << "tavlo-mcp-serve: picture " << index << ": " << why << "\n";
        out << "picture " << index << ": failed\n" << std::flush;
      }
    } else {
      err << "tavlo-mcp-serve: unknown command " << command << "\n";
    }
  };
  // Callbacks, windows and timer are all set up before this, so the first request meets a complete
  // host. The reader thread does not exist yet, which makes the plain return possible.
  if (!host->start()) return kExitFailed;
  out << "listening on " << host->url() << "\n" << std::flush;

  // The input is read on a thread of its own; the loop looks at its lines between its work.
  struct Input {
    // Guards both `lines` and `ended`, which the reader thread writes and the loop reads.
    std::mutex lock;
    std::vector<std::string> lines;
    bool ended = false;
  };
  // Shared by the thread and this function, because a reader that is detached at the end may
  // outlive the call. The thread holds `in` by reference, so the caller must keep that stream
  // alive beyond the return when `quit` ended the run.
  auto input = std::make_shared<Input>();
  std::thread reader([input, &in] {
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::lock_guard<std::mutex> held(input->lock);
      input->lines.push_back(line);
    }
    std::lock_guard<std::mutex> held(input->lock);
    // Set under the lock after the last line was added, so whoever sees it set also finds every
    // line in the list.
    input->ended = true;
  });
  bool inputEnded = false;
  for (;;) {
    loop.runOnce(kQuitLook);
    std::vector<std::string> lines;
    {
      std::lock_guard<std::mutex> held(input->lock);
      // The swap takes all waiting lines and leaves an empty list, so the lock is free again
      // before the commands run and the reader is not held up by them.
      lines.swap(input->lines);
      inputEnded = input->ended;
    }
    for (const std::string& command : lines) {
      if (command == "new-token") {
        host->newToken();
        // The address is printed again because a new token changes it for the client.
        out << "listening on " << host->url() << "\n" << std::flush;
      } else {
        windowCommand(command);
      }
    }
    // Tested after the commands, so lines that arrived together with the end of the input are
    // still carried out.
    if (inputEnded || !out || (quit != nullptr && quit->load())) break;
  }
  // Serving ends before the archives are written back.
  host->stop();
  int status = kExitDone;
  // An answer that could not reach the client ends the run: nothing after it would either.
  if (!out) {
    err << "tavlo-mcp-serve: cannot write standard output\n";
    status = kExitFailed;
  }
  if (options->save) {
    for (const auto& window : windows) {
      // A failed write sets the status but does not stop the loop, so the remaining windows are
      // still saved.
      if (!writeBack(*window, err)) status = kExitFailed;
    }
  }
  for (const auto& window : windows) host->projectClosed(*window);
  // The host has been told of each window by now. The callbacks point at the host, so they are
  // cleared before the windows and then the host are let go.
  for (const auto& window : windows) window->onClose = nullptr;
  windows.clear();
  host.reset();
  // Input that never ends (a signal stopped the run) leaves its reader to the process's end.
  if (inputEnded) {
    // The reader has left its loop once `ended` was seen, so this does not wait for more input.
    reader.join();
  } else {
    // It may be blocked in getline, where a join would hang. Leaving the thread neither joined nor
    // detached would end the process in its destructor.
    reader.detach();
  }
  return status;
}

}  // namespace tavlo_mcp_serve
