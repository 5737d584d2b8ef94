// The type codes shared by both JSON families of the core.
#pragma once

#include <cstdint>

namespace tvu {

enum class JsonType : uint8_t { Null = 0, Boolean = 1, Number = 2, String = 3, Array = 4, Object = 5 };

}  // namespace tvu
