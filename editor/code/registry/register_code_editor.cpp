// Registers the code view's maker with the view factory, in front of the maker
// already there.
#include "editor/code/registry/register_code_editor.h"

#include "editor/chrome/glyphs.h"
#include "editor/code/code_view.h"
#include "editor/foundation/chrome_services.h"

namespace tvu::code {
namespace {

View* (*earlier_maker)(uint32_t) = nullptr;

View* make_view(uint32_t kind) {
  if (kind == kCodeViewKind) return new CodeView();
  return earlier_maker ? earlier_maker(kind) : nullptr;
}

}  // namespace

void registerCodeEditor() {
  // The window's own services first, so its view maker (the settings view)
  // stands behind the code view's rather than being kept out by it.
  registerChromeServices();
  ChromeServices services = chromeServices();
  if (services.makeView == make_view) return;
  earlier_maker = services.makeView;
  services.makeView = make_view;
  setChromeServices(services);
}

}  // namespace tvu::code
