// Writes the arena demo game's assets into a folder: its pictures, the wall
// ping, the tracker tune, the walled tile map with the balls' starting cells,
// and the built-in font, so that nothing binary is kept beside its script.
//   make-arena-assets FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "formats/default_font.h"
#include "test-support/png_writer.h"
#include "test-support/tracker_writer.h"
#include "test-support/wav_writer.h"

namespace {

constexpr int kRgba = 4;
constexpr int kSparkSide = 4;
constexpr int kBallSide = 8;
constexpr int kTile = 16;
constexpr int kColumns = 20;
constexpr int kRows = 11;
constexpr int kBalls = 20;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kPingRate = 22050;
constexpr double kPingSeconds = 0.12;
constexpr double kPingHertz = 1320;
constexpr double kPingLevel = 0.7;
constexpr double kPingDecayPerSecond = 30;

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
  return writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A round dot of `side` pixels in one colour, soft at its rim.
std::vector<std::uint8_t> dot(int side, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * kRgba);
  const double centre = (side - 1) / 2.0;
  const double radius = side / 2.0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double distance = std::hypot(x - centre, y - centre);
      const double cover = std::clamp(radius - distance, 0.0, 1.0);
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * side + x) * kRgba];
      pixel[0] = r;
      pixel[1] = g;
      pixel[2] = b;
      pixel[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  }
  return pixels;
}

// Two tiles side by side: a brick wall and a lighter block, each with a dark rim.
std::vector<std::uint8_t> tiles() {
  constexpr int width = 2 * kTile;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * kTile * kRgba);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool block = x >= kTile;
      const int tx = x % kTile;
      const bool rim = tx == 0 || y == 0 || tx == kTile - 1 || y == kTile - 1;
      const bool mortar = !block && (y % 8 == 7 || (tx + (y / 8) * 8) % kTile == 0);
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * kRgba];
      const std::uint8_t shade = rim || mortar ? 40 : (block ? 150 : 110);
      pixel[0] = shade;
      pixel[1] = static_cast<std::uint8_t>(shade * 3 / 4);
      pixel[2] = static_cast<std::uint8_t>(block ? shade : shade / 2);
      pixel[3] = 255;
    }
  }
  return pixels;
}

// A short bell-like ping that dies away.
std::vector<std::uint8_t> ping() {
  const int frames = static_cast<int>(kPingRate * kPingSeconds);
  std::vector<double> samples(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kPingRate;
    samples[i] = kPingLevel * std::exp(-kPingDecayPerSecond * t) * std::sin(2 * kPi * kPingHertz * t);
  }
  tavlo_test::WavOptions options;
  options.sampleRate = kPingRate;
  return tavlo_test::writeWav(samples, options);
}

