// Reading, giving and deriving a project's id.
#include "shells/linux/host/project_identity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "editor/base/heap_json.h"
#include "editor/base/sha256.h"
#include "shells/linux/host/host_uuids.h"

namespace tavlo_host {
namespace {

// Names the digest a derived id is made of, so it meets no other use of the same place's hash.
constexpr std::string_view kPlaceIdPrefix = "tavlo project at ";
// Version 5 (name-based, SHA) in the version nibble, RFC 4122 in the variant bits.
constexpr std::uint8_t kNameBasedVersion = 0x50;
constexpr std::uint8_t kRfc4122Variant = 0x80;
constexpr std::size_t kUuidBytes = 16;

// The lambda takes an unsigned char because toupper is undefined for negative values other than
// EOF, which a plain char above 127 can become.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::string newProjectId() { return upper(newUuidText()); }

std::string projectIdOf(std::span<const std::uint8_t> settings) {
  tvu::sound::Json root;
  const char* text = reinterpret_cast<const char*>(settings.data());
  // Settings that are empty, broken or not an object answer the same empty text as settings
  // without an id, so a caller can't tell these cases apart from the result.
  if (settings.empty() || !tvu::sound::parseJson(text, settings.size(), root) || root.type != tvu::JsonType::Object) {
    return {};
  }
  const tvu::sound::Json* meta = root.get("meta");
  const bool object = meta != nullptr && meta->type == tvu::JsonType::Object;
  const tvu::sound::Json* id = object ? meta->get("projectID") : nullptr;
  return id != nullptr && id->type == tvu::JsonType::String ? id->text : std::string();
}

std::optional<std::vector<std::uint8_t>> settingsWithProjectId(std::span<const std::uint8_t> settings,
                                                               const std::string& id) {
  tvu::sound::Json root = tvu::jsonObject();
  // Empty settings skip the parser and keep the fresh object from above. Other bytes must parse to
  // an object; otherwise nothing is returned and no unreadable settings get replaced.
  if (!settings.empty() &&
      (!tvu::sound::parseJson(reinterpret_cast<const char*>(settings.data()), settings.size(), root) ||
       root.type != tvu::JsonType::Object)) {
    return std::nullopt;
  }
  root.text.clear();
  tvu::sound::Json& meta = tvu::jsonField(root, "meta");
  // A "meta" of another type gives way to an empty object, while an existing object keeps its
  // other members.
  if (meta.type != tvu::JsonType::Object) meta = tvu::jsonObject();
  meta.text.clear();
  tvu::jsonField(meta, "projectID") = tvu::jsonString(id);
  // The form the editor writes its settings in.
  const std::string text = tvu::foundationJson(root, tvu::FoundationWriter::Encoder);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The place is hashed byte for byte, so the same folder spelled differently, for example with a
// trailing slash, gets a different id.
std::string placeProjectId(const std::string& place) {
  tvu::Sha256 digest;
  digest.add(kPlaceIdPrefix.data(), kPlaceIdPrefix.size());
  digest.add(place.data(), place.size());
  std::uint8_t hash[tvu::kSha256DigestBytes];
  digest.finish(hash);
  // Keeps the low four bits and sets the high ones: 0xA7 becomes 0x57.
  hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | kNameBasedVersion);
  // Sets the top two bits to 10, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, A or
  // B.
  hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | kRfc4122Variant);
  std::string text;
  // Uses the first 16 of the digest's 32 bytes, with hyphens before bytes 4, 6, 8 and 10 for the
  // 8-4-4-4-12 grouping.
  for (std::size_t i = 0; i < kUuidBytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", hash[i]);
    text += pair;
  }
  return text;
}

}  // namespace tavlo_host
