// Attributes of entities, component handles, engine handles and engine vectors,
// and the component instructions, against the fake engine. Without an engine an
// entity refuses everything; with one, destroyed entities warn and give nil.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/vm/tests/fake_host.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::FakeHost;
using vm_test::ProgramBuilder;
using vm_test::ValueBuilder;
using vm_test::I;
using O = Opcode;

using vm_test::kChunk;

std::string failed(const VM::Failure& failure) {
  return std::string(runtime_error_name(failure.kind)) + ": " + failure.message;
}

// Gives the value's repr, or the text of the failure when the read is refused, so one comparison
// covers both outcomes. A nil result shows as None.
std::string load(VM& vm, const Value& object, std::string_view name) {
  Value out;
  VM::Failure failure;
  if (!vm.load_attribute(object, name, &out, &failure)) return failed(failure);
  return vm.to_repr(out);
}

// The word stored says no more than that the VM reported no failure. A write to a destroyed entity
// gives it too, so tests that care whether the value arrived look at the host as well.
std::string store(VM& vm, const Value& object, std::string_view name, const Value& value) {
  VM::Failure failure;
  if (!vm.store_attribute(object, name, value, &failure)) return failed(failure);
  return "stored";
}

// The engine row of the member an attribute read binds to its object; -1 when
// the read fails or gives anything but an engine member bound to that object.
int bound_member(VM& vm, const Value& object, std::string_view name) {
  Value method;
  VM::Failure failure;
  if (!vm.load_attribute(object, name, &method, &failure)) return -1;
  auto* bound = static_cast<MethodObj*>(object_of(method, ObjectKind::method));
  // A null here means the read gave something other than a method object. The receiver has to be
  // identical to the object, so a member bound to another entity does not count.
  if (!bound || bound->engine != 1 || !bound->receiver.identical(object)) return -1;
  return bound->method;
}

using vm_test::outcome;

// A VM over a module that knows the names scripts would use.
class EngineAttributes : public ::testing::Test {
 protected:
  // Ties the host to the VM but leaves vm.host unset, so each test starts without an engine and
  // attaches one with vm.host = &host. module_ must stay declared before vm, and vm before make,
  // because each is used to build the next.
  EngineAttributes() : module_(make_module()), vm(module_, kChunk), make(vm) { host.vm = &vm; }

  // The module has names but no functions: these tests call the attribute entry points directly
  // and do not run a program.
  static Module make_module() {
    Module m;
    for (const char* name : {"main", "stats", "hp"}) m.names.emplace_back(name);
    return m;
  }

  Module module_;

 public:
  VM vm;
  ValueBuilder make;
  FakeHost host;
  const Value live = Value::entity(4, 1);
  // Nothing in the value marks it as destroyed. It counts as gone once a test puts its index, 9,
  // into host.dead.
  const Value gone = Value::entity(9, 2);
};

TEST_F(EngineAttributes, WithoutAnEngineEntitiesRefuse) {
  EXPECT_EQ(load(vm, live, "x"), "NotImplementedError: no engine is attached");
  EXPECT_EQ(store(vm, live, "x", I(1)), "NotImplementedError: no engine is attached");
  // Engine handles need no engine to be named, only to be read.
  const Value mouse = vm.native_handle(vm.registry().find("input.mouse"), -1, -1, -1, -1);
  // The handle can be made without an engine, yet reading a member through it fails. The write
  // below is refused as read-only, with the same message as when a host is attached.
  EXPECT_EQ(load(vm, mouse, "pos"), "AttributeError: the engine has no 'input.mouse.pos'");
  EXPECT_EQ(store(vm, mouse, "pos", I(1)), "AttributeError: input.mouse.pos is read-only");
}

TEST_F(EngineAttributes, EntitiesReadThroughTheHost) {
  vm.host = &host;
  host.dead.insert(gone.e.index);
  host.attributes[{4, "x"}] = I(5);
  // Markers map a name to the indices of the entities that carry it, here entity 4 alone.
  host.markers["frozen"] = {4};

  EXPECT_EQ(load(vm, live, "x"), "5");
  EXPECT_EQ(load(vm, live, "frozen"), "True");
  // Entity 5 lacks the marker, but the host knows the name, so the answer is False. The name speed
  // below is neither a marker nor an attribute there, and reading it is an error.
  EXPECT_EQ(load(vm, Value::entity(5, 1), "frozen"), "False");
  EXPECT_EQ(load(vm, live, "speed"), "AttributeError: entity has no attribute 'speed'");
  EXPECT_TRUE(host.warnings.empty());

  // A member function is bound to its entity, dead or alive.
  const int cancel = vm.registry().find_member(Receiver::entity, "cancel");
  // bound_member also answers -1 when it fails, so a missing member could compare equal to a
  // failed read and let the loop below pass.
  ASSERT_GE(cancel, 0);
  for (const Value& e : {live, gone}) EXPECT_EQ(bound_member(vm, e, "cancel"), cancel);
  EXPECT_TRUE(host.warnings.empty());

  // Anything else of a destroyed entity reads as nil, with one warning.
  EXPECT_EQ(load(vm, gone, "x"), "None");
  EXPECT_EQ(host.warnings, std::vector<std::string>{"reading 'x' on an entity that isn't there"});
}

