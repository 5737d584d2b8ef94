/*
 * Turns a panel request into a question that is polled for chosen paths, and keeps at most one
 * question open. Panels::ask passes the request to its asker and stores the question it gets back,
 * with the callback and the window to hold. Panels::poll then asks that question until it gives a
 * list, clears the stored state and calls the callback. The zenity asker wraps a child process
 * whose output is split into paths, and the scripted one reads a line of text. A result known at
 * once is wrapped as an already answered question, so it too arrives through poll.
 */
#include "shells/linux/app/window/panels.h"

#include <cstdio>
#include <string_view>

#include "shells/linux/app/window/zenity_child.h"

// Last: the X11 headers it brings define short macro names.
#include <SDL2/SDL_syswm.h>

namespace tavlo_app {
namespace {

// zenity writes one path a line: a path may hold '|', zenity's own separator.
constexpr const char* kSeparator = "\n";
// Enough for a few thousand chosen files.
constexpr std::size_t kLongestAnswer = 1 << 20;

// Empty parts are dropped, so the newline ending zenity's output adds no path: "/a\n/b\n" gives /a
// and /b, and empty text gives no parts, which callers read as cancel.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    if (!part.empty()) parts.emplace_back(part);
    // With no separator left, `end + 1` would wrap round to 0, nothing would be removed and the
    // loop would never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

const char* kindWord(PanelKind kind) {
  switch (kind) {
    case PanelKind::open: return "open";
    case PanelKind::save: return "save";
    case PanelKind::folder: return "folder";
  }
  return "open";
}

class ZenityPanel final : public PanelQuestion {
 public:
  explicit ZenityPanel(const PanelRequest& request) : child_(zenityPanelArguments(request), kLongestAnswer) {}
  bool started() const { return child_.started(); }
  std::optional<std::vector<std::string>> poll() override {
    const std::optional<std::string> answer = child_.poll();
    // No value means the panel is still open; it has to stay distinct from an empty list, which
    // means cancel.
    if (!answer.has_value()) return std::nullopt;
    return split(*answer, '\n');
  }

