// The wire profile of the one product this client speaks to.
#include "webclient/request.h"
#include "webclient/text.h"

namespace rk {

WireProfile quilWire() {
  WireProfile wire{};
  copy(wire.clientHeader, kWireHeaderBytes, "X-Quil-Client");
  copy(wire.languageHeader, kWireHeaderBytes, "X-Quil-Language");
  copy(wire.csrfHeader, kWireHeaderBytes, "X-CSRF-Token");
  copy(wire.shareHeader, kWireHeaderBytes, "X-Quil-Share");
  copy(wire.collectionPath, kCollectionPathBytes, "/songs");
  copy(wire.scheme, kSchemeBytes, "quil");
  return wire;
}

}  // namespace rk
