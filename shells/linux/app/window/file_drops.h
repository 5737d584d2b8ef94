// Files dropped on a project window: SDL reports a drop as a begin, one event per
// file and a completion; together they are one list of paths, in order. Text
// and other data dropped from other programs are not taken.
#pragma once

#include <SDL2/SDL_events.h>

#include <optional>
#include <string>
#include <vector>

namespace tavlo_app {

class FileDrops {
 public:
  // Takes a drop event; the paths once the drop is complete and held any, else none.
  std::optional<std::vector<std::string>> take(const SDL_Event& event);

 private:
  std::vector<std::string> paths_;
};

// Whether the event is part of a drop.
bool isDropEvent(const SDL_Event& event);

}  // namespace tavlo_app
