// File choosers: open, folder and save panels. For people they are zenity's
// file selection, a child the main loop polls; with TAVLO_SCRIPTED_ANSWERS a test
// answers each from its script ("path P[|P…]" or "cancel"). One panel is open at
// a time; while it is, its window's events are held back (every window's for an
// application-modal panel). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo_app {

enum class PanelKind { open, save, folder };

// The file types a flow offers, as lower-case extensions; empty offers every file.
enum class FileTypes { any, fonts, pictures, sounds, screenshot, spriteGif, spritePng, exportArchive, project };
std::vector<std::string> extensionsOf(FileTypes types);

struct PanelRequest {
  PanelKind kind = PanelKind::open;
  std::string message;
  FileTypes types = FileTypes::any;
  std::string directory;  // where the panel starts; empty for zenity's own choice
  std::string name;       // a save panel's proposed file name
  bool multiple = false;  // an open panel that takes several files
  std::uint32_t window = 0;         // SDL's number of the window it belongs to; 0 with none
  unsigned long nativeWindow = 0;   // its X11 window, for --attach; 0 off X11
  bool applicationModal = false;
};

// zenity's arguments for a request (after the program name).
std::vector<std::string> zenityPanelArguments(const PanelRequest& request);

// One panel, polled until it closes.
class PanelQuestion {
 public:
  virtual ~PanelQuestion() = default;
  // None while open; then the chosen paths, empty for cancel.
  virtual std::optional<std::vector<std::string>> poll() = 0;
};

using PanelAsker = std::function<std::unique_ptr<PanelQuestion>(const PanelRequest& request)>;

// zenity --file-selection. When zenity cannot start, the line "Tavlo shell: file
// choosers need zenity (apt install zenity)" goes to standard error, `beep` rings
// (for the request's window) and the panel answers cancel.
PanelAsker zenityPanelAsker(std::function<void(std::uint32_t window)> beep);
// Answers from a script, one line per panel from `next` (none counts as cancel);
// each panel is written to `log` as
// tavlo scripted: panel open|save|folder "MESSAGE" [filters] DIR NAME -> ANSWER
PanelAsker scriptedPanelAsker(std::function<std::optional<std::string>()> next,
                              std::function<void(const std::string&)> log);

class Panels {
 public:
  using Answer = std::function<void(const std::vector<std::string>& paths)>;

  explicit Panels(PanelAsker asker) : asker_(std::move(asker)) {}
  // The process's panels, asking zenity until another asker is set.
  static Panels& shared();
  void setAsker(PanelAsker asker) { asker_ = std::move(asker); }

  // Opens a panel whose answer goes to `answer` (empty paths for cancel) from a
  // later `poll`. False, with nothing asked, while another panel is open.
  bool ask(const PanelRequest& request, Answer answer);
  // Called by the main loop; true when a panel closed now and its answer was given.
  bool poll();

  bool open() const { return question_ != nullptr; }
  // Whether events of the window numbered `window` are held back now.
  bool holds(std::uint32_t window) const;

 private:
  PanelAsker asker_;
  std::unique_ptr<PanelQuestion> question_;
  Answer answer_;
  std::uint32_t window_ = 0;
  bool applicationModal_ = false;
};

}  // namespace tavlo_app
