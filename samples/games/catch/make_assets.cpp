// Writes the catch game's pictures and its chime into a folder, so that nothing
// binary is kept beside its script: the basket, the star and the catch chime.
//   make-catch-assets FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"

namespace {

constexpr int kRgba = 4;
constexpr int kBasketWidth = 32;
constexpr int kBasketHeight = 12;
constexpr int kStarSide = 8;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kChimeRate = 22050;
constexpr double kChimeSeconds = 0.25;
constexpr double kChimeHertz = 988;  // B5, with its fifth above
constexpr double kChimeFifth = 1.5;
constexpr double kChimeLevel = 0.5;
constexpr double kChimeDecayPerSecond = 14;

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  return !bytes.empty() && tavlo_files::replaceFileAtomically(path.c_str(), bytes);
}

void setPixel(std::vector<std::uint8_t>& pixels, int width, int x, int y, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a) {
  std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * kRgba];
  pixel[0] = r;
  pixel[1] = g;
  pixel[2] = b;
  pixel[3] = a;
}

// A green woven basket, open at the top: a rim along the top row, then a body
// that narrows towards its base, with darker weave lines.
std::vector<std::uint8_t> basket() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kBasketWidth) * kBasketHeight * kRgba);
  for (int y = 0; y < kBasketHeight; ++y) {
    const int inset = y < 2 ? 0 : (y - 1) / 3;
    for (int x = inset; x < kBasketWidth - inset; ++x) {
      const bool rim = y < 2;
      const bool weave = !rim && ((x + y) % 4 == 0 || y % 4 == 1);
      const std::uint8_t shade = rim ? 255 : (weave ? 150 : 210);
      setPixel(pixels, kBasketWidth, x, y, static_cast<std::uint8_t>(shade / 4), shade,
               static_cast<std::uint8_t>(shade / 2), 255);
    }
  }
  return pixels;
}

// A four-pointed yellow star, white at its heart.
std::vector<std::uint8_t> star() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kStarSide) * kStarSide * kRgba);
  const double centre = (kStarSide - 1) / 2.0;
  for (int y = 0; y < kStarSide; ++y) {
    for (int x = 0; x < kStarSide; ++x) {
      const double dx = std::abs(x - centre);
      const double dy = std::abs(y - centre);
      // A diamond with its four points drawn out along the axes.
      const bool point = std::min(dx, dy) < 1 && std::max(dx, dy) < centre + 0.5;
      const double cover = point ? 1.0 : std::clamp(centre - (dx + dy) + 0.5, 0.0, 1.0);
      const bool heart = dx < 1 && dy < 1;
      setPixel(pixels, kStarSide, x, y, 255, heart ? 255 : 220, heart ? 255 : 60,
               static_cast<std::uint8_t>(std::lround(cover * 255)));
    }
  }
  return pixels;
}

// A short bright two-note chime that dies away.
std::vector<std::uint8_t> chime() {
  const int frames = static_cast<int>(kChimeRate * kChimeSeconds);
  std::vector<double> samples(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kChimeRate;
    const double tone = std::sin(2 * kPi * kChimeHertz * t) + 0.5 * std::sin(2 * kPi * kChimeHertz * kChimeFifth * t);
    samples[i] = kChimeLevel / 1.5 * std::exp(-kChimeDecayPerSecond * t) * tone;
  }
  tavlo_test::WavOptions options;
  options.sampleRate = kChimeRate;
  return tavlo_test::writeWav(samples, options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-catch-assets FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const bool written =
      !error && writeFile(folder / "basket.png", tavlo_test::writePng(kBasketWidth, kBasketHeight, basket())) &&
      writeFile(folder / "star.png", tavlo_test::writePng(kStarSide, kStarSide, star())) &&
      writeFile(folder / "chime.wav", chime());
  if (!written) {
    std::cerr << "make-catch-assets: cannot write into " << folder.string() << "\n";
    return 1;
  }
  return 0;
}
