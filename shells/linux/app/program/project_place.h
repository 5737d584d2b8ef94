// What saving under a new name and converting a project reach: the window's
// session (held weakly, as a panel may answer after the window went), the
// window's alerts and bell, and the application's lists of projects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shells/linux/host/host_session.h"

namespace tavlo_program {

struct ProjectPlace {
  std::weak_ptr<tavlo_host::HostSession> session;
  std::uint32_t window = 0;  // SDL's number of the project window
  std::string dataHome;      // where a folder project keeps the copies it trashes
  std::function<void()> beep;
  std::function<void(const std::string& message, const std::string& info)> alert;
  // A question over the window: the number of the button chosen, from 1.
  std::function<int(const std::string& message, const std::string& info, const std::vector<std::string>& buttons)> ask;
  // The save-failure alert of the window, for a project that could not be read back to be written.
  std::function<void()> saveFailed;
  // The session's place or title changed: the window shows them.
  std::function<void()> placeChanged;
  // A project of the recent list, and the home window listing it again.
  std::function<void(const std::string& path)> recordRecent;
  // A project that had no place leaves the unsaved store.
  std::function<void(const std::string& projectId)> forgetUnsaved;
};

}  // namespace tavlo_program
