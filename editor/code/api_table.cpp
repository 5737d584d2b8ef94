// Building the engine interface's entries from the stored rows, and looking
// one up with its doc translated and its reference resolved.
#include "editor/code/api_table.h"

#include "editor/base/l10n.h"
#include "editor/home/library/help_library.h"

namespace tvu::code {
namespace {

// Splits "color:colour,closed:bool" at the commas, then at the first colon. A key that matches no
// parameter has no effect, so an empty text changes nothing.
void apply_sources(std::string_view sources, Signature& signature) {
  size_t start = 0;
  // The bound is inclusive because setting start past the comma can land exactly on the end. That
  // last empty piece is skipped, and start then becomes size + 1, which ends the loop.
  while (start <= sources.size()) {
    size_t end = sources.find(',', start);
    if (end == std::string_view::npos) end = sources.size();
    const std::string_view piece = sources.substr(start, end - start);
    start = end + 1;
    const size_t colon = piece.find(':');
    if (piece.empty() || colon == std::string_view::npos) continue;
    const std::string_view key = piece.substr(0, colon);
    const ValueSource source = value_source_named(piece.substr(colon + 1));
    // Parameter names cannot be "()", so this key can stand for the result, as in Color's
    // "():colour".
    if (key == "()") {
      signature.returns = source;
      continue;
    }
    for (Param& p : signature.params) {
      if (p.name == key) p.source = source;
    }
  }
}

// Constructors have no member table, so their docs come from the completion rows, where the first
// match wins. An unknown owner or name gives an empty doc.
std::string english_doc(std::string_view owner, std::string_view name) {
  if (owner.empty()) {
    for (const CompletionGlobal& row : completion_globals()) {
      if (row.name == name) return std::string(row.doc);
    }
    return {};
  }
  const ApiType* type = api_type_named(owner);
  if (!type) return {};
  std::string doc;
  for (const ApiMember& m : type->members) {
    if (m.name == name) doc = m.doc;  // the last of that name
  }
  return doc;
}

std::vector<ApiEntry> build_entries() {
  size_t count = 0;
  const ApiRow* rows = api_signature_rows(&count);
  std::vector<ApiEntry> entries;
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const ApiRow& row = rows[i];
    ApiEntry entry;
    entry.owner = row.owner;
    // Has to run first: apply_sources searches the parsed parameters and english_doc takes the
    // parsed name.
    parse_signature(row.signature, entry.signature);
    entry.reference = row.reference;
    apply_sources(row.sources, entry.signature);
    entry.doc = english_doc(row.owner, entry.signature.name);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

const std::vector<ApiEntry>& init_api_table() {
  static const std::vector<ApiEntry> entries = build_entries();
  return entries;
}

std::string localised_doc(std::string_view english) {
  if (english.empty()) return {};
  const std::string text(english);
  // tavlo-texts: from the engine interface's docs, which tavlo-texts-runtime lists
  return l10nLookup(l10nHash(text), text.c_str());
}

bool api_signature(std::string_view owner, std::string_view name, Signature& out, bool with_reference) {
  for (const ApiEntry& entry : init_api_table()) {
    // Both parts must match exactly, case included. The first matching entry in row order is
    // returned.
    if (entry.owner != owner || entry.signature.name != name) continue;
    out = entry.signature;
    out.doc = localised_doc(entry.doc);
    // Clears what a reused `out` may hold, so a stored "-" ends as no reference.
    out.reference.clear();
    if (with_reference) {
      const std::string& stored = entry.reference;
      if (stored.empty() || stored == "~") {
        out.reference = help::library().referenceFor(owner, name);
      } else if (stored != "-") {
        out.reference = stored.starts_with('~') ? stored.substr(1) : stored;
      }
    }
    return true;
  }
  return false;
}

}  // namespace tvu::code
