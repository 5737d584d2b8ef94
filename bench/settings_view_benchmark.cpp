// The Project Settings main page of a large project (30 scripts of 500 lines,
// 200 pictures, eight linked packs): its first frame, cold, and the frame after
// the game writes "storage.json", which moves the files generation the page's
// layout key reads, so the page is laid out again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/project/game_session.h"
#include "editor/settings/view/settings_view.h"
#include "test-support/png_writer.h"

namespace {

// Each script gets 500 lines, so the thirty together hold 15,000.
constexpr int kScripts = 30;
constexpr int kLines = 500;
constexpr int kPictures = 200;

// The length is passed explicitly and the characters are viewed as bytes, so text needs no
// terminator and is handed over unchanged.
void put(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// This one text serves twice: largeProject stores it as a project file and openView loads it into
// the view, so both describe the same eight packs.
std::string settingsText() {
  std::string packs;
  for (int i = 0; i < 8; ++i) {
    // A comma goes before every pack but the first, which keeps the array valid JSON. The
    // std::string wrapper is needed because two character pointers cannot be joined with +.
    packs += std::string(i ? "," : "") + R"({"id":"pack)" + std::to_string(i) + R"(","title":"Pack )" +
             std::to_string(i) + R"(","version":"1.0"})";
  }
  return R"({"title":"Large","render":{"enabled":true,"bloom":{"enabled":true,"intensity":0.5}},"packs":[)" + packs +
         "]}";
}

std::unique_ptr<tvu::game::Session> largeProject() {
  auto session = std::make_unique<tvu::game::Session>();
  for (int s = 0; s < kScripts; ++s) {
    std::string text;
    for (int line = 0; line < kLines; ++line) text += "x" + std::to_string(line) + " = " + std::to_string(line) + "\n";
    put(*session, "script" + std::to_string(s) + ".py", text);
  }
  const std::vector<uint8_t> png = tavlo_test::solidPng(16, 16, 0xFF8800FFu);
  for (int p = 0; p < kPictures; ++p) {
    session->setFile("picture" + std::to_string(p) + ".png", png.data(), png.size());
  }
  put(*session, "settings.tavloproj", settingsText());
  return session;
}

// The view is given a pointer to the session, so the session has to outlive it. Both benchmarks
// declare the session first, which destroys the view before it.
std::unique_ptr<tvu::settings::ProjectSettingsView> openView(tvu::game::Session& session) {
  auto view = std::make_unique<tvu::settings::ProjectSettingsView>(tvu::settings::kPageMain);
  const TVUPlatform platform{nullptr, nullptr};
  view->init(TVU_VIEW_SETTINGS, &platform);
  view->setSize(800, 700);
  view->attachGame(&session);
  const std::string text = settingsText();
  view->load(text.data(), text.size());
  // The settings text lists no scripts, so the names are added by hand and must match the files
  // largeProject stored, script0.py to script29.py.
  for (int s = 0; s < kScripts; ++s) view->doc.scripts.push_back("script" + std::to_string(s) + ".py");
  return view;
}

void BM_MainPageCold(benchmark::State& state) {
  const std::unique_ptr<tvu::game::Session> session = largeProject();
  // Creating, loading and destroying the view are all timed along with its first frame; only
  // building the session stays outside.
  for (auto _ : state) {
    std::unique_ptr<tvu::settings::ProjectSettingsView> view = openView(*session);
    benchmark::DoNotOptimize(view->buildFrame(0));
  }
}

void BM_MainPageAfterStorageWrite(benchmark::State& state) {
  const std::unique_ptr<tvu::game::Session> session = largeProject();
  std::unique_ptr<tvu::settings::ProjectSettingsView> view = openView(*session);
  // The first layout happens here, untimed, so the loop measures only later frames.
  view->buildFrame(0);
  uint32_t write = 0;
  for (auto _ : state) {
    // The counter makes each write differ from the last: {"n":1}, then {"n":2}. The write itself
    // is part of the measured time.
    put(*session, "storage.json", "{\"n\":" + std::to_string(++write) + "}");
    benchmark::DoNotOptimize(view->buildFrame(0));
  }
}

}  // namespace

BENCHMARK(BM_MainPageCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainPageAfterStorageWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
