// The pack library's hooks and their empty defaults.
#include "shells/linux/host/pack_library.h"

namespace tavlo_host {
namespace {

PackLibrary emptyLibrary() {
  return {[](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return false; },
          [](TVUGame*) { return 0; }};
}

PackLibrary& hooks() {
  static PackLibrary library = emptyLibrary();
  return library;
}

}  // namespace

const PackLibrary& packLibrary() { return hooks(); }

void setPackLibrary(PackLibrary library) {
  const PackLibrary empty = emptyLibrary();
  if (!library.add) library.add = empty.add;
  if (!library.syncGame) library.syncGame = empty.syncGame;
  hooks() = std::move(library);
}

}  // namespace tavlo_host
