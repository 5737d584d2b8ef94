// The struct natives: numbers and texts packed into bytes and read back, in the
// layout a format text describes (see struct_format.h).

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "engine/saturating.h"
#include "script/binding/data_natives.h"
#include "script/binding/engine_host.h"
#include "script/binding/native_family.h"
#include "script/binding/struct_format.h"

namespace tavlo_script {

namespace {

// The length of a bytes object is passed as 32 bits, so pack and unpack refuse larger formats
// before any narrowing.
constexpr std::uint64_t kMaxBytesLength = std::numeric_limits<std::uint32_t>::max();
constexpr unsigned kBitsPerByte = 8;
// Packed values start after the format.
constexpr std::uint32_t kFirstPackedValue = 1;

// Only unpacking asks this: packing writes the same low bytes for signed and unsigned codes.
bool is_signed_code(char code) {
  return code == 'b' || code == 'h' || code == 'i' || code == 'l' || code == 'q';
}

// `size` low bytes of `bits`, in the format's order.
void put_bits(std::uint64_t bits, std::uint32_t size, bool big_endian, unsigned char* at) {
  for (std::uint32_t i = 0; i < size; ++i) {
    // `i` counts from the lowest byte and `place` is where that byte goes. 0x1234 in two bytes is
    // stored as 34 12 in little-endian order and as 12 34 in big-endian.
    const std::uint32_t place = big_endian ? size - 1 - i : i;
    at[place] = static_cast<unsigned char>(bits >> (kBitsPerByte * i));
  }
}

// The reverse of put_bits; bits above `size` bytes stay zero, which unpacked_value relies on.
std::uint64_t get_bits(const unsigned char* at, std::uint32_t size, bool big_endian) {
  std::uint64_t bits = 0;
  for (std::uint32_t i = 0; i < size; ++i) {
    const std::uint32_t place = big_endian ? size - 1 - i : i;
    // The byte is widened before the shift, which reaches 56 bits for the last of eight and would
    // not fit an int.
    bits |= std::uint64_t{at[place]} << (kBitsPerByte * i);
  }
  return bits;
}

// The low `size` bytes of `bits` as a signed number of that width.
std::int64_t sign_extended(std::uint64_t bits, std::uint32_t size) {
  // Moves the number's sign bit to the top, so that the arithmetic shift back copies it downwards.
  // For one byte 0xFF `unused` is 56 and the result is -1. `size` must be 1 to 8, since a shift by
  // 64 is undefined.
  const unsigned unused = kBitsPerByte * (sizeof(std::uint64_t) - size);
  return static_cast<std::int64_t>(bits << unused) >> unused;
}

// A value as the 64-bit integer the integer codes write: ints exactly, other
// numbers truncated and saturated.
std::int64_t packed_integer(const Value& value) {
  if (value.is_int()) return value.i;
  return tvToInt64Truncated(value.as_number());
}

// put_bits later keeps only the low bytes, so an integer too large for its code wraps: 300 packed
// as `B` is stored as 44.
std::uint64_t packed_bits(char code, const Value& value) {
  switch (code) {
    case '?': return value.is_truthy() ? 1 : 0;
    case 'd': return std::bit_cast<std::uint64_t>(value.as_number());
    case 'f': return std::bit_cast<std::uint32_t>(to_float32(value.as_number()));
    default: return static_cast<std::uint64_t>(packed_integer(value));
  }
}

Value unpacked_value(char code, std::uint64_t bits, std::uint32_t size) {
  switch (code) {
    case '?': return Value::boolean(bits != 0);
    case 'd': return Value::number(std::bit_cast<double>(bits));
    case 'f': return Value::from_float32(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    default:
      return Value::integer(is_signed_code(code) ? sign_extended(bits, size) : static_cast<std::int64_t>(bits));
  }
}

// Whether the values from the first packed one on are enough for every item.
bool enough_values(const StructFormat& format, std::uint32_t value_count) {
  // Counts just as pack consumes, starting at 1 because the format is argument 0. For `2h` it ends
  // at 3, so three arguments are needed in all.
  std::uint64_t next = kFirstPackedValue;
  for (const StructItem& item : format.items) {
    if (item.code == 'x') continue;
    if (item.code == 's') {
      // A text without a value is packed as zeros, so it takes one if there is one and never fails
      // the check itself.
      if (next < value_count) ++next;
      continue;
    }
    next += item.count;
    if (next > value_count) return false;
  }
  return true;
}

bool pack(Heap& heap, const StructFormat& format, const NativeArgs& args, Value* out, std::string* error) {
  // Must come before the writing loop, which indexes the arguments without a bounds check.
  if (!enough_values(format, args.positional_count)) {
    *error = "struct.pack has fewer values than the format needs";
    return false;
  }
  if (format.size > kMaxBytesLength) return frame_failed(error);
  const auto length = static_cast<std::uint32_t>(format.size);
  BytesObj* bytes = heap.new_bytes(nullptr, length, false);
  if (!bytes) return frame_failed(error);
  unsigned char* at = bytes->data();
  // Pad bytes and the unused end of short texts are never written below, so their zeros come from
  // here.
  std::memset(at, 0, length);
  std::uint32_t next = kFirstPackedValue;
  for (const StructItem& item : format.items) {
    if (item.code == 's') {
      const Value* value = positional_argument(args, next);
      if (value) ++next;
      const std::string_view text = value ? data_bytes(*value) : std::string_view();
      // A longer text is cut to the item's count and a shorter one leaves zeros behind it: `5s`
      // with "abc" gives those three bytes and two zeros.
      if (!text.empty()) std::memcpy(at, text.data(), std::min<std::size_t>(text.size(), item.count));
      at += item.count;
      continue;
    }
    const std::uint32_t size = struct_code_size(item.code);
    if (item.code == 'x') {
      at += std::uint64_t{item.count} * size;
      continue;
    }
    for (std::uint32_t i = 0; i < item.count; ++i, at += size) {
      // `next` stays within the arguments only because enough_values followed the same steps.
      put_bits(packed_bits(item.code, args.positional[next++]), size, format.big_endian, at);
    }
  }
  *out = Value::object(bytes);
  return true;
}

// Reads the items from the front of the data into a tuple. Data longer than the format is accepted
// and the rest ignored.
bool unpack(Heap& heap, const StructFormat& format, const NativeArgs& args, Value* out, std::string* error) {
  if (format.size > kMaxBytesLength) return frame_failed(error);
  const Value* source = positional_argument(args, 1);
  std::string_view data;
  if (source) {
    const auto* bytes = static_cast<const BytesObj*>(object_of(*source, ObjectKind::bytes));
    // Whatever is not a bytes object with content is read as text, so a string can serve as data
    // too.
    data = bytes && bytes->length > 0 ? data_bytes(*source) : string_text(*source);
  }
  if (data.size() < format.size) {
    *error = "struct.unpack needs " + std::to_string(format.size) + " bytes and was given " +
             std::to_string(data.size());
    return false;
  }
  // This count must match the slots filled below: an `s` gives one value whatever its length, an
  // `x` none, any other code one per repeat. `h3s2x` gives 2.
  std::uint64_t value_count = 0;
  for (const StructItem& item : format.items) {
    if (item.code == 's') ++value_count;
    else if (item.code != 'x') value_count += item.count;
  }
  // Each value takes a byte of the data or two characters of the format, so the count fits.
  TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(value_count), false);
  if (!tuple) return frame_failed(error);
  Value* slot = tuple->items();
  const auto* at = reinterpret_cast<const unsigned char*>(data.data());
  for (const StructItem& item : format.items) {
    const std::uint32_t size = struct_code_size(item.code);
    if (item.code == 's') {
      // The text spans the item's full width, including any zeros that pack filled in.
      if (!frame_string(heap, std::string_view(reinterpret_cast<const char*>(at), item.count), slot++, error)) {
        return false;
      }
      at += item.count;
    } else if (item.code == 'x') {
      at += item.count;
    } else {
      for (std::uint32_t i = 0; i < item.count; ++i, at += size) {
        *slot++ = unpacked_value(item.code, get_bits(at, size, format.big_endian), size);
      }
    }
  }
  *out = Value::object(tuple);
  return true;
}

// The format every struct native takes first.
bool format_of(const NativeArgs& args, StructFormat* format, std::string* error) {
  // A missing format counts as the empty text, which parses to no items.
  const Value* format_value = positional_argument(args, 0);
  return parse_struct_format(format_value ? string_text(*format_value) : std::string_view(), format, error);
}

// Unlike pack and unpack it has no 32-bit limit, as nothing is allocated. The size is capped at
// the largest signed integer because a saturated one would turn negative in the conversion.
bool struct_calcsize(EngineHost&, const NativeArgs& args, Value* out, std::string* error) {
  StructFormat format;
  if (!format_of(args, &format, error)) return false;
  *out = Value::integer(static_cast<std::int64_t>(
      std::min<std::uint64_t>(format.size, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))));
  return true;
}

bool struct_pack(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  StructFormat format;
  // A format that fails to parse stops here with the parser's message, and pack is not run.
  return format_of(args, &format, error) && pack(host.vm().heap(), format, args, out, error);
}

bool struct_unpack(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  StructFormat format;
  return format_of(args, &format, error) && unpack(host.vm().heap(), format, args, out, error);
}

constexpr NamedNative<FamilyHandler> kStructNatives[] = {
    {"struct.calcsize", struct_calcsize}, {"struct.pack", struct_pack}, {"struct.unpack", struct_unpack}};

}  // namespace

NativeFamily struct_natives() { return kStructNatives; }

}  // namespace tavlo_script
