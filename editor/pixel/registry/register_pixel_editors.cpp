// The pixel editors' hand-off to the window.
#include "editor/pixel/registry/register_pixel_editors.h"

#include "editor/window/pane_services.h"
#include "editor/kit/chrome_services.h"
#include "editor/pixel/document_files.h"
#include "editor/pixel/font_sampler.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/sprite_view.h"

namespace tvu::pixel {
namespace {

bool spritePerform(View& view, const char* command) {
  if (view.kind != kSpriteViewKind) return false;
  return static_cast<SpriteView&>(view).perform(command);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> editedFiles(View& view, std::string_view shownFile) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (DocumentFile& f : editedDocumentFiles(view, shownFile)) files.emplace_back(std::move(f.name), std::move(f.bytes));
  return files;
}

}  // namespace

void registerPixelEditors() {
  PaneServices services = paneServices();
  services.spriteSetFile = spriteSetFile;
  services.spriteFollowFile = spriteFollowFile;
  services.spritePerform = spritePerform;
  services.editedDocumentFiles = editedFiles;
  setPaneServices(services);
  // Code views draw their font samples with the font editor.
  font::registerFontSampler();
  font::registerFontServices();
  putViewMakerInFront<makePixelView>();
}

}  // namespace tvu::pixel
