// Any bytes through the export readers: the first byte picks the reader and
// the rest is its input. The exported settings must parse again as a JSON
// object, and a program name made from valid UTF-8 must be valid UTF-8.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu_settings.h"
#include "editor/export/export_forms.h"
#include "editor/export/export_texts.h"
#include "editor/export/stored_zip.h"
#include "formats/bank_manifest.h"

namespace {

// Walks the text one character at a time: the lead byte's high bits give the number of
// continuation bytes, and each of those adds six bits to value. For C3 A9, value starts at 3 and
// becomes 3 << 6 | 0x29 = 0xE9. An empty text is valid.
bool validUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t value = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      value = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a character cut off by the end of the text
    // is refused before the loop below indexes it.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Well-formed bit patterns can still be invalid: C0 80 decodes to 0, which fits in one byte,
    // so the two-byte form is overlong. Surrogates and values above 0x10FFFF are refused too.
    if ((extra == 1 && value < 0x80) || (extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000) ||
        value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  // A copy of exactly the rest's size, so a read past its end is reported.
  const size_t length = size - 1;
  // An empty rest still gets one byte of storage, while length stays 0 and the copy is skipped.
  std::unique_ptr<uint8_t[]> rest(new uint8_t[length ? length : 1]);
  if (length) std::memcpy(rest.get(), data + 1, length);
  // The remainder runs from 0 to 6, so default takes only 6, as with first bytes 6 and 13.
  switch (choice % 7) {
    case 0: {
      std::vector<tvu::exporter::Entry> entries;
      tvu::exporter::unzip(rest.get(), length, &entries);
      break;
    }
    case 1: {
      const std::string_view manifest(reinterpret_cast<const char*>(rest.get()), length);
      for (const tvu::BankManifestSound& sound : tvu::readBankManifest(manifest)) {
        if (sound.file.empty()) std::abort();
        tvu::bankSoundGameFile("bank", sound.name);
      }
      break;
    }
    case 2: {
      std::array<bool, 256> programs{};
      bool drums = false;
      tvu::exporter::analyzeMidi(rest.get(), length, &programs, &drums);
      break;
    }
    case 3: tvu::exporter::metaKeepsAnimations(rest.get(), length); break;
    case 4: {
      std::string out;
      uint64_t state = 1;
      // Only a true return promises anything about out; refused settings are not checked further.
      if (tvu::exporter::settingsForExport(reinterpret_cast<const char*>(rest.get()), length, {"a.png", "b.wav"}, &out,
                                           &state)) {
        tvu::sound::Json parsed;
        if (!tvu::sound::parseJson(out.data(), out.size(), parsed) || parsed.type != tvu::JsonType::Object) std::abort();
      }
      break;
    }
    case 5: {
      const std::string title(reinterpret_cast<const char*>(rest.get()), length);
      const std::string name = tvu::exporter::sanitizedExeName(title);
      if (name.empty() || name.size() > tvu::exporter::kMaxExeNameBytes + 5) std::abort();
      // The UTF-8 promise depends on the title, but the length bounds above hold for every title,
      // even an empty one.
      if (validUtf8(title) && !validUtf8(name)) std::abort();
      break;
    }
    default: {
      char link[128];
      tvu_share_answer("https://share.example/share", 201, rest.get(), static_cast<uint32_t>(length), link, sizeof link);
      // link starts uninitialized, so the call has to terminate it within 128 bytes whatever the
      // body holds.
      if (std::strlen(link) >= sizeof link) std::abort();
      break;
    }
  }
  return 0;
}
