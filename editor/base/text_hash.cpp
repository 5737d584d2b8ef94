// FNV-1a mixing of texts and raw bytes into a caller's state.
#include "editor/base/text_hash.h"

#include <cstring>

namespace tvu {

uint64_t* hashBytes(uint64_t* state, const void* bytes, uint64_t size) {
  uint64_t h = *state;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (uint64_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
  *state = h;
  return state;
}

uint64_t* hashText(uint64_t* state, const char* text) {
  if (!text) text = "";
  return hashBytes(state, text, std::strlen(text) + 1);  // the terminating zero is mixed too
}

}  // namespace tvu
