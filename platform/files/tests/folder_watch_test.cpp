// inotify on a real folder: a change reaches the callback, and once the watch
// says it caught up every change made before has been handed on.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/files/folder_watch.h"
#include "platform/files/tests/scratch_folder.h"

namespace {

using Watch = tavlo_files_test::ScratchFolder;

// Waits for a condition, the deadline only bounding the wait.
template <typename Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(Watch, EachKindOfChangeIsHandedOn) {
  std::atomic<int> batches{0};
  tavlo_files::FolderWatch watch(folder_.string(), [&] { ++batches; });
  ASSERT_TRUE(watch.isStarted());
  const std::vector<std::function<void()>> changes = {
      [&] { put(path("a"), "1"); },                                       // create, close-write
      [&] { std::filesystem::rename(path("a"), path("b")); },            // moves
      [&] { std::filesystem::permissions(path("b"), std::filesystem::perms::owner_read); },  // attrib
      [&] { std::filesystem::remove(path("b")); },                       // delete
  };
  for (const auto& change : changes) {
    const int before = batches.load();
    change();
    ASSERT_TRUE(waitFor([&] { return watch.caughtUp(); }));
    EXPECT_GT(batches.load(), before);
  }
}

TEST_F(Watch, ChangesInsideSubfoldersAndReadsAreNotChanges) {
  std::filesystem::create_directory(path("art"));
  put(path("x"), "1");
  std::atomic<int> batches{0};
  tavlo_files::FolderWatch watch(folder_.string(), [&] { ++batches; });
  put(path("art/hero.png"), "png");
  (void)read(path("x"));
  ASSERT_TRUE(waitFor([&] { return watch.caughtUp(); }));
  EXPECT_EQ(batches.load(), 0);
}

TEST_F(Watch, AMissingFolderIsNotWatched) {
  tavlo_files::FolderWatch watch(path("missing"), [] {});
  EXPECT_FALSE(watch.isStarted());
}

}  // namespace
