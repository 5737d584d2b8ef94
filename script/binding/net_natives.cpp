// The networking natives: the session's state read as net properties, and the
// calls that host, connect, send, receive and end it. What fails inside the
// session shows in net.error, never as a script error.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "script/binding/data_natives.h"
#include "script/binding/engine_host.h"

namespace tavlo_script {

namespace {

constexpr std::uint32_t kLowByteMask = 0xFF;
constexpr std::uint32_t kLowShortMask = 0xFFFF;
// A hosting session's messages are (sender, bytes) pairs.
constexpr std::uint32_t kSenderPair = 2;

// A keyword's value, else the positional argument, else null.
const Value* keyword_or_positional(const NativeArgs& args, std::string_view keyword, std::uint32_t index) {
  if (const Value* value = args.keyword(keyword)) return value;
  return positional_argument(args, index);
}

// An int clamped to 32 bits; anything that is not an int counts as 0.
std::int32_t clamped_int(const Value* value) {
  if (!value || !value->is_int()) return 0;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value->i, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The low bits of an argument as clamped_int reads it.
std::uint32_t low_bits(const Value* value, std::uint32_t mask) {
  return static_cast<std::uint32_t>(clamped_int(value)) & mask;
}

std::string_view status_text(TvNetStatus status) {
  switch (status) {
    case TvNetStatus::Connecting: return "connecting";
    case TvNetStatus::Connected: return "connected";
    case TvNetStatus::Hosting: return "hosting";
    default: return "disconnected";
  }
}

bool id_tuple(Heap& heap, const std::vector<std::uint32_t>& ids, Value* out, std::string* error) {
  TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(ids.size()), false);
  if (!tuple) return frame_failed(error);
  for (std::size_t i = 0; i < ids.size(); ++i) tuple->items()[i] = Value::integer(ids[i]);
  *out = Value::object(tuple);
  return true;
}

bool message_bytes(Heap& heap, const TvNetMessage& message, Value* out, std::string* error) {
  return frame_bytes(heap, message.bytes.data(), static_cast<std::uint32_t>(message.bytes.size()), out, error);
}

// Every message in arrival order: while hosting each is (sender, bytes), else its bytes.
bool message_tuple(Heap& heap, const std::vector<TvNetMessage>& messages, bool hosting, Value* out,
                   std::string* error) {
  TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(messages.size()), false);
  if (!tuple) return frame_failed(error);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    Value bytes;
    if (!message_bytes(heap, messages[i], &bytes, error)) return false;
    if (!hosting) {
      tuple->items()[i] = bytes;
      continue;
    }
    TupleObj* pair = heap.new_tuple(kSenderPair, false);
    if (!pair) return frame_failed(error);
    pair->items()[0] = Value::integer(messages[i].peer);
    pair->items()[1] = bytes;
    tuple->items()[i] = Value::object(pair);
  }
  *out = Value::object(tuple);
  return true;
}

}  // namespace

bool EngineHost::read_net(std::string_view name, Value* out, std::string* error) {
  TvNet& net = services_.net();
  Heap& heap = vm_.heap();
  if (name == "net.status") return frame_string(heap, status_text(net.status()), out, error);
  if (name == "net.mode") {
    *out = Value::integer(static_cast<std::uint8_t>(net.transport()));
    return true;
  }
  if (name == "net.error") {
    const std::string text = net.lastError();  // a copy taken under the session's lock
    if (text.empty()) {
      *out = Value{};
      return true;
    }
    return frame_string(heap, text, out, error);
  }
  if (name == "net.peers") return id_tuple(heap, net.peers(), out, error);
  if (name == "net.joined") return id_tuple(heap, net.joined(), out, error);
  if (name == "net.left") return id_tuple(heap, net.left(), out, error);
  if (name == "net.latency") {
    *out = Value::integer(net.latency());
    return true;
  }
  static constexpr struct {
    std::string_view name;
    TvNetTransport transport;
  } kTransports[] = {{"net.WS", TvNetTransport::WS},
                     {"net.WSS", TvNetTransport::WSS},
                     {"net.SOCKET", TvNetTransport::SOCKET},
                     {"net.STEAM", TvNetTransport::STEAM}};
  for (const auto& transport : kTransports) {
    if (name == transport.name) {
      *out = Value::integer(static_cast<std::uint8_t>(transport.transport));
      return true;
    }
  }
  return false;
}

bool EngineHost::call_net(std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  TvNet& net = services_.net();
  // The calls other than recv give nil.
  const auto done = [out] {
    *out = Value{};
    return true;
  };
  if (name == "net.host") {
    const auto port = static_cast<std::uint16_t>(low_bits(keyword_or_positional(args, "port", 0), kLowShortMask));
    const auto mode = static_cast<std::uint8_t>(low_bits(keyword_or_positional(args, "mode", 1), kLowByteMask));
    net.host(port, static_cast<TvNetTransport>(mode));
    return done();
  }
  if (name == "net.connect") {
    const Value* address = positional_argument(args, 0);
    net.connect(address ? string_text(*address) : std::string_view());
    return done();
  }
  if (name == "net.send" || name == "net.broadcast") {
    const Value* data_value = positional_argument(args, 0);
    const std::string_view data = data_value ? data_bytes(*data_value) : std::string_view();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (name == "net.broadcast") {
      net.broadcast(bytes, data.size());
    } else {
      net.send(bytes, data.size(), static_cast<std::uint32_t>(clamped_int(keyword_or_positional(args, "peer", 1))));
    }
    return done();
  }
  if (name == "net.recv") {
    const bool hosting = net.status() == TvNetStatus::Hosting;
    return message_tuple(vm_.heap(), net.recv(), hosting, out, error);
  }
  if (name == "net.disconnect") {
    net.disconnect();
    return done();
  }
  if (name == "net.stop") {
    net.stop();
    return done();
  }
  *error = std::string(name) + " is not available";
  return false;
}

}  // namespace tavlo_script
