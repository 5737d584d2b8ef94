// The rows tavlo-view's --choose names in the home view's menus.
#include "tools/tavlo-view/home_steps.h"

#include "editor/home/basics/home_tables.h"
#include "editor/kit/view.h"
#include "editor/picture/palette.h"

namespace tavlo_view {
namespace {

// Turns a row's name into the item id of the open menu. For the two setup targets the name is
// looked up in a built-in table and its index added to that menu's base, so palette 3 becomes 203.
// A name still unmatched is compared with the titles of the enabled rows.
constexpr uint32_t kScreenRows = 100;
constexpr uint32_t kPaletteRows = 200;

}  // namespace

int64_t homeMenuItem(const tvu::View& view, const std::string& target, const std::string& row) {
  if (view.menuSerial == 0) return -1;
  int64_t item = -1;
  uint32_t count = 0;
  if (target == "home.setup.screen") {
    const tvu::home::SizePreset* presets = tvu::home::sizePresets(&count);
    for (uint32_t i = 0; i < count && item < 0; ++i) {
      if (row == presets[i].key) item = kScreenRows + i;
    }
  } else if (target == "home.setup.palette") {
    const tvu::pixel::Palette* palettes = tvu::pixel::palettes(&count);
    for (uint32_t i = 0; i < count && item < 0; ++i) {
      if (row == palettes[i].id) item = kPaletteRows + i;
    }
  }
  // An id from a table counts only if the open menu shows it, though that row need not be enabled.
  // Otherwise the first enabled row with the title wins.
  for (uint32_t i = 0; i < view.menuRows.count; ++i) {
    const TVUMenuItem& shown = view.menuRows[i];
    if (item < 0 && (shown.flags & TVU_MENU_ENABLED) && row == shown.title) item = shown.id;
    if (item == shown.id) return item;
  }
  return -1;
}

}  // namespace tavlo_view