 private:
  ZenityChild child_;
};

class AnsweredPanel final : public PanelQuestion {
 public:
  explicit AnsweredPanel(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  // Always has a value, so the first Panels::poll after asking closes the panel.
  std::optional<std::vector<std::string>> poll() override { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// The X11 window of SDL's window numbered `id`, for zenity to sit over; 0 off X11 or without one.
unsigned long nativeWindowOf(std::uint32_t id) {
  SDL_Window* window = id != 0 ? SDL_GetWindowFromID(id) : nullptr;
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the caller's version from this field, so it must be filled in before
  // the call.
  SDL_VERSION(&info.version);
  // `info.info` is a union, so its x11 member may be read only once the subsystem is known to be
  // X11.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace

std::vector<std::string> extensionsOf(FileTypes types) {
  switch (types) {
    case FileTypes::any: return {};
    case FileTypes::fonts: return {"ttf", "otf"};
    case FileTypes::pictures: return {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff"};
    case FileTypes::sounds: return {"wav", "ogg"};
    case FileTypes::screenshot: return {"png"};
    case FileTypes::spriteGif: return {"gif"};
    case FileTypes::spritePng: return {"png"};
    case FileTypes::exportArchive: return {"zip"};
    case FileTypes::project: return {"tavlo"};
  }
  return {};
}

std::vector<std::string> zenityPanelArguments(const PanelRequest& request) {
  // ZenityPanel::poll splits the answer at the same newline, so the two must change together.
  std::vector<std::string> arguments = {"--file-selection", "--separator=" + std::string(kSeparator)};
  if (!request.message.empty()) arguments.push_back("--title=" + request.message);
  if (request.nativeWindow != 0) {
    arguments.emplace_back("--modal");
    arguments.push_back("--attach=" + std::to_string(request.nativeWindow));
  }
  switch (request.kind) {
    case PanelKind::folder: arguments.emplace_back("--directory"); break;
    case PanelKind::save: {
      arguments.emplace_back("--save");
      arguments.emplace_back("--confirm-overwrite");
      std::string start = request.directory;
      // Without the slash, directory "/home/a" and name "b.png" would join as "/home/ab.png". An
      // empty directory leaves the name alone, since a slash there would point at the root.
      if (!start.empty() && start.back() != '/') start += '/';
      arguments.push_back("--filename=" + start + request.name);
      break;
    }
    case PanelKind::open:
      if (request.multiple) arguments.emplace_back("--multiple");
      // A trailing '/' makes zenity start inside the folder rather than select it.
      if (!request.directory.empty()) {
        arguments.push_back("--filename=" + request.directory + (request.directory.back() == '/' ? "" : "/"));
      }
      break;
  }
  const std::vector<std::string> extensions = extensionsOf(request.types);
  // All patterns go into one filter, separated by spaces: sounds give "--file-filter=*.wav *.ogg".
  // A folder panel gets none, because the patterns describe files.
  if (!extensions.empty() && request.kind != PanelKind::folder) {
    std::string filter = "--file-filter=";
    for (std::size_t i = 0; i < extensions.size(); ++i) filter += (i == 0 ? "*." : " *.") + extensions[i];
    arguments.push_back(filter);
  }
  return arguments;
}

PanelAsker zenityPanelAsker(std::function<void(std::uint32_t window)> beep) {
  return [beep = std::move(beep)](const PanelRequest& request) -> std::unique_ptr<PanelQuestion> {
    PanelRequest attached = request;
    // A native window already in the request wins; otherwise it is looked up from SDL's window
    // number, in a copy because the request is const.
    if (attached.nativeWindow == 0) attached.nativeWindow = nativeWindowOf(request.window);
    auto panel = std::make_unique<ZenityPanel>(attached);
    if (panel->started()) return panel;
    std::fprintf(stderr, "Tavlo shell: file choosers need zenity (apt install zenity)\n");
    if (beep) beep(request.window);
    // A null question would make Panels::ask return false and the callback would never run; an
    // empty answer lets the caller get its cancel as usual.
    return std::make_unique<AnsweredPanel>(std::vector<std::string>{});
  };
}

PanelAsker scriptedPanelAsker(std::function<std::optional<std::string>()> next,
                              std::function<void(const std::string&)> log) {
  return [next = std::move(next), log = std::move(log)](const PanelRequest& request) -> std::unique_ptr<PanelQuestion> {
    const std::optional<std::string> line = next ? next() : std::nullopt;
    std::vector<std::string> paths;
    // "path /a|/b" loses its first five characters and becomes /a and /b. Any other line, "cancel"
    // included, leaves the list empty.
    if (line.has_value() && line->starts_with("path ")) paths = split(std::string_view(*line).substr(5), '|');
    // A single-choice panel takes only the first of several scripted paths.
    if (paths.size() > 1 && !(request.kind == PanelKind::open && request.multiple)) paths.resize(1);
    if (log) {
      std::string filters;
      for (const std::string& extension : extensionsOf(request.types)) filters += (filters.empty() ? "" : " ") + extension;
      std::string answer;
      for (const std::string& path : paths) answer += (answer.empty() ? "path " : "|") + path;
      log(std::string("tavlo scripted: panel ") + kindWord(request.kind) + " \"" + request.message + "\" [" + filters +
          "] " + request.directory + " " + request.name + " -> " + (paths.empty() ? "cancel" : answer));
    }
    // Moved only after logging, which still reads the paths.
    return std::make_unique<AnsweredPanel>(std::move(paths));
  };
}

Panels& Panels::shared() {
  static Panels panels(zenityPanelAsker(nullptr));
  return panels;
}

bool Panels::ask(const PanelRequest& request, Answer answer) {
  if (question_ != nullptr || !asker_) return false;
  std::unique_ptr<PanelQuestion> question = asker_(request);
  if (question == nullptr) return false;
  // State changes only once a question exists, so a refused request leaves everything as it was
  // and its callback is never called.
  question_ = std::move(question);
  answer_ = std::move(answer);
  window_ = request.window;
  applicationModal_ = request.applicationModal;
  return true;
}

bool Panels::poll() {
  if (question_ == nullptr) return false;
  std::optional<std::vector<std::string>> paths = question_->poll();
  if (!paths.has_value()) return false;
  // Cleared before the callback runs; otherwise an `ask` made from inside it would be refused
  // because a panel still seemed open.
  question_.reset();
  // The answer may open the next panel.
  Answer answer = std::move(answer_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  answer_ = nullptr;
  window_ = 0;
  applicationModal_ = false;
  if (answer) answer(*paths);
  return true;
}

bool Panels::holds(std::uint32_t window) const {
  if (question_ == nullptr) return false;
  // The test for 0 keeps events that belong to no window from matching a request made without one.
  return applicationModal_ || (window != 0 && window == window_);
}

}  // namespace tavlo_app
