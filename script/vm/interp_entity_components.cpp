// The component instructions: a component of an entity, a field of it, and the
// test whether an entity carries one, all answered by the host. A value that is
// not an entity falls back to attribute access, and a failure then says why. A
// destroyed entity is not an error: scripts routinely hold entities that vanish
// during the tick, so using one warns and gives nil.

#include "script/vm/argument_checks.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

bool VM::exec_entity_component(Opcode op, std::uint32_t operand, Failure* failure) {
  const auto component = static_cast<std::uint16_t>(operand & 0xFFFF);
  const auto field = static_cast<std::uint8_t>((operand >> 16) & 0xFF);
  const ComponentDef& def = module_.components[component];
  const Value e = stack_.back();
  stack_.pop_back();
  Value v;
  if (op == Opcode::store_field) {
    v = stack_.back();
    stack_.pop_back();
  }

  if (!e.is_entity() && op != Opcode::has_component) {
    const std::string_view component_name = name_text(def.name);
    Value x;
    bool ok = load_attribute(e, component_name, &x, failure);
    if (ok && op == Opcode::load_field) {
      const Value holder = x;
      ok = load_attribute(holder, name_text(def.fields[field].name), &x, failure);
    }
    if (ok && op == Opcode::store_field) ok = store_attribute(x, name_text(def.fields[field].name), v, failure);
    if (!ok) {
      failure->message += " (" + to_string(e) + " is not an entity, so '" + std::string(component_name) +
                          "' is not its component)";
      return false;
    }
    if (op != Opcode::store_field) stack_.push_back(x);
    return true;
  }
  if (!host) return fail(failure, RuntimeErrorKind::not_implemented_error, "no engine is attached");
  if (!e.is_entity()) return fail(failure, RuntimeErrorKind::type_error, to_string(e) + " is not an entity");

  if (!host->alive(e.e)) {
    if (op == Opcode::has_component) {
      stack_.push_back(Value::boolean(false));
      return true;
    }
    warn("using a component of an entity that isn't there");
    if (op != Opcode::store_field) stack_.push_back(Value{});
    return true;
  }

  switch (op) {
    case Opcode::load_component: {
      if (!host->has_component(e.e, component)) {
        return fail(failure, RuntimeErrorKind::attribute_error, "entity has no " + std::string(name_text(def.name)));
      }
      ComponentObj* handle = heap_.new_component(e.e, component, false);
      if (!handle) return detail::fail_frame_budget(failure);
      stack_.push_back(Value::object(handle));
      return true;
    }
    case Opcode::has_component:
      stack_.push_back(Value::boolean(host->has_component(e.e, component)));
      return true;
    case Opcode::load_field: {
      Value out;
      const std::uint64_t refusals = heap_.frame_refusals();
      if (!host->get_field(e.e, component, field, &out)) {
        if (host_lacked_room(refusals)) return detail::fail_frame_budget(failure);
        return fail(failure, RuntimeErrorKind::attribute_error, "no such component field");
      }
      stack_.push_back(out);
      return true;
    }
    default: {  // store_field: the host copies what it keeps, so v is not escaped
      if (host->set_field(e.e, component, field, v)) return true;
      std::string pending;
      if (host->take_error(&pending)) return fail(failure, RuntimeErrorKind::overflow_error, std::move(pending));
      return fail(failure, RuntimeErrorKind::type_error, "cannot store that in this component field");
    }
  }
}

}  // namespace tavlo_script
