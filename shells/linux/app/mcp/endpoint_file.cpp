// The endpoint file's record and the table that joins it with the store.
#include "shells/linux/app/mcp/endpoint_file.h"

#include <cmath>
#include <cstdio>

#include "platform/files/folder_moves.h"
#include "platform/files/private_file.h"
#include "platform/files/whole_file.h"
#include "shells/linux/app/mcp/mcp_json.h"
#include "shells/linux/host/place_paths.h"

namespace tavlo_mcp {
namespace {

// The file holds a port and an address.
constexpr uint64_t kEndpointFileMaxBytes = 64 * 1024;

// A text member: absent and null are none; false for any other type.
bool optionalText(const JsonValue& object, const char* key, std::optional<std::string>& out) {
  const JsonValue* value = object.get(key);
  if (value == nullptr || value->type == tvu::JsonType::Null) return true;
  if (value->type != tvu::JsonType::String) return false;
  out = value->text;
  return true;
}

// A stored token counts only at exactly 64 characters. One of another length is treated like none,
// so readEndpointFile falls back to the token in the file, if there is one.
std::optional<std::string> storedToken(McpTokenStore& tokens, const std::string& folder) {
  auto token = tokens.read(folder);
  if (!token || token->size() != kTokenLength) return std::nullopt;
  return token;
}

}  // namespace

McpTokenSecretStore::McpTokenSecretStore(tavlo_secrets::SecretStore store, std::string service)
    : store_(std::move(store)), service_(std::move(service)) {}

std::optional<std::string> McpTokenSecretStore::read(const std::string& folder) {
  // Reading and keeping must standardize the folder alike, or a token kept under one spelling of
  // the path would not be found under another.
  return store_.read(service_, tavlo_host::standardizedPath(folder));
}

bool McpTokenSecretStore::keep(const std::optional<std::string>& token, const std::string& folder) {
  return store_.keep(service_, tavlo_host::standardizedPath(folder), token);
}

std::string endpointFilePath(const std::string& folder) { return folder + "/mcp-endpoint.json"; }

std::optional<McpEndpointFile> parseEndpointFile(std::string_view json) {
  JsonValue root;
  if (!tvu::sound::parseJson(json.data(), json.size(), root) || root.type != tvu::JsonType::Object) {
    return std::nullopt;
  }
  const JsonValue* port = root.get("port");
  // The range test is negated as a whole so that a NaN fails it too. The floor comparison then
  // refuses fractions: 47820 passes, 47820.5 does not. After both, the cast to 16 bits loses
  // nothing.
  if (port == nullptr || port->type != tvu::JsonType::Number || !(port->number >= 0 && port->number <= 65535) ||
      std::floor(port->number) != port->number) {
    return std::nullopt;
  }
  McpEndpointFile file;
  file.port = static_cast<uint16_t>(port->number);
  // A missing address or token leaves its field empty, but one of the wrong type rejects the whole
  // file, port included.
  if (!optionalText(root, "address", file.address) || !optionalText(root, "token", file.token)) return std::nullopt;
  return file;
}

void writeEndpointFile(const McpEndpointFile& file, const std::string& path) {
  JsonValue object = tvu::jsonObject();
  tvu::jsonField(object, "port") = tvu::jsonNumber(file.port);
  if (file.address) tvu::jsonField(object, "address") = tvu::jsonString(*file.address);
  if (file.token) tvu::jsonField(object, "token") = tvu::jsonString(*file.token);
  const std::string json = jsonText(object);
  tavlo_files::replacePrivateFileAtomically(path.c_str(),
                                            {reinterpret_cast<const uint8_t*>(json.data()), json.size()});
}

std::optional<McpEndpoint> readEndpointFile(const std::string& folder, McpTokenStore& tokens) {
  const std::string path = endpointFilePath(folder);
  std::optional<McpEndpointFile> file;
  if (const auto bytes = tavlo_files::readWholeFile(path, kEndpointFileMaxBytes)) {
    // A malformed file leaves the record empty, so below it is handled just like a missing one.
    file = parseEndpointFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  // The store is asked whatever the file holds.
  const std::optional<std::string> stored = storedToken(tokens, folder);
  if (!file) {
    // Without a usable file the stored token is still enough for an endpoint, on the default port
    // and with no address.
    if (!stored) return std::nullopt;
    return McpEndpoint{kDefaultPort, *stored, std::nullopt};
  }
  if (!file->token) {
    if (!stored) return std::nullopt;
    return McpEndpoint{file->port, *stored, file->address};
  }
  // When both places have a token the stored one wins, and the file is rewritten with the same
  // port and address but without its own.
  if (stored) {
    writeEndpointFile({file->port, file->address, std::nullopt}, path);
    return McpEndpoint{file->port, *stored, file->address};
  }
  // The token must be in the store before the file loses it. If keeping fails, the file stays
  // untouched with its token, and a later read can try the move again.
  if (file->token->size() != kTokenLength || !tokens.keep(*file->token, folder)) return std::nullopt;
  writeEndpointFile({file->port, file->address, std::nullopt}, path);
  return McpEndpoint{file->port, *file->token, file->address};
}

void writeEndpoint(const McpEndpoint& endpoint, const std::string& folder, McpTokenStore& tokens) {
  if (!tokens.keep(endpoint.token, folder)) {
    std::fprintf(stderr, "Tavlo MCP: the token couldn't be kept in the secret store\n");
  }
  // The folder has to exist before the file can be written into it.
  tavlo_files::makeFolders(folder);
  writeEndpointFile({endpoint.port, endpoint.address, std::nullopt}, endpointFilePath(folder));
}

}  // namespace tavlo_mcp
