// Attributes of the values that stand for things of the engine: entities, the
// components they carry, engine handles (input devices, buttons, collections) and
// the members of engine values such as buffers. A vector's or colour's lanes are
// plain values, read before this (attributes.cpp); everything else is asked of
// the host, and with none attached an entity answers NotImplementedError.

#include "script/vm/argument_checks.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

// Loads and stores attributes by branching on what the receiver is: an entity, a component handle,
// an engine value or a native handle. The host supplies entity and component values, while members
// of engine values and native handles are first found in the registry, whose row index serves as
// the member's number. Functions come back as bound methods and nested natives as further handles,
// so a dotted path resolves one step per load. Loads that ask the host note the heap's refusal
// count beforehand, which keeps a full frame region from being reported as a missing attribute.
bool no_engine(VM::Failure* failure) {
  return fail(failure, RuntimeErrorKind::not_implemented_error, "no engine is attached");
}

// A key, mouse button or gamepad button by name under the device that has it; -1
// for any other name or receiver.
int button_index(Receiver receiver, std::string_view name) {
  switch (receiver) {
    case Receiver::keyboard: return NativeRegistry::keyboard_index(name);
    case Receiver::mouse: return NativeRegistry::mouse_button_index(name);
    case Receiver::gamepads: return NativeRegistry::gamepad_button_index(name);
    default: return -1;
  }
}

// The position of the field of that name in a component definition, or -1.
int component_field(const Module& module, const ComponentDef& def, std::string_view name) {
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    // A field's name is an index into the module's names, so it is bounds-checked before it is
    // used.
    const std::uint32_t field = def.fields[i].name;
    if (field < module.names.size() && module.names[field] == name) return static_cast<int>(i);
  }
  return -1;
}

// What a component handle names: the component's name and, for a script
// component, the position of the field asked for (-1 when it has none).
struct FieldTarget {
  std::string component;
  int field = -1;
};

FieldTarget field_target(const VM& vm, const ComponentObj& handle, std::string_view name) {
  // This test must come first: a dynamic handle is made with component number 0, which would
  // otherwise select the module's first definition.
  if (handle.dynamic) return {std::string(vm.name_text(handle.name)), -1};
  const auto& components = vm.module().components;
  // The position -1 keeps callers from asking the host for a field, so such a handle ends in
  // no_such_field.
  if (handle.component >= components.size()) return {"?", -1};
  const ComponentDef& def = components[handle.component];
  return {std::string(vm.name_text(def.name)), component_field(vm.module(), def, name)};
}

// Tells the engine which entity asked for a field its component lacks, then fails.
bool no_such_field(Host* host, const ComponentObj& handle, std::string_view name, const FieldTarget& target,
                   VM::Failure* failure) {
  const std::string field(name);
  if (host) host->error_for_entity(handle.entity, "No field '" + field + "' in component '" + target.component + "'.");
  // Only a dynamic component is named in the script's failure; the host's message above names
  // either kind.
  return fail(failure, RuntimeErrorKind::attribute_error,
              "no field '" + field + "' on " + (handle.dynamic ? target.component : "this component"));
}

}  // namespace

