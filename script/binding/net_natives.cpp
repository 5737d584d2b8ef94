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
#include "script/binding/native_family.h"

namespace tavlo_script {

namespace {

// Widths of the mode and the port, the two numbers that net_host narrows.
constexpr std::uint32_t kLowByteMask = 0xFF;
constexpr std::uint32_t kLowShortMask = 0xFFFF;
// A hosting session's messages are (sender, bytes) pairs.
constexpr std::uint32_t kSenderPair = 2;

// A keyword's value, else the positional argument, else null.
const Value* keyword_or_positional(const NativeArgs& args, std::string_view keyword, std::uint32_t index) {
  // The keyword wins when a call gives both forms.
  if (const Value* value = args.keyword(keyword)) return value;
  return positional_argument(args, index);
}

// An int clamped to 32 bits; anything that is not an int counts as 0.
std::int32_t clamped_int(const Value* value) {
  // A missing argument and one of the wrong type look the same to the callers: both become 0,
  // without an error.
  if (!value || !value->is_int()) return 0;
  // Clamped before the cast, so a huge value stays at the nearest limit and does not wrap: 2 to
  // the power 40 becomes 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value->i, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The low bits of an argument as clamped_int reads it.
std::uint32_t low_bits(const Value* value, std::uint32_t mask) {
  // Wraps within the mask where clamped_int would saturate. With the 16-bit mask 70000 gives 4464
  // and -1 gives 65535.
  return static_cast<std::uint32_t>(clamped_int(value)) & mask;
}

// Any state without a case of its own reads as disconnected.
std::string_view status_text(TvNetStatus status) {
  switch (status) {
    case TvNetStatus::Connecting: return "connecting";
    case TvNetStatus::Connected: return "connected";
    case TvNetStatus::Hosting: return "hosting";
    default: return "disconnected";
  }
}

// Gives an empty tuple for an empty list. A null tuple means that the allocation failed, and out
// is then left as it was.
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
  // The outer tuple is made at full size and then filled by index, which keeps the arrival order.
  // out is set only after the last message, so a failure halfway never hands a partly filled tuple
  // to the script.
  TupleObj* tuple = heap.new_tuple(static_cast<std::uint32_t>(messages.size()), false);
  if (!tuple) return frame_failed(error);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    Value bytes;
    // The bytes go into a local value first, since they end up either straight in the tuple or
    // inside a pair.
    if (!message_bytes(heap, messages[i], &bytes, error)) return false;
    if (!hosting) {
      tuple->items()[i] = bytes;
      continue;
    }
    // A host can have several peers, so each message needs its sender's id beside it. Every
    // message therefore costs one more allocation, which can fail by itself.
    TupleObj* pair = heap.new_tuple(kSenderPair, false);
    if (!pair) return frame_failed(error);
    pair->items()[0] = Value::integer(messages[i].peer);
    pair->items()[1] = bytes;
    tuple->items()[i] = Value::object(pair);
  }
  *out = Value::object(tuple);
  return true;
}

bool read_status(TvNet& net, Heap& heap, Value* out, std::string* error) {
  return frame_string(heap, status_text(net.status()), out, error);
}
// Gives the transport as the same number that net.WS and its siblings return, so a script can
// compare them.
bool read_net_mode(TvNet& net, Heap&, Value* out, std::string*) {
  *out = Value::integer(static_cast<std::uint8_t>(net.transport()));
  return true;
}
bool read_error(TvNet& net, Heap& heap, Value* out, std::string* error) {
  const std::string text = net.lastError();  // a copy taken under the session's lock
  // No error reads as None, not as an empty string.
  if (text.empty()) {
    *out = Value{};
    return true;
  }
  return frame_string(heap, text, out, error);
}
bool read_peers(TvNet& net, Heap& heap, Value* out, std::string* error) { return id_tuple(heap, net.peers(), out, error); }
bool read_joined(TvNet& net, Heap& heap, Value* out, std::string* error) {
  return id_tuple(heap, net.joined(), out, error);
}
bool read_left(TvNet& net, Heap& heap, Value* out, std::string* error) { return id_tuple(heap, net.left(), out, error); }
bool read_latency(TvNet& net, Heap&, Value* out, std::string*) {
  *out = Value::integer(net.latency());
  return true;
}
// One instance for each transport constant. The session is ignored, so the value is the same
// whether or not anything is connected.
template <TvNetTransport transport>
bool read_transport(TvNet&, Heap&, Value* out, std::string*) {
  *out = Value::integer(static_cast<std::uint8_t>(transport));
  return true;
}

using NetRead = bool (*)(TvNet& net, Heap& heap, Value* out, std::string* error);
// The names are stored with their prefix, because read_net looks up the full name. A new property
// needs a read function and a row here.
constexpr NamedNative<NetRead> kNetProperties[] = {
    {"net.status", read_status},
    {"net.mode", read_net_mode},
    {"net.error", read_error},
    {"net.peers", read_peers},
    {"net.joined", read_joined},
    {"net.left", read_left},
    {"net.latency", read_latency},
    {"net.WS", read_transport<TvNetTransport::WS>},
    {"net.WSS", read_transport<TvNetTransport::WSS>},
    {"net.SOCKET", read_transport<TvNetTransport::SOCKET>},
    {"net.STEAM", read_transport<TvNetTransport::STEAM>},
};

// The calls other than recv give nil.
bool done(Value* out) {
  *out = Value{};
  return true;
}

// A missing port or mode counts as 0. Both numbers are cut to their low bits, so a mode of 257
// becomes 1 and never raises a script error.
bool net_host(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const auto port = static_cast<std::uint16_t>(low_bits(keyword_or_positional(args, "port", 0), kLowShortMask));
  const auto mode = static_cast<std::uint8_t>(low_bits(keyword_or_positional(args, "mode", 1), kLowByteMask));
  host.services().net().host(port, static_cast<TvNetTransport>(mode));
  return done(out);
}

bool net_connect(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const Value* address = positional_argument(args, 0);
  // Without an address the session is given an empty one, and the outcome is left to it.
  host.services().net().connect(address ? string_text(*address) : std::string_view());
  return done(out);
}

// The bytes of the data argument that send and broadcast take first.
std::string_view data_of(const NativeArgs& args) {
  // The result is a view, not a copy, so it must be used while the argument is still alive; both
  // callers pass it on at once. A missing argument gives no bytes.
  const Value* data_value = positional_argument(args, 0);
  return data_value ? data_bytes(*data_value) : std::string_view();
}

// The peer defaults to 0 when it is missing or not an int. A negative one turns into a large
// unsigned id, so -1 becomes 4294967295.
bool net_send(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const std::string_view data = data_of(args);
  host.services().net().send(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(),
                             static_cast<std::uint32_t>(clamped_int(keyword_or_positional(args, "peer", 1))));
  return done(out);
}

// Takes no peer; otherwise the data is read just as in net_send.
bool net_broadcast(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const std::string_view data = data_of(args);
  host.services().net().broadcast(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  return done(out);
}

bool net_recv(EngineHost& host, const NativeArgs&, Value* out, std::string* error) {
  TvNet& net = host.services().net();
  // Read once, before the messages are fetched, so that all messages of one call have the same
  // shape.
  const bool hosting = net.status() == TvNetStatus::Hosting;
  return message_tuple(host.vm().heap(), net.recv(), hosting, out, error);
}

bool net_disconnect(EngineHost& host, const NativeArgs&, Value* out, std::string*) {
  host.services().net().disconnect();
  return done(out);
}

bool net_stop(EngineHost& host, const NativeArgs&, Value* out, std::string*) {
  host.services().net().stop();
  return done(out);
}

// Every handler but net_recv sets None and returns true whatever the session does. The names must
// carry the prefix, since call_net is given the full name.
constexpr NamedNative<FamilyHandler> kNetCalls[] = {
    {"net.host", net_host}, {"net.connect", net_connect},       {"net.send", net_send}, {"net.broadcast", net_broadcast},
    {"net.recv", net_recv}, {"net.disconnect", net_disconnect}, {"net.stop", net_stop},
};

}  // namespace

// The returned span points at a table with static storage, so it stays valid for the whole run.
NativeFamily net_calls() { return kNetCalls; }

bool read_net(EngineHost& host, std::string_view name, Value* out, std::string* error) {
  const NetRead read = handler_for(kNetProperties, name);
  // An unknown name gives a null function and stops before the session is touched. Otherwise the
  // result is the read's own, so false can also mean that building the value failed.
  return read && read(host.services().net(), host.vm().heap(), out, error);
}

bool call_net(EngineHost& host, std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  // The handler's result is returned as it is, so the message below is only for names the table
  // lacks.
  if (const FamilyHandler call = handler_for(kNetCalls, name)) return call(host, args, out, error);
  *error = std::string(name) + " is not available";
  return false;
}

}  // namespace tavlo_script
