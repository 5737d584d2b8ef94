// The replaceable function and its first value.
#include "shells/linux/host/place_words.h"

#include "platform/files/folder_moves.h"
#include "shells/linux/host/place_paths.h"

namespace tavlo_host {
namespace {

std::string displayName(const std::string& path) { return path == "/" ? "/" : tavlo_files::lastComponentOf(path); }

// Standardized first, so "/home/ann/Games/" and "/home/ann/Games" give the same words. A folder
// directly under the root shows "/" as its parent.
std::string parentAndFolder(const std::string& folder) {
  const std::string path = standardizedPath(folder);
  return displayName(tavlo_files::parentOf(path)) + " \u203A " + displayName(path);
}

PlaceWords& current() {
  static PlaceWords words = parentAndFolder;
  return words;
}

}  // namespace

std::string placeWords(const std::string& folder) { return current()(folder); }

// The old function is moved out, so the slot must be filled again before placeWords is next
// called. An empty `words` brings back parentAndFolder, so the slot is never left empty.
PlaceWords replacePlaceWords(PlaceWords words) {
  PlaceWords before = std::move(current());
  current() = words ? std::move(words) : PlaceWords(parentAndFolder);
  return before;
}

}  // namespace tavlo_host
