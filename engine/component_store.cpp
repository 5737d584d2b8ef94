// Script component schemas and row storage.
#include "engine/component_store.h"

#include <cstring>

#include "engine/entity_id.h"
#include "engine/utf8_cut.h"

std::uint32_t tvFieldSize(TvValueType type) {
  switch (type) {
    case TvValueType::Str: return kTvStrFieldBytes;
    case TvValueType::Entity: return sizeof(TvEntityId);
    default: return sizeof(std::int32_t);
  }
}

TvSchemaField tvFieldRecord(std::string_view name, TvValueType type, std::uint32_t offset) {
  TvSchemaField field;
  // The cast keeps the low half of the 64-bit key, so names whose keys differ only in the high
  // half get the same id, and fieldIndex then finds the earlier field.
  field.id = static_cast<std::uint32_t>(tvComponentKey(name));
  field.type = type;
  field.offset = offset;
  field.size = tvFieldSize(type);
  tvCopyUtf8Cut(field.name, name);
  return field;
}

int TvSchema::fieldIndex(std::uint64_t key) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Widening the id instead of narrowing the key means a key with any high bit set matches no
    // field.
    if (std::uint64_t{fields[i].id} == key) return static_cast<int>(i);
  }
  return -1;
}

void TvStorage::insert(TvEntityId id, const std::uint8_t* rowBytes) {
  if (stride == 0) {
    entities.set(id, 0);
    return;
  }
  std::uint64_t rowNumber;
  if (!freeRows.empty()) {
    rowNumber = freeRows.back();
    freeRows.pop_back();
    std::memcpy(bytes.data() + rowNumber * stride, rowBytes, stride);
  } else {
    // The array holds whole rows only, so the next row number is size over stride: 48 bytes at
    // stride 16 give row 3. Appending may reallocate, so pointers obtained from row() must not be
    // kept across an insert.
    rowNumber = bytes.size() / stride;
    bytes.insert(bytes.end(), rowBytes, rowBytes + stride);
  }
  entities.set(id, static_cast<std::uint32_t>(rowNumber));
}

void TvStorage::set_marker(TvEntityId id, bool on) {
  if (on) {
    entities.set(id, 0);
  } else {
    entities.erase(id);
  }
}

std::uint8_t* TvStorage::row(TvEntityId id) {
  if (stride == 0) return nullptr;
  const std::uint32_t* rowNumber = entities.find(id);
  return rowNumber ? bytes.data() + std::uint64_t{*rowNumber} * stride : nullptr;
}

void TvStorage::remove(TvEntityId id) {
  const std::uint32_t* rowNumber = entities.find(id);
  if (!rowNumber) return;
  // The row number is read before the erase, which may invalidate the pointer into the map.
  // Markers all share row 0 and have nothing to reuse.
  if (stride != 0) freeRows.push_back(*rowNumber);
  entities.erase(id);
}
