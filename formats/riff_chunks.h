// The one walk over a RIFF file's chunks that every WAV reader (the engine's
// sounds, the sound effects, the asset index's lengths) shares; what each accepts
// stays with the reader.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

struct RiffChunk {
  std::string_view id;   // the four-byte tag
  std::uint64_t offset;  // of its body, from the start of the file
  std::uint64_t size;    // as its header states it
  std::uint64_t present; // of those, the bytes the file holds (less where it is cut)
};

// False when the bytes are no RIFF file of `form` ("WAVE"). Otherwise calls
// visit on each chunk in order until it returns false. Odd sizes are padded to an
// even offset; a chunk whose stated size runs past the end is the last one
// visited, and positions are 64-bit, so no stated size can wrap the walk.
bool walkRiffChunks(const std::uint8_t* bytes, std::uint64_t length, std::string_view form,
                    const std::function<bool(const RiffChunk&)>& visit);
