/*
 * Turns a Module into file bytes and back. Writing lays the module out as a plain body, takes its
 * checksum, scrambles the body with that checksum as the key and puts the header in front. Reading
 * checks the header, unscrambles, compares the checksum and only then parses. The parsing
 * functions share one reader whose first failure ends their loops and is the error returned.
 * Writer and parser must agree on the order and width of every field, and the names come before
 * all that indexes them, because name indexes are checked as they are read.
 */
#include "script/front/module_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "script/front/verifier.h"
#include "script/values/value.h"

namespace tavlo_script {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'L', 'S'};
constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
// Keystream seed; files are readable only by builds that share it.
constexpr std::uint64_t kScrambleSeed = 0x6A1C3F58B7D24E93ull;

// Most entries a file may declare; anything more is refused before room is reserved.
constexpr std::uint32_t kMaxNames = 0x100000;
constexpr std::uint32_t kMaxNameLength = 0x1000000;
constexpr std::uint32_t kMaxConstantCount = 0x100000;
constexpr std::uint32_t kMaxComponents = 4096;
constexpr std::uint32_t kMaxFields = 256;
constexpr std::uint32_t kMaxModuleBodies = 65536;
constexpr std::uint32_t kMaxSettings = 0x100000;
constexpr std::uint32_t kMaxFunctions = 65536;
constexpr std::uint32_t kMaxCodeLength = 0x1000000;
constexpr std::uint32_t kMaxLineEntries = 0x400000;
constexpr std::uint32_t kMaxLocalNames = 256;

// The fewest bytes one entry of each list takes in the body.
constexpr std::size_t kNameBytes = 4;
// A nil constant is only its kind byte.
constexpr std::size_t kConstantBytes = 1;
// A name index and a field count, 4 bytes each.
constexpr std::size_t kComponentBytes = 8;
// 4 bytes of name index and one byte for each of the three types.
constexpr std::size_t kFieldBytes = 7;
constexpr std::size_t kIndexBytes = 4;
// Name 4, kind 1, low 8 and high 8 make 21.
constexpr std::size_t kSettingBytes = 21;
// With all its lists empty a function takes name 4, two counts of 1, max_stack 2, first_line 4,
// three list lengths of 4 and module 4, which makes 28. A value above the real minimum would make
// count() refuse valid files as truncated.
constexpr std::size_t kFunctionBytes = 28;
constexpr std::size_t kLineEntryBytes = 12;

