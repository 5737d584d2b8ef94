// Handing out name ids in order of first use.
#include "shells/player/python/intern_table.h"

std::uint64_t InternTable::intern(std::string_view text) {
  if (const auto found = ids_.find(text); found != ids_.end()) return found->second;
  if (texts_.size() >= kMaxInternedNames) return 0;
  texts_.emplace_back(text);
  // Taken after the append, so the first text gets id 1 and resolve finds it at index 0.
  const std::uint64_t id = texts_.size();
  // The key must view the stored copy, because the caller's bytes may not outlive the call.
  ids_.emplace(texts_.back(), id);
  return id;
}

const char* InternTable::resolve(std::uint64_t id) const {
  if (id == 0 || id > texts_.size()) return nullptr;
  return texts_[id - 1].c_str();
}
