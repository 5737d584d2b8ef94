// The networking front's state changes and its calls to the host.
#include "engine/net.h"

#include <algorithm>
#include <utility>

#include "engine/current_engine_scope.h"
#include "engine/engine.h"

namespace {

// The host of the current engine, when there is one; without it the state still
// changes and nothing is sent.
EngineDelegate* currentDelegate() { return tv_current_engine ? tv_current_engine->delegate : nullptr; }

TvNetTransport transportOf(std::string_view url) {
  if (url.starts_with("ws://")) return TvNetTransport::WS;
  if (url.starts_with("wss://")) return TvNetTransport::WSS;
  if (url.starts_with("steam://")) return TvNetTransport::STEAM;
  return TvNetTransport::SOCKET;
}

}  // namespace

// While a session exists, only lastError changes: the current address, transport and status stay
// as they are.
void TvNet::connect(std::string_view url) {
  if (status() != TvNetStatus::Idle) {
    std::lock_guard guard(lock_);
    lastError_ = kTvNetBusyMessage;
    return;
  }
  transport_ = transportOf(url);
  {
    std::lock_guard guard(lock_);
    url_ = url;
    lastError_.clear();
  }
  // Stored before the host is called, so an onConnected or onDisconnected made from inside
  // netConnect is not overwritten by Connecting.
  status_.store(TvNetStatus::Connecting, std::memory_order_release);
  // Called with the lock released: the mutex is not recursive, and a callback on this same thread
  // would need it.
  if (EngineDelegate* host = currentDelegate()) host->netConnect(*this, url, transport_);
}

// Follows the same order as connect, but leaves url_ alone, so url() still gives the last address
// connected to.
void TvNet::host(std::uint16_t port, TvNetTransport transport) {
  if (status() != TvNetStatus::Idle) {
    std::lock_guard guard(lock_);
    lastError_ = kTvNetBusyMessage;
    return;
  }
  transport_ = transport;
  {
    std::lock_guard guard(lock_);
    lastError_.clear();
  }
  status_.store(TvNetStatus::Hosting, std::memory_order_release);
  if (EngineDelegate* host = currentDelegate()) host->netHost(*this, port, transport);
}

// Messages sent while still Connecting are dropped, not queued.
void TvNet::send(const std::uint8_t* bytes, std::size_t length, std::uint32_t peer) {
  const TvNetStatus now = status();
  if (now != TvNetStatus::Connected && now != TvNetStatus::Hosting) return;
  if (EngineDelegate* host = currentDelegate()) host->netSend(bytes, length, peer);
}

void TvNet::broadcast(const std::uint8_t* bytes, std::size_t length) {
  if (status() != TvNetStatus::Hosting) return;
  if (EngineDelegate* host = currentDelegate()) host->netBroadcast(bytes, length);
}

std::vector<TvNetMessage> TvNet::recv() {
  std::lock_guard guard(lock_);
  // Moves the list out and empties it under one lock, so a message arriving meanwhile lands either
  // in this batch or in the next, never in both.
  return std::exchange(incoming_, {});
}

std::vector<std::uint32_t> TvNet::joined() {
  std::lock_guard guard(lock_);
  return std::exchange(joined_, {});
}

std::vector<std::uint32_t> TvNet::left() {
  std::lock_guard guard(lock_);
  return std::exchange(left_, {});
}

std::vector<std::uint32_t> TvNet::peers() const {
  std::lock_guard guard(lock_);
  return peers_;
}

// Also ends a hosting session or an attempt still connecting. The host is told first, so whatever
// its callbacks queue during that call is cleared afterwards.
void TvNet::disconnect() {
  if (status() == TvNetStatus::Idle) return;
  if (EngineDelegate* host = currentDelegate()) host->netDisconnect();
  clearSession();
}

void TvNet::stop() {
  if (status() != TvNetStatus::Hosting) return;
  if (EngineDelegate* host = currentDelegate()) host->netStop();
  clearSession();
}

// Keeps lastError_ and url_, so scripts can still read them after the session ends.
void TvNet::clearSession() {
  std::lock_guard guard(lock_);
  status_.store(TvNetStatus::Idle, std::memory_order_release);
  incoming_.clear();
  peers_.clear();
  joined_.clear();
  left_.clear();
  latency_ = 0;
}

std::string TvNet::lastError() const {
  std::lock_guard guard(lock_);
  return lastError_;
}

std::string TvNet::url() const {
  std::lock_guard guard(lock_);
  return url_;
}

std::int32_t TvNet::latency() const {
  std::lock_guard guard(lock_);
  return latency_;
}

void TvNet::onConnected() {
  std::lock_guard guard(lock_);
  status_.store(TvNetStatus::Connected, std::memory_order_release);
  lastError_.clear();
}

// Unlike clearSession, leaves incoming_, joined_ and left_ in place, so scripts can still take
// what arrived before the connection dropped. The peers are removed without being added to left_.
void TvNet::onDisconnected(std::string_view reason) {
  std::lock_guard guard(lock_);
  status_.store(TvNetStatus::Idle, std::memory_order_release);
  if (!reason.empty()) lastError_ = reason;
  peers_.clear();
}

void TvNet::onPeerJoined(std::uint32_t id) {
  std::lock_guard guard(lock_);
  peers_.push_back(id);
  joined_.push_back(id);
}

void TvNet::onPeerLeft(std::uint32_t id) {
  std::lock_guard guard(lock_);
  // Removes every entry with this id; an id that was not present is still reported in left_.
  std::erase(peers_, id);
  left_.push_back(id);
}

void TvNet::onMessage(std::uint32_t peer, std::vector<std::uint8_t> bytes) {
  std::lock_guard guard(lock_);
  incoming_.push_back({peer, std::move(bytes)});
}

void TvNet::onError(std::string_view message) {
  std::lock_guard guard(lock_);
  lastError_ = message;
}

void TvNet::onLatencyUpdate(std::int32_t ms) {
  std::lock_guard guard(lock_);
  latency_ = ms;
}

void tvStopEngineNet(Engine& engine) {
  TvNet& net = engine.net;
  if (net.status() == TvNetStatus::Idle) return;
  // stop and disconnect find their host through tv_current_engine, so it has to point at this
  // engine until they return.
  TvCurrentEngineScope current(&engine);
  if (net.status() == TvNetStatus::Hosting) {
    net.stop();
  } else {
    net.disconnect();
  }
}