TEST_F(EngineAttributes, EntityWritesAndDynamicComponents) {
  vm.host = &host;
  host.dead.insert(gone.e.index);

  EXPECT_EQ(store(vm, live, "x", I(7)), "stored");
  // The comma inside the braces would split the macro's arguments; the extra parentheses keep the
  // expression whole.
  EXPECT_TRUE((host.attributes[{4, "x"}].identical(I(7))));
  // Script ints are wider than the engine's: 1 << 40 is 1099511627776, far above the 32-bit
  // maximum of 2147483647, and it is refused rather than cut down.
  EXPECT_EQ(store(vm, live, "x", I(1LL << 40)), "OverflowError: 1099511627776 does not fit a 32-bit int");
  // A plain int cannot create a new name on an entity. A dict can, as a dynamic component, but its
  // keys are checked first: the int key 1 is refused below.
  EXPECT_EQ(store(vm, live, "foo", I(3)), "AttributeError: cannot set 'foo' on an entity");
  EXPECT_EQ(store(vm, live, "foo", make.dict({{I(1), I(2)}})),
            "AttributeError: dynamic component keys must be strings");

  // A bool becomes a marker, a dict a dynamic component whose fields the host holds.
  EXPECT_EQ(store(vm, live, "frozen", Value::boolean(true)), "stored");
  EXPECT_EQ(load(vm, live, "frozen"), "True");
  EXPECT_EQ(store(vm, live, "stats", make.dict({{make.s("hp"), I(3)}})), "stored");
  Value stats;
  VM::Failure failure;
  ASSERT_TRUE(vm.load_attribute(live, "stats", &stats, &failure)) << failed(failure);
  // object_of gives null when the value is of another kind, so the assertion below has to come
  // before the handle is used.
  auto* handle = static_cast<ComponentObj*>(object_of(stats, ObjectKind::component));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->dynamic, 1);
  // The handle stores the component's name as a reference into the VM's names, so it is turned
  // back into text for the comparison.
  EXPECT_EQ(vm.name_text(handle->name), "stats");
  EXPECT_EQ(load(vm, stats, "hp"), "3");
  EXPECT_EQ(store(vm, stats, "hp", I(4)), "stored");
  EXPECT_EQ(load(vm, stats, "hp"), "4");
  EXPECT_EQ(store(vm, stats, "hp", I(1LL << 40)), "OverflowError: 1099511627776 does not fit a 32-bit int");
  // The overflow above was refused without an entity error. The two errors expected further down
  // therefore come from the missing field mp, one from the read and one from the write.
  EXPECT_TRUE(host.entity_errors.empty());
  EXPECT_EQ(load(vm, stats, "mp"), "AttributeError: no field 'mp' on stats");
  EXPECT_EQ(store(vm, stats, "mp", I(1)), "AttributeError: no field 'mp' on stats");
  EXPECT_EQ(host.entity_errors, (std::vector<std::string>{"4: No field 'mp' in component 'stats'.",
                                                          "4: No field 'mp' in component 'stats'."}));

  // Writing to a destroyed entity stores nothing and says so once.
  EXPECT_EQ(store(vm, gone, "x", I(1)), "stored");
  // This is the whole list: the earlier writes to the live entity, including the refused ones,
  // gave no warning.
  EXPECT_EQ(host.warnings, std::vector<std::string>{"setting 'x' on an entity that isn't there"});
  EXPECT_FALSE((host.attributes.count({9, "x"})));
}

