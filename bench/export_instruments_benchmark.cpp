// A web export of a game whose General MIDI song plays piano, bass and drums,
// with its instruments taken from the General MIDI font the exports use
// (Debian's FluidR3, 148 MB): the first export, which cuts the three presets
// out of the font, and a second export of the same game, which finds them in
// the instrument cache. The runtime files are stand-ins; the cache lives in
// the benchmark's scratch folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_scratch.h"
#include "shells/linux/host/export_instruments.h"
#include "shells/linux/host/host_export.h"
#include "shells/linux/host/resources/host_resources.h"
#include "test-support/smf_writer.h"
#include "test-support/zip_writer.h"

namespace {

constexpr std::uint32_t kWebExport = 0;

const std::filesystem::path& scratch() { return tavlo_bench::scratchFolder("export_instruments_benchmark"); }

// The application's files an export needs beside the font, as stand-ins.
void standInRuntime() {
  static const bool made = [] {
    const std::filesystem::path bundle = scratch() / "bundle";
    std::filesystem::create_directories(bundle / "Runtimes/WebFull");
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      std::ofstream(bundle / "Runtimes/WebFull" / name) << name;
    }
    std::ofstream(bundle / "export-licenses.txt") << "licences";
    tavlo_host::HostResources::setRoots({bundle.string(), "", ""});
    return true;
  }();
  (void)made;
}

std::vector<std::uint8_t> midiGame() {
  const std::vector<std::uint8_t> song = tavlo_test::writeThreeInstrumentSmf();
  return tavlo_test::ZipWriter()
      .add("settings.tavloproj", R"({"title": "Song", "experimental": {"runtime": "tavlo-script"}})")
      .add("main.py", "def start():\n    world.spawn(music=Music('theme'))\n")
      .add("theme.mid", std::string(song.begin(), song.end()))
      .finish();
}

tavlo_host::InstrumentPlaces places() {
  return {std::string(TAVLO_GENERAL_MIDI_FONT), (scratch() / "cache").string()};
}

bool exported(benchmark::State& state, const std::vector<std::uint8_t>& game) {
  const tavlo_host::HostExportBuild made = tavlo_host::HostExport::build(
      kWebExport, game, "Song", std::chrono::system_clock::now(), tavlo_host::ExporterCalls(), places());
  if (made.zip) return true;
  state.SkipWithError(("the export failed: " + made.error).c_str());
  return false;
}

void BM_FirstExportOfAMidiGame(benchmark::State& state) {
  standInRuntime();
  const std::vector<std::uint8_t> game = midiGame();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(scratch() / "cache");
    state.ResumeTiming();
    if (!exported(state, game)) break;
  }
}
BENCHMARK(BM_FirstExportOfAMidiGame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SecondExportOfAMidiGame(benchmark::State& state) {
  standInRuntime();
  const std::vector<std::uint8_t> game = midiGame();
  std::filesystem::remove_all(scratch() / "cache");
  if (!exported(state, game)) return;
  for (auto _ : state) {
    if (!exported(state, game)) break;
  }
}
BENCHMARK(BM_SecondExportOfAMidiGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
