// The home window's projects list rebuilt as after every home action: 20
// unsaved projects of 2 MB each (each archive read and opened for its cover),
// 60 recent projects and a projects folder of 200 projects, most with covers.
// Target: under 300 ms a reload, since every home action waits for one; the
// first fill of a new home view, which decodes every cover, is reported beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "bench/bench_scratch.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/recents_file.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr int kUnsaved = 20;
constexpr std::size_t kUnsavedBytes = 2u << 20;
constexpr int kRecents = 60;
constexpr int kFolderProjects = 200;

const std::filesystem::path& scratch() { return tavlo_bench::scratchFolder("home-reload-bench"); }

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A project as people make them: settings, a script, a cover and, for the big
// ones, a picture's worth of bytes that do not compress.
std::vector<std::uint8_t> project(const std::string& name, std::size_t extra) {
  static const auto cover = tavlo_test::solidPng(320, 180, 0x4060A0FFu);
  tavlo_test::ZipWriter zip;
  zip.add("settings.tavloproj", "{\"name\":\"" + name + "\"}")
      .add("main.py", "def update():\n    pass\n")
      .add("cover.png", std::string(cover.begin(), cover.end()));
  if (extra > 0) {
    std::mt19937 random(7);
    std::string noise(extra, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    zip.add("art/backdrop.png", noise);
  }
  return zip.finish();
}

std::string gameName(int i) { return "Game number " + std::to_string(i) + " of the long winter"; }

tavlo_host::XdgPlaces fill();

// The person's folders, written once per process: the benchmark's function
// runs several times while the iteration count is found.
const tavlo_host::XdgPlaces& person() {
  static const tavlo_host::XdgPlaces* made = [] {
    auto* places = new tavlo_host::XdgPlaces(fill());
    return places;
  }();
  return *made;
}

void BM_ReloadHome(benchmark::State& state) {
  tvu::registerEditor();
  const tavlo_host::XdgPlaces& xdg = person();
  tavlo_host::ManualLoop loop;
  tavlo_host::UserDefaults defaults((scratch() / "defaults.json").string(), loop);
  tavlo_host::ShellPlaces places(xdg, false, defaults);
  TVUViewHandle* view = tvu_view_create(TVU_VIEW_HOME, nullptr);
  for (auto _ : state) tavlo_app::reloadHome(view, places, defaults);
  tvu_view_destroy(view);
}

tavlo_host::XdgPlaces fill() {
  tavlo_host::XdgPlaces xdg;
  xdg.home = (scratch() / "home").string();
  xdg.dataHome = (scratch() / "data").string();
  xdg.configHome = (scratch() / "config").string();
  xdg.documents = (scratch() / "home/Documents").string();
  xdg.downloads = (scratch() / "home/Downloads").string();
  tavlo_host::ManualLoop loop;
  tavlo_host::UserDefaults defaults((scratch() / "defaults.json").string(), loop);
  {
    tavlo_host::ShellPlaces places(xdg, false, defaults);
    const std::string folder = places.projectsFolder().url;
    for (int i = 0; i < kUnsaved; ++i) {
      places.unsaved().write(project("Draft " + std::to_string(i), kUnsavedBytes), "U" + std::to_string(i),
                             "Draft " + std::to_string(i));
    }
    for (int i = 0; i < kFolderProjects; ++i) write(folder + "/" + gameName(i) + ".tavlo", project(gameName(i), 0));
    // Half the recents lie in the projects folder, half among the person's documents.
    std::vector<tavlo_host::RecentEntry> recents;
    for (int i = 0; i < kRecents; ++i) {
      const std::string file = i % 2 == 0 ? folder + "/" + gameName(i) + ".tavlo"
                                          : xdg.documents + "/Elsewhere " + std::to_string(i) + ".tavlo";
      if (i % 2 != 0) write(file, project(gameName(i), 0));
      tavlo_host::RecentEntry entry;
      entry.bookmark.assign(file.begin(), file.end());
      entry.name = tavlo_host::recentName(file);
      entry.lastOpened = 1000 - i;
      entry.path = file;
      recents.push_back(entry);
    }
    const std::string json = tavlo_host::recentsJson(recents);
    write(places.appFolder() + "/recents.json", std::vector<std::uint8_t>(json.begin(), json.end()));
  }
  return xdg;
}
BENCHMARK(BM_ReloadHome)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first fill of a new home view, which decodes every cover.
void BM_FirstFillOfTheHome(benchmark::State& state) {
  tvu::registerEditor();
  tavlo_host::ManualLoop loop;
  tavlo_host::UserDefaults defaults((scratch() / "defaults.json").string(), loop);
  tavlo_host::ShellPlaces places(person(), false, defaults);
  for (auto _ : state) {
    state.PauseTiming();
    TVUViewHandle* view = tvu_view_create(TVU_VIEW_HOME, nullptr);
    state.ResumeTiming();
    tavlo_app::reloadHome(view, places, defaults);
    state.PauseTiming();
    tvu_view_destroy(view);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFillOfTheHome)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
