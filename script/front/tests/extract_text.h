#pragma once
// Parses a source text, extracts its interface and renders parts of it compactly
// ("Stats{hp:int,tag:any}", "draw.rect|world") for table-driven tests.

#include <string>
#include <utility>

#include "script/front/module_interface.h"
#include "script/front/tests/parse_text.h"

namespace tavlo_script::test {

// The source is kept alive with the tree, since spans index into it.
struct Extracted {
  std::string source;
  Parsed parsed;
  ModuleInterface interface;

  explicit Extracted(std::string text)
      : source(std::move(text)), parsed(source), interface(extract_interface(parsed.module(), source, parsed.symbols)) {}

  std::string components() const {
    std::string out;
    for (const InterfaceComponent& component : interface.components) {
      if (!out.empty()) out += ' ';
      out += component.name + "{";
      for (std::size_t i = 0; i < component.fields.size(); ++i) {
        if (i > 0) out += ',';
        out += component.fields[i].name + ":" + component.fields[i].type;
      }
      out += "}";
    }
    return out;
  }
  std::string uses() const { return joined(interface.uses); }
  std::string storage() const { return joined(interface.storage); }

  static std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : "|") + text;
    return out;
  }
};

}  // namespace tavlo_script::test
