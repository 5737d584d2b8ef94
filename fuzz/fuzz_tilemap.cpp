// Any bytes as a ".tilemap" text: the document loads them without harm, and
// what it writes loads again to the same text and content hash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/pixel/tilemap_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvu::pixel::TilemapDoc doc;
  doc.load(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
  const std::string text = doc.json();
  tvu::pixel::TilemapDoc again;
  if (!again.load(text.data(), static_cast<unsigned>(text.size()))) std::abort();
  if (again.json() != text || again.hash() != doc.hash()) std::abort();
  return 0;
}
