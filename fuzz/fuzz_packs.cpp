// Any bytes as a pack: split at the first NUL into a manifest and an archive
// and added to the library; the whole input as a catalogue of both kinds, and
// as an install whose offered digests are those of the bytes, so that the
// checks pass and the manifest and archive reach the library. After each call
// the library must hold its shape: packs and mechanics in title order with
// unique ids, assets sorted by name with names that stay in their folder, and
// no picture past the library's bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "editor/base/heap_json.h"
#include "editor/base/sha256.h"
#include "editor/settings/pack_library.h"
#include "editor/pack_files/pack_names.h"

using namespace tvu::packs;

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool titleAfter(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
    return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
  });
}

void checkAssets(const std::vector<Asset>& assets) {
  for (size_t i = 0; i < assets.size(); ++i) {
    if (!isSafePackName(assets[i].name)) std::abort();
    if (i > 0 && assets[i].name < assets[i - 1].name) std::abort();
  }
}

template <typename Entry>
void checkOrder(const std::vector<Entry>& entries) {
  std::set<std::string> ids;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id.empty() || !ids.insert(entries[i].id).second) std::abort();
    if (i > 0 && titleAfter(entries[i - 1].title, entries[i].title)) std::abort();
    checkAssets(entries[i].assets);
  }
}

void checkLibrary() {
  const Library& shared = library();
  checkOrder(shared.packs);
  checkOrder(shared.mechanics);
  for (const Pack& pack : shared.packs) {
    if (pack.id.find('/') != std::string::npos) std::abort();
  }
  for (const Picture& picture : shared.pictures) {
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPackPictureSide ||
        picture.height > kMaxPackPictureSide) {
      std::abort();
    }
    if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > UINT32_MAX) return 0;
  resetLibrary();
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  const char* text = bytes.get();
  const auto length = static_cast<uint32_t>(size);
  const char* nul = static_cast<const char*>(std::memchr(text, 0, size));
  const auto manifestLength = static_cast<uint32_t>(nul ? nul - text : size);
  const auto* archive = nul ? reinterpret_cast<const uint8_t*>(nul + 1) : nullptr;
  const uint32_t archiveLength = nul ? length - manifestLength - 1 : 0;

  add(text, manifestLength, archive, archiveLength);
  checkLibrary();
  catalogue(text, length);
  checkLibrary();
  fetchedCatalogue(text, length);
  checkLibrary();

  // The same bytes offered for download under the manifest's own id, when it
  // names one the catalogue takes.
  std::string id = "fuzzed";
  tvu::sound::Json root;
  if (tvu::sound::parseJson(text, manifestLength, root)) {
    const tvu::sound::Json* object = root.type == tvu::JsonType::Array && !root.elements.empty() ? &root.elements[0] : &root;
    const std::string named = object->type == tvu::JsonType::Object ? object->str("id", "") : "";
    if (named.find('/') == std::string::npos && isSafePackName(named)) id = named;
  }
  const std::string digest = tvu::sha256Hex(archive ? archive : reinterpret_cast<const uint8_t*>(""), archiveLength);
  const std::string manifestDigest = tvu::sha256Hex(text, manifestLength);
  const std::string offer = R"({"packs": [{"id": )" + tvu::sound::jsonQuote(id) + R"(, "path": "p", "manifest": "m", "size": 1,
      "manifestSize": 1, "sha256": ")" + digest + R"(", "manifestSha256": ")" + manifestDigest + R"("}]})";
  resetLibrary();
  if (catalogue(offer.data(), static_cast<uint32_t>(offer.size())) != 1) return 0;
  const uint8_t result = install(id, text, manifestLength, archive ? archive : reinterpret_cast<const uint8_t*>(""),
                                 archiveLength);
  if (result != 0 && result != kFailedDamaged) std::abort();
  if (result == 0 && state(id) != PackState::installed) std::abort();
  if (result != 0 && state(id) != PackState::failed) std::abort();
  checkLibrary();
  return 0;
}
