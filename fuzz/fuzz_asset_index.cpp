// Any bytes cut into the files an asset index reads (a picture and its sidecar,
// a WAV, a font description with its atlas, a tilemap and a sound bank), then
// indexed, every thumbnail asked for, and each file's header facts read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/project/asset_index.h"
#include "editor/project/game_session.h"

namespace {

// The pieces are separated by this marker; a missing piece is an empty file.
constexpr std::string_view kCut = "|~|";
constexpr const char* kNames[] = {"hero.png", "hero.meta.json", "sfx/jump.wav", "big.font.json", "level.tilemap",
                                  "sfx/blips.soundbank"};
constexpr const char* kAtlas = "big.font.png";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tvu::game::Session session;
  std::string_view rest = input;
  for (const char* name : kNames) {
    const std::size_t cut = rest.find(kCut);
    const std::string_view piece = rest.substr(0, cut);
    session.setFile(name, reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kCut.size());
  }
  const std::vector<std::uint8_t>* png = session.file("hero.png");
  session.setFile(kAtlas, png->data(), png->size());

  tvu::assets::AssetIndex index;
  if (!index.sync(&session)) std::abort();
  for (const tvu::assets::Asset& asset : index.assets) {
    const tvu::assets::Picture* picture = index.thumbnail(asset);
    if (picture != nullptr && (!picture->pixels || picture->pixels->size() != std::size_t(picture->width) *
                                                                                  std::size_t(picture->height))) {
      std::abort();
    }
  }
  for (const auto& [name, bytes] : session.files) {
    const float seconds = tvu::assets::wavSeconds(bytes.data(), bytes.size());
    if (!(seconds >= 0)) std::abort();
    tvu::assets::pngSize(bytes.data(), bytes.size(), nullptr, nullptr);
  }
  // Nothing changed: a second sync reads nothing.
  if (index.sync(&session)) std::abort();
  return 0;
}