TEST_F(EngineAttributes, VectorAndColourLanes) {
  const float colour[] = {1.0f, 0.5f, 0.0f, 1.0f};
  const Value c = vm.make_numeric_block(vm.engine_type(VM::color), 4, false, colour);
  // g names the second lane, which holds 0.5. A colour answers to its own lane names, so z is
  // refused although a vector may have it.
  EXPECT_EQ(load(vm, c, "g"), "0.5");
  EXPECT_EQ(load(vm, c, "z"), "AttributeError: Color object has no attribute 'z'");

  const float lanes[] = {1.0f, 2.0f, 3.0f};
  const Value v = vm.make_numeric_block(vm.engine_type(VM::vector3i), 3, true, lanes);
  // The lane of a Vector3i holds whole numbers, so 2.9 loses its fraction and reads back as 2, not
  // rounded to 3. The write changes the object v refers to, so the next load sees it.
  EXPECT_EQ(store(vm, v, "x", Value::number(2.9)), "stored");
  EXPECT_EQ(load(vm, v, "x"), "2");
  EXPECT_EQ(store(vm, v, "y", vm.global("ValueError")), "stored");  // not a number: 0
  EXPECT_EQ(load(vm, v, "y"), "0");
  EXPECT_EQ(load(vm, v, "w"), "AttributeError: Vector3i object has no attribute 'w'");

  // The array has three floats, but the count of 2 takes just the first two, so this vector has no
  // z.
  const Value v2 = vm.make_numeric_block(vm.engine_type(VM::vector2), 2, false, lanes);
  EXPECT_EQ(load(vm, v2, "z"), "AttributeError: Vector2 object has no attribute 'z'");
  // A refused write quotes the value's text, where a refused read names its type.
  EXPECT_EQ(store(vm, v2, "q", I(1)), "AttributeError: cannot set 'q' on " + vm.to_string(v2));
}

TEST_F(EngineAttributes, BufferMembersAreBoundToTheBuffer) {
  const Value floats = Value::object(vm.heap().new_engine_value(vm.engine_type(VM::float_buffer), 0, false));
  const int append = vm.registry().find_member(Receiver::float_buffer, "append");
  // As with cancel, a negative row would match the -1 that bound_member gives on failure.
  ASSERT_GE(append, 0);
  EXPECT_EQ(bound_member(vm, floats, "append"), append);
  // The member belongs to FloatBuffer alone, and the buffer has no lanes to name.
  EXPECT_EQ(load(vm, floats, "x"), "AttributeError: FloatBuffer object has no attribute 'x'");
  EXPECT_EQ(load(vm, floats, "upper"), "AttributeError: FloatBuffer object has no attribute 'upper'");
}

TEST_F(EngineAttributes, EngineHandles) {
  vm.host = &host;
  const auto& registry = vm.registry();
  const int keyboard = registry.find("input.keyboard");
  // The first argument is the registry row; the four after it are the handle's keys, with -1 for
  // those this handle does not use.
  const Value keys = vm.native_handle(keyboard, -1, -1, -1, -1);

  // Key names are members of the keyboard, each one interned handle.
  Value space, again;
  VM::Failure failure;
  ASSERT_TRUE(vm.load_attribute(keys, "space", &space, &failure));
  ASSERT_TRUE(vm.load_attribute(keys, "space", &again, &failure));
  EXPECT_TRUE(space.identical(again));
  const NativeRef ref = static_cast<NativeObj*>(object_of(space, ObjectKind::native))->ref;
  // Keys have no registry row of their own: they share the row <button>. Key a tells which key it
  // is, and b holds the row of the device it was read from.
  EXPECT_EQ(ref.row, registry.find("<button>"));
  EXPECT_EQ(ref.a, NativeRegistry::keyboard_index("space"));
  EXPECT_EQ(ref.b, keyboard);
  EXPECT_EQ(load(vm, keys, "nokey"), "AttributeError: the engine has no 'input.keyboard.nokey'");

  // A plain value member is read from the host with the handle's keys.
  const Value mouse = vm.native_handle(registry.find("input.mouse"), -1, -1, -1, -1);
  const int pos = registry.find_member(Receiver::mouse, "pos");
  // The fake host files values by the registry row of the member, so the test needs the row of pos
  // rather than its name.
  host.values[pos] = Value::vec2(3.0f, 4.0f);
  EXPECT_EQ(load(vm, mouse, "pos"), "(3.0, 4.0)");
  // With the value gone the host has no answer for pos, and the VM passes on the host's refusal
  // text as the error message.
  host.values.erase(pos);
  host.refusal = "the pointer is outside the game";
  EXPECT_EQ(load(vm, mouse, "pos"), "AttributeError: the pointer is outside the game");
  EXPECT_EQ(store(vm, mouse, "pos", I(1)), "AttributeError: input.mouse.pos is read-only");
  EXPECT_EQ(store(vm, mouse, "bogus", I(1)), "AttributeError: cannot set 'input.mouse.bogus'");

  // A writable member of an entity's music goes to the host with its keys.
  const int music = registry.find_member(Receiver::entity, "music");
  // The handle carries the 4 and the 1 that make up the entity live, in its first and third keys.
  const Value tune = vm.native_handle(music, 4, -1, 1, -1);
  EXPECT_EQ(store(vm, tune, "volume", Value::number(0.5)), "stored");
  // Exactly one write also shows that the two refused writes to the mouse left no record with the
  // host.
  ASSERT_EQ(host.writes.size(), 1u);
  EXPECT_EQ(host.writes[0], (std::pair<int, std::string>{registry.find_member(Receiver::music, "volume"), "0.5"}));
  EXPECT_EQ(store(vm, tune, "time", I(1)), "AttributeError: music.time is read-only");
  host.refuse = true;
  // With no text from the host, the VM falls back on its own message, which names the member.
  host.refusal.clear();
  EXPECT_EQ(store(vm, tune, "volume", I(1)), "AttributeError: cannot set 'music.volume'");
}

