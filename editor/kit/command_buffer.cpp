// Command appenders and the growth of the command block.
#include "editor/kit/command_buffer.h"

#include <cstring>

namespace tvu {
namespace {
// Builds one layer's draw list as a block of equal-sized commands with a pool of text bytes beside
// it. The public appenders all end in placed, which fills in the geometry of the zeroed command
// that append hands out. Text commands refer to the pool by offset and length, so they stay right
// when the pool grows and moves. Clearing keeps the memory for the next round, and destroy gives
// it back.
static_assert(sizeof(TVUCommand) == 56, "the host reads commands 56 bytes apart");
// Images and pixels take no colour from the caller, so they carry this value in the colour field.
constexpr uint32_t kNoTint = 0xFFFFFFFF;
}  // namespace

// Drops the old pointers without freeing them, so a buffer that already holds blocks must go
// through destroy first.
void CommandBuffer::init(Allocator* from) {
  commands = nullptr;
  count = 0;
  capacity = 0;
  allocator = from ? from : defaultAllocator();
  text.init(allocator);
}

void CommandBuffer::destroy() {
  // The size given back comes from the capacity and not from the count: 10 slots are 560 bytes
  // even if 3 are in use. Widening to 64 bits before multiplying keeps a large block from
  // wrapping.
  if (commands) allocator->free(allocator->user, commands, uint64_t{capacity} * sizeof(TVUCommand));
  commands = nullptr;
  count = 0;
  capacity = 0;
  text.destroy();
}

void CommandBuffer::clear() {
  count = 0;
  // Both counts go back together, because the offsets in the commands only make sense with the
  // pool they were written against.
  text.count = 0;
}

TVUCommand* CommandBuffer::append(uint8_t kind) {
  if (count >= capacity) {
    // Lets a buffer that was never given an allocator still grow.
    if (!allocator) allocator = defaultAllocator();
    commands = static_cast<TVUCommand*>(growArrayBlock(allocator, commands, count, capacity, uint64_t{count} + 1,
                                                       sizeof(TVUCommand), alignof(TVUCommand)));
  }
  TVUCommand* c = &commands[count++];
  // A slot used before the last clear still holds its old command, so it is wiped; otherwise flags
  // or text offsets that an appender does not set would carry over.
  std::memset(c, 0, sizeof *c);
  c->kind = kind;
  return c;
}

// The arguments run in pairs of t and x, with both y values after them. The radius field has three
// uses: corner radius for rectangles, width for lines and size for text.
TVUCommand* CommandBuffer::placed(uint8_t kind, float t0, float x0, float t1, float x1, float y0, float y1,
                                  float radius, uint32_t color) {
  TVUCommand* c = append(kind);
  c->color = color;
  c->t0 = t0;
  c->t1 = t1;
  c->x0 = x0;
  c->x1 = x1;
  c->y0 = y0;
  c->y1 = y1;
  c->radius = radius;
  return c;
}

TVUCommand* CommandBuffer::rectT(float t0, float x0, float t1, float x1, float y0, float y1, float radius,
                                 uint32_t color) {
  return placed(TVU_CMD_RECT, t0, x0, t1, x1, y0, y1, radius, color);
}

TVUCommand* CommandBuffer::rect(float x0, float y0, float x1, float y1, float radius, uint32_t color) {
  // The order changes here from corner pairs to x values followed by y values; swapping the middle
  // arguments would compile without complaint.
  return rectT(0, x0, 0, x1, y0, y1, radius, color);
}

TVUCommand* CommandBuffer::stroke(float x0, float y0, float x1, float y1, float radius, uint32_t color) {
  TVUCommand* c = rect(x0, y0, x1, y1, radius, color);
  c->flags = TVU_RECT_OUTLINE;
  return c;
}

TVUCommand* CommandBuffer::lineT(float t0, float x0, float t1, float x1, float y0, float y1, float width,
                                 uint32_t color) {
  return placed(TVU_CMD_LINE, t0, x0, t1, x1, y0, y1, width, color);
}

TVUCommand* CommandBuffer::line(float x0, float y0, float x1, float y1, float width, uint32_t color) {
  return lineT(0, x0, 0, x1, y0, y1, width, color);
}

TVUCommand* CommandBuffer::textT(float t, float x, float y, uint32_t font, float size, uint32_t flags,
                                 const char* bytes, uint32_t length, uint32_t color) {
  // The offset is read before the bytes go in. With 5 bytes in the pool, a text of 3 gets offset 5
  // and length 3 and leaves the pool at 8.
  const uint32_t offset = text.count;
  if (bytes && length) text.append(bytes, length);
  TVUCommand* c = placed(TVU_CMD_TEXT, t, x, t, x, y, y, size, color);
  // Only the low 8 bits of the flags and the low 16 bits of the font survive, so a flag of 256
  // would be stored as 0.
  c->flags = static_cast<uint8_t>(flags);
  c->font = static_cast<uint16_t>(font);
  c->text_offset = offset;
  // Null bytes force the length to 0 whatever the caller passed, so the command never claims text
  // that was not added.
  c->text_length = bytes ? length : 0;
  return c;
}

TVUCommand* CommandBuffer::textAt(float x, float y, uint32_t font, float size, uint32_t flags, const char* bytes,
                                  uint32_t length, uint32_t color) {
  return textT(0, x, y, font, size, flags, bytes, length, color);
}

TVUCommand* CommandBuffer::textAt(float x, float y, uint32_t font, float size, uint32_t flags, const char* bytes,
                                  uint32_t color) {
  const uint32_t length = bytes ? static_cast<uint32_t>(std::strlen(bytes)) : 0;
  return textT(0, x, y, font, size, flags, bytes, length, color);
}

TVUCommand* CommandBuffer::image(float x0, float y0, float x1, float y1, float radius, uint32_t id) {
  TVUCommand* c = placed(TVU_CMD_IMAGE, 0, x0, 0, x1, y0, y1, radius, kNoTint);
  // The id travels in the text offset field, while the text length stays 0. The text pool is not
  // touched.
  c->text_offset = id;
  return c;
}

TVUCommand* CommandBuffer::pixels(float x0, float y0, float x1, float y1, uint32_t id) {
  TVUCommand* c = placed(TVU_CMD_PIXELS, 0, x0, 0, x1, y0, y1, 0, kNoTint);
  c->text_offset = id;
  return c;
}

}  // namespace tvu
