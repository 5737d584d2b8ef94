// Runs the built tavlo-player as a process of its own: a copy of the program in a
// scratch folder beside the test's "game.tavlo" (a copy, since SDL resolves a
// link to the program's real folder), on the shared Xvfb with SDL's dummy sound.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// What one finished run left behind.
struct PlayerRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// The lines of a text, without their line breaks.
std::vector<std::string> linesOf(const std::string& text);
// Whether one of the text's lines is exactly line.
bool hasLine(const std::string& text, const std::string& line);

class PlayerProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scratch folder that holds the program and its game; ends in "/".
  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + name; }
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string readFile(const std::string& name) const;
  // A game package of the given entries (name, text), in this order, as the file `name`.
  void writeGame(const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& name = "game.tavlo") const;

  // Sets (or, with nothing, removes) a variable of the program's environment.
  void environment(const std::string& name, std::optional<std::string> value) { environment_[name] = std::move(value); }
  // The value a variable of the program's environment will have; nothing when it is unset.
  std::optional<std::string> environmentValue(const std::string& name) const;
  // Takes the program off the display: no X or Wayland server, no driver asked for.
  void withoutDisplay();
  // The program starts with `signal` ignored, as nohup starts it with SIGHUP.
  void startIgnoring(int signal) { ignored_.push_back(signal); }
  // Later runs start a copy of the program in the scratch folder's `name` (made
  // when missing), which the program may not write when `readOnly`: for root, whom
  // permission bits bind not, it is mounted read-only for the program alone. False
  // when that mount cannot be made here.
  bool runFrom(const std::string& name, bool readOnly);

  // Runs xdotool with these arguments on the program's display; true when it succeeded.
  bool xdotool(const std::string& arguments) const;
  // The xdotool search that waits for this player's own shown window and names it %1:
  // a window of a player just ended can stand on the shared display a while longer.
  static std::string playerWindow(pid_t pid);

  // Starts the program; its output goes to files in the folder.
  pid_t start(const std::vector<std::string>& arguments);
  // Waits until `done` holds; false after a timeout or when the program ended first
  // (`done` is asked once more then).
  bool waitFor(pid_t pid, const std::function<bool()>& done);
  // Waits until standard output holds `line` as a whole line `times` times; false
  // after a timeout or when the program ended first.
  bool waitForLine(pid_t pid, const std::string& line, int times = 1);
  // Waits for the program to end (killing it after a timeout) and collects its output.
  PlayerRun finish(pid_t pid);
  PlayerRun run(const std::vector<std::string>& arguments) { return finish(start(arguments)); }

 private:
  std::string folder_;
  std::map<std::string, std::optional<std::string>> environment_;
  std::vector<int> ignored_;  // signals the program starts with ignored
  std::string program_;       // the program's path; empty for the copy in the scratch folder
  std::string readOnly_;      // the folder mounted read-only for the program; empty for none
  std::vector<pid_t> running_;
};
