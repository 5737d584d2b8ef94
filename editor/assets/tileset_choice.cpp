// The tileset choices of a tilemap: candidates among the project's pictures,
// the named picture's bytes and the guessed cell size.
#include "editor/assets/tileset_choice.h"

#include <algorithm>

#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu::newasset {
namespace {

// Tried in this order: the common sizes first, the rarer ones after.
constexpr int kCellSizes[] = {16, 8, 32, 24, 12, 18};
constexpr std::string_view kPictureEnding = ".png";

}  // namespace

int inferCellSize(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  for (int size : kCellSizes) {
    if (width % size == 0 && height % size == 0) return size;
  }
  return 0;
}

const std::vector<uint8_t>* tilesetBytes(game::Session* session, const std::string& name) {
  if (session == nullptr || name.empty()) return nullptr;
  if (const std::vector<uint8_t>* bytes = session->file(name + std::string(kPictureEnding))) return bytes;
  return session->file(name);
}

std::vector<std::string> tilesetCandidates(const std::vector<std::string>& names) {
  std::vector<std::string> top;
  std::vector<std::string> nested;
  for (const std::string& name : names) {
    if (!endsWithNoCase(name.c_str(), kPictureEnding.data()) || fileHidden(name)) continue;
    std::string stem = name.substr(0, name.size() - kPictureEnding.size());
    (stem.find('/') == std::string::npos ? top : nested).push_back(std::move(stem));
  }
  std::sort(top.begin(), top.end());
  std::sort(nested.begin(), nested.end());
  top.insert(top.end(), nested.begin(), nested.end());
  return top;
}

}  // namespace tvu::newasset