// The receiver must be an entity or an object of kind engine, component or native: past the entity
// branch the object pointer is used without a null test, and the default case casts to NativeObj.
bool VM::load_engine_attribute(const Value& object, std::string_view name, Value* out, Failure* failure) {
  const auto& rows = registry_.rows();
  auto bound_member = [&](std::int32_t row) {
    MethodObj* method = heap_.new_method(object, static_cast<std::uint16_t>(row), false);
    if (!method) return detail::fail_frame_budget(failure);
    // Marks the number as a registry row; methods of strings and containers are made by the same
    // new_method call, but with numbers from the method table.
    method->engine = 1;
    *out = Value::object(method);
    return true;
  };

  if (object.is_entity()) {
    if (!host) return no_engine(failure);
    const bool alive = host->alive(object.e);
    // Taken before the host is asked, so that host_lacked_room can compare against it if the read
    // fails.
    const std::uint64_t refusals = heap_.frame_refusals();
    if (alive && host->get_attr(object.e, name, out)) return true;
    // Has to precede the fallbacks below, or a read that failed for lack of room would go on to be
    // treated as an unknown name.
    if (host_lacked_room(refusals)) return detail::fail_frame_budget(failure);
    const int member = registry_.find_member(Receiver::entity, name);
    const bool function = member >= 0 && rows[member].kind == NativeKind::function;
    // A function member still binds on a vanished entity; another name warns and yields a default
    // Value, and the load succeeds so the script keeps running.
    if (!alive && !function) {
      // Scripts routinely hold entities that vanished during the tick.
      warn("reading '" + std::string(name) + "' on an entity that isn't there");
      *out = Value{};
      return true;
    }
    // Past this line the entity is alive, so markers and dynamic components are looked up on live
    // entities only. The order also decides clashes: a host attribute wins over a function, a
    // function over a marker, and a marker over a dynamic component.
    if (function) return bound_member(member);
    bool flag = false;
    if (host->marker_value(object.e, name, &flag)) {
      *out = Value::boolean(flag);
      return true;
    }
    if (host->has_dynamic(object.e, name)) {
      // The handle keeps the name as a string index, not as text. The index 0xFFFFFFFF means none
      // could be given, and it is reported like a failed allocation.
      const std::uint32_t index = string_index(name);
      ComponentObj* handle = index == 0xFFFFFFFFu ? nullptr : heap_.new_component(object.e, 0, false);
      if (!handle) return detail::fail_frame_budget(failure);
      handle->dynamic = 1;
      handle->name = index;
      *out = Value::object(handle);
      return true;
    }
    return fail(failure, RuntimeErrorKind::attribute_error, "entity has no attribute '" + std::string(name) + "'");
  }

  Object* o = object_of(object);
  switch (o->kind) {
    case ObjectKind::engine: {  // a vector's or colour's lanes were read before coming here
      const std::int32_t type = static_cast<EngineObj*>(o)->type;
      // The type is a row index, and that row's result_receiver says under which receiver the
      // members are filed. A row yielding global is treated as having no members.
      if (type >= 0 && static_cast<std::size_t>(type) < rows.size() && rows[type].result_receiver != Receiver::global) {
        const int member = registry_.find_member(rows[type].result_receiver, name);
        if (member >= 0) return bound_member(member);
      }
      return fail(failure, RuntimeErrorKind::attribute_error,
                  inspect_type_name(object) + " object has no attribute '" + std::string(name) + "'");
    }

    case ObjectKind::component: {
      const auto& handle = *static_cast<ComponentObj*>(o);
      const FieldTarget target = field_target(*this, handle, name);
      const std::uint64_t refusals = heap_.frame_refusals();
      // A dynamic component is read by component and field name, a script component by its number
      // and field position.
      if (handle.dynamic) {
        if (host && host->get_dynamic(handle.entity, target.component, name, out)) return true;
        if (host_lacked_room(refusals)) return detail::fail_frame_budget(failure);
      } else if (target.field >= 0 && host) {
        if (host->get_field(handle.entity, handle.component, static_cast<std::uint8_t>(target.field), out)) return true;
        if (host_lacked_room(refusals)) return detail::fail_frame_budget(failure);
        // The field exists; the entity went away after the handle was taken.
        if (!host->alive(handle.entity)) {
          warn("using a component of an entity that isn't there");
          *out = Value{};
          return true;
        }
      }
      // Reached by an unknown field, a missing host, a dynamic read that failed with room to
      // spare, or a field the host would not read although its entity is alive.
      return no_such_field(host, handle, name, target, failure);
    }

    default: {  // a native handle
      const NativeRef parent = static_cast<NativeObj*>(o)->ref;
      const bool known = parent.row >= 0 && static_cast<std::size_t>(parent.row) < rows.size();
      auto engine_has_no = [&] {
        return fail(failure, RuntimeErrorKind::attribute_error,
                    "the engine has no '" + std::string(known ? rows[parent.row].name : "?") + "." + std::string(name) +
                        "'");
      };
      if (!known) return engine_has_no();
      const int member = registry_.find_child(parent.row, name);
      if (member < 0) {
        // Buttons are not children in the registry, so a name with no child row is tried in the
        // table of the device this parent yields. If that table gives 5, the handle gets the
        // shared button row with 5 as its index, plus the parent's row to tell which device it
        // belongs to.
        const Receiver yields = rows[parent.row].result_receiver;
        const int button = button_index(yields, name);
        const std::int32_t button_row = engine_types_[EngineType::button];
        if (button < 0 || button_row < 0) return engine_has_no();
        *out = native_handle(button_row, button, parent.row, parent.a, -1);
        if (out->is_nil()) return engine_has_no();
        return true;
      }
      const NativeEntry& entry = rows[member];
      // Only a property whose result is global is read at once. A function, or a property that
      // yields another receiver, becomes a handle for the next step, with the parent's values
      // passed along.
      if (entry.kind != NativeKind::property || entry.result_receiver != Receiver::global) {
        *out = native_handle(member, parent.a, parent.row, parent.c, parent.d);
        if (out->is_nil()) return engine_has_no();
        return true;
      }
      std::string error;
      const std::uint64_t refusals = heap_.frame_refusals();
      if (host && host->read_native(parent, member, out, &error)) return true;
      // Tested before the error text is used, so exhaustion is reported as the frame-budget
      // failure and not as an attribute error.
      if (host && host_lacked_room(refusals, error)) return detail::fail_frame_budget(failure);
      if (!host || error.empty()) return engine_has_no();
      return fail(failure, RuntimeErrorKind::attribute_error, std::move(error));
    }
  }
}