// The tune: four channels over C, A minor, F and G, a bar of 16 rows each; melody,
// bass, an arpeggio and a short off-beat tick. Two patterns, played A A B A.
std::vector<std::uint8_t> theme() {
  constexpr int channels = 4;
  constexpr int rows = 64;
  constexpr std::uint8_t keyOff = 97;
  constexpr std::uint8_t quiet = 0x10 + 24;  // volume column: 24 of 64
  constexpr std::uint8_t soft = 0x10 + 16;
  constexpr std::uint8_t C4 = 49;
  // Root notes of the four bars and the chord tones above each root.
  const int roots[4] = {0, -3, 5, 7};
  const int chord[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
  const int melodyA[16] = {12, -1, 7, -1, 4, -1, 7, 9, 12, -1, 11, -1, 7, -1, -1, -1};
  const int melodyB[16] = {16, -1, 14, 12, 11, -1, 12, -1, 7, -1, 4, -1, 2, -1, 0, -1};
  tavlo_test::XmFixture fixture;
  fixture.channels = channels;
  fixture.speed = 6;
  fixture.bpm = 125;
  fixture.orders = {0, 0, 1, 0};
  fixture.patterns.clear();
  for (const int* melody : {melodyA, melodyB}) {
    tavlo_test::XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.resize(static_cast<std::size_t>(rows) * channels);
    for (int row = 0; row < rows; ++row) {
      const int bar = row / 16;
      const int step = row % 16;
      const int root = C4 + roots[bar];
      tavlo_test::XmCell* cells = &pattern.cells[static_cast<std::size_t>(row) * channels];
      if (melody[step] >= 0) cells[0] = {static_cast<std::uint8_t>(root + melody[step]), 1, quiet, 0, 0};
      if (step % 8 == 0) cells[1] = {static_cast<std::uint8_t>(root - 24), 1, quiet, 0, 0};
      if (step % 8 == 6) cells[1] = {keyOff, 0, 0, 0, 0};
      cells[2] = {static_cast<std::uint8_t>(root - 12 + chord[bar][step % 3]), 1, soft, 0, 0};
      if (step % 4 == 2) cells[3] = {static_cast<std::uint8_t>(C4 + 36), 1, soft, 0, 0};
      if (step % 4 == 3) cells[3] = {keyOff, 0, 0, 0, 0};
    }
    fixture.patterns.push_back(std::move(pattern));
  }
  return tavlo_test::writeXm(fixture);
}

// The arena: walls all round, a few blocks inside, and the balls' starting cells as
// the map's things, spread over the free cells.
std::string arenaMap() {
  std::vector<std::vector<int>> tile(kRows, std::vector<int>(kColumns, -1));
  for (int c = 0; c < kColumns; ++c) tile[0][c] = tile[kRows - 1][c] = 0;
  for (int r = 0; r < kRows; ++r) tile[r][0] = tile[r][kColumns - 1] = 0;
  const int blocks[][2] = {{3, 5}, {3, 6}, {3, 13}, {3, 14}, {7, 5}, {7, 6}, {7, 13}, {7, 14}, {5, 9}, {5, 10}};
  for (const auto& block : blocks) tile[block[0]][block[1]] = 1;

  std::string cells;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (tile[r][c] < 0) continue;
      if (!cells.empty()) cells += ",\n    ";
      cells += "{\"r\": " + std::to_string(r) + ", \"c\": " + std::to_string(c) + ", \"tile\": [" +
               std::to_string(tile[r][c]) + ", 0]}";
    }
  }
  std::string things;
  int placed = 0;
  // Every third free cell, row by row, until every ball has one.
  for (int r = 1; r < kRows - 1 && placed < kBalls; r += 2) {
    for (int c = 2; c < kColumns - 2 && placed < kBalls; c += 3) {
      if (tile[r][c] >= 0) continue;
      if (!things.empty()) things += ",\n    ";
      things += "{\"name\": \"ball\", \"row\": " + std::to_string(r) + ", \"column\": " + std::to_string(c) + "}";
      ++placed;
    }
  }
  return "{\n  \"version\": 1,\n  \"image\": \"tiles\",\n  \"cell\": [" + std::to_string(kTile) + ", " +
         std::to_string(kTile) + "],\n  \"rows\": " + std::to_string(kRows) + ",\n  \"columns\": " +
         std::to_string(kColumns) + ",\n  \"cells\": [\n    " + cells +
         "\n  ],\n  \"kinds\": [{\"name\": \"ball\", \"sprite\": \"ball\", \"frame\": 0}],\n  \"things\": [\n    " +
         things + "\n  ]\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-arena-assets FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::string atlas(tvu::kDefaultFontAtlasFile);
  const std::string description(tvu::kDefaultFontDescriptionFile);
  const bool written =
      writeFile(folder / "spark.png", tavlo_test::writePng(kSparkSide, kSparkSide, dot(kSparkSide, 255, 220, 120))) &&
      writeFile(folder / "ball.png", tavlo_test::writePng(kBallSide, kBallSide, dot(kBallSide, 120, 200, 255))) &&
      writeFile(folder / "tiles.png", tavlo_test::writePng(2 * kTile, kTile, tiles())) &&
      writeFile(folder / "ping.wav", ping()) && writeFile(folder / "theme.xm", theme()) &&
      writeText(folder / "arena.tilemap", arenaMap()) &&
      writeFile(folder / atlas,
                tavlo_test::writePng(tvu::kDefaultFontAtlasSize, tvu::kDefaultFontAtlasSize,
                                     tvu::defaultFontAtlasRgba())) &&
      writeText(folder / description, tvu::defaultFontDescription());
  if (!written) {
    std::cerr << "make-arena-assets: cannot write the assets into " << folder.string() << "\n";
    return 1;
  }
  return 0;
}
