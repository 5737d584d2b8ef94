// Components: declared with `component`, or implied by dict displays assigned to an
// entity's attribute (e.Stats = {"hp": 3}) wherever that happens in the package.

#include <algorithm>
#include <string>

#include "script/front/compiler_state.h"

namespace tavlo_script {
namespace {

struct NamedType {
  std::string_view name;
  FieldType type;
};

// Annotations that stand alone as a name. list and dict are missing because they need a subscript,
// so a bare `list` is refused.
constexpr NamedType kPlainFieldTypes[] = {
    {"int", FieldType::integer},      {"float", FieldType::number},     {"bool", FieldType::boolean},
    {"str", FieldType::string},       {"Entity", FieldType::entity},    {"Vector2", FieldType::vector2},
    {"Vector2i", FieldType::vector2i}, {"Vector3", FieldType::vector3}, {"Vector3i", FieldType::vector3i},
    {"Vector4", FieldType::vector4},  {"Vector4i", FieldType::vector4i}, {"Color", FieldType::color},
};

bool is_container(FieldType type) { return type == FieldType::list || type == FieldType::dict; }

// The type a dict entry's value gives its field: literals by kind, a unary operator
// by its operand; nothing else (None included) has one.
bool value_type(const Node* value, FieldType* type) {
  // For -2.5 the recursion reaches 2.5 and gives number.
  if (const auto* unary = node_as<UnaryNode>(value)) return value_type(unary->operand, type);
  if (node_as<StringNode>(value) != nullptr) {
    *type = FieldType::string;
    return true;
  }
  const auto* literal = node_as<LiteralNode>(value);
  if (literal == nullptr) return false;
  switch (literal->value.tag) {
    case Tag::boolean: *type = FieldType::boolean; return true;
    case Tag::integer: *type = FieldType::integer; return true;
    case Tag::number: *type = FieldType::number; return true;
    // The output is left untouched here, so the caller must go by the returned flag and not by the
    // type.
    default: return false;
  }
}

}  // namespace

// Writes the field only on success and keeps its name. It calls itself for the parts of a
// container: list[int] gives list with integer items, and dict[str, float] gives dict with number
// values and string keys. For other types the last two members are only fillers.
bool Compiler::field_type_of(const Node* annotation, ComponentFieldDef* field) const {
  if (const auto* name = node_as<NameNode>(annotation)) {
    std::string_view text = symbols.text(name->name);
    for (const NamedType& plain : kPlainFieldTypes) {
      if (plain.name != text) continue;
      *field = ComponentFieldDef{field->name, plain.type, FieldType::integer, FieldType::string};
      return true;
    }
    return false;
  }
  const auto* subscript = node_as<SubscriptNode>(annotation);
  const auto* container = subscript != nullptr ? node_as<NameNode>(subscript->object) : nullptr;
  if (container == nullptr) return false;
  std::string_view text = symbols.text(container->name);
  ComponentFieldDef inner{};
  if (text == "list") {
    // Containers do not nest: list[list[int]] passes the inner call but is refused here.
    if (!field_type_of(subscript->index, &inner) || is_container(inner.type)) return false;
    *field = ComponentFieldDef{field->name, FieldType::list, inner.type, FieldType::string};
    return true;
  }
  // The two types between the brackets arrive as one tuple, so dict[int] has no pair and fails.
  const auto* pair = node_as<TupleNode>(subscript->index);
  if (text != "dict" || pair == nullptr || pair->items.count != 2) return false;
  ComponentFieldDef key{};
  if (!field_type_of(pair->items[0], &key) || is_container(key.type)) return false;
  if (!field_type_of(pair->items[1], &inner) || is_container(inner.type)) return false;
  *field = ComponentFieldDef{field->name, FieldType::dict, inner.type, key.type};
  return true;
}

// Works in steps that must keep their order: declared components first, then dicts bound to
// top-level names, then the scan for implied components, and last their registration. Declared
// ones enter component_index first, which is why an implied one of the same name is dropped.
void Compiler::collect_components(const std::vector<PackageModule>& modules) {
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].node == nullptr) continue;
    // report_at stamps diagnostics with current_module, so it has to follow the loop; it goes back
    // to 0 afterwards.
    current_module = static_cast<std::uint16_t>(i);
    for (const Node* statement : modules[i].node->body) {
      const auto* declared = node_as<ComponentNode>(statement);
      // The first declaration of a name in package order wins, and later ones are skipped without
      // a diagnostic here.
      if (declared == nullptr || declared->name == SymbolTable::kEmpty || component_index.contains(declared->name)) {
        continue;
      }
      ComponentDef component;
      component.name = symbol_name(declared->name);
      for (const ComponentField& field : declared->fields) {
        ComponentFieldDef def{};
        def.name = symbol_name(field.name);
        if (!field_type_of(field.annotation, &def)) {
          report_at(DiagnosticCode::invalid_component_field_type, field.span, symbols.text(field.name));
          // Only the bad field is left out. The component is still registered with its remaining
          // fields.
          continue;
        }
        component.fields.push_back(def);
      }
      // The index is the size before the push, so these two lines must stay in this order.
      component_index.emplace(declared->name, static_cast<std::uint32_t>(module.components.size()));
      module.components.push_back(std::move(component));
    }
  }
  current_module = 0;

  for (const PackageModule& package_module : modules) {
    if (package_module.node == nullptr) continue;
    for (const Node* statement : package_module.node->body) {
      const auto* assignment = node_as<AssignNode>(statement);
      if (assignment == nullptr || assignment->targets.count != 1) continue;
      const auto* name = node_as<NameNode>(assignment->targets[0]);
      const auto* dict = node_as<DictNode>(assignment->value);
      // Gathered over all modules before the scan, so `e.Stats = BASE` finds BASE even when a
      // later module binds it. If a name is bound to several dicts, the first one stays.
      if (name != nullptr && dict != nullptr) dict_bindings_.emplace(name->name, dict);
    }
  }
  for (const PackageModule& package_module : modules) {
    if (package_module.node == nullptr) continue;
    for (const Node* statement : package_module.node->body) scan_for_components(statement);
  }

  std::vector<std::pair<std::string_view, Symbol>> names;
  for (const auto& [name, candidate] : component_candidates_) names.emplace_back(symbols.text(name), name);
  // Sorted by text, so that the indices of implied components depend on their names and not on the
  // order in which the map yields them.
  std::sort(names.begin(), names.end());
  for (const auto& [text, name] : names) {
    const ImpliedComponent& candidate = component_candidates_[name];
    const bool untyped = std::any_of(candidate.fields.begin(), candidate.fields.end(),
                                     [](const ImpliedField& field) { return !field.typed; });
    // A candidate needs at least one field, a type for every field and no conflict. One whose only
    // display is {"target": None} has an untyped field and gives no component.
    if (component_index.contains(name) || candidate.mixed || candidate.fields.empty() || untyped) continue;
    ComponentDef component;
    component.name = symbol_name(name);
    for (const ImpliedField& field : candidate.fields) {
      component.fields.push_back(ComponentFieldDef{symbol_name(field.name), field.type, FieldType::integer,
                                                   FieldType::string});
    }
    component_index.emplace(name, static_cast<std::uint32_t>(module.components.size()));
    module.components.push_back(std::move(component));
  }
}

