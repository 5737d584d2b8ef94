// Reading one project file through the delegate: the bytes are used only when the
// file exists and is not empty, and every buffer the host hands out goes back to it
// with closeAsset as soon as it has been used, whatever happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/engine_delegate.h"

// Calls use(bytes) with the whole file and answers true; false, without calling,
// when the file is missing or empty.
template <typename Use>
bool tvWithAsset(EngineDelegate& delegate, std::string_view name, Use&& use) {
  if (!delegate.hasAsset(name)) return false;
  std::size_t length = 0;
  const std::uint8_t* bytes = delegate.readAsset(name, &length);
  if (!bytes) return false;
  const bool used = length != 0;
  if (used) use(std::string_view(reinterpret_cast<const char*>(bytes), length));
  delegate.closeAsset(bytes);
  return used;
}
