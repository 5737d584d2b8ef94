// The host as the Engine sees it: configuration, the project's files and textures,
// the saved storage text and the transport behind the networking front. The host
// owns itself; the Engine never deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine_records.h"

class TvNet;

// The transport a networked session asked for.
enum class TvNetTransport : std::uint8_t { WS = 0, WSS = 1, SOCKET = 2, STEAM = 3 };

class EngineDelegate {
 public:
  // Called by every script run, render and pick: cheap, and the same answer for a run.
  virtual TvEngineConfig getConfig() = 0;
  // `name` is a project file name with its extension.
  virtual bool hasAsset(std::string_view name) = 0;
  // The whole file and its length, or null and length 0 when missing. The bytes stay
  // the host's until closeAsset, which the Engine calls once for every non-null buffer.
  virtual const std::uint8_t* readAsset(std::string_view name, std::size_t* length) = 0;
  virtual void closeAsset(const std::uint8_t* bytes) = 0;
  // A picture by name without extension; uploaded once, the same handle afterwards.
  virtual TvTextureInfo getTexture(std::string_view name) = 0;
  // The size of a texture already made; zeros when there is no such texture.
  virtual TvTextureInfo getTextureWithHandle(std::uint32_t handle) = 0;
  // A 1x1 opaque white texture.
  virtual TvTextureInfo createWhiteTexture() = 0;
  // The storage text an earlier run saved; empty when none.
  virtual std::string loadStorage() = 0;
  virtual void saveStorage(std::string_view text) = 0;
  // The networking front's transport; called only by TvNet.
  virtual void netConnect(TvNet& net, std::string_view url, TvNetTransport transport) = 0;
  virtual void netHost(TvNet& net, std::uint16_t port, TvNetTransport transport) = 0;
  virtual void netSend(const std::uint8_t* bytes, std::size_t length, std::uint32_t peer) = 0;
  virtual void netBroadcast(const std::uint8_t* bytes, std::size_t length) = 0;
  virtual void netDisconnect() = 0;
  virtual void netStop() = 0;

 protected:
  // Not deleted through this interface.
  ~EngineDelegate() = default;
};
