// FNV-1a mixing of texts into a caller's state.
#include "editor/foundation/text_hash.h"

namespace tvu {

uint64_t* hashText(uint64_t* state, const char* text) {
  uint64_t h = *state;
  if (text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = (h ^ *p) * kFnvPrime;
  }
  h = h * kFnvPrime;  // the terminating zero: h XOR 0 is h
  *state = h;
  return state;
}

}  // namespace tvu
