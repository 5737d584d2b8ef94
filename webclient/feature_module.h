// What the publish and share modules share as features of the client: their
// registration in a slot and the choice of the first wanted kind in an order.
#pragma once

#include <cstdint>

#include "webclient/client.h"

namespace rk {

// Registers `module` (with build, answered, requeue and signedOut members) in one
// of the client's feature slots; false when all are taken.
template <typename Module>
bool attachFeature(Client& client, Module& module) {
  return client.addFeature(
      &module,
      [](void* self, Client& c, Request& r, uint8_t* kindOut) { return static_cast<Module*>(self)->build(c, r, kindOut); },
      [](void* self, Client& c, uint8_t kind, int32_t status, const char* begin, const char* end, const char* code) {
        static_cast<Module*>(self)->answered(c, kind, status, Json{begin, end}, code);
      },
      [](void* self, uint8_t kind) { static_cast<Module*>(self)->requeue(kind); },
      [](void* self) { static_cast<Module*>(self)->signedOut(); });
}

// The first kind of `order` whose bit (1 << kind) is set in `wanted`, or 0.
template <uint32_t N>
uint8_t firstWanted(uint32_t wanted, const uint8_t (&order)[N]) {
  for (uint8_t kind : order) {
    if (wanted & (1u << kind)) return kind;
  }
  return 0;
}

}  // namespace rk
