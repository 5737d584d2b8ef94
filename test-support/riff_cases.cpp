// RIFF files written chunk by chunk, sizes stated as the case needs them.
#include "test-support/riff_cases.h"

#include <optional>
#include <string>

#include "test-support/byte_writer.h"

namespace tavlo_test {
namespace {

// Lays out small WAV files chunk by chunk, so that a header can claim a size its payload does not
// have. Each case lists its chunks in file order, riff() puts them behind a RIFF header that gives
// the true total, and the table pairs the bytes with what each reader should report.
struct Chunk {
  std::string id;
  std::vector<std::uint8_t> payload;  // an odd size gets its pad byte
  std::optional<std::uint32_t> statedSize = std::nullopt;
};

std::vector<std::uint8_t> riff(const std::vector<Chunk>& chunks) {
  ByteWriter body;
  for (const Chunk& chunk : chunks) {
    // A stated size changes only the header field; payload and pad byte follow the real size.
    // data(64) therefore announces 64 bytes while 32 follow.
    body.text(chunk.id, 4).u32le(chunk.statedSize.value_or(static_cast<std::uint32_t>(chunk.payload.size())));
    for (const std::uint8_t byte : chunk.payload) body.u8(byte);
    if (chunk.payload.size() % 2 == 1) body.u8(0);
  }
  ByteWriter file;
  // The 4 counts the "WAVE" tag, which is not part of body.
  file.text("RIFF").u32le(static_cast<std::uint32_t>(body.size() + 4)).text("WAVE");
  for (const std::uint8_t byte : body.bytes()) file.u8(byte);
  return file.bytes();
}

Chunk format() {
  constexpr std::uint32_t kRate = 4000;
  ByteWriter fmt;
  fmt.u16le(1).u16le(1).u32le(kRate).u32le(kRate * 2).u16le(2).u16le(16);
  return {"fmt ", fmt.bytes()};
}

Chunk data(std::optional<std::uint32_t> statedSize = std::nullopt) {
  return {"data", std::vector<std::uint8_t>(32, 0), statedSize};
}

}  // namespace

std::vector<RiffCase> riffCases() {
  // 32 data bytes at 8000 bytes a second (4000 frames of 2 bytes) last 0.004 s.
  constexpr float kSeconds = 32.0f / 8000.0f;
  return {
      {"whole", riff({format(), data()}), 16, 16, kSeconds},
      {"odd-sized chunk before the data", riff({format(), {"LIST", {1, 2, 3}}, data()}), 16, 16, kSeconds},
      {"data size past the end", riff({format(), data(64)}), -1, 16, kSeconds},
      {"chunk size past the end before the data", riff({format(), {"LIST", {}, 0xFFFFFFF8u}, data()}), -1, -1, 0},
      {"missing fmt", riff({data()}), -1, -1, 0},
      {"fmt after the data", riff({data(), format()}), 16, -1, 0},
  };
}

}  // namespace tavlo_test
