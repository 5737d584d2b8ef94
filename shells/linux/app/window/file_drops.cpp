/*
 * Gathers the paths of one drop across several SDL events and hands them over at its completion; a
 * new begin discards what an unfinished drop left behind.
 */
#include "shells/linux/app/window/file_drops.h"

namespace tavlo_app {

bool isDropEvent(const SDL_Event& event) {
  return event.type == SDL_DROPBEGIN || event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT ||
         event.type == SDL_DROPCOMPLETE;
}

std::optional<std::vector<std::string>> FileDrops::take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_DROPBEGIN: paths_.clear(); return std::nullopt;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr && event.drop.file[0] != '\0') paths_.emplace_back(event.drop.file);
      return std::nullopt;
    case SDL_DROPCOMPLETE: {
      std::vector<std::string> paths = std::move(paths_);
      // A moved-from vector has no promised content, so it is emptied explicitly before the next
      // drop.
      paths_.clear();
      if (paths.empty()) return std::nullopt;
      return paths;
    }
    default: return std::nullopt;
  }
}

}  // namespace tavlo_app
