#pragma once
// One row of the engine interface table: everything a script can name in the
// engine. Rows are identified by their index; the indices hold for one run and
// are never written to files.

#include <cstdint>
#include <string_view>

namespace tavlo_script {

// The kind of engine object whose members a row belongs to; global rows have
// `global`. A property or constructor row also names, as its result receiver,
// the kind under which members of its result are looked up.
enum class Receiver : std::uint8_t {
  global = 0,
  entity = 1,
  sound = 2,
  music = 3,
  channel = 4,
  camera = 5,
  text = 6,
  body = 7,
  map = 8,
  animation = 9,
  tile_hit = 10,
  render_effect = 11,
  keyboard = 12,
  mouse = 13,
  touches = 14,
  gamepads = 15,
  button = 16,
  float_buffer = 17,
  int_buffer = 18,
  mesh = 19,
  tweens = 20,
  animations = 21,
};

enum class NativeKind : std::uint8_t {
  function = 0,
  namespace_ = 1,
  constructor = 2,  // a callable type name
  property = 3,     // read, and perhaps assigned; constants are read-only properties
};

struct NativeFlags {
  static constexpr std::uint8_t read = 0x01;
  static constexpr std::uint8_t write = 0x02;
  // The positional argument count is not checked.
  static constexpr std::uint8_t variadic = 0x04;
  // Keywords outside the row's list are handed on to the native.
  static constexpr std::uint8_t any_keywords = 0x08;
  // Left out of the public global-name list.
  static constexpr std::uint8_t hidden = 0x10;
};

// The result type of a function row; `unknown` when the table does not say.
enum class NativeType : std::uint8_t {
  unknown = 0,
  none = 1,
  boolean = 2,
  integer = 3,
  number = 4,
  str = 5,
  entity = 6,
  vector2 = 7,
  list = 8,
  tuple = 9,
  bytes = 10,
  dict = 11,
};

struct NativeEntry {
  // Global rows carry the full dotted name ("world.spawn"); member rows the bare name.
  std::string_view name;
  Receiver receiver;
  NativeKind kind;
  std::uint8_t flags;
  std::uint8_t min_args;
  std::uint8_t max_args;
  // Accepted keyword names, comma-separated without blanks; empty when none.
  std::string_view keywords;
  std::string_view doc;
  Receiver result_receiver;
  NativeType return_type;

  constexpr bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
};

inline constexpr int kNativeRowCount = 252;

// The first of the kNativeRowCount rows; writes the count through `count` when given.
const NativeEntry* native_table(int* count = nullptr);

}  // namespace tavlo_script
