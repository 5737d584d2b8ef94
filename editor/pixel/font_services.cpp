// A new bitmap font made from a TrueType or OpenType source for the project
// model's imports: the default settings rasterised through the document's own
// remake, so an import and a later setting change give the same files.
#include "editor/pixel/font_services.h"

#include "editor/pixel/font_doc.h"
#include "editor/project/project_services.h"

namespace tvu::font {
namespace {

bool fontFromSource(const uint8_t* bytes, uint64_t length, std::string_view type, std::string* description,
                    std::vector<uint8_t>* atlas) {
  if (bytes == nullptr || length == 0) return false;
  FontDoc doc;
  doc.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  const Op op = doc.remake(doc.state, std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length),
                           std::string(type));
  if (!doc.commit({op})) return false;
  *description = doc.json();
  *atlas = doc.pngBytes();
  return true;
}

}  // namespace

void registerFontServices() {
  ProjectServices services = projectServices();
  services.fontFromSource = fontFromSource;
  setProjectServices(services);
}

}  // namespace tvu::font
