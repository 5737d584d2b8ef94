// The flat entity-to-row map.
#include "engine/entity_row_map.h"

namespace {
constexpr std::size_t kMinimumPlaces = 16;
}  // namespace

std::size_t TvEntityRowMap::placeOf(TvEntityId id) const {
  return TvEntityIdHash{}(id) & (places_.size() - 1);
}

const std::uint32_t* TvEntityRowMap::find(TvEntityId id) const {
  if (size_ == 0 || id.index == 0) return nullptr;
  const std::size_t mask = places_.size() - 1;
  for (std::size_t i = placeOf(id);; i = (i + 1) & mask) {
    const Entry& entry = places_[i];
    if (entry.id.index == 0) return nullptr;
    if (entry.id == id) return &entry.row;
  }
}

void TvEntityRowMap::set(TvEntityId id, std::uint32_t row) {
  if (id.index == 0) return;
  // Keep at most half the places used, so probe runs stay short.
  if ((size_ + 1) * 2 > places_.size()) rehash(places_.empty() ? kMinimumPlaces : places_.size() * 2);
  const std::size_t mask = places_.size() - 1;
  for (std::size_t i = placeOf(id);; i = (i + 1) & mask) {
    Entry& entry = places_[i];
    if (entry.id == id) {
      entry.row = row;
      return;
    }
    if (entry.id.index == 0) {
      entry = {id, row};
      ++size_;
      return;
    }
  }
}

bool TvEntityRowMap::erase(TvEntityId id) {
  if (size_ == 0 || id.index == 0) return false;
  const std::size_t mask = places_.size() - 1;
  std::size_t hole = placeOf(id);
  while (!(places_[hole].id == id)) {
    if (places_[hole].id.index == 0) return false;
    hole = (hole + 1) & mask;
  }
  // Shift later entries of the probe run back into the hole, so no search stops early.
  for (std::size_t next = (hole + 1) & mask; places_[next].id.index != 0; next = (next + 1) & mask) {
    const std::size_t home = placeOf(places_[next].id);
    // The entry may move to the hole unless its home lies after the hole on the run.
    const bool homeBetween = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (!homeBetween) {
      places_[hole] = places_[next];
      hole = next;
    }
  }
  places_[hole] = {};
  --size_;
  return true;
}

void TvEntityRowMap::clear() {
  places_.clear();
  size_ = 0;
}

void TvEntityRowMap::rehash(std::size_t placeCount) {
  std::vector<Entry> old = std::move(places_);
  places_.assign(placeCount, Entry{});
  size_ = 0;
  for (const Entry& entry : old) {
    if (entry.id.index != 0) set(entry.id, entry.row);
  }
}

bool operator==(const TvEntityRowMap& a, const TvEntityRowMap& b) {
  if (a.size_ != b.size_) return false;
  for (const TvEntityRowMap::Entry& entry : a.places_) {
    if (entry.id.index == 0) continue;
    const std::uint32_t* row = b.find(entry.id);
    if (!row || *row != entry.row) return false;
  }
  return true;
}
