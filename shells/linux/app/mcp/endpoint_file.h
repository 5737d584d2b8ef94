// Where the running application's assistant endpoint is published:
// "mcp-endpoint.json" in the application folder holds its port and address,
// and the bearer token lies in the per-user secret store under the folder's
// path, so that the relay an AI client starts with "--mcp" finds both. Files
// of earlier versions still carry the token; reading one moves the token
// into the store and rewrites the file without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets/secret_store.h"

namespace tavlo_mcp {

// The port tried first when nothing says otherwise.
inline constexpr uint16_t kDefaultPort = 47820;
// Tokens are 32 random bytes as lower-case hex.
inline constexpr size_t kTokenBytes = 32;
inline constexpr size_t kTokenLength = 2 * kTokenBytes;

struct McpEndpoint {
  uint16_t port = kDefaultPort;
  std::string token;
  std::optional<std::string> address;
  friend bool operator==(const McpEndpoint&, const McpEndpoint&) = default;
};

// What the file holds.
struct McpEndpointFile {
  uint16_t port = 0;
  std::optional<std::string> address;
  std::optional<std::string> token;  // only in files of earlier versions
};

// Where the token is kept, one per folder.
class McpTokenStore {
 public:
  virtual ~McpTokenStore() = default;
  virtual std::optional<std::string> read(const std::string& folder) = 0;
  // Keeps the token, or removes it when none is given; whether that worked.
  virtual bool keep(const std::optional<std::string>& token, const std::string& folder) = 0;
};

// The token in the per-user secret store: one secret of the service, its
// account the folder's path with "." and ".." resolved.
class McpTokenSecretStore : public McpTokenStore {
 public:
  inline static const char* const defaultService = "TavloShell.direct.mcp-token";

  explicit McpTokenSecretStore(tavlo_secrets::SecretStore store, std::string service = defaultService);
  std::optional<std::string> read(const std::string& folder) override;
  bool keep(const std::optional<std::string>& token, const std::string& folder) override;

 private:
  tavlo_secrets::SecretStore store_;
  std::string service_;
};

// "PATH/mcp-endpoint.json".
std::string endpointFilePath(const std::string& folder);
// The endpoint of the file and the store together; none unless a token the
// store holds (or has just been given) goes with it.
std::optional<McpEndpoint> readEndpointFile(const std::string& folder, McpTokenStore& tokens);
// Keeps the token in the store (a failure is logged and the file still
// written), makes the folder and writes the file without the token.
void writeEndpoint(const McpEndpoint& endpoint, const std::string& folder, McpTokenStore& tokens);
// The file, owner-only and replaced atomically; failures are not reported.
void writeEndpointFile(const McpEndpointFile& file, const std::string& path);
// The file's record; none when it is missing or malformed.
std::optional<McpEndpointFile> parseEndpointFile(std::string_view json);

}  // namespace tavlo_mcp