// Component Health (hp, max) and component count, which a list also answers.
struct ComponentProgram {
  ProgramBuilder p;
  std::uint32_t read_hp, write_hp, component, has, count;

  // Components are numbered in the order they are pushed, so Health is 0 and count is 1. The
  // instructions below carry these numbers as operands, and reordering the pushes would make them
  // read the wrong component.
  ComponentProgram() {
    ComponentDef health;
    health.name = p.name("Health");
    health.fields.push_back(ComponentFieldDef{p.name("hp")});
    health.fields.push_back(ComponentFieldDef{p.name("max")});
    p.module.components.push_back(health);
    // It has no fields. Its name is what matters: a list has an attribute called count, so the
    // fallback for values that are not entities can be seen to succeed.
    ComponentDef counted;
    counted.name = p.name("count");
    p.module.components.push_back(counted);

    read_hp = p.function("read_hp", "main", 1, {"e"});
    // The zero operands select component 0 and its field 0, which is the hp of Health.
    p.code(read_hp).line(3).local(0).op(O::load_field, {0, 0, 0}).op(O::return_);
    write_hp = p.function("write_hp", "main", 2, {"e", "v"});
    // store_field expects the entity on top of the stack with the value beneath it, so v is loaded
    // before e.
    p.code(write_hp).line(5).local(1).local(0).op(O::store_field, {0, 0, 0}).op(O::return_nil);
    component = p.function("component", "main", 1, {"e"});
    p.code(component).local(0).op16(O::load_component, 0).op(O::return_);
    has = p.function("has", "main", 1, {"e"});
    p.code(has).local(0).op16(O::has_component, 0).op(O::return_);
    count = p.function("count", "main", 1, {"e"});
    p.code(count).local(0).op16(O::load_component, 1).op(O::return_);
    // The body does nothing, since the tests start the functions above directly through execute.
    p.body("main").op(O::return_nil);
  }
};

