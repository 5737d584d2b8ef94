// Writes the seeds of fuzz_render_frame: frames laid out in the order the target
// reads them, with text commands in Latin, CJK and symbols at both alignments and
// with a cut, beside a rectangle, a line and a pixel picture.
//   write_frame_seeds OUT_DIR
// writes OUT_DIR/render_frame/*.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace {

// Lays out each frame as one run of bytes, with nothing added between values, as the target reads
// them in the same order. main describes the frames as Seed entries, and frameBytes writes the
// header, the text, one layer, its commands and a closing picture. Text commands refer to the
// shared text by byte offset and length. Structs are copied as they lie in memory, so a change to
// TVUCommand or TVULayer calls for writing the seeds again.
class SeedWriter {
 public:
  // The type decides how many bytes are written: put<std::uint8_t>(60) adds one, while a plain 60
  // would add the four of an int.
  template <typename T>
  SeedWriter& put(const T& value) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), at, at + sizeof(T));
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

TVUCommand textCommand(std::uint32_t offset, std::uint32_t length, std::uint16_t font, std::uint8_t flags, float size) {
  TVUCommand c{};
  c.kind = TVU_CMD_TEXT;
  c.flags = flags;
  c.font = font;
  c.color = 0x1D1D1FFF;
  c.text_offset = offset;
  c.text_length = length;
  c.x0 = 4;
  c.x1 = 40;
  c.y0 = 20;
  // For text the radius field carries the font size.
  c.radius = size;
  return c;
}

struct Seed {
  const char* name;
  std::string text;
  std::vector<TVUCommand> commands;
  std::uint8_t scale;  // read as 1 + byte % 3
};

std::vector<std::uint8_t> frameBytes(const Seed& seed) {
  SeedWriter out;
  out.put<std::uint8_t>(60).put<std::uint8_t>(40);  // width, height
  out.put<std::uint32_t>(0xFFFFFFFF).put<double>(0).put<double>(1).put<float>(0).put<float>(0);
  out.put<std::uint8_t>(seed.scale);
  // The length has one byte, so a text must stay within 255 bytes; the longest here has 18.
  out.put(static_cast<std::uint8_t>(seed.text.size()));
  for (const char c : seed.text) out.put(c);
  out.put<std::uint8_t>(1);  // one layer
  TVULayer layer{};
  layer.id = 1;
  layer.generation = 1;
  // Taken from the same vector that is written below, so the count matches the commands that
  // follow.
  layer.command_count = static_cast<std::uint32_t>(seed.commands.size());
  layer.clip_w = 60;
  layer.clip_h = 40;
  out.put(layer);
  for (const TVUCommand& command : seed.commands) out.put(command);
  // These ten bytes end every frame, also one without a pixels command, so the layout stays the
  // same.
  out.put<std::uint8_t>(1).put<std::uint8_t>(1).put<std::uint32_t>(0x34C759FF).put<std::uint32_t>(1);
  return out.bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_frame_seeds OUT_DIR\n", stderr);
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "render_frame";
  std::filesystem::create_directories(folder);
  TVUCommand box{};
  box.kind = TVU_CMD_RECT;
  box.color = 0x0A84FFFF;
  box.x1 = 30;
  box.y1 = 10;
  box.radius = 4;
  // Copied after box is filled, so the picture keeps its extent and radius.
  TVUCommand picture = box;
  picture.kind = TVU_CMD_PIXELS;
  picture.text_offset = 2;
  // Offsets count bytes: in "center end" the second command skips 7 to reach "end". The last text
  // has two characters of three bytes, a space, the three-byte replacement character and 0xFF,
  // which is never valid UTF-8: 3 + 3 + 1 + 3 + 1 = 11.
  const Seed seeds[] = {
      {"latin", "Run Ag", {textCommand(0, 6, 0, 0, 13), box}, 0},
      {"aligned", "center end", {textCommand(0, 6, 1, TVU_TEXT_CENTER, 0), textCommand(7, 3, 6, TVU_TEXT_END, 26)}, 1},
      {"cut", "def update(): pass", {textCommand(0, 18, 7, TVU_CLIP_END, 13), picture}, 0},
      {"substitutes", "\xE6\x97\xA5\xE2\x98\x83 \xEF\xBF\xBD\xFF", {textCommand(0, 11, 0, 0, 13)}, 1},
  };
  for (const Seed& seed : seeds) {
    const std::vector<std::uint8_t> bytes = frameBytes(seed);
    std::ofstream(folder / seed.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