// Visits the whole tree below a statement, so assignments inside defs and nested blocks count too.
void Compiler::scan_for_components(const Node* node) {
  if (const auto* assignment = node_as<AssignNode>(node)) {
    const DictNode* dict = node_as<DictNode>(assignment->value);
    if (const auto* name = node_as<NameNode>(assignment->value)) {
      auto bound = dict_bindings_.find(name->name);
      if (bound != dict_bindings_.end()) dict = bound->second;
    }
    if (dict != nullptr) {
      for (const Node* target : assignment->targets) {
        const auto* attribute = node_as<AttributeNode>(target);
        // `e.Stats = {...}` is taken, but `a.b.Stats = {...}` is not, because its object is itself
        // an attribute.
        if (attribute != nullptr && node_as<AttributeNode>(attribute->object) == nullptr) {
          take_dict_fields(attribute->attribute, dict);
        }
      }
    }
  }
  for_each_child(node, [this](const Node* child) { scan_for_components(child); });
}

// Merges one display into what earlier ones gave the same component. {"hp": 3} followed by {"hp":
// 4, "mp": 1.5} gives hp as integer and mp as number. Fields keep the order of their first
// appearance.
void Compiler::take_dict_fields(Symbol component, const DictNode* dict) {
  ImpliedComponent& candidate = component_candidates_[component];
  for (std::uint32_t i = 0; i < dict->keys.count; ++i) {
    const auto* key = node_as<StringNode>(dict->keys[i]);
    if (key == nullptr) {
      // A key that is not a string literal cannot name a field, and it rules out the whole
      // candidate.
      candidate.mixed = true;
      continue;
    }
    FieldType type = FieldType::integer;
    const bool typed = value_type(dict->values[i], &type);
    // The size serves as the new field's position and is stored only if the key is new.
    auto [position, added] = candidate.positions.emplace(key->text, candidate.fields.size());
    if (added) {
      candidate.fields.push_back(ImpliedField{key->text, type, typed});
      continue;
    }
    ImpliedField* field = &candidate.fields[position->second];
    // A field first seen without a type, as in {"hp": None}, takes it from a later display. A
    // later untyped value leaves a known type as it is.
    if (!field->typed) {
      field->type = type;
      field->typed = typed;
    } else if (typed && field->type != type) {
      // Types must match exactly: hp as 3 in one place and 2.5 in another is a conflict.
      candidate.mixed = true;
    }
  }
}

