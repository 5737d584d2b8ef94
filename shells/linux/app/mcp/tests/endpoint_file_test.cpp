// The endpoint file and the token store read and written together.
#include "shells/linux/app/mcp/endpoint_file.h"

#include "shells/linux/app/mcp/tests/live_host_scratch.h"

namespace tavlo_mcp {
namespace {

using tavlo_mcp_test::kFileToken;
using tavlo_mcp_test::kStoredToken;
using EndpointFile = tavlo_mcp_test::LiveScratch;

// Checks how an endpoint is put together from two places: port and address from the endpoint file,
// the token from the store. The table test puts a file and a stored token in place, reads the
// endpoint, then looks at what the file and the store hold afterwards. The other two tests cover a
// store that refuses to keep a token, and what writing leaves on disk, permission bits included.
struct ReadCase {
  const char* what;
  std::optional<std::string> file;
  std::optional<std::string> stored;
  std::optional<McpEndpoint> expected;
  // The file afterwards; none: as it was.
  std::optional<std::string> rewritten;
};

TEST_F(EndpointFile, ReadingJoinsTheFileAndTheStore) {
  const std::string address = "http://127.0.0.1:50000/mcp";
  // A file with a field of the wrong kind counts as no file at all: with "address":7 even the good
  // port 50000 gives way to 47820. Port 70000 is refused because it is above 65535, the largest a
  // port can be. Without a usable token there is no endpoint, whatever the file says.
  const std::vector<ReadCase> cases = {
      {"no file, a stored token", std::nullopt, kStoredToken, McpEndpoint{47820, kStoredToken, std::nullopt}, {}},
      {"a port and no stored token", R"({"port":50000})", std::nullopt, std::nullopt, {}},
      {"both kept", R"({"port":50000,"address":"http:\/\/127.0.0.1:50000\/mcp"})", kStoredToken,
       McpEndpoint{50000, kStoredToken, address}, {}},
      {"a stored token of 63", R"({"port":50000})", std::string(63, 'a'), std::nullopt, {}},
      {"port 70000", R"({"port":70000})", kStoredToken, McpEndpoint{47820, kStoredToken, std::nullopt}, {}},
      {"port -1", R"({"port":-1})", kStoredToken, McpEndpoint{47820, kStoredToken, std::nullopt}, {}},
      {"port \"x\"", R"({"port":"x"})", kStoredToken, McpEndpoint{47820, kStoredToken, std::nullopt}, {}},
      {"an address of another type", R"({"port":50000,"address":7})", kStoredToken,
       McpEndpoint{47820, kStoredToken, std::nullopt}, {}},
      {"null address", R"({"port":50000,"address":null})", kStoredToken, McpEndpoint{50000, kStoredToken, std::nullopt},
       {}},
      {"an old token moves to the store", R"({"port":50000,"token":")" + kFileToken + R"("})", std::nullopt,
       McpEndpoint{50000, kFileToken, std::nullopt}, R"({"port":50000})"},
      {"the stored token wins", R"({"address":")" + address + R"(","port":50000,"token":")" + kFileToken + R"("})",
       kStoredToken, McpEndpoint{50000, kStoredToken, address}, R"({"address":")" + address + R"(","port":50000})"},
      {"an old token that is too short", R"({"port":50000,"token":"abc"})", std::nullopt, std::nullopt, {}},
  };
  for (const ReadCase& c : cases) {
    // Cases share one folder, so it is emptied and the store made anew, or a token from the case
    // before would be found.
    std::filesystem::remove_all(path("data"));
    tokens = std::make_shared<tavlo_mcp_test::CountingStore>(path("data/Tavlo/Secrets/store.json"));
    if (c.stored) {
      ASSERT_TRUE(tokens->keep(*c.stored, folder()));
    }
    if (c.file) put(endpointFile(), *c.file);
    EXPECT_EQ(readEndpointFile(folder(), *tokens), c.expected) << c.what;
    if (!c.file) {
      EXPECT_FALSE(exists(endpointFile())) << c.what;
    } else {
      // With no rewritten text expected the file must keep its exact bytes, down to the escaped
      // slashes in "both kept".
      EXPECT_EQ(read(endpointFile()), c.rewritten.value_or(*c.file)) << c.what;
    }
    if (c.expected) {
      EXPECT_EQ(tokens->read(folder()), c.expected->token) << c.what;
      // The second reading has to find a moved token in the store, since the file no longer
      // carries it.
      EXPECT_EQ(readEndpointFile(folder(), *tokens), c.expected) << c.what << ": read again";
    }
  }
}

// The file holds the only copy of the token here, so taking it out before the store has it would
// lose it.
TEST_F(EndpointFile, AnOldTokenThatCannotBeKeptStaysInTheFile) {
  const std::string old = R"({"port":50000,"token":")" + kFileToken + R"("})";
  put(endpointFile(), old);
  tokens->failKeeping = true;
  EXPECT_FALSE(readEndpointFile(folder(), *tokens).has_value());
  EXPECT_EQ(read(endpointFile()), old);
}

TEST_F(EndpointFile, WritingKeepsTheTokenOutOfTheFile) {
  writeEndpoint({50001, kStoredToken, "http://127.0.0.1:50001/mcp"}, folder(), *tokens);
  EXPECT_EQ(read(endpointFile()), R"({"address":"http://127.0.0.1:50001/mcp","port":50001})");
  EXPECT_EQ(bitsOf(endpointFile()), 0600u);
  EXPECT_EQ(bitsOf(path("data/Tavlo/Secrets")), 0700u);
  EXPECT_EQ(bitsOf(path("data/Tavlo/Secrets/store.json")), 0600u);
  EXPECT_EQ(tokens->read(folder() + "/./Sub/.."), kStoredToken) << "the account is the folder's standard path";

  // The store now fails and the file's mode is loosened, so the second write must still replace
  // the file and bring its mode back to 0600.
  tokens->failKeeping = true;
  ::chmod(endpointFile().c_str(), 0644);
  writeEndpoint({50002, std::string(64, 'c'), std::nullopt}, folder(), *tokens);
  EXPECT_EQ(read(endpointFile()), R"({"port":50002})") << "written all the same";
  EXPECT_EQ(bitsOf(endpointFile()), 0600u);
  // The failed keep leaves the earlier token in the store.
  EXPECT_EQ(tokens->read(folder()), kStoredToken);
}

}  // namespace
}  // namespace tavlo_mcp
