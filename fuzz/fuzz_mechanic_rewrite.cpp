// Any bytes as a mechanic module: translating it with a fixed table and hashing
// it must end on every input; rewriting with empty tables must give it back
// unchanged; a module that parsed before translating must still parse after;
// and every tune's value span must lie inside the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/settings/mechanic_text.h"
#include "editor/settings/tunes.h"
#include "script/front/arena.h"
#include "script/front/parser.h"

namespace {

// Translations that could break a script if they were inserted as they are.
constexpr std::string_view kTable = R"({
  "comments": {"a": "b\nc = 1", "x": "y", "note": "Notiz", "r": "s\rt", "n": "nul\u0000"},
  "docstrings": {"a": "'''", "x": "z\"\"\"", "Doc.": "Dok.\nZwei.", "q": "back\\slash", "d": "ends with \""}
})";

bool parses(std::string_view source) {
  tavlo_script::SymbolTable symbols(16384);
  tavlo_script::Arena arena(262144, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  return parsed.module != nullptr && parsed.diagnostics.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::string translated = tvu::mechanics::localize(source, kTable);

  tvu::packs::Mechanic m;
  tvu::packs::Asset table;
  table.name = "l10n/de.json";
  table.bytes.assign(kTable.begin(), kTable.end());
  m.assets.push_back(table);
  const std::string hash = tvu::mechanics::normalisedHash(m, source);
  if (hash.size() != 7 + 64 || hash.compare(0, 7, "sha256:") != 0) std::abort();

  if (tvu::mechanics::rewrite(source, {}, {}, false) != source) std::abort();
  if (parses(source) && !parses(translated)) std::abort();

  for (const tvu::mechanics::Tune& t : tvu::mechanics::tunes(source)) {
    if (static_cast<std::uint64_t>(t.start) + t.length > size) std::abort();
  }
  return 0;
}