TEST(ComponentInstructions, AnsweredByTheHost) {
  ComponentProgram program;
  ASSERT_TRUE(program.p.verified());
  VM vm(program.p.module, kChunk);
  FakeHost host;
  host.vm = &vm;
  // Turns a result into text, a repr or an error, so values and failures are compared the same
  // way.
  auto run = [&](std::uint32_t function, std::vector<Value> args) {
    return outcome(vm, vm.execute(function, args, nullptr));
  };
  const Value knight = Value::entity(4, 1);
  const Value rock = Value::entity(5, 1);

  EXPECT_EQ(run(program.read_hp, {knight}), "NotImplementedError: no engine is attached");
  EXPECT_EQ(run(program.has, {knight}), "NotImplementedError: no engine is attached");
  // The engine is checked before the operand: 3 is no entity, yet the complaint is about the
  // engine. Once the host is attached, the same call gives a TypeError.
  EXPECT_EQ(run(program.has, {I(3)}), "NotImplementedError: no engine is attached");
  vm.host = &host;
  // Keyed by entity index and component number, with the values in field order: hp is 10 and max
  // is 20.
  host.components[{4, 0}] = {I(10), I(20)};

  EXPECT_EQ(run(program.read_hp, {knight}), "10");
  EXPECT_EQ(run(program.has, {knight}), "True");
  EXPECT_EQ(run(program.has, {rock}), "False");
  EXPECT_EQ(run(program.write_hp, {knight, I(12)}), "None");
  EXPECT_EQ(run(program.read_hp, {knight}), "12");
  EXPECT_EQ(run(program.write_hp, {knight, I(1LL << 40)}), "OverflowError: 1099511627776 does not fit a 32-bit int");
  EXPECT_EQ(run(program.write_hp, {knight, vm.global("ValueError")}),
            "TypeError: cannot store that in this component field");
  EXPECT_EQ(run(program.component, {rock}), "AttributeError: entity has no Health");
  // load_field on an entity without the component fails in its own way: load_component above names
  // Health, while this message speaks of the field.
  EXPECT_EQ(run(program.read_hp, {rock}), "AttributeError: no such component field");
  EXPECT_EQ(run(program.has, {I(3)}), "TypeError: 3 is not an entity");

  // The component handle reads and writes its fields by name.
  RunResult made = vm.execute(program.component, std::vector<Value>{knight}, nullptr);
  ASSERT_TRUE(made.ok());
  const Value health = made.value;
  EXPECT_EQ(load(vm, health, "max"), "20");
  EXPECT_EQ(store(vm, health, "max", I(25)), "stored");
  EXPECT_EQ(load(vm, health, "max"), "25");
  EXPECT_EQ(store(vm, health, "max", vm.global("ValueError")), "TypeError: cannot store that in this component field");
  EXPECT_EQ(load(vm, health, "armour"), "AttributeError: no field 'armour' on this component");
  // One entry in all: the failed read_hp on rock above reported no entity error, whereas naming an
  // unknown field through the handle does.
  EXPECT_EQ(host.entity_errors, std::vector<std::string>{"4: No field 'armour' in component 'Health'."});
  EXPECT_TRUE(host.warnings.empty());

  // A destroyed entity warns once per use and gives nil; the test alone stays quiet.
  host.dead.insert(4);
  EXPECT_EQ(run(program.read_hp, {knight}), "None");
  EXPECT_EQ(run(program.write_hp, {knight, I(1)}), "None");
  EXPECT_EQ(run(program.has, {knight}), "False");
  EXPECT_EQ(load(vm, health, "max"), "None");
  // The first two warnings name the function and line that were executing. The third comes from a
  // load made straight from the test, with no script function active, so it has no position.
  EXPECT_EQ(host.warnings, (std::vector<std::string>{
                               "using a component of an entity that isn't there\n  in read_hp, line 3",
                               "using a component of an entity that isn't there\n  in write_hp, line 5",
                               "using a component of an entity that isn't there",
                           }));
}

TEST(ComponentInstructions, AValueThatIsNoEntityFallsBackToItsAttributes) {
  ComponentProgram program;
  ASSERT_TRUE(program.p.verified());
  VM vm(program.p.module, kChunk);
  ValueBuilder make(vm);
  auto run = [&](std::uint32_t function, Value arg) { return outcome(vm, vm.execute(function, std::vector{arg}, nullptr)); };

  // No host is attached here. A value that is not an entity is answered from its own attributes,
  // so the list gives its count of 3 instead of the missing engine error.
  EXPECT_EQ(run(program.count, make.list({I(1), I(2), I(3)})), "3");
  EXPECT_EQ(run(program.component, make.dict({})),
            "AttributeError: dict object has no attribute 'Health' ({} is not an entity, so 'Health' is not its "
            "component)");
  // load_field reports the component it looked for, Health, and not the field hp, because the
  // lookup of Health on the int fails first.
  EXPECT_EQ(run(program.read_hp, I(7)),
            "AttributeError: int object has no attribute 'Health' (7 is not an entity, so 'Health' is not its "
            "component)");
}

TEST(EngineCalls, ArgumentCountsAreCheckedBeforeTheHostIsAsked) {
  struct Case {
    const char* function;
    std::uint8_t given;
    const char* message;
  };
  const Case cases[] = {
      {"math.log", 3, "math.log takes 1 to 2 arguments, got 3"},
      {"world.destroy", 0, "world.destroy takes 1 arguments, got 0"},
      {"random.randint", 3, "random.randint takes 2 arguments, got 3"},
  };
  for (const Case& c : cases) {
    ProgramBuilder p;
    Code body = p.body("main");
    body.global(c.function);
    // The values do not matter, just how many there are; given is both the number pushed and the
    // operand of the call, so the stack stays balanced.
    for (std::uint8_t i = 0; i < c.given; ++i) body.small_int(1);
    body.call(c.given).op(O::return_);
    ASSERT_TRUE(p.verified());
    VM vm(p.module, kChunk);
    FakeHost host;
    host.vm = &vm;
    // The host is attached so that the empty call list below means something: the call could have
    // reached it, but was refused on its argument count.
    vm.host = &host;
    EXPECT_EQ(outcome(vm, vm.run()), std::string("TypeError: ") + c.message);
    EXPECT_TRUE(host.calls.empty()) << c.function;
  }
}

}  // namespace
}  // namespace tavlo_script
