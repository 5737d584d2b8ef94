// What the web client hands its caller: the product's wire profile, one finished
// request, and the caller's transport and random source.
#pragma once

#include <cstdint>

namespace rk {

inline constexpr uint32_t kHeaderNameBytes = 48;
inline constexpr uint32_t kHeaderValueBytes = 576;
inline constexpr uint32_t kMaxHeaders = 8;
inline constexpr uint32_t kMethodBytes = 8;
inline constexpr uint32_t kUrlBytes = 2048;
inline constexpr uint32_t kBodyBytes = 8192;
inline constexpr uint32_t kWireHeaderBytes = 48;
inline constexpr uint32_t kCollectionPathBytes = 32;
inline constexpr uint32_t kSchemeBytes = 32;

// Header names and paths of one product.
struct WireProfile {
  char clientHeader[kWireHeaderBytes];
  char languageHeader[kWireHeaderBytes];
  char csrfHeader[kWireHeaderBytes];
  char shareHeader[kWireHeaderBytes];  // carried, but sent by no request of this client
  char collectionPath[kCollectionPathBytes];  // prefix of item paths
  char scheme[kSchemeBytes];  // URL scheme of the browser sign-in's return address
};

// The one profile this library carries.
WireProfile quilWire();

struct Header {
  char name[kHeaderNameBytes];
  char value[kHeaderValueBytes];
};

struct Request {
  uint32_t id;
  char method[kMethodBytes];
  char url[kUrlBytes];
  Header headers[kMaxHeaders];
  uint32_t headerCount;
  uint32_t bodyLength;  // 0: no body
  char body[kBodyBytes];
};

// `send` may deliver the answer (Client::answer) before it returns, or later.
struct Transport {
  void* context;
  void (*send)(void* context, const Request& request);
};

// Writes `length` random bytes; sign-in needs them unpredictable.
struct RandomSource {
  void* context;
  void (*fill)(void* context, uint8_t* buffer, uint32_t length);
};

}  // namespace rk
