// tvu::CommandBuffer: the growing list of draw commands of one layer with its
// text pool. Views fill it through the kit; the layer hands both to the host.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/base/array.h"

namespace tvu {

struct CommandBuffer {
  TVUCommand* commands = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  Allocator* allocator = nullptr;
  Array<char> text;  // the layer's text pool, no NULs between texts

  // A null allocator means the process default, for both blocks.
  void init(Allocator* from);
  // Returns both blocks with their byte sizes; the buffer is left empty.
  void destroy();
  // Keeps both blocks.
  void clear();

  // Each appender adds one command and returns it (valid until the next append);
  // every field it does not name is 0.
  TVUCommand* rect(float x0, float y0, float x1, float y1, float radius, uint32_t color);
  TVUCommand* stroke(float x0, float y0, float x1, float y1, float radius, uint32_t color);
  TVUCommand* rectT(float t0, float x0, float t1, float x1, float y0, float y1, float radius, uint32_t color);
  TVUCommand* line(float x0, float y0, float x1, float y1, float width, uint32_t color);
  TVUCommand* lineT(float t0, float x0, float t1, float x1, float y0, float y1, float width, uint32_t color);
  TVUCommand* textT(float t, float x, float y, uint32_t font, float size, uint32_t flags, const char* text,
                    uint32_t length, uint32_t color);
  TVUCommand* textAt(float x, float y, uint32_t font, float size, uint32_t flags, const char* text, uint32_t length,
                     uint32_t color);
  // A NUL-terminated text; null counts as empty and still appends a command.
  TVUCommand* textAt(float x, float y, uint32_t font, float size, uint32_t flags, const char* text, uint32_t color);
  TVUCommand* image(float x0, float y0, float x1, float y1, float radius, uint32_t id);
  TVUCommand* pixels(float x0, float y0, float x1, float y1, uint32_t id);

 private:
  TVUCommand* append(uint8_t kind);
  // A zeroed command of the kind with its geometry and colour.
  TVUCommand* placed(uint8_t kind, float t0, float x0, float t1, float x1, float y0, float y1, float radius,
                     uint32_t color);
};

}  // namespace tvu