// Appends to a vector it only borrows, so the vector must outlive the writer.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) { little_endian(v, 2); }
  void u32(std::uint32_t v) { little_endian(v, 4); }
  void u64(std::uint64_t v) { little_endian(v, 8); }
  void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
  void bytes(const void* data, std::size_t n) {
    // Byte by byte: GCC 12 at -O3 misreads a range insert here as an overflow.
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) out_.push_back(p[i]);
  }

 private:
  void little_endian(std::uint64_t v, int size) {
    // Low byte first whatever the host's byte order: 0x1234 with size 2 gives 0x34, then 0x12.
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// Leaves out loops_own_iterators, so a module read back has that flag at its default, false. A
// change of order or width here needs the same change in the reading functions and in the minimum
// entry sizes, and a new kModuleFileVersion so that files in the old layout are refused.
void write_body(ByteWriter& w, const Module& module) {
  w.u64(module.stamp);
  w.u32(module.entry_function);

  w.count(module.names.size());
  for (const std::string& name : module.names) {
    w.count(name.size());
    w.bytes(name.data(), name.size());
  }

  w.count(module.constants.size());
  for (const Constant& c : module.constants) {
    w.u8(static_cast<std::uint8_t>(c.kind));
    switch (c.kind) {
      case ConstantKind::nil: break;
      case ConstantKind::boolean: w.u8(c.bool_value); break;
      case ConstantKind::integer: w.u64(static_cast<std::uint64_t>(c.int_value)); break;
      case ConstantKind::number: w.f64(c.float_value); break;
      case ConstantKind::vec2:
        // float_value holds the first component as a double; narrowed to a float, it makes the
        // payload 8 bytes.
        w.f32(static_cast<float>(c.float_value));
        w.f32(c.vec2_y);
        break;
      case ConstantKind::string: w.u32(c.string_index); break;
      case ConstantKind::tuple:
        w.count(c.tuple_items.size());
        for (std::uint32_t item : c.tuple_items) w.u32(item);
        break;
    }
  }

  w.count(module.components.size());
  for (const ComponentDef& component : module.components) {
    w.u32(component.name);
    w.count(component.fields.size());
    for (const ComponentFieldDef& field : component.fields) {
      w.u32(field.name);
      w.u8(static_cast<std::uint8_t>(field.type));
      w.u8(static_cast<std::uint8_t>(field.element_type));
      w.u8(static_cast<std::uint8_t>(field.key_type));
    }
  }

  w.count(module.module_bodies.size());
  for (std::uint32_t body : module.module_bodies) w.u32(body);

  w.count(module.settings.size());
  for (const ModuleSetting& setting : module.settings) {
    w.u32(setting.name);
    w.u8(static_cast<std::uint8_t>(setting.kind));
    w.f64(setting.low);
    w.f64(setting.high);
  }

  w.count(module.functions.size());
  for (const FunctionProto& f : module.functions) {
    w.u32(f.name);
    w.u8(f.param_count);
    w.u8(f.local_count);
    w.u16(f.max_stack);
    w.u32(f.first_line);
    w.count(f.code.size());
    w.bytes(f.code.data(), f.code.size());
    w.count(f.lines.size());
    for (const LineEntry& entry : f.lines) {
      w.u32(entry.offset);
      w.u32(entry.line);
      w.u32(entry.column);
    }
    w.count(f.local_names.size());
    for (std::uint32_t name : f.local_names) w.u32(name);
    w.u32(f.module);
  }
}

// Reads the plain body. Every read records the first failure and later reads then
// give zeros, so the parsing code can test `failed()` once per entry.
class BodyReader {
 public:
  BodyReader(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

  bool failed() const { return error_ != ModuleError::ok; }
  ModuleError error() const { return error_; }
  void fail(ModuleError error) {
    if (!failed()) error_ = error;
  }

  std::uint8_t u8() { return static_cast<std::uint8_t>(little_endian(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(little_endian(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(little_endian(4)); }
  std::uint64_t u64() { return little_endian(8); }
  double f64() { return std::bit_cast<double>(u64()); }
  float f32() { return std::bit_cast<float>(u32()); }

  // A count that must not pass `limit` and whose entries, each at least `entry_bytes`
  // long, must fit in what is left of the body. 0 after a failure.
  std::uint32_t count(std::uint32_t limit, std::size_t entry_bytes) {
    std::uint32_t n = u32();
    if (failed()) return 0;
    if (n > limit) {
      fail(ModuleError::implausible_size);
      return 0;
    }
    // Dividing avoids the overflow a multiplication could have. With 100 bytes left and 12-byte
    // entries, 100 / 12 gives 8, so a count of 9 is refused before the caller reserves room for
    // it.
    if (n > remaining() / entry_bytes) {
      fail(ModuleError::truncated);
      return 0;
    }
    return n;
  }

  // An index that must be below `size`.
  std::uint32_t index(std::size_t size) {
    std::uint32_t i = u32();
    // The bad index is still returned, so a caller must test failed() before using it as a
    // subscript.
    if (!failed() && i >= size) fail(ModuleError::inconsistent);
    return i;
  }

  FieldType field_type() {
    std::uint8_t type = u8();
    if (!failed() && type >= kFieldTypeCount) fail(ModuleError::inconsistent);
    return static_cast<FieldType>(type);
  }

  bool bytes(void* out, std::size_t n) {
    if (failed()) return false;
    if (n > remaining()) {
      fail(ModuleError::truncated);
      return false;
    }
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0) std::memcpy(out, bytes_ + position_, n);
    position_ += n;
    return true;
  }

 private:
  // Cannot wrap, because position_ moves only after a check that the bytes are there.
  std::size_t remaining() const { return length_ - position_; }

  std::uint64_t little_endian(std::size_t size) {
    if (failed()) return 0;
    if (size > remaining()) {
      fail(ModuleError::truncated);
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{bytes_[position_ + i]} << (8 * i);
    position_ += size;
    return v;
  }

  const std::uint8_t* bytes_;
  std::size_t length_;
  std::size_t position_ = 0;
  ModuleError error_ = ModuleError::ok;
};

// Tuple constants name only earlier constants, so their depth and expanded size follow
// from the items' without recursion; both are bounded so that nothing that walks a
// constant (hashing, equality, printing) can recurse deeply or blow up.
class TupleShapes {
 public:
  // Each constant must add one entry, in order, because add_tuple finds its items by constant
  // index.
  void add_plain() {
    depth_.push_back(0);
    size_.push_back(1);
  }

  // False when the tuple passes the limits.
  bool add_tuple(const std::vector<std::uint32_t>& items) {
    std::size_t depth = 0;
    // The tuple counts itself as 1. If constant 0 is an integer, constant 1 as (0, 0) gets depth 1
    // and size 3, and constant 2 as (1, 1) gets depth 2 and size 7. Each further pair more than
    // doubles the size, so a few bytes in the file could stand for a huge value.
    std::uint64_t size = 1;
    for (std::uint32_t item : items) {
      depth = std::max<std::size_t>(depth, depth_[item]);
      size += size_[item];
      // Tested after each item, so the sum cannot grow far enough to wrap.
      if (size > kMaxConstantTupleSize) return false;
    }
    // An empty tuple ends up with depth 1 and size 1.
    depth += 1;
    if (depth > kMaxConstantTupleDepth) return false;
    depth_.push_back(static_cast<std::uint8_t>(depth));
    size_.push_back(static_cast<std::uint32_t>(size));
    return true;
  }

 private:
  std::vector<std::uint8_t> depth_;
  std::vector<std::uint32_t> size_;
};

// Needs module.names to be filled already, since string constants are checked against its size.
void read_constants(BodyReader& r, Module& module) {
  std::uint32_t count = r.count(kMaxConstantCount, kConstantBytes);
  module.constants.reserve(count);
  TupleShapes shapes;
  for (std::uint32_t i = 0; i < count && !r.failed(); ++i) {
    Constant c;
    std::uint8_t kind = r.u8();
    if (r.failed()) return;
    // Must come before the switch: the payload length of an unknown kind is not known, so nothing
    // after it could be read in step.
    if (kind > static_cast<std::uint8_t>(ConstantKind::tuple)) {
      r.fail(ModuleError::inconsistent);
      return;
    }
    c.kind = static_cast<ConstantKind>(kind);
    switch (c.kind) {
      case ConstantKind::nil: break;
      // Any nonzero byte becomes 1, which gives true a single form in memory.
      case ConstantKind::boolean: c.bool_value = r.u8() != 0 ? 1 : 0; break;
      case ConstantKind::integer: c.int_value = static_cast<std::int64_t>(r.u64()); break;
      case ConstantKind::number: c.float_value = r.f64(); break;
      case ConstantKind::vec2:
        c.float_value = static_cast<double>(r.f32());
        c.vec2_y = r.f32();
        break;
      case ConstantKind::string: c.string_index = r.index(module.names.size()); break;
      case ConstantKind::tuple: {
        std::uint32_t items = r.count(kMaxConstantTupleItems, kIndexBytes);
        c.tuple_items.reserve(items);
        // The bound is this constant's own index, so constant 3 may name 0, 1 and 2 but not itself
        // or a later one. That rules out cycles.
        for (std::uint32_t k = 0; k < items && !r.failed(); ++k) c.tuple_items.push_back(r.index(i));
        // failed() is tested first because a refused index is still in tuple_items, and add_tuple
        // uses the items as subscripts without checking them.
        if (!r.failed() && !shapes.add_tuple(c.tuple_items)) r.fail(ModuleError::implausible_size);
        break;
      }
    }
    if (c.kind != ConstantKind::tuple) shapes.add_plain();
    module.constants.push_back(std::move(c));
  }
}

// A component cut short by a failure may still be pushed; read_body then returns the error, and
// the module is not to be used.
void read_components(BodyReader& r, Module& module) {
  std::uint32_t count = r.count(kMaxComponents, kComponentBytes);
  module.components.reserve(count);
  for (std::uint32_t i = 0; i < count && !r.failed(); ++i) {
    ComponentDef component;
    component.name = r.index(module.names.size());
    std::uint32_t fields = r.count(kMaxFields, kFieldBytes);
    component.fields.reserve(fields);
    for (std::uint32_t k = 0; k < fields && !r.failed(); ++k) {
      ComponentFieldDef field;
      field.name = r.index(module.names.size());
      field.type = r.field_type();
      field.element_type = r.field_type();
      field.key_type = r.field_type();
      component.fields.push_back(field);
    }
    module.components.push_back(std::move(component));
  }
}

// Checks only list lengths and name indexes, and takes the module just for the number of its
// names. The bytecode is left to verify_module, which runs once all functions are present.
void read_function(BodyReader& r, const Module& module, FunctionProto& f) {
  const std::size_t names = module.names.size();
  f.name = r.index(names);
  f.param_count = r.u8();
  f.local_count = r.u8();
  f.max_stack = r.u16();
  f.first_line = r.u32();
  std::uint32_t code_length = r.count(kMaxCodeLength, 1);
  // count() has already held the length to the bytes left, so a short file cannot ask for a large
  // buffer.
  f.code.resize(code_length);
  r.bytes(f.code.data(), code_length);
  std::uint32_t lines = r.count(kMaxLineEntries, kLineEntryBytes);
  f.lines.reserve(lines);
  for (std::uint32_t k = 0; k < lines && !r.failed(); ++k) {
    LineEntry entry;
    entry.offset = r.u32();
    entry.line = r.u32();
    entry.column = r.u32();
    f.lines.push_back(entry);
  }
  std::uint32_t local_names = r.count(kMaxLocalNames, kIndexBytes);
  f.local_names.reserve(local_names);
  for (std::uint32_t k = 0; k < local_names && !r.failed(); ++k) f.local_names.push_back(r.index(names));
  f.module = r.index(names);
}

ModuleError read_body(BodyReader& r, Module& module) {
  module.stamp = r.u64();
  // Functions are the last list in the body, so there is nothing to check this index against yet.
  // The same goes for the module_bodies entries.
  module.entry_function = r.u32();

  std::uint32_t names = r.count(kMaxNames, kNameBytes);
  module.names.reserve(names);
  for (std::uint32_t i = 0; i < names && !r.failed(); ++i) {
    std::uint32_t length = r.count(kMaxNameLength, 1);
    std::string text(length, '\0');
    // A name is kept only when all its bytes were there. An empty name is valid, as bytes()
    // succeeds for length 0 unless the reader had failed before.
    if (r.bytes(text.data(), length)) module.names.push_back(std::move(text));
  }

  read_constants(r, module);
  read_components(r, module);

  std::uint32_t bodies = r.count(kMaxModuleBodies, kIndexBytes);
  module.module_bodies.reserve(bodies);
  for (std::uint32_t i = 0; i < bodies && !r.failed(); ++i) module.module_bodies.push_back(r.u32());

  std::uint32_t settings = r.count(kMaxSettings, kSettingBytes);
  module.settings.reserve(settings);
  for (std::uint32_t i = 0; i < settings && !r.failed(); ++i) {
    ModuleSetting setting;
    setting.name = r.index(module.names.size());
    setting.kind = r.u8() != 0 ? SettingKind::toggle : SettingKind::number;
    setting.low = r.f64();
    setting.high = r.f64();
    module.settings.push_back(setting);
  }

  std::uint32_t functions = r.count(kMaxFunctions, kFunctionBytes);
  module.functions.reserve(functions);
  for (std::uint32_t i = 0; i < functions && !r.failed(); ++i) {
    FunctionProto f;
    read_function(r, module, f);
    module.functions.push_back(std::move(f));
  }
  // Comes before verification so that the reader's own error is returned and the verifier is not
  // given a half-filled module.
  if (r.failed()) return r.error();

  // Also refuses a module without functions and entry or body indexes out of range.
  if (!verify_module(module).ok()) return ModuleError::inconsistent;
  return ModuleError::ok;
}

// Has no bounds check, so read_module first makes sure that a whole header is present.
std::uint64_t header_field(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{bytes[i]} << (8 * i);
  return v;
}

}  // namespace

std::uint64_t module_checksum(const std::uint8_t* bytes, std::size_t length) {
  std::uint64_t hash = kFnvOffsetBasis;
  for (std::size_t i = 0; i < length; ++i) {
    // The XOR comes before the multiplication, which is what makes this FNV-1a and not FNV-1. The
    // product wraps modulo 2^64, and empty input gives the offset basis.
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
  return hash;
}

void scramble_module_body(std::uint8_t* bytes, std::size_t length, std::uint64_t key) {
  // The stream depends on the key, the seed and the position but not on the data, so a second pass
  // XORs in the same bytes and restores the input.
  std::uint64_t state = mix_hash(key ^ kScrambleSeed);
  for (std::size_t i = 0; i < length; ++i) {
    // One state serves eight bytes, lowest first: bytes 0 to 7 use shifts 0 to 56, and byte 8
    // starts a new state.
    if (i % 8 == 0) state = mix_hash(state + i);
    bytes[i] ^= static_cast<std::uint8_t>(state >> (8 * (i % 8)));
  }
}

std::vector<std::uint8_t> write_module(const Module& module) {
  std::vector<std::uint8_t> body;
  ByteWriter body_writer(body);
  write_body(body_writer, module);
  // Must be taken before scrambling, because it covers the plain bytes and is also the key.
  const std::uint64_t checksum = module_checksum(body.data(), body.size());
  scramble_module_body(body.data(), body.size(), checksum);

  std::vector<std::uint8_t> file;
  file.reserve(kModuleHeaderSize + body.size());
  ByteWriter w(file);
  w.bytes(kMagic, sizeof kMagic);
  w.u16(kModuleFileVersion);
  w.u16(0);
  w.u64(checksum);
  w.count(body.size());
  w.bytes(body.data(), body.size());
  return file;
}

ModuleReadResult read_module(const std::uint8_t* bytes, std::size_t length) {
  ModuleReadResult result;
  // The fixed header reads below and the subtraction of kModuleHeaderSize from length rely on this
  // check.
  if (length < kModuleHeaderSize) {
    result.error = ModuleError::truncated;
    return result;
  }
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    result.error = ModuleError::not_a_module;
    return result;
  }
  // A nonzero reserved field is reported as a wrong version too.
  if (header_field(bytes + 4, 2) != kModuleFileVersion || header_field(bytes + 6, 2) != 0) {
    result.error = ModuleError::wrong_version;
    return result;
  }
  const std::uint64_t checksum = header_field(bytes + 8, 8);
  const std::uint64_t body_length = header_field(bytes + 16, 4);
  // Only a body that runs past the end of the input is refused; bytes after the declared body are
  // ignored.
  if (body_length > length - kModuleHeaderSize) {
    result.error = ModuleError::truncated;
    return result;
  }

  // Unscrambling works in place and the input is const, so it needs a copy.
  std::vector<std::uint8_t> body(bytes + kModuleHeaderSize, bytes + kModuleHeaderSize + body_length);
  scramble_module_body(body.data(), body.size(), checksum);
  // The stored checksum serves as both key and expected result, so damage to the header's checksum
  // shows up here just as damage to the body does.
  if (module_checksum(body.data(), body.size()) != checksum) {
    result.error = ModuleError::checksum_mismatch;
    return result;
  }

  BodyReader reader(body.data(), body.size());
  result.error = read_body(reader, result.module);
  return result;
}

std::string_view module_error_message(ModuleError error) {
  // The texts stand in the order of the ModuleError values, so a new error needs its text at the
  // matching position.
  static constexpr std::string_view kMessages[] = {
      "ok",
      "not a Tavlo Script module",
      "module was built by a different version",
      "module file is truncated",
      "module contents do not match their checksum",
      "module is internally inconsistent",
      "module declares an implausible size",
  };
  auto index = static_cast<std::size_t>(error);
  return index < std::size(kMessages) ? kMessages[index] : "unknown module error";
}

}  // namespace tavlo_script
