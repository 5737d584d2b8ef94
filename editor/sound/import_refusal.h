// Why a sound file given to a bank's import cannot be taken, and the sentence
// that tells the person so. Pure functions; main thread (the words are looked up
// in the interface language).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::sound {

enum class ImportRefusal : uint8_t {
  kNone,        // the bank takes it
  kUnreadable,  // the file could not be read at all
  kEmpty,
  kEightBit,    // 8-bit WAV samples, which no game plays
  kEncoding,    // another WAV sample format the game cannot play
  kChannels,    // more than two channels
  kRate,        // a sample rate the game cannot convert
  kDamaged,     // neither a readable WAV nor a readable Ogg Vorbis file
};

// Null bytes: the file could not be read. Classifies exactly as the import
// decides: a RIFF file is judged as WAV, anything else as Ogg Vorbis.
ImportRefusal importRefusal(const uint8_t* bytes, uint64_t length);
// "“name” can't be imported: …", in the interface language; empty for kNone.
std::string importRefusalWords(std::string_view name, ImportRefusal why);

}  // namespace tvu::sound
