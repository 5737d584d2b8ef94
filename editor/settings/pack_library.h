// The process-wide library of asset packs as the editor's views read it: the
// packs it knows with their credits and licences, and a counter that moves
// whenever the library changes so readers know to look again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::packs {

struct Pack {
  std::string id;
  std::string title;
  std::string version;
  int32_t revision = 1;
  std::string provider;
  std::string license;  // the licence as a text
  std::string author;
  std::string licence;  // an identifier such as "CC-BY-4.0"
  std::string credit;
};

struct Library {
  std::vector<Pack> packs;
  uint32_t changes = 0;
};

// Made on first use; main thread only.
Library& library();
// Null when the library does not know the pack.
const Pack* find(std::string_view id);

}  // namespace tvu::packs
