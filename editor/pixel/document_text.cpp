// Telling a damaged tilemap or font text from one its reader can stand for.
#include "editor/pixel/document_text.h"

#include "editor/base/heap_json.h"

namespace tvu::pixel {

DocumentText documentText(std::string_view text, std::initializer_list<std::string_view> ownKeys) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return DocumentText::kBlank;
  sound::Json parsed;
  if (!sound::parseJson(text.data(), text.size(), parsed) || parsed.type != JsonType::Object) {
    return DocumentText::kDamaged;
  }
  if (parsed.members.empty()) return DocumentText::kFits;
  for (const std::string_view key : ownKeys) {
    if (parsed.get(key) != nullptr) return DocumentText::kFits;
  }
  return DocumentText::kDamaged;
}

}  // namespace tvu::pixel