// Compiles a function with one parameter per field that returns a dict of them, then, in the
// module body, the code that stores this function under the component's name.
void Compiler::compile_component_maker(const ComponentNode* node) {
  // Components are taken from module bodies only; one nested elsewhere is no component.
  if (!current->is_module_body || node->name == SymbolTable::kEmpty) return;
  std::vector<const ComponentField*> fields;
  for (const ComponentField& field : node->fields) {
    const bool repeated = std::any_of(fields.begin(), fields.end(),
                                      [&](const ComponentField* seen) { return seen->name == field.name; });
    // Of fields with the same name only the first becomes a parameter.
    if (!repeated) fields.push_back(&field);
  }
  // Every field is a parameter with a default and a local, both counted in one
  // byte. A component that wide has no row in the engine either, so it gets no
  // maker rather than a diagnostic of its own.
  if (fields.size() > 0xFF) return;

  FunctionState state;
  const auto index = static_cast<std::uint32_t>(module.functions.size());
  module.functions.emplace_back();
  state.parent = current;
  state.function_index = index;
  state.module_name = current->module_name;
  current = &state;
  std::vector<std::uint32_t> slots;
  // The parameters are the first locals declared, in field order, and the defaults are pushed in
  // that same order below.
  for (const ComponentField* field : fields) slots.push_back(declare_local(field->name, field->span));
  // The dict stays on the stack below each key and value until it is returned.
  emit_u16(Opcode::build_dict, 0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A field without a default that the call leaves out is left out of the dict, so
    // the component keeps its type's zero value rather than None.
    std::size_t skip = SIZE_MAX;
    // The test looks only at the value, so passing None explicitly to such a field also leaves it
    // out.
    if (fields[i]->default_value == nullptr) {
      emit_u8(Opcode::load_local, slots[i]);
      emit(Opcode::load_nil);
      emit(Opcode::compare_is_not);
      skip = emit_jump(Opcode::jump_if_false);
    }
    emit_u16(Opcode::load_const, string_constant(symbols.text(fields[i]->name)));
    emit_u8(Opcode::load_local, slots[i]);
    emit_u8(Opcode::dict_insert, 0);
    if (skip != SIZE_MAX) patch_jump(skip);
  }
  emit(Opcode::return_);
  finish_function(state, symbol_name(node->name), static_cast<std::uint32_t>(fields.size()), node->span.line);
  // Back in the module body, so the default expressions are evaluated there when the declaration
  // runs, not at each call of the maker.
  current = state.parent;

  for (const ComponentField* field : fields) {
    if (field->default_value != nullptr) {
      compile_expression(field->default_value);
    } else {
      // This nil is what the maker's own test recognises as an argument left out.
      emit(Opcode::load_nil);
    }
  }
  emit_make_function_op(index, static_cast<std::uint32_t>(fields.size()), 0);
  // Always the declaring module's own global, even where another module owns the name.
  emit_u16(Opcode::store_global, global_name(current->module_name, node->name));
}

}  // namespace tavlo_script
