/*
 * Exercises the binary module format: writing a module, reading it back, and refusing damaged or
 * inconsistent input. A file is a 20-byte header followed by a scrambled body, and the header's
 * checksum of the plain body is also the scrambling key. Most tests start from sample_module,
 * change one thing and compare the reader's error. Since the checksum is tested before the body is
 * decoded, tests aimed at the body rebuild the header with seal, or let the writer make a matching
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>
#include <utility>

#include "script/front/disassembler.h"
#include "script/front/module_file.h"
#include "script/front/verifier.h"
#include "script/front/tests/bytecode_fixture.h"

namespace tavlo_script {
namespace {

using bytecode_test::add_constant;
using bytecode_test::add_name;
using bytecode_test::op;

// Every constant kind, a component, two settings and two functions.
Module sample_module() {
  // The trailing numbers are the indexes by which other parts refer to names and constants, and
  // later tests change entries by index, so the order matters. There are ten names, nine constants
  // and two functions, which makes 10 the first bad name and 2 the first bad function.
  Module m;
  add_name(m, "main");         // 0
  add_name(m, "main.f");       // 1
  add_name(m, "x");            // 2
  add_name(m, "<temp>");       // 3
  add_name(m, "secret hello"); // 4
  add_name(m, "Player");       // 5
  add_name(m, "speed");        // 6
  add_name(m, "tags");         // 7
  add_name(m, "main.volume");  // 8
  add_name(m, "main.muted");   // 9

  add_constant(m, Constant::nil());                                               // 0
  add_constant(m, Constant::boolean(true));                                       // 1
  // Does not fit in 32 bits, so a narrowed integer would show.
  add_constant(m, Constant::integer(-9000000000));                                // 2
  add_constant(m, Constant::number(-0.0));                                        // 3
  // The NaN payload, like the sign of the zero before it, survives only if the eight bytes are
  // kept as they are.
  add_constant(m, Constant::number(std::bit_cast<double>(0x7FF8000000000123ull)));  // 4
  // Both parts are exact as floats, so narrowing cannot change them here.
  add_constant(m, Constant::vec2(1.5, -2.25f));                                   // 5
  add_constant(m, Constant::string(4));                                           // 6
  add_constant(m, Constant::tuple({2, 3, 6}));                                    // 7
  // Item 7 is itself a tuple. Items may only name earlier constants, which rules out cycles.
  add_constant(m, Constant::tuple({7, 0, 5}));                                    // 8

  ComponentDef player;
  player.name = 5;
  // Each field has a different type in each of its three slots, so swapped slots would not compare
  // equal.
  player.fields = {{6, FieldType::number, FieldType::integer, FieldType::string},
                   {7, FieldType::dict, FieldType::list, FieldType::entity}};
  m.components.push_back(player);

  m.settings.push_back({8, SettingKind::number, 0.0, 10.0});
  m.settings.push_back({9, SettingKind::toggle, 0.0, 1.0});

  FunctionProto body;
  body.name = 0;
  body.module = 0;
  body.max_stack = 1;
  body.code = {op(Opcode::make_function), 1, 0, 0, 0, op(Opcode::store_global), 1, 0,
               op(Opcode::load_const), 8, 0, op(Opcode::pop), op(Opcode::return_nil)};
  // The second entry starts at offset 8, the load_const: make_function takes five bytes and
  // store_global three.
  body.lines = {{0, 1, 1}, {8, 3, 5}};
  m.functions.push_back(body);

  FunctionProto f;
  f.name = 1;
  f.module = 0;
  f.param_count = 1;
  f.local_count = 2;
  f.max_stack = 2;
  // Both loads are on the stack before add, hence max_stack 2; a later case lowers it to 1 to make
  // verification fail.
  f.code = {op(Opcode::load_local), 0, op(Opcode::load_local), 1, op(Opcode::add), op(Opcode::return_)};
  f.lines = {{0, 2, 5}};
  f.local_names = {2, 3};
  f.first_line = 2;
  m.functions.push_back(f);

  m.entry_function = 0;
  m.module_bodies = {0};
  // All eight bytes differ, so a wrong byte order would show.
  m.stamp = 0x1122334455667788ull;
  // Diagnostics are not written, and the round trip expects none back.
  m.add_diagnostic(Diagnostic{DiagnosticCode::too_many_locals, SourceSpan{}, "kept out of the file", 0});
  return m;
}

ModuleReadResult read(const std::vector<std::uint8_t>& bytes) { return read_module(bytes.data(), bytes.size()); }

// The writer also accepts inconsistent modules and gives them a matching checksum, so the error
// seen here comes from the reader's look at the contents.
ModuleError read_error(const Module& module) { return read(write_module(module)).error; }

// Wraps a plain body in a header, as the writer does.
std::vector<std::uint8_t> seal(std::vector<std::uint8_t> body) {
  // The sum must be taken before scrambling: it covers the plain bytes and is then the key. The
  // body is a by-value copy because scrambling works in place.
  std::uint64_t sum = module_checksum(body.data(), body.size());
  scramble_module_body(body.data(), body.size(), sum);
  // Layout: magic at 0, version at 4, checksum at 8, body length at 16, body from 20. Numbers are
  // stored low byte first.
  std::vector<std::uint8_t> file = {'T', 'V', 'L', 'S', 6, 0, 0, 0};
  for (int i = 0; i < 8; ++i) file.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(body.size() >> (8 * i)));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

TEST(ModuleFile, RoundTripKeepsEveryField) {
  Module original = sample_module();
  std::vector<std::uint8_t> bytes = write_module(original);
  ASSERT_GE(bytes.size(), kModuleHeaderSize);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(bytes.data()), 4), "TVLS");

  ModuleReadResult result = read(bytes);
  ASSERT_EQ(result.error, ModuleError::ok) << module_error_message(result.error);
  const Module& back = result.module;
  EXPECT_EQ(back.stamp, original.stamp);
  EXPECT_EQ(back.entry_function, original.entry_function);
  EXPECT_EQ(back.names, original.names);
  // Stops the test on a wrong count, since the loop indexes both lists.
  ASSERT_EQ(back.constants.size(), original.constants.size());
  for (std::size_t i = 0; i < original.constants.size(); ++i) {
    EXPECT_TRUE(back.constants[i] == original.constants[i]) << i;
    EXPECT_EQ(back.constants[i].kind, original.constants[i].kind) << i;
  }
  // This and the next check look at stored members directly, so they do not lean on Constant's own
  // equality.
  EXPECT_EQ(back.constants[8].tuple_items, (std::vector<std::uint32_t>{7, 0, 5}));
  EXPECT_EQ(back.constants[5].vec2_y, -2.25f);
  EXPECT_EQ(back.components, original.components);
  EXPECT_EQ(back.module_bodies, original.module_bodies);
  EXPECT_EQ(back.settings, original.settings);
  EXPECT_EQ(back.functions, original.functions);
  EXPECT_TRUE(back.diagnostics.empty());

  // The same module writes the same bytes.
  EXPECT_EQ(write_module(back), bytes);
}

TEST(ModuleFile, NarrowsAndNormalises) {
  Module m = sample_module();
  m.constants[5] = Constant::vec2(0.1, 1.0f);
  // An unknown setting kind is read back as toggle, whereas unknown constant kinds and field types
  // are refused.
  m.settings[1].kind = static_cast<SettingKind>(7);
  ModuleReadResult result = read(write_module(m));
  ASSERT_EQ(result.error, ModuleError::ok);
  // The x part sits in a double but carries only float precision: 0.1 comes back as 0.1f widened.
  EXPECT_EQ(result.module.constants[5].float_value, static_cast<double>(0.1f));
  EXPECT_EQ(result.module.settings[1].kind, SettingKind::toggle);
}

TEST(ModuleFile, BodyIsScrambled) {
  std::vector<std::uint8_t> bytes = write_module(sample_module());
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(text.find("secret hello"), std::string_view::npos);

  // Seventeen bytes are not a multiple of 2, 4, 8 or 16, so the end of the buffer does not fall on
  // a word boundary.
  std::vector<std::uint8_t> body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  std::vector<std::uint8_t> scrambled = body;
  scramble_module_body(scrambled.data(), scrambled.size(), 42);
  EXPECT_NE(scrambled, body);
  std::vector<std::uint8_t> other_key = body;
  scramble_module_body(other_key.data(), other_key.size(), 43);
  EXPECT_NE(other_key, scrambled);
  // Scrambling again with the same key restores the bytes, so reader and writer can share one
  // function.
  scramble_module_body(scrambled.data(), scrambled.size(), 42);
  EXPECT_EQ(scrambled, body);
}

TEST(ModuleFile, HeaderErrors) {
  const std::vector<std::uint8_t> valid = write_module(sample_module());

  // An empty body whose checksum matches still lacks every field.
  std::vector<std::uint8_t> empty = seal({});
  ASSERT_EQ(empty.size(), 20u);
  // A null pointer is accepted when the length is zero.
  EXPECT_EQ(module_checksum(nullptr, 0), 0xCBF29CE484222325ull);
  EXPECT_EQ(read(empty).error, ModuleError::truncated);
  // Byte 8 is the first checksum byte. The error changes from truncated to checksum_mismatch,
  // which shows that the sum is compared before any field is read.
  empty[8] ^= 1;
  EXPECT_EQ(read(empty).error, ModuleError::checksum_mismatch);

  struct Case {
    const char* what;
    std::size_t offset;  // byte to change, or the size to cut to when `cut`
    bool cut;
    ModuleError error;
  };
  const Case cases[] = {
      {"magic", 0, false, ModuleError::not_a_module},
      {"version", 4, false, ModuleError::wrong_version},
      {"reserved", 7, false, ModuleError::wrong_version},
      {"checksum", 12, false, ModuleError::checksum_mismatch},
      {"first body byte", 20, false, ModuleError::checksum_mismatch},
      {"last body byte", valid.size() - 1, false, ModuleError::checksum_mismatch},
      {"body length one past the bytes", valid.size() - 1, true, ModuleError::truncated},
      {"short header", 19, true, ModuleError::truncated},
      {"nothing", 0, true, ModuleError::truncated},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = valid;
    if (c.cut) {
      // With the last byte gone the header still declares the full length, so the reader reports
      // truncated before it gets to the checksum.
      bytes.resize(c.offset);
    } else {
      // Flipping a bit changes the byte whatever it held; assigning a fixed value might not.
      bytes[c.offset] ^= 0x40;
    }
    EXPECT_EQ(read(bytes).error, c.error) << c.what;
  }

  std::vector<std::uint8_t> longer = valid;
  longer.insert(longer.end(), {1, 2, 3});
  // The declared length decides where the body ends, and bytes after it are ignored.
  EXPECT_EQ(read(longer).error, ModuleError::ok);
}

TEST(ModuleFile, InconsistentContents) {
  struct Case {
    const char* what;
    void (*change)(Module&);
  };
  // Each case breaks one rule. Tuple items must have a lower index than the tuple, so constant 8
  // may not name 8 and constant 7 may not name 8 either. The last two cases have valid indexes and
  // fail only in verification: without its final return the function runs off its end, and two
  // loads do not fit a declared stack of 1.
  const Case cases[] = {
      {"tuple naming itself", [](Module& m) { m.constants[8].tuple_items = {8}; }},
      {"tuple naming a later constant", [](Module& m) { m.constants[7].tuple_items = {2, 8}; }},
      {"constant kind above tuple", [](Module& m) { m.constants[0].kind = static_cast<ConstantKind>(7); }},
      {"string past the names", [](Module& m) { m.constants[6].string_index = 10; }},
      {"component name past the names", [](Module& m) { m.components[0].name = 10; }},
      {"field name past the names", [](Module& m) { m.components[0].fields[1].name = 10; }},
      {"field type", [](Module& m) { m.components[0].fields[0].type = static_cast<FieldType>(14); }},
      {"element type", [](Module& m) { m.components[0].fields[0].element_type = static_cast<FieldType>(99); }},
      {"key type", [](Module& m) { m.components[0].fields[1].key_type = static_cast<FieldType>(14); }},
      {"setting name", [](Module& m) { m.settings[0].name = 10; }},
      {"function name", [](Module& m) { m.functions[1].name = 10; }},
      {"function module", [](Module& m) { m.functions[1].module = 10; }},
      {"local name", [](Module& m) { m.functions[1].local_names[1] = 10; }},
      {"no functions", [](Module& m) { m.functions.clear(); }},
      {"entry past the functions", [](Module& m) { m.entry_function = 2; }},
      {"module body past the functions", [](Module& m) { m.module_bodies.push_back(2); }},
      {"code that fails verification", [](Module& m) { m.functions[1].code.pop_back(); }},
      {"declared stack too small", [](Module& m) { m.functions[1].max_stack = 1; }},
  };
  for (const Case& c : cases) {
    // A fresh module per case keeps one change from hiding the next.
    Module m = sample_module();
    c.change(m);
    EXPECT_EQ(read_error(m), ModuleError::inconsistent) << c.what;
  }
}

// A module whose body loads the last constant of its pool.
Module module_loading_last_constant(std::vector<Constant> constants) {
  Module m = bytecode_test::module_with_code({op(Opcode::load_const), 0, 0, op(Opcode::return_)});
  m.constants = std::move(constants);
  // The pool must not be empty, or size - 1 would wrap. The index is patched over the two zero
  // operand bytes, low byte first.
  auto last = static_cast<std::uint16_t>(m.constants.size() - 1);
  m.functions[0].code[1] = static_cast<std::uint8_t>(last);
  m.functions[0].code[2] = static_cast<std::uint8_t>(last >> 8);
  return m;
}

TEST(ModuleFile, TupleConstantLimits) {
  std::vector<Constant> pool = {Constant::integer(1)};
  // Every item names constant 0, so only the count matters: exactly the limit is accepted, one
  // more is refused.
  pool.push_back(Constant::tuple(std::vector<std::uint32_t>(kMaxConstantTupleItems, 0)));
  EXPECT_EQ(read_error(module_loading_last_constant(pool)), ModuleError::ok);
  pool.back().tuple_items.push_back(0);
  EXPECT_EQ(read_error(module_loading_last_constant(pool)), ModuleError::implausible_size);

  // Each tuple holds the one before it.
  std::vector<Constant> nested = {Constant::integer(1)};
  // The tuple pushed in round i gets index i + 1 and holds index i, so the nesting ends exactly at
  // the limit. The next push adds one level too many.
  for (std::uint32_t i = 0; i < kMaxConstantTupleDepth; ++i) nested.push_back(Constant::tuple({i, 0}));
  EXPECT_EQ(read_error(module_loading_last_constant(nested)), ModuleError::ok);
  nested.push_back(Constant::tuple({static_cast<std::uint32_t>(nested.size() - 1)}));
  EXPECT_EQ(read_error(module_loading_last_constant(nested)), ModuleError::implausible_size);

  // Shallow, but each level doubles what a walk over the items would visit.
  std::vector<Constant> doubling = {Constant::integer(1)};
  // The last of the 24 tuples would lead a full walk to 2^24 = 16777216 integers, although the
  // pool has only 25 constants. Limits on items and depth alone would not stop this.
  for (std::uint32_t i = 0; i < 24; ++i) doubling.push_back(Constant::tuple({i, i}));
  EXPECT_EQ(read_error(module_loading_last_constant(doubling)), ModuleError::implausible_size);
}

TEST(ModuleFile, LyingCountsAreRefused) {
  // stamp, entry function, then the names count.
  auto prefix = [] {
    // Eight zero bytes for the stamp and four for the entry function.
    std::vector<std::uint8_t> body(12, 0);
    return body;
  };
  std::vector<std::uint8_t> body = prefix();
  put_u32(body, 0x100001);
  EXPECT_EQ(read(seal(body)).error, ModuleError::implausible_size);

  body = prefix();
  // One less than the count before, so it passes the limit and fails only because no names follow.
  // The two results together fix the limit at 0x100000.
  put_u32(body, 0x100000);
  EXPECT_EQ(read(seal(body)).error, ModuleError::truncated);

  body = prefix();
  put_u32(body, 1);
  put_u32(body, 0xFFFFFFF);  // a name longer than the limit
  EXPECT_EQ(read(seal(body)).error, ModuleError::implausible_size);

  // One name; no constants, components, bodies or settings; one function whose code
  // length is over the limit, then one that is within it but longer than the body.
  for (auto [length, error] : {std::pair{0x1000001u, ModuleError::implausible_size},
                               std::pair{0x1000000u, ModuleError::truncated}}) {
    body = prefix();
    put_u32(body, 1);
    put_u32(body, 1);
    body.push_back('m');
    // Empty counts for constants, components, module bodies and settings.
    for (int i = 0; i < 4; ++i) put_u32(body, 0);
    put_u32(body, 1);
    body.resize(body.size() + 12, 0);  // name, counts, max_stack, first_line
    put_u32(body, length);
    // Some bytes follow the length, but far fewer than the 0x1000000 it declares.
    body.resize(body.size() + 20, 0);
    EXPECT_EQ(read(seal(body)).error, error) << length;
  }
}

TEST(ModuleFile, DamagedBodiesNeverCrash) {
  std::vector<std::uint8_t> file = write_module(sample_module());
  std::uint64_t sum = 0;
  // Takes the checksum out of the header, low byte first, because it is the key that turns the
  // body back into plain bytes.
  for (int i = 0; i < 8; ++i) sum |= std::uint64_t{file[8 + i]} << (8 * i);
  std::vector<std::uint8_t> plain(file.begin() + kModuleHeaderSize, file.end());
  scramble_module_body(plain.data(), plain.size(), sum);

  for (std::size_t cut = 0; cut < plain.size(); ++cut) {
    std::vector<std::uint8_t> body(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(cut));
    // Sealing gives each shortened body a correct length and checksum, so the refusal has to come
    // from decoding. No proper prefix may pass as a whole module.
    EXPECT_NE(read(seal(body)).error, ModuleError::ok) << "cut at " << cut;
  }
  for (std::size_t i = 0; i < plain.size(); ++i) {
    for (std::uint8_t value : {0x00, 0x01, 0x07, 0x80, 0xFF}) {
      std::vector<std::uint8_t> body = plain;
      body[i] = value;
      ModuleReadResult result = read(seal(body));
      // Some changes leave a valid module, for example in the stamp at the start of the body. What
      // the reader accepts must then also pass the verifier and give a listing.
      if (result.error == ModuleError::ok) {
        EXPECT_TRUE(verify_module(result.module).ok()) << i;
        EXPECT_FALSE(disassemble(result.module).empty()) << i;
      }
    }
  }
}

TEST(ModuleFile, Messages) {
  EXPECT_EQ(module_error_message(ModuleError::ok), "ok");
  EXPECT_EQ(module_error_message(ModuleError::not_a_module), "not a Tavlo Script module");
  EXPECT_EQ(module_error_message(ModuleError::implausible_size), "module declares an implausible size");
  // 7 matches no known error, so the fallback text is returned.
  EXPECT_EQ(module_error_message(static_cast<ModuleError>(7)), "unknown module error");
}

}  // namespace
}  // namespace tavlo_script
