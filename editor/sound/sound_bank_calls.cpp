// The sound family of the C interface: bank handles the host loads, saves,
// reloads and imports into, and the microphone calls that feed a bank's take.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/sound/import_refusal.h"
#include "editor/sound/sound_bank.h"

namespace {

using tvu::sound::SoundBank;

// Import tries a file as WAV only if it is longer than this, which also keeps the four-byte
// comparison within the data.
constexpr size_t kRiffHeaderLength = 12;  // "RIFF", size, "WAVE"

// The handle is the SoundBank's own address under an opaque type. A null handle stays null, so
// callers test the result.
SoundBank* bankOf(TVUSoundBank* bank) { return reinterpret_cast<SoundBank*>(bank); }

// Cuts at the last separator of either kind, then at the last dot: "C:\fx\laser.v2.wav" gives
// "laser.v2". A leading dot is kept, so ".wav" does not turn into an empty name.
std::string importName(const char* given) {
  std::string name = given == nullptr ? std::string() : std::string(given);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

// Unlike importName this keeps the extension, for the refusal text.
std::string leafName(const char* given) {
  const std::string name = given == nullptr ? std::string() : std::string(given);
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// The caller owns the bank and hands it back to tvu_sound_bank_destroy, which accepts null.
TVUSoundBank* tvu_sound_bank_create(void) {
  return reinterpret_cast<TVUSoundBank*>(new SoundBank());
}

void tvu_sound_bank_destroy(TVUSoundBank* bank) { delete bankOf(bank); }

bool tvu_sound_bank_set_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr) return false;
  const bool loaded = sounds->load(bytes, length, path);
  if (bytes != nullptr) {
    // Kept even when loading failed: until the bank changes, tvu_sound_bank_data then returns the
    // host's own bytes and not a save of the emptied bank.
    sounds->savedBytes.assign(bytes, bytes + length);
  } else {
    sounds->savedBytes.clear();
  }
  // Read after load(), which raises the generation; an earlier reading would make the next data
  // call save again.
  sounds->savedGeneration = sounds->generation;
  return loaded;
}

bool tvu_sound_bank_replace_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length) {
  SoundBank* sounds = bankOf(bank);
  // A refused replacement returns before the saved bytes and their generation are touched.
  if (sounds == nullptr || !sounds->replace(bytes, length, path)) return false;
  sounds->savedBytes.assign(bytes, bytes + length);
  sounds->savedGeneration = sounds->generation;
  return true;
}

// Returns the full length whether or not anything was copied, so the host can ask with a null
// buffer, allocate, and call again. Too small a buffer is left unwritten.
uint32_t tvu_sound_bank_data(TVUSoundBank* bank, uint8_t* buffer, uint32_t capacity) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr) return 0;
  if (sounds->savedGeneration != sounds->generation || sounds->savedBytes.empty()) {
    // The old bytes are moved in so that save() can reuse their memory. If the save fails the
    // result is empty, this call returns 0, and the next one tries again.
    sounds->savedBytes = sounds->save(std::move(sounds->savedBytes));
    sounds->savedGeneration = sounds->generation;
  }
  if (sounds->savedBytes.size() > UINT32_MAX) return 0;
  const auto length = static_cast<uint32_t>(sounds->savedBytes.size());
  if (buffer != nullptr && capacity >= length && length != 0) std::memcpy(buffer, sounds->savedBytes.data(), length);
  return length;
}

uint32_t tvu_sound_bank_generation(TVUSoundBank* bank) {
  // A bank's counter starts at 1; 0 is the answer for a null handle.
  return bankOf(bank) == nullptr ? 0 : bankOf(bank)->generation;
}

uint32_t tvu_sound_bank_count(TVUSoundBank* bank) {
  return bankOf(bank) == nullptr ? 0 : static_cast<uint32_t>(bankOf(bank)->sounds.size());
}

// A WAV that readWav accepts is kept byte for byte. Everything else, including a RIFF file it
// refuses, is tried as Ogg Vorbis and stored as a 16-bit WAV.
bool tvu_sound_bank_import(TVUSoundBank* bank, const char* name, const uint8_t* bytes, uint32_t length) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr || bytes == nullptr || length == 0) return false;
  std::vector<uint8_t> wav;
  tvu::sound::Pcm pcm;
  if (length > kRiffHeaderLength && std::memcmp(bytes, "RIFF", 4) == 0 && tvu::sound::readWav(bytes, length, &pcm)) {
    wav.assign(bytes, bytes + length);
  } else {
    if (!tvu::sound::readOgg(bytes, length, &pcm) || pcm.samples.size() > UINT32_MAX) return false;
    // The count covers all channels: one second of stereo at 44100 Hz passes 88200. The check
    // above keeps the cast from losing bits.
    wav = tvu::sound::buildWav16(pcm.samples.data(), static_cast<unsigned>(pcm.samples.size()), pcm.rate, pcm.channels);
    if (wav.empty()) return false;
  }
  return sounds->add(importName(name), std::move(wav), nullptr, tvu::sound::kImported) != 0;
}

uint32_t tvu_sound_import_refusal(const char* name, const uint8_t* bytes, uint32_t length, char* buffer,
                                  uint32_t capacity) {
  const std::string words = tvu::sound::importRefusalWords(leafName(name), tvu::sound::importRefusal(bytes, length));
  if (buffer != nullptr && capacity != 0) {
    // One byte is held back for the closing zero: a capacity of 8 keeps at most 7 bytes of text.
    // The returned length is that of the whole text without the zero, so a result of 8 or more
    // tells the host it was cut.
    const size_t kept = std::min<size_t>(words.size(), capacity - 1);
    std::memcpy(buffer, words.data(), kept);
    buffer[kept] = 0;
  }
  return static_cast<uint32_t>(words.size());
}

void tvu_sound_set_microphone(int present) { tvu::sound::setMicrophone(present != 0); }

bool tvu_sound_bank_record_feed(TVUSoundBank* bank, const float* samples, uint32_t frames, uint32_t channels,
                                uint32_t rate) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr || !sounds->take.feed(samples, frames, channels, rate)) return false;
  // Only the view counter moves: a running take is not yet part of the bank's saved content.
  ++sounds->viewGeneration;
  return true;
}

void tvu_sound_bank_record_failed(TVUSoundBank* bank, int denied) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr) return;
  sounds->take.failed(denied != 0);
  ++sounds->viewGeneration;
}

bool tvu_sound_bank_recording(TVUSoundBank* bank) {
  return bankOf(bank) != nullptr && bankOf(bank)->take.state == tvu::sound::Take::kRecording;
}

// Adds a finished recording directly, without going through the bank's take. The samples are
// brought to one channel at kTakeRate before the WAV is built.
bool tvu_sound_bank_add_recording(TVUSoundBank* bank, const char* name, const float* samples, uint32_t frames,
                                  uint32_t channels, uint32_t rate) {
  SoundBank* sounds = bankOf(bank);
  if (sounds == nullptr || samples == nullptr || frames == 0 || channels == 0 || rate == 0) return false;
  const std::vector<float> mono = tvu::sound::toTakeRate(samples, frames, channels, rate);
  if (mono.empty()) return false;
  std::vector<uint8_t> wav =
      tvu::sound::buildWav16(mono.data(), static_cast<unsigned>(mono.size()), tvu::sound::kTakeRate, 1);
  const std::string given = name == nullptr || name[0] == '\0' ? std::string("recording") : std::string(name);
  return sounds->add(given, std::move(wav), nullptr, tvu::sound::kRecorded) != 0;
}
