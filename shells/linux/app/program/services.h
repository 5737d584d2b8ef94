// What the editor asks of the desktop: alerts (SDL's message boxes, parented to a
// window), the bell and opening links (xdg-open). With TAVLO_SCRIPTED_ANSWERS
// naming a file, tests answer the alerts instead: each takes its button number
// from the file's next line (the first button when none is left), and alerts,
// bells and links are written to standard error, none of them shown. Other
// questions (the colour chooser's) take their answer lines in the same turn.
#pragma once

#include <SDL2/SDL_video.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavlo_program {

// From now on every process forked without a new program (SDL forks one to
// show each alert) is killed when the editor ends, however it ends. Once a process.
void childrenDieWithTheEditor();

class DesktopServices {
 public:
  // Scripted when `answersFile` is given (a missing file answers every alert with 1).
  DesktopServices(std::optional<std::string> answersFile, std::ostream& log);

  // The chosen button, counted from 1. While a shown alert is up, `serve` runs
  // on this thread each time wakeAlert is called.
  int alert(SDL_Window* parent, const std::string& message, const std::string& info,
            const std::vector<std::string>& buttons);
  // What must go on while an alert holds the loop (the assistant endpoint's answers).
  void serveDuringAlerts(std::function<void()> serve) { serve_ = std::move(serve); }
  // Any thread: the alert's wait runs `serve` once more.
  void wakeAlert();
  // Shows an alert and waits for its answer; on a thread of its own while one is up.
  using AlertShower = std::function<int(SDL_Window*, const std::string&, const std::string&,
                                        const std::vector<std::string>&)>;
  AlertShower show;
  void beep(SDL_Window* window);
  // A link the application shows itself (`openInside` answers true) stays in
  // it; any other goes to the desktop.
  void openLink(const std::string& url);
  std::function<bool(const std::string& url)> openInside;

  bool scripted() const { return scripted_; }
  // The script's next line, for a question other than an alert; none when none is left.
  std::optional<std::string> nextAnswer();
  // Writes a line of the script's log.
  void note(const std::string& line);

 private:
  bool scripted_ = false;
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  std::ostream& log_;
  std::function<void()> serve_;
  std::mutex alertLock_;
  std::condition_variable alertWoken_;
  bool alertPending_ = false;  // wakeAlert was called since `serve` last ran
};

}  // namespace tavlo_program
