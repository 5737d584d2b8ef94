// The thumbnailer on a 20 MB project archive (200 entries of 100 KB and a
// 2000 x 1000 cover) in a file: reading the cover entry alone, and the whole
// thumbnail at 256 pixels. "bytes_read" counts what was read from the file per run;
// "bytes_allowed" is the tail, the directory, the local header and the cover's data.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "shells/linux/thumbnail/archive_entry.h"
#include "shells/linux/thumbnail/cover_thumbnail.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace {

using namespace tavlo_thumbnail;

constexpr int kEntries = 200;
constexpr std::size_t kEntryBytes = 100 * 1024;
constexpr int kCoverWidth = 2000;
constexpr int kCoverHeight = 1000;
constexpr int kThumbnailSize = 256;
// The ZIP end record has 22 fixed bytes and may be followed by a comment of up to 65535, so a
// search for it covers at most 65557 bytes.
constexpr std::uint64_t kMaxTailBytes = 22 + 65535;
constexpr std::uint64_t kLocalHeaderBytes = 30;
// Fixed part of one central directory record; the length of the entry's name is added where the
// records are summed.
constexpr std::uint64_t kDirectoryEntryBytes = 46;

struct BenchArchive {
  std::string path;
  std::uint64_t bytesAllowed = 0;
};

// The archive is built and written on the first call, and later calls return the same object. Each
// benchmark makes that call before its loop, so the building is never timed.
const BenchArchive& benchArchive() {
  static const BenchArchive archive = [] {
    // A fixed seed gives the same entry bytes on every run.
    std::mt19937 random(11);
    tavlo_test::ZipWriter writer;
    std::uint64_t directoryBytes = 0;
    for (int i = 0; i < kEntries; ++i) {
      std::vector<std::uint8_t> data(kEntryBytes);
      for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(random());
      std::string name = "sprite" + std::to_string(i) + ".png";
      // The name's length has to be taken before the name is moved into the writer below.
      // "sprite0.png" adds 46 + 11 = 57 bytes, and the 200 sprites together add 11,690.
      directoryBytes += kDirectoryEntryBytes + name.size();
      writer.add({.name = std::move(name), .data = std::move(data)});
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCoverWidth) * kCoverHeight * 4);
    // Multiplying before dividing gives steps of 4 or 5, wrapped to a byte: 0, 4, 8, 13 and so on.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 / 7);
    const std::vector<std::uint8_t> cover = tavlo_test::writePng(kCoverWidth, kCoverHeight, pixels);
    directoryBytes += kDirectoryEntryBytes + std::string(kCoverEntryName).size();
    writer.add({.name = kCoverEntryName, .data = cover});
    const std::vector<std::uint8_t> bytes = writer.finish();
    BenchArchive result;
    // The process id keeps runs in the same directory from sharing a file.
    result.path = "thumbnail-benchmark-" + std::to_string(::getpid()) + ".tavlo";
    // The temporary stream closes at the end of this statement, so the data is flushed before a
    // benchmark opens the file.
    std::ofstream(result.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    result.bytesAllowed = std::min<std::uint64_t>(bytes.size(), kMaxTailBytes) + directoryBytes + kLocalHeaderBytes +
                          cover.size();
    return result;
  }();
  return archive;
}

// The file source with every byte it reads counted.
ByteSource countingSource(const ByteSource& file, std::uint64_t& counted) {
  // Copying the source keeps its other members; only readAt is replaced.
  ByteSource source = file;
  // The original reader is captured by value, but the counter by reference, so the counter must
  // outlive the returned source.
  source.readAt = [read = file.readAt, &counted](std::uint64_t offset, std::span<std::uint8_t> out) {
    // Counts the bytes asked for, whether or not the read succeeds.
    counted += out.size();
    return read(offset, out);
  };
  return source;
}

// Call this after the loop, when the total covers all iterations. The total is averaged per
// iteration, while the allowance already describes a single run.
void report(benchmark::State& state, std::uint64_t bytesRead) {
  state.counters["bytes_read"] = static_cast<double>(bytesRead) / static_cast<double>(state.iterations());
  state.counters["bytes_allowed"] = static_cast<double>(benchArchive().bytesAllowed);
}

void BM_ReadCoverEntry(benchmark::State& state) {
  const auto file = openFileSource(benchArchive().path);
  if (!file) return state.SkipWithError("cannot open the benchmark archive");
  std::uint64_t bytesRead = 0;
  const ByteSource source = countingSource(file->source, bytesRead);
  for (auto _ : state) benchmark::DoNotOptimize(ArchiveEntry::read(kCoverEntryName, source, kMaxEntryBytes));
  report(state, bytesRead);
}
BENCHMARK(BM_ReadCoverEntry)->Unit(benchmark::kMillisecond);

void BM_CoverThumbnail(benchmark::State& state) {
  const auto file = openFileSource(benchArchive().path);
  if (!file) return state.SkipWithError("cannot open the benchmark archive");
  std::uint64_t bytesRead = 0;
  const ByteSource source = countingSource(file->source, bytesRead);
  for (auto _ : state) benchmark::DoNotOptimize(thumbnailOfArchive(source, kThumbnailSize));
  report(state, bytesRead);
}
BENCHMARK(BM_CoverThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, in place of the library's macro, leaves room to delete the archive once every
// benchmark has finished with it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(benchArchive().path.c_str());
  return 0;
}
