// tavlo-view's answers to the menus and text fields a press of a home view
// control opens: `--choose TARGET=ROW` picks a row, `--field TARGET=TEXT` ends
// the field with TEXT as Return would.
#pragma once

#include <cstdint>
#include <string>

namespace tvu {
class View;
}

namespace tavlo_view {

// The menu item a row names: a screen preset's key ("gameboy") for
// "home.setup.screen", a palette's id ("pico8") for "home.setup.palette", else
// the title of a row of the open menu ("Duplicate"); -1 when the open menu has
// no such row.
int64_t homeMenuItem(const tvu::View& view, const std::string& target, const std::string& row);

}  // namespace tavlo_view
