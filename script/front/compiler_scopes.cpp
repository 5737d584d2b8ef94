// Locals, temporaries and captures, and how a name resolves to one of them, to a
// module global, a builtin or engine name, or a module.

#include "script/front/compiler_state.h"

namespace tavlo_script {

// Gives names their slots and chooses the instruction that loads, stores or deletes each one.
// Named locals are numbered from 0 in declaration order and temporaries sit directly above them,
// so a function's locals have to be declared before it takes a temporary; a later declaration
// would get a live temporary's number. Loads, stores and deletes go through resolve, which may add
// a capture to the current function while it looks. Imports write no code: they fill tables that
// later lookups read.
std::uint32_t Compiler::declare_local(Symbol name, const SourceSpan& span) {
  auto found = current->locals.find(name);
  if (found != current->locals.end()) return found->second;
  // Slots run from 0 to 255. One name more is reported and answered with slot 0, unrecorded, so
  // compiling can go on.
  if (current->locals.size() >= kMaxLocals) {
    report_at(DiagnosticCode::too_many_locals, span, symbols.text(name));
    return 0;
  }
  auto slot = static_cast<std::uint32_t>(current->locals.size());
  current->locals.emplace(name, slot);
  // Grows in step with the map, so a name's position here is its slot; finish_function builds the
  // slot names from that.
  current->local_order.push_back(name);
  return slot;
}

std::uint32_t Compiler::new_temp(const SourceSpan& span) {
  // With 3 locals and 2 temporaries live the next slot is 5. Temporaries form a stack, so the last
  // one taken must be the first released.
  const std::uint32_t slot = static_cast<std::uint32_t>(current->locals.size()) + current->temps_in_use;
  if (slot >= kMaxLocals) {
    report_at(DiagnosticCode::too_many_locals, span, "temporary slot above 255");
    return 0;
  }
  current->temps_in_use += 1;
  current->max_temps = std::max(current->max_temps, current->temps_in_use);
  return slot;
}

void Compiler::release_temp() {
  // A new_temp that failed counted nothing, so a release paired with it can find the count at
  // zero; the test keeps it from wrapping.
  if (current->temps_in_use > 0) current->temps_in_use -= 1;
}

void Compiler::collect_locals(const Scope& scope) {
  FunctionState& state = *current;
  for (const Binding& binding : scope.bindings) {
    const Symbol name = binding.name;
    switch (binding.kind) {
      case BindingKind::target:
        // A try block is never compiled, but what it binds stays local so that the
        // rest of the function resolves the same names the same way. A name bound
        // again keeps its slot.
        if (!state.declared_globals.contains(name)) declare_local(name, binding.span);
        break;
      case BindingKind::function:
        // With 256 named locals a def's name is left to resolve elsewhere, unreported.
        if (name == SymbolTable::kEmpty) break;
        if (!state.declared_globals.contains(name) && state.locals.size() < kMaxLocals) {
          declare_local(name, binding.span);
        }
        break;
      // If an assignment came earlier in the bindings, the name already has a slot. It is still a
      // global, because resolve looks at declared_globals before locals.
      case BindingKind::global: state.declared_globals.insert(name); break;
      // Parameters are declared already; imports name modules, and components and
      // handler names bind no slot.
      default: break;
    }
  }
}

// Searches from the inside out and always gives an answer: a name found nowhere becomes a global
// of the function's module, without a diagnostic.
ResolvedName Compiler::resolve(Symbol name) {
  FunctionState* state = current;
  if (auto found = state->comprehension_bindings.find(name); found != state->comprehension_bindings.end()) {
    // named_local stays false, so store_name emits no rebinds for a comprehension variable that
    // shares its name with a captured local.
    return ResolvedName{NameKind::local, found->second, 0, false};
  }
  if (state->declared_globals.contains(name)) {
    return ResolvedName{NameKind::global, 0, global_name(state->module_name, name), false};
  }
  if (auto found = state->locals.find(name); found != state->locals.end()) {
    return ResolvedName{NameKind::local, found->second, 0, true};
  }
  for (FunctionState* outer = state->parent; outer != nullptr; outer = outer->parent) {
    // An enclosing function that declares the name global makes it the module's.
    if (outer->declared_globals.contains(name)) {
      return ResolvedName{NameKind::global, 0, global_name(state->module_name, name), false};
    }
    if (outer->locals.contains(name) || outer->comprehension_bindings.contains(name)) {
      std::vector<Symbol>& captures = state->captures;
      for (std::uint32_t i = 0; i < captures.size(); ++i) {
        if (captures[i] == name) return ResolvedName{NameKind::capture, i, 0, false};
      }
      // Only the function being compiled records the capture. When its parent makes it,
      // emit_make_function loads the name there, and that lookup makes the parent capture it too
      // if the variable lives further out.
      captures.push_back(name);
      return ResolvedName{NameKind::capture, static_cast<std::uint32_t>(captures.size() - 1), 0, false};
    }
    // Tested last, so a comprehension variable of the module body can still be captured by a
    // lambda inside the comprehension.
    if (outer->is_module_body) break;
  }
  if (!module_top_level.contains(name)) {
    if (module_names.contains(name)) return ResolvedName{NameKind::module, 0, symbol_name(name), false};
    if (auto found = aliases.find(name); found != aliases.end()) {
      return ResolvedName{NameKind::module, 0, symbol_name(found->second), false};
    }
    if (auto found = imported.find(name); found != imported.end()) {
      return ResolvedName{NameKind::global, 0, found->second, false};
    }
    // Reaches another module's global without an import: if only module a binds speed at its top
    // level, a read of speed in module b becomes a's speed.
    if (auto found = top_level_owner.find(name); found != top_level_owner.end() && found->second != current_module) {
      return ResolvedName{NameKind::global, 0, global_name(module_symbols[found->second], name), false};
    }
  }
  if (plain_globals.contains(name)) return ResolvedName{NameKind::global, 0, symbol_name(name), false};
  return ResolvedName{NameKind::global, 0, global_name(state->module_name, name), false};
}

// Walks outward as resolve does but adds no capture and interns no name, so callers can ask before
// deciding how to compile a name.
bool Compiler::is_variable(Symbol name) const {
  for (const FunctionState* state = current; state != nullptr; state = state->parent) {
    if (state->comprehension_bindings.contains(name)) return true;
    if (state->declared_globals.contains(name)) return false;
    if (state->locals.contains(name)) return true;
    if (state->is_module_body) break;
  }
  return false;
}

void Compiler::load_name(Symbol name, const SourceSpan& span) {
  SpanScope scope(*this, span);
  ResolvedName resolved = resolve(name);
  switch (resolved.kind) {
    case NameKind::local: emit_u8(Opcode::load_local, resolved.slot); return;
    case NameKind::capture:
      // A 257th capture is refused where the function is made.
      if (resolved.slot > 0xFF) {
        // Keeps the stack one value higher, as a real load would.
        emit(Opcode::load_nil);
      } else {
        emit_u8(Opcode::load_upvalue, resolved.slot);
      }
      return;
    case NameKind::global:
    case NameKind::module:
      if (name == name_dunder_) {
        std::string_view module_text = symbols.text(current->module_name);
        emit_u16(Opcode::load_const, string_constant(module_text == "main" ? "__main__" : module_text));
        return;
      }
      emit_u16(Opcode::load_global, resolved.name);
      return;
  }
}

void Compiler::store_name(Symbol name, const SourceSpan& span) {
  SpanScope scope(*this, span);
  ResolvedName resolved = resolve(name);
  switch (resolved.kind) {
    case NameKind::local:
      emit_u8(Opcode::store_local, resolved.slot);
      if (!resolved.named_local) return;
      // Closures hold copies, so each one that captured this local needs a refresh after the
      // store. If slot 2 holds a def with captures a and b, storing b in slot 1 emits a rebind of
      // closure 2, capture 1, from slot 1.
      for (const ClosureBinding& binding : current->closures) {
        for (std::uint32_t i = 0; i < binding.names.size(); ++i) {
          if (binding.names[i] == name) emit_rebind_upvalue(binding.slot, i, resolved.slot);
        }
      }
      return;
    case NameKind::capture:
      if (resolved.slot > 0xFF) {
        emit(Opcode::pop);
      } else {
        emit_u8(Opcode::store_upvalue, resolved.slot);
      }
      return;
    case NameKind::global:
    case NameKind::module: emit_u16(Opcode::store_global, resolved.name); return;
  }
}

void Compiler::delete_name(Symbol name, const SourceSpan& span) {
  SpanScope scope(*this, span);
  ResolvedName resolved = resolve(name);
  switch (resolved.kind) {
    case NameKind::local: emit_u8(Opcode::delete_local, resolved.slot); return;
    case NameKind::capture: report(DiagnosticCode::not_compiled, "delete target"); return;
    case NameKind::global:
    case NameKind::module: emit_u16(Opcode::delete_global, resolved.name); return;
  }
}

Symbol Compiler::module_target(const Node* node) const {
  const auto* name_node = node_as<NameNode>(node);
  if (name_node == nullptr) return SymbolTable::kEmpty;
  const Symbol name = name_node->name;
  // A local or captured variable hides a module of the same name.
  if (is_variable(name)) return SymbolTable::kEmpty;
  if (!module_top_level.contains(name)) {
    if (module_names.contains(name)) return name;
    if (auto found = aliases.find(name); found != aliases.end()) return found->second;
  }
  if (namespaces.contains(name)) return name;
  return SymbolTable::kEmpty;
}

void Compiler::enter_import(const Node* statement) {
  auto is_importable = [this](Symbol module) {
    return module_names.contains(module) || namespaces.contains(module);
  };
  if (const auto* node = node_as<ImportNode>(statement)) {
    for (const ImportName& item : node->names) {
      // An unknown module is passed over without a diagnostic here, and its name resolves as if it
      // had not been imported.
      if (item.name == SymbolTable::kEmpty || !is_importable(item.name)) continue;
      aliases[item.alias != SymbolTable::kEmpty ? item.alias : item.name] = item.name;
    }
  } else if (const auto* node = node_as<FromImportNode>(statement)) {
    const bool tavlo = node->module == tavlo_module_;
    if (!tavlo && !is_importable(node->module)) return;
    for (const ImportName& item : node->names) {
      if (item.name == SymbolTable::kEmpty) continue;
      Symbol bound = item.alias != SymbolTable::kEmpty ? item.alias : item.name;
      // After from a import b as c, c maps to the global b of module a; a member of the tavlo
      // module maps to its plain name instead.
      imported[bound] = tavlo ? symbol_name(item.name) : global_name(node->module, item.name);
    }
  }
}

}  // namespace tavlo_script