// Takes the same receivers as the load, but an object of kind engine has no case here and is
// refused at the end.
bool VM::store_engine_attribute(const Value& object, std::string_view name, const Value& value, Failure* failure) {
  const auto& rows = registry_.rows();
  // Used once a store has failed: an error the host holds pending replaces the given message and
  // is raised as an overflow error.
  auto pending_or = [&](RuntimeErrorKind kind, std::string message) {
    std::string pending;
    if (host && host->take_error(&pending)) return fail(failure, RuntimeErrorKind::overflow_error, std::move(pending));
    return fail(failure, kind, std::move(message));
  };

  if (object.is_entity()) {
    if (!host) return no_engine(failure);
    // A store to a vanished entity drops the value with a warning and counts as success.
    if (!host->alive(object.e)) {
      warn("setting '" + std::string(name) + "' on an entity that isn't there");
      return true;
    }
    // An existing attribute gets the value first; declaring a new component or marker is tried
    // only when the host refuses that.
    if (host->set_attr(object.e, name, value)) return true;
    // A dict or set becomes a dynamic component of that name, a bool a marker.
    const bool declarable = value.is_bool() || object_of(value, ObjectKind::dict);
    std::string error;
    if (declarable && host->declare_dynamic(object.e, name, value, &error)) return true;
    if (!error.empty()) return pending_or(RuntimeErrorKind::attribute_error, std::move(error));
    return pending_or(RuntimeErrorKind::attribute_error, "cannot set '" + std::string(name) + "' on an entity");
  }

  Object* o = object_of(object);
  switch (o->kind) {
    case ObjectKind::component: {
      const auto& handle = *static_cast<ComponentObj*>(o);
      const FieldTarget target = field_target(*this, handle, name);
      if (host && handle.dynamic && host->set_dynamic(handle.entity, target.component, name, value)) return true;
      // A dynamic handle has field -1, so a failed set_dynamic never falls into this positional
      // store.
      if (host && target.field >= 0 &&
          host->set_field(handle.entity, handle.component, static_cast<std::uint8_t>(target.field), value)) {
        return true;
      }
      // Asked before the cause is worked out below, since a pending host error is more exact than
      // the generic type error.
      std::string pending;
      if (host && host->take_error(&pending)) return fail(failure, RuntimeErrorKind::overflow_error, std::move(pending));
      if (host && target.field >= 0) {
        // The field exists: either its entity went away or the value does not fit it.
        if (!host->alive(handle.entity)) {
          warn("using a component of an entity that isn't there");
          return true;
        }
        return fail(failure, RuntimeErrorKind::type_error, "cannot store that in this component field");
      }
      return no_such_field(host, handle, name, target, failure);
    }

    case ObjectKind::native: {
      const NativeRef ref = static_cast<NativeObj*>(o)->ref;
      const bool known = ref.row >= 0 && static_cast<std::size_t>(ref.row) < rows.size();
      const std::string path = std::string(known ? rows[ref.row].name : "?") + "." + std::string(name);
      const int member = known ? registry_.find_child(ref.row, name) : -1;
      if (member < 0) return fail(failure, RuntimeErrorKind::attribute_error, "cannot set '" + path + "'");
      // Writability is decided from the row's flags, so a read-only member fails without the host
      // being called.
      if (!rows[member].has(NativeFlags::write)) {
        return fail(failure, RuntimeErrorKind::attribute_error, path + " is read-only");
      }
      std::string error;
      if (host && host->write_native(ref, member, value, &error)) return true;
      // With no host attached the error text stays empty and the generic message is used.
      return fail(failure, RuntimeErrorKind::attribute_error, error.empty() ? "cannot set '" + path + "'" : error);
    }

    default: break;
  }
  // Engine values end here: a vector's or colour's lanes were stored before this call, and no
  // other name on them can be set.
  return fail(failure, RuntimeErrorKind::attribute_error, "cannot set '" + std::string(name) + "' on " + to_string(object));
}

}  // namespace tavlo_script
