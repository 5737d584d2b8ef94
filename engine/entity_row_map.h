// A hash map from entity to row number kept in one flat array (open addressing,
// linear probing, deletion by shifting back): a script component's entity index. A
// World copy copies it as one block, and a query walks it without chasing pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/entity_id.h"

class TvEntityRowMap {
 public:
  struct Entry {
    TvEntityId id;  // index 0 marks an empty place: no entity has index 0
    std::uint32_t row = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t count(TvEntityId id) const { return find(id) ? 1 : 0; }
  // The entity's row, or null.
  const std::uint32_t* find(TvEntityId id) const;
  // Sets the entity's row, adding the entity when it is missing.
  void set(TvEntityId id, std::uint32_t row);
  // Removes the entity; false when it was missing.
  bool erase(TvEntityId id);
  void clear();

  // Every place, used or empty (id.index 0), for walks in place order.
  const std::vector<Entry>& places() const { return places_; }

  // The same entities with the same rows, whatever the place order.
  friend bool operator==(const TvEntityRowMap& a, const TvEntityRowMap& b);

 private:
  std::size_t placeOf(TvEntityId id) const;
  void rehash(std::size_t placeCount);

  std::vector<Entry> places_;  // a power of two long, at most half used
  std::size_t size_ = 0;
};
