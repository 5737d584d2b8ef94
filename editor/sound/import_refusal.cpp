/*
 * Tries the real decoders first and looks for a reason only when they fail. For a WAV that readWav
 * turns down, the fields of its "fmt " chunk are tested in a fixed order, and the first unsuitable
 * one names the reason. The reason then picks an English sentence, which is looked up in the
 * interface language and filled in with the file's name. No state is kept between calls: the value
 * importRefusal returns is all that importRefusalWords needs besides the name.
 */
#include "editor/sound/import_refusal.h"

#include <cstring>

#include "editor/base/l10n.h"
#include "editor/sound/sound_decode.h"
#include "engine/sound_resample.h"
#include "engine/wav_data.h"
#include "formats/riff_chunks.h"

namespace tvu::sound {
namespace {

constexpr uint16_t kPcmTag = 1;
// The furthest field read is the bit depth at offset 14, two bytes long, so a body needs 16 bytes.
constexpr uint64_t kFmtFieldBytes = 16;
constexpr uint32_t kMostChannels = 2;
constexpr uint32_t kRefusalCapacity = 1024;

struct WavFormat {
  bool seen = false;
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

WavFormat formatOf(const uint8_t* bytes, uint64_t length) {
  WavFormat format;
  walkRiffChunks(bytes, length, "WAVE", [&](const RiffChunk& chunk) {
    // A "fmt " chunk that is too short is passed over and the walk goes on; if none fits, seen
    // stays false.
    if (chunk.id != "fmt " || chunk.present < kFmtFieldBytes) return true;
    const uint8_t* body = bytes + chunk.offset;
    format = {true, le16(body), le16(body + 2), le32(body + 4), le16(body + 14)};
    return false;
  });
  return format;
}

ImportRefusal wavRefusal(const uint8_t* bytes, uint64_t length) {
  Pcm pcm;
  if (readWav(bytes, length, &pcm)) return ImportRefusal::kNone;
  const WavFormat format = formatOf(bytes, length);
  if (!format.seen) return ImportRefusal::kDamaged;
  // Asked before the playable test, which would report 8-bit PCM as kEncoding. Order matters
  // throughout: an 8-bit file with six channels is reported as 8-bit.
  if (format.tag == kPcmTag && format.bits == 8) return ImportRefusal::kEightBit;
  const bool playable = (format.tag == kPcmTag && (format.bits == 16 || format.bits == 24 || format.bits == 32)) ||
                        (format.tag == ::kFormatFloat && format.bits == 32);
  if (!playable) return ImportRefusal::kEncoding;
  if (format.channels == 0 || format.channels > kMostChannels) return ImportRefusal::kChannels;
  if (!convertibleTo44100(format.rate)) return ImportRefusal::kRate;
  // The format fields are all acceptable, yet readWav failed, so the trouble lies elsewhere in the
  // file.
  return ImportRefusal::kDamaged;
}

// The hash of the English text is the lookup key, so rewording a sentence also changes the key its
// translation is found by.
const char* refusalText(const char* english) { return l10nLookup(l10nHash(english), english); }

const char* sentenceFor(ImportRefusal why) {
  switch (why) {
    case ImportRefusal::kNone: return nullptr;
    case ImportRefusal::kUnreadable:
      return refusalText("\u201c{file}\u201d can't be imported: the file couldn't be read.");
    case ImportRefusal::kEmpty:
      return refusalText("\u201c{file}\u201d can't be imported: the file is empty.");
    case ImportRefusal::kEightBit:
      return refusalText("\u201c{file}\u201d can't be imported: 8-bit samples are not supported.");
    case ImportRefusal::kEncoding:
      return refusalText("\u201c{file}\u201d can't be imported: its WAV sample format is not supported.");
    case ImportRefusal::kChannels:
      return refusalText("\u201c{file}\u201d can't be imported: only mono and stereo sounds are supported.");
    case ImportRefusal::kRate:
      return refusalText("\u201c{file}\u201d can't be imported: its sample rate is not supported.");
    case ImportRefusal::kDamaged:
      return refusalText("\u201c{file}\u201d can't be imported: the file is damaged.");
  }
  // Reached only by a value outside the enum; the words then come out empty, as for kNone.
  return nullptr;
}

}  // namespace

ImportRefusal importRefusal(const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr) return ImportRefusal::kUnreadable;
  if (length == 0) return ImportRefusal::kEmpty;
  // The length test keeps memcmp inside the buffer; a file of under four bytes goes on to the Ogg
  // reader.
  if (length >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) return wavRefusal(bytes, length);
  Pcm pcm;
  // unsigned long is 32 bits on some platforms, where the cast would cut a longer length, so such
  // a file counts as damaged without being read.
  if (length <= UINT32_MAX && readOgg(bytes, static_cast<unsigned long>(length), &pcm)) return ImportRefusal::kNone;
  return ImportRefusal::kDamaged;
}

std::string importRefusalWords(std::string_view name, ImportRefusal why) {
  const char* format = sentenceFor(why);
  if (format == nullptr) return {};
  // A string_view need not end in a zero byte, and the argument below takes a C string.
  const std::string file(name);
  const L10nArg args[] = {{"file", 0, file.c_str(), 0}};
  char out[kRefusalCapacity];
  l10nFormat(out, sizeof out, format, args, 1);
  return out;
}

}  // namespace tvu::sound
