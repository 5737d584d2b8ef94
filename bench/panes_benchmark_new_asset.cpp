// The new-asset sheet's heavy moments: its tileset thumbnails made again for a
// project of 30 pictures of 256 × 256 (each decoded, plus the house tiles
// drawn), and the creation of a map with freshly drawn house tiles (picture,
// sidecar, credit and art record in one undoable step).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_record.h"
#include "editor/assets/new_asset/new_asset.h"
#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/settings/settings_edits.h"

namespace {

constexpr int kPictures = 30;
constexpr int kSide = 256;
constexpr const char* kSettings = R"({"name":"bench"})";

void setText(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A picture of coloured noise, so decoding it costs what a drawn picture does.
std::vector<uint8_t> noisyPng(uint32_t seed) {
  std::vector<uint32_t> words(size_t{kSide} * kSide);
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t& word : words) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    word = (state & 0xF0F0F000u) | 0xFF;
  }
  return tvu::pixel::encodePng(words.data(), kSide, kSide);
}

struct ThumbProject {
  ThumbProject() {
    tvu::settings::registerSettingsEdits();
    setText(session, "settings.tavloproj", kSettings);
    for (int i = 0; i < kPictures; ++i) {
      const std::vector<uint8_t> png = noisyPng(static_cast<uint32_t>(i));
      session.setFile("picture" + std::to_string(i) + ".png", png.data(), png.size());
    }
    const TVUPlatform fixed{nullptr, nullptr};
    sheet.init(TVU_VIEW_NEW_ASSET, &fixed);
    sheet.setSize(800, 700);
    sheet.attachGame(&session);
    sheet.begin("tilemap");
  }
  tvu::game::Session session;
  tvu::NewAssetView sheet;
};

// Every picture decoded and the house tiles drawn, as when the sheet first shows the kind.
void BM_NewAssetRefreshThumbsFirst(benchmark::State& state) {
  ThumbProject p;
  for (auto _ : state) {
    state.PauseTiming();
    p.sheet.thumbs.clear();
    state.ResumeTiming();
    p.sheet.refreshThumbs();
    benchmark::DoNotOptimize(p.sheet.thumbs.data());
  }
  state.counters["thumbs"] = static_cast<double>(p.sheet.thumbs.size());
}
BENCHMARK(BM_NewAssetRefreshThumbsFirst)->Unit(benchmark::kMillisecond);

// One picture changed behind the sheet: only it is decoded again.
void BM_NewAssetRefreshThumbsOneChanged(benchmark::State& state) {
  ThumbProject p;
  const std::vector<uint8_t> pictures[2] = {noisyPng(100), noisyPng(101)};
  uint32_t turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<uint8_t>& png = pictures[turn++ % 2];
    p.session.setFile("picture7.png", png.data(), png.size());
    state.ResumeTiming();
    p.sheet.refreshThumbs();
    benchmark::DoNotOptimize(p.sheet.thumbs.data());
  }
}
BENCHMARK(BM_NewAssetRefreshThumbsOneChanged)->Unit(benchmark::kMillisecond);

void BM_NewAssetCreateMapWithHouseTiles(benchmark::State& state) {
  tvu::settings::registerSettingsEdits();
  tvu::art::registerArtServices();
  tvu::newasset::Options options;
  options.kind = tvu::newasset::kTilemap;
  options.name = "level";
  options.houseTiles = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<tvu::game::Session>();
    setText(*session, "settings.tavloproj", kSettings);
    state.ResumeTiming();
    const std::string first = tvu::newasset::create(session.get(), options, nullptr);
    if (first.empty()) state.SkipWithError("the map was not created");
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewAssetCreateMapWithHouseTiles)->Unit(benchmark::kMillisecond);

}  // namespace
