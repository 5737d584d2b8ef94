// The scripts' view of one multiplayer session: its state, the peers, the peers that
// joined or left, the incoming messages, the last error and the latency. It owns no
// transport: what needs the network goes to the current engine's delegate, and the
// host reports back through the on* callbacks, possibly from threads of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_delegate.h"

class Engine;

enum class TvNetStatus : std::uint8_t { Idle = 0, Connecting = 1, Connected = 2, Hosting = 3 };

// One message from a peer, in arrival order.
struct TvNetMessage {
  std::uint32_t peer = 0;
  std::vector<std::uint8_t> bytes;

  bool operator==(const TvNetMessage&) const = default;
};

// What the second connect or host of a session leaves in lastError.
inline constexpr std::string_view kTvNetBusyMessage = "already connected or hosting";

class TvNet {
 public:
  // Game thread ------------------------------------------------------------------
  // Picks the transport from the address's prefix ("ws://", "wss://", "steam://",
  // anything else a plain socket; case-sensitive) and asks the host to connect.
  void connect(std::string_view url);
  void host(std::uint16_t port, TvNetTransport transport);
  // Sent only while connected or hosting.
  void send(const std::uint8_t* bytes, std::size_t length, std::uint32_t peer);
  // Sent only while hosting.
  void broadcast(const std::uint8_t* bytes, std::size_t length);
  // Each of these takes what gathered since its last call and leaves it empty.
  std::vector<TvNetMessage> recv();
  std::vector<std::uint32_t> joined();
  std::vector<std::uint32_t> left();
  // A copy of the peers now in the session.
  std::vector<std::uint32_t> peers() const;
  // Nothing while idle; otherwise the host disconnects and the session is cleared.
  void disconnect();
  // Only while hosting: the host stops and the session is cleared.
  void stop();
  // The Engine calls this at the start of every tick. joined and left stay until the
  // scripts take them, so there is nothing to clear.
  void clearFrameEvents() {}

  // status may be read from any thread, transport on the game thread. The texts are
  // copies taken under the lock, since a callback may replace them while they are read.
  TvNetStatus status() const { return status_.load(std::memory_order_acquire); }
  TvNetTransport transport() const { return transport_; }
  std::string lastError() const;
  std::string url() const;
  std::int32_t latency() const;

  // Host callbacks, from any thread --------------------------------------------
  void onConnected();
  // An empty reason keeps the error reported before.
  void onDisconnected(std::string_view reason);
  void onPeerJoined(std::uint32_t id);
  void onPeerLeft(std::uint32_t id);
  void onMessage(std::uint32_t peer, std::vector<std::uint8_t> bytes);
  void onError(std::string_view message);
  void onLatencyUpdate(std::int32_t ms);

 private:
  // The session back to idle, with its lists and latency emptied.
  void clearSession();

  // Written by the game thread's operations and by the callbacks; an atomic so that
  // neither needs the other's lock to look at it.
  std::atomic<TvNetStatus> status_{TvNetStatus::Idle};
  TvNetTransport transport_ = TvNetTransport::WS;  // game thread only
  mutable std::mutex lock_;                        // guards every member below
  std::string lastError_;
  std::string url_;  // the address connect was given
  std::int32_t latency_ = 0;  // milliseconds, as the host reports it
  std::vector<std::uint32_t> peers_;
  std::vector<std::uint32_t> joined_;  // since the scripts last took them
  std::vector<std::uint32_t> left_;    // since the scripts last took them
  std::vector<TvNetMessage> incoming_;
};

// Ends the engine's session as its stop does: stop while hosting, else disconnect,
// with the engine made current for the call so its own host is told, whichever
// engine is current at the time.
void tvStopEngineNet(Engine& engine);
