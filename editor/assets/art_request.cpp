// Reading the "art" part of a new-project request.
#include <cmath>
#include <cstring>

#include "editor/assets/art_list.h"
#include "editor/assets/art_request.h"
#include "editor/base/heap_json.h"

namespace tvu::art {
namespace {

// Turns the JSON text of a new-project request into a Request that can be drawn later. The result
// has three forms: true with an invalid Request when no art was asked for, false when the art part
// cannot be used, and true with a valid one. The output is reset first and filled from a local
// copy only after the last check, so a refusal leaves the defaults behind. textOf gives an empty
// string for a missing or mistyped value, which spares its caller a null check.
std::string textOf(const sound::Json* value) {
  return value != nullptr && value->type == JsonType::String ? value->text : std::string();
}

}  // namespace

bool readRequest(const char* text, Request* out) {
  *out = Request{};
  if (text == nullptr || *text == '\0') return true;
  sound::Json root;
  if (!sound::parseJson(text, std::strlen(text), root) || root.type != JsonType::Object) return true;
  const sound::Json* art = root.get("art");
  if (art == nullptr || art->type == JsonType::Null) return true;
  if (art->type != JsonType::Object) return false;

  const int style = styleByKey(textOf(art->get("style")).c_str());
  if (style < 0) return false;
  double seed = 0;
  if (const sound::Json* given = art->get("seed")) {
    if (given->type != JsonType::Number) return false;
    seed = given->number;
    // The range test is negated so that NaN fails too, and a fraction such as 7.5 differs from its
    // truncation 7. What passes fits the uint32_t cast below.
    if (!(seed >= 0 && seed <= kMaxSeed) || std::trunc(seed) != seed) return false;
  }
  const sound::Json* roles = art->get("roles");
  if (roles == nullptr) return false;

  Request request;
  request.style = static_cast<uint32_t>(style);
  request.seed = static_cast<uint32_t>(seed);
  request.rolesText = sound::jsonWrite(*roles);
  const sound::Json* topPalette = root.get("palette");
  const sound::Json* artPalette = art->get("palette");
  // A palette beside "art" wins over one inside it; with neither a string, the default stays.
  if (topPalette != nullptr && topPalette->type == JsonType::String) {
    request.palette = topPalette->text;
  } else if (artPalette != nullptr && artPalette->type == JsonType::String) {
    request.palette = artPalette->text;
  }
  if (!parseArtList(request.rolesText.c_str(), request.rolesText.size(), &request.roles, nullptr)) return false;
  if (request.roles.empty() || !canFill(request.roles, request.style)) return false;
  request.valid = true;
  *out = std::move(request);
  return true;
}

}  // namespace tvu::art
