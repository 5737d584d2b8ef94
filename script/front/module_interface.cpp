/*
 * Builds a module's public description from its syntax tree and its source text. One pass over the
 * top-level statements gathers the names they bind; a second turns components, public functions
 * and valid settings into interface entries. Annotations and defaults are cut from the source by
 * their spans, so the source must be the very text that was parsed. The gathered names and the
 * partly filled interface then go to scan_module_usage, which has to run last.
 */
#include "script/front/module_interface.h"

#include "script/front/settings.h"
#include "script/front/usage_scan.h"

namespace tavlo_script {
namespace {

// The bytes a node was parsed from, cut at the end of the source.
std::string_view source_text(std::string_view source, const Node* node) {
  // The offset must be tested because substr throws when it is past the end; a length that is too
  // long is simply cut.
  if (node == nullptr || node->span.offset >= source.size()) return {};
  return source.substr(node->span.offset, node->span.length);
}

// "move(dx, dy: float = 0, wrap=False) -> bool", annotations and defaults as written.
std::string signature_text(const FunctionNode& function, std::string_view source, const SymbolTable& symbols) {
  std::string signature(symbols.text(function.name));
  signature += '(';
  for (std::uint32_t i = 0; i < function.params.count; ++i) {
    const Parameter& parameter = function.params[i];
    if (i > 0) signature += ", ";
    signature += symbols.text(parameter.name);
    if (parameter.annotation != nullptr) {
      signature += ": ";
      signature += source_text(source, parameter.annotation);
    }
    if (parameter.default_value != nullptr) {
      // An annotated parameter gets spaces around its equals sign and a bare one does not, as is
      // usual in Python style.
      signature += parameter.annotation != nullptr ? " = " : "=";
      signature += source_text(source, parameter.default_value);
    }
  }
  signature += ')';
  if (function.returns != nullptr) {
    signature += " -> ";
    signature += source_text(source, function.returns);
  }
  return signature;
}

// The comment after a setting on its own line, without the "#" and surrounding blanks.
std::string setting_label(const SourceSpan& span, std::string_view source) {
  // Added in 64 bits so that a large offset plus a length cannot wrap.
  const std::uint64_t end = std::uint64_t{span.offset} + span.length;
  if (end >= source.size()) return {};
  std::string_view rest = source.substr(end);
  rest = rest.substr(0, rest.find('\n'));
  // The search starts after the setting, so a "#" inside the setting itself is not taken for the
  // comment. Only the first one is cut off: a rest of " # speed # fast" gives "speed # fast".
  const std::size_t hash = rest.find('#');
  if (hash == std::string_view::npos) return {};
  rest.remove_prefix(hash + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  return std::string(rest);
}

// Only statements directly in the module body count: a later binding of the same
// name to a dict or string replaces the earlier one, anything else removes nothing.
TopLevelNames collect_top_level_names(const ModuleNode& module, const SymbolTable& symbols) {
  TopLevelNames names;
  for (const Node* statement : module.body) {
    if (const auto* function = node_as<FunctionNode>(statement)) {
      names.defined.insert(function->name);
    } else if (const auto* component = node_as<ComponentNode>(statement)) {
      names.defined.insert(component->name);
    } else if (const auto* assignment = node_as<AssignNode>(statement)) {
      // A chained assignment such as a = b = {} records the same value under both names. Targets
      // that are not plain names, such as attributes, are passed over.
      for (const Node* target : assignment->targets) {
        const auto* name = node_as<NameNode>(target);
        if (name == nullptr) continue;
        names.defined.insert(name->name);
        if (const auto* dict = node_as<DictNode>(assignment->value)) names.dicts[name->name] = dict;
        if (const auto* text = node_as<StringNode>(assignment->value)) {
          names.strings[name->name] = symbols.text(text->text);
        }
      }
    }
  }
  return names;
}

InterfaceComponent declared_component(const ComponentNode& component, std::string_view source,
                                      const SymbolTable& symbols) {
  InterfaceComponent out{std::string(symbols.text(component.name)), {}};
  for (const ComponentField& field : component.fields) {
    std::string type = field.annotation != nullptr ? std::string(source_text(source, field.annotation)) : "any";
    out.fields.push_back(InterfaceField{std::string(symbols.text(field.name)), std::move(type)});
  }
  return out;
}

}  // namespace

ModuleInterface extract_interface(const ModuleNode* module, std::string_view source, const SymbolTable& symbols) {
  ModuleInterface interface;
  if (module == nullptr) return interface;
  // kEmpty stands for no docstring and leaves doc empty.
  if (module->docstring != SymbolTable::kEmpty) interface.doc = clean_docstring(symbols.text(module->docstring));

  // Not complete yet: the loop below still adds the declared components, and only the scan at the
  // end reads the result.
  TopLevelNames names = collect_top_level_names(*module, symbols);
  for (const Node* statement : module->body) {
    if (const auto* component = node_as<ComponentNode>(statement)) {
      interface.components.push_back(declared_component(*component, source, symbols));
      names.declared_components.insert(symbols.text(component->name));
      continue;
    }
    if (const auto* function = node_as<FunctionNode>(statement)) {
      std::string_view name = symbols.text(function->name);
      // A leading underscore marks a function as private. It gets no entry here, but its name is
      // already among the defined ones given to the scan. The test for an empty name must come
      // first, since front() needs a character.
      if (name.empty() || name.front() == '_') continue;
      std::string doc = function->docstring != SymbolTable::kEmpty ? clean_docstring(symbols.text(function->docstring))
                                                                   : std::string();
      interface.functions.push_back(
          InterfaceFunction{std::string(name), signature_text(*function, source, symbols), std::move(doc)});
      continue;
    }
    Setting setting;
    DiagnosticCode code{};
    SourceSpan span;
    // Ordinary statements and faulty settings are both skipped. code and span only satisfy the
    // call; they are dropped because nothing is reported from here.
    if (read_setting(statement, symbols, setting, code, span) != SettingRead::setting) continue;
    interface.settings.push_back(InterfaceSetting{std::string(symbols.text(setting.name)),
                                                  static_cast<std::uint8_t>(setting.kind), setting.min, setting.max,
                                                  setting.step, setting.default_value,
                                                  setting_label(setting.span, source)});
  }

  // Needs declared_components in full, and anything it appends to the components has to follow the
  // declared ones.
  scan_module_usage(*module, symbols, names, interface);
  return interface;
}

}  // namespace tavlo_script
