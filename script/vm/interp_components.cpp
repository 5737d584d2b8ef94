// Components and fields of engine entities, deletion and assertions.

#include "script/vm/argument_checks.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

bool VM::exec_component(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::load_component:
    case Opcode::load_field:
    case Opcode::store_field:
    case Opcode::has_component: return exec_entity_component(op, operand, failure);

    case Opcode::delete_global:
      erase_global(name_text(operand));
      return true;

    case Opcode::delete_local:
      // Locals hold no counted references, so nothing is released.
      locals_[frames_.back().locals_base + operand] = Value{};
      return true;

    case Opcode::delete_attr: {
      const Value v = stack_.back();
      stack_.pop_back();
      const std::string_view name = name_text(operand);
      if (!v.is_entity()) {
        return fail(failure, RuntimeErrorKind::type_error,
                    "cannot delete '" + std::string(name) + "' from " + to_string(v));
      }
      if (!host) return fail(failure, RuntimeErrorKind::not_implemented_error, "no engine is attached");
      if (!host->alive(v.e)) {
        // Scripts often hold entities that vanished during the frame; that is
        // worth a warning, not a stop.
        warn("deleting '" + std::string(name) + "' from an entity that isn't there");
        return true;
      }
      // Deleting an entity attribute sets it to nil; the engine decides what that means.
      host->set_attr(v.e, name, Value{});
      return true;
    }

    case Opcode::assert_: {
      const Value v = stack_.back();
      stack_.pop_back();
      if (!truthy(v)) return fail(failure, RuntimeErrorKind::assertion_error, "assertion failed");
      return true;
    }

    case Opcode::assert_message: {
      const Value message = stack_.back();
      stack_.pop_back();
      return fail(failure, RuntimeErrorKind::assertion_error, to_string(message));
    }

    default: return detail::fail_not_implemented(failure, opcode_name(op));
  }
}

}  // namespace tavlo_script
