// A new bitmap font made from a TrueType or OpenType source for the project
// model's imports: the default settings rasterised through the document's own
// remake, so an import and a later setting change give the same files; and the
// font view's answers to the project model's document helpers.
#include "editor/pixel/font_services.h"

#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_view.h"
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

FontView* fontViewOf(View& view) {
  return view.kind == kFontViewKind ? dynamic_cast<FontView*>(&view) : nullptr;
}

bool fontView(View& view, FontViewFields* fields) {
  FontView* font = fontViewOf(view);
  if (font == nullptr) return false;
  fields->undoCount = font->document.undoStack.size();
  fields->redoCount = font->document.redoStack.size();
  fields->generation = static_cast<uint32_t>(font->document.generation);
  fields->stroking = font->stroking;
  fields->fingerPan = font->fingerPanning;
  fields->siblings = &font->siblings;
  fields->siblingNames = &font->siblingNames;
  return true;
}

void fontUndo(View& view, bool redo) {
  if (FontView* font = fontViewOf(view)) font->undo(redo);
}

// The siblings changed: the document's scripts follow them.
void fontEdited(View& view) {
  if (FontView* font = fontViewOf(view)) font->siblingsChanged();
}

}  // namespace

void registerFontServices() {
  ProjectServices services = projectServices();
  services.fontFromSource = fontFromSource;
  services.fontView = fontView;
  services.fontUndo = fontUndo;
  services.fontEdited = fontEdited;
  setProjectServices(services);
}

}  // namespace tvu::font
