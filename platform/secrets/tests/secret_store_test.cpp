// The secret store: secrets by service and account across stores, the
// folder's and file's bits, and files it must not trust.
#include "platform/secrets/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using tavlo_secrets::SecretStore;

// Exercises the secret store against real files, then its JSON text alone. Each fixture test gets
// a folder of its own, named by process id and test name and removed afterwards. The tests store
// and read through SecretStore, look at the permission bits on disk, or plant a file by hand and
// expect it to read as empty. The last test needs no folder and calls the JSON functions directly.
class Secrets : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = std::filesystem::path(base ? base : "/tmp") /
              ("secrets-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // lstat looks at a link itself, not its target. A missing path gives 0, which matches none of
  // the expected modes.
  static mode_t bitsOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
  }

  std::filesystem::path folder_;
};

TEST_F(Secrets, KeepsSecretsByServiceAndAccount) {
  // None of these folders exist yet: reading finds nothing, and the first keep() has to make them
  // all.
  const SecretStore store(path("data/Tavlo/Secrets/store.json"));
  EXPECT_FALSE(store.read("svc", "/a").has_value());
  ASSERT_TRUE(store.keep("svc", "/a", std::string("one")));
  // Quotes, a line break and a non-ASCII letter must survive the trip through JSON.
  ASSERT_TRUE(store.keep("svc", "/b \"quoted\"\n", std::string("two\u00E9")));
  ASSERT_TRUE(store.keep("other", "/a", std::string("three")));
  // Replaces "one"; the read below expects the later value.
  ASSERT_TRUE(store.keep("svc", "/a", std::string("four")));
  EXPECT_EQ(bitsOf(path("data/Tavlo/Secrets")), 0700u);
  EXPECT_EQ(bitsOf(path("data/Tavlo/Secrets/store.json")), 0600u);

  // A second object on the same path, so the values can only come from the file.
  const SecretStore again(path("data/Tavlo/Secrets/store.json"));
  EXPECT_EQ(again.read("svc", "/a"), "four");
  EXPECT_EQ(again.read("svc", "/b \"quoted\"\n"), "two\u00E9");
  EXPECT_EQ(again.read("other", "/a"), "three");
  EXPECT_FALSE(again.read("svc", "/c").has_value());

  ASSERT_TRUE(again.keep("svc", "/a", std::nullopt));
  EXPECT_FALSE(again.read("svc", "/a").has_value());
  EXPECT_TRUE(again.keep("svc", "/never", std::nullopt));
  // Removing one service's secret leaves the same account of another service alone.
  EXPECT_EQ(again.read("other", "/a"), "three");
}

TEST_F(Secrets, AnOpenFolderIsClosedAgain) {
  std::filesystem::create_directories(path("Secrets"));
  ::chmod(path("Secrets").c_str(), 0755);
  ASSERT_TRUE(SecretStore(path("Secrets/store.json")).keep("s", "a", std::string("x")));
  EXPECT_EQ(bitsOf(path("Secrets")), 0700u);
}

TEST_F(Secrets, FilesNotToTrustReadAsEmpty) {
  std::filesystem::create_directories(path("Secrets"));
  std::ofstream(path("elsewhere.json")) << R"({"s":{"a":"planted"}})";
  // The target is well formed and has the same owner, so only the link itself can cause the
  // refusal.
  std::filesystem::create_symlink(path("elsewhere.json"), path("Secrets/store.json"));
  EXPECT_FALSE(SecretStore(path("Secrets/store.json")).read("s", "a").has_value()) << "a link";

  std::filesystem::remove(path("Secrets/store.json"));
  std::ofstream(path("Secrets/store.json")) << R"({"s":{"a":"theirs"}})";
  // Giving a file to another user takes root, so this part is skipped for other users.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path("Secrets/store.json").c_str(), 1, 1), 0);
    EXPECT_FALSE(SecretStore(path("Secrets/store.json")).read("s", "a").has_value()) << "another user's";
  }

  // In turn: a number as a leaf, a missing level, an array, text after the end, and a lone
  // surrogate.
  for (const char* malformed : {R"({"s":{"a":1}})", R"({"s":"a"})", R"([])", R"({"s":{"a":"x"}} trailing)",
                                R"({"s":{"a":"\ud800"}})"}) {
    // A new file each time belongs to this user, even after the chown above, so only its content
    // is under test.
    std::filesystem::remove(path("Secrets/store.json"));
    std::ofstream(path("Secrets/store.json")) << malformed;
    EXPECT_FALSE(SecretStore(path("Secrets/store.json")).read("s", "a").has_value()) << malformed;
  }
}

TEST(SecretsJson, EscapesReadBack) {
  const tavlo_secrets::Secrets secrets = {{"s\\v", {{"a\tb", "\x01\"/\u00E9"}}}};
  const std::string json = tavlo_secrets::secretsJson(secrets);
  EXPECT_EQ(json, "{\"s\\\\v\":{\"a\\u0009b\":\"\\u0001\\\"/\u00E9\"}}");
  EXPECT_EQ(tavlo_secrets::parseSecrets(json), secrets);
  EXPECT_EQ(tavlo_secrets::parseSecrets(R"( { "k" : { "a" : "\u00e9\ud83d\ude00\/" } } )"),
            (tavlo_secrets::Secrets{{"k", {{"a", "\u00E9\U0001F600/"}}}}));
}

}  // namespace
