// The pack library's hooks, by default the library's own C calls.
#include "shells/linux/host/pack_library.h"

#include "editor/capi/tvu_packs.h"
#include "shells/linux/host/core_bytes.h"

namespace tavlo_host {
namespace {

// Builds a new table on each call, which lets setPackLibrary take single hooks from it. In `add`
// the two byte ranges are passed through nested `with` calls, and a missing value from either one
// counts as not added.
PackLibrary coreLibrary() {
  return {[](std::span<const std::uint8_t> manifest, std::span<const std::uint8_t> archive) {
            return CoreBytes::with(manifest,
                                   [&archive](const std::uint8_t* text, std::uint32_t textLength) {
                                     return CoreBytes::with(archive, [&](const std::uint8_t* bytes,
                                                                         std::uint32_t length) {
                                              return tvu_packs_add(reinterpret_cast<const char*>(text), textLength,
                                                                   bytes, length);
                                            })
                                         .value_or(false);
                                   })
                .value_or(false);
          },
          [](TVUGame* game) { return static_cast<int>(tvu_packs_sync_game(game)); }};
}

// Built on first use, so it is ready whenever the first caller comes. Both functions below work on
// this one object, so a reference from packLibrary shows later replacements.
PackLibrary& hooks() {
  static PackLibrary library = coreLibrary();
  return library;
}

}  // namespace

const PackLibrary& packLibrary() { return hooks(); }

// Gaps are filled from the core's table, not from the hooks in place, so an empty PackLibrary
// restores both defaults. They are filled before the move, so neither stored hook is ever empty.
void setPackLibrary(PackLibrary library) {
  const PackLibrary core = coreLibrary();
  if (!library.add) library.add = core.add;
  if (!library.syncGame) library.syncGame = core.syncGame;
  hooks() = std::move(library);
}

}  // namespace tavlo_host
