// Writes the seeds of fuzz_soundbank (whole banks) and fuzz_soundbank_manifest
// (manifests) from the test-support ZIP and WAV writers.
//   write_bank_seeds OUT_DIR
// writes OUT_DIR/soundbank/* and OUT_DIR/soundbank_manifest/*.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test-support/wav_writer.h"
#include "test-support/zip_writer.h"

namespace {

// Builds small sound banks in memory and stores each manifest twice, inside a bank and as a file
// of its own, so both targets start from the same cases. main creates the folders first, since
// opening a file here does not create its parents. Files are numbered from 1: the first manifest
// gives bank_1.soundbank and manifest_1.json.
void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first manifest is ordinary, with an id on one sound only. The second has a recipe with a
// negative seed, a fractional waveform and a boolean volume. The third lacks a bank name, repeats
// a sound name and an id, and has a name that climbs out of its folder.
const char* const kManifests[] = {
    R"({"name":"Player","sounds":[{"name":"coin","file":"coin.wav"},{"name":"jump","file":"jump.wav","id":5}]})",
    R"({"name":"B","sounds":[{"name":"jump","file":"jump.wav","tags":["x"],"origin":"imported",)"
    R"("recipe":{"preset":"jump","presetSeed":-1,"noiseSeed":7,"waveform":2.5,"attackTime":0.1,"masterVolume":true}}]})",
    R"({"sounds":[{"name":"a","file":"coin.wav","id":2},{"name":"a","file":"Jump.wav","id":2},{"name":"../x","file":"jump.wav"}]})",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_bank_seeds OUT_DIR\n", stderr);
    return 1;
  }
  const std::filesystem::path banks = std::filesystem::path(argv[1]) / "soundbank";
  const std::filesystem::path manifests = std::filesystem::path(argv[1]) / "soundbank_manifest";
  std::filesystem::create_directories(banks);
  std::filesystem::create_directories(manifests);
  const std::vector<std::uint8_t> coin = tavlo_test::writeWav({0.0, 0.5, -0.5, 0.25});
  const std::vector<std::uint8_t> jump = tavlo_test::writeWav({0.1, 0.2, 0.3});
  int index = 0;
  for (const char* manifest : kManifests) {
    ++index;
    tavlo_test::ZipWriter writer;
    writer.add({"coin.wav", coin});
    writer.add({"jump.wav", jump});
    // Differs from the entry before only in case; the third manifest refers to this spelling.
    writer.add({"Jump.wav", jump});
    writer.add("manifest.json", manifest, tavlo_test::ZipMethod::deflate);
    write(banks / ("bank_" + std::to_string(index) + ".soundbank"), writer.finish());
    write(manifests / ("manifest_" + std::to_string(index) + ".json"), tavlo_test::bytesOf(manifest));
  }
  // A bank with a sound but no manifest, which the loop above cannot produce.
  tavlo_test::ZipWriter bare;
  bare.add({"boom.wav", coin});
  write(banks / "no_manifest.soundbank", bare.finish());
  return 0;
}
