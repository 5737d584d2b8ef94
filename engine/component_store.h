// Components that scripts declare: the key that names a component, its schema (the
// field records) and its storage, fixed-size byte rows packed in one array with a
// list of free rows, so adding and removing a component never moves other rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity_id.h"
#include "engine/entity_row_map.h"

// The FNV-1a state a component key starts from (instead of the usual offset basis).
inline constexpr std::uint64_t kTvComponentKeySeed = 0x14650fb0739d0383ull;
inline constexpr std::uint64_t kTvFnvPrime = 0x100000001b3ull;

// The key of a script component's name; the low 32 bits of the key of a field's name
// are that field's id.
constexpr std::uint64_t tvComponentKey(std::string_view name) {
  std::uint64_t state = kTvComponentKeySeed;
  for (char c : name) state = (state ^ static_cast<unsigned char>(c)) * kTvFnvPrime;
  return state;
}

// Engine value types of script component fields.
enum class TvValueType : std::uint32_t { Int = 0, Float = 1, Str = 2, Bool = 3, Entity = 4 };

// Bytes of a field's name, including its terminating NUL.
inline constexpr std::size_t kTvFieldNameBytes = 32;
// The largest row of a script component, in bytes.
inline constexpr std::uint32_t kTvComponentRowLimit = 256;
// Bytes a str field takes in a row: at most this minus one bytes of text and a NUL.
inline constexpr std::uint32_t kTvStrFieldBytes = 32;

struct TvSchemaField {
  std::uint32_t id = 0;      // low 32 bits of the component key of the field's name
  TvValueType type = TvValueType::Int;
  std::uint32_t offset = 0;  // inside the component's row
  std::uint32_t size = 0;
  char name[kTvFieldNameBytes] = {};  // NUL-terminated, cut with tvCopyUtf8Cut
  friend bool operator==(const TvSchemaField&, const TvSchemaField&) = default;
};

struct TvSchema {
  std::string name;
  std::vector<TvSchemaField> fields;

  // The index of the first field whose id, widened to 64 bits, equals key; -1 when none.
  int fieldIndex(std::uint64_t key) const;

  friend bool operator==(const TvSchema&, const TvSchema&) = default;
};

// Bytes a field of the type takes in a row: 32-bit int, float and bool (0 or 1), a
// TvEntityId, or kTvStrFieldBytes of text.
std::uint32_t tvFieldSize(TvValueType type);
// The record of a field named `name` (its id the low 32 bits of the name's key).
TvSchemaField tvFieldRecord(std::string_view name, TvValueType type, std::uint32_t offset);

struct TvStorage {
  TvEntityRowMap entities;  // entity -> row
  std::vector<std::uint64_t> freeRows;
  std::vector<std::uint8_t> bytes;  // every row back to back
  std::uint64_t stride = 0;         // bytes a row; 0 makes a marker component

  // Gives the entity a row holding stride bytes copied from `rowBytes` (a marker maps
  // it to row 0 and copies nothing). The last free row is reused first. Callers insert
  // only for entities that do not have the component yet.
  void insert(TvEntityId id, const std::uint8_t* rowBytes);
  // Marker components: on adds the entity at row 0, off removes it.
  void set_marker(TvEntityId id, bool on);
  bool has_marker(TvEntityId id) const { return has(id); }
  bool has(TvEntityId id) const { return entities.count(id) != 0; }
  // The entity's row bytes, or null when it has none (or the component is a marker).
  std::uint8_t* row(TvEntityId id);
  // Drops the entity; its row joins the free rows. Row bytes are not cleared.
  void remove(TvEntityId id);

  friend bool operator==(const TvStorage&, const TvStorage&) = default;
};

// One declared script component: what its fields are and where its rows live.
struct TvComponentRecord {
  TvSchema schema;
  TvStorage storage;
  friend bool operator==(const TvComponentRecord&, const TvComponentRecord&) = default;
};
