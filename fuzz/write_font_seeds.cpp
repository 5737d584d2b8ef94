// Writes the seeds of fuzz_truetype from the test-support TrueType writer.
//   write_font_seeds OUT_DIR
// writes OUT_DIR/truetype/*.ttf; `./dev fuzz` adds DejaVu Sans Mono and FreeSans.

#include <filesystem>
#include <fstream>
#include <vector>

#include "test-support/truetype_writer.h"

namespace {

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "truetype";
  std::filesystem::create_directories(folder);
  tavlo_test::TrueTypeFont font;
  font.glyphs = {{'A', true, 512}, {'B', true, 600}, {' ', false, 256}, {'e', true, 500}};
  write(folder / "squares.ttf", tavlo_test::writeTrueType(font));
  font.glyphs = {{'A', true, 512}};
  font.ascent = 800;
  font.windowsName = false;
  font.macName = "Mac Only";
  write(folder / "no_space_mac_name.ttf", tavlo_test::writeTrueType(font));
  return 0;
}
