// Waiting for a test window, and giving it the keyboard before xdotool types into it.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

// Runs `command` until it succeeds or `seconds` pass.
inline bool succeedsWithin(const std::string& command, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::system(command.c_str()) != 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::poll(nullptr, 0, 100);
  }
  return true;
}

// Focuses the shown window that `xdotool search --onlyvisible` finds with
// `match` (e.g. "--name '^Game$'"), trying again until the focus takes or
// `seconds` pass. On a loaded machine a window can stand a while before it is
// mapped, and xdotool's own wait for the focus gives up after a few seconds;
// keys sent after a failed focus would go to whatever had it.
inline bool focusWindow(const std::string& display, const std::string& match, double seconds = 60) {
  return succeedsWithin("DISPLAY=" + display + " timeout " + std::to_string(static_cast<int>(seconds)) +
                            " xdotool search --sync --onlyvisible " + match + " windowfocus --sync >/dev/null 2>&1",
                        seconds);
}

// Waits until `xdotool search --sync` finds a window with `match` (e.g.
// "--onlyvisible --name '^Game$'"). One search is not enough: xdotool gives up
// with an X error when a window it is looking at goes away meanwhile, as a
// sheet that closes does.
inline bool windowStands(const std::string& display, const std::string& match, double seconds = 60) {
  return succeedsWithin("DISPLAY=" + display + " timeout " + std::to_string(static_cast<int>(seconds)) +
                            " xdotool search --sync " + match + " >/dev/null 2>&1",
                        seconds);
}
