// The atomic replace: what lands in the target, and that every failure leaves
// the old target and no temporary file behind.
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/tests/nfs_locks.h"

namespace {

namespace fs = std::filesystem;
using tavlo_files::WriteFault;

// Gives each test a folder of its own, named after the process and the test, so that runs side by
// side do not meet. Files are set up and read back with plain streams, independent of the writer
// being tested.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    folder_ = fs::path(base ? base : "/tmp") /
              ("atomic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder under the same process number; the test must
    // start from an empty one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  // A file that cannot be opened reads as an empty string, so tests that care about existence
  // check it separately.
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  static mode_t modeOf(const std::string& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    return info.st_mode & 07777;
  }

  fs::path folder_;
};

TEST_F(AtomicFile, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  const std::string out = path("out.bin");
  // The old text is longer than the new one, so bytes left over from it would show in the
  // comparison.
  put(out, "old content that is longer");
  ASSERT_TRUE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("new")));
  EXPECT_EQ(read(out), "new");
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

TEST_F(AtomicFile, EmptyAndNullInputs) {
  const std::string out = path("empty.bin");
  // An empty span is valid input and makes an empty file, unlike the null pointer with a length of
  // 10 below, which is refused before anything is created.
  EXPECT_TRUE(tavlo_files::replaceFileAtomically(out.c_str(), {}));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u);

  const std::string never = path("never.bin");
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(never.c_str(), std::span<const std::uint8_t>(
                                                                     static_cast<const std::uint8_t*>(nullptr), 10)));
  EXPECT_FALSE(fs::exists(never));
  EXPECT_FALSE(fs::exists(never + ".saving"));
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(nullptr, bytesOf("x")));
  EXPECT_FALSE(tavlo_files::replaceFileAtomically("", bytesOf("x")));
}

TEST_F(AtomicFile, AMissingFolderFailsAndLeavesNothing) {
  const std::string out = path("no/such/folder/out.bin");
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("x")));
  // The first missing folder is checked: the writer must not create parents on its way to failing.
  EXPECT_FALSE(fs::exists(folder_ / "no"));
}

TEST_F(AtomicFile, PermissionBitsOfTheTargetAreKeptAndNewFilesGet0644) {
  const std::string kept = path("private.bin");
  put(kept, "secret");
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  ASSERT_TRUE(tavlo_files::replaceFileAtomically(kept.c_str(), bytesOf("still secret")));
  // The replacement is a new file under the old name, so the old bits have to be carried over to
  // it; without that a private file would become readable by others.
  EXPECT_EQ(modeOf(kept), 0600u);

  const std::string fresh = path("fresh.bin");
  ASSERT_TRUE(tavlo_files::replaceFileAtomically(fresh.c_str(), bytesOf("x")));
  EXPECT_EQ(modeOf(fresh), 0644u);
}

TEST_F(AtomicFile, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  const std::string out = path("out.bin");
  const std::string victim = path("victim.txt");
  put(victim, "untouched");
  put(out, "old");
  ASSERT_EQ(::symlink(victim.c_str(), (out + ".saving").c_str()), 0);
  // The write is refused here, whereas replacePrivateFileAtomically unlinks what it finds at the
  // temporary name and tries again. Both leave the file behind the link alone.
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("new")));
  EXPECT_EQ(read(victim), "untouched");
  EXPECT_EQ(read(out), "old");
}

TEST_F(AtomicFile, ForcedFaultsKeepTheOldTarget) {
  // One fault strikes while the bytes are being written, the other when the temporary file is
  // complete but not yet renamed. The target is written afresh in each round, so the second does
  // not depend on the first.
  for (const WriteFault fault : {WriteFault::HalfWritten, WriteFault::BeforeRename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    const std::string out = path("out.bin");
    put(out, "old");
    EXPECT_FALSE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("0123456789"), fault));
    EXPECT_EQ(read(out), "old");
    EXPECT_FALSE(fs::exists(out + ".saving"));
  }
}

TEST_F(AtomicFile, ALeftoverTemporaryFileIsReplaced) {
  const std::string out = path("out.bin");
  // No writer holds this file, so it does not block the save; compare the EBUSY case further down,
  // where one does.
  put(out + ".saving", "crashed halfway");
  ASSERT_TRUE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("whole")));
  EXPECT_EQ(read(out), "whole");
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

// The rename needs only the folder's permission, so the file's own bits are
// what keeps a read-only file as it is, for root as for anyone.
TEST_F(AtomicFile, AFileNobodyMayWriteIsRefusedAndKept) {
  const std::string out = path("locked.tavlo");
  put(out, "old");
  ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
  // Cleared so that the EACCES expected below can only come from this call.
  errno = 0;
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("new")));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(read(out), "old");
  EXPECT_EQ(modeOf(out), 0444u);
  EXPECT_FALSE(fs::exists(out + ".saving"));
  // Writing in pieces is refused at opening already, before a caller has produced any data.
  tavlo_files::ReplacingFile pieces(out.c_str());
  EXPECT_FALSE(pieces.isOpen());
}

// A link keeps naming the file, which is replaced in its own folder; a chain
// of relative links is followed from the folder of each.
TEST_F(AtomicFile, ALinkStaysAndTheFileItNamesIsReplaced) {
  fs::create_directories(folder_ / "real");
  fs::create_directories(folder_ / "links");
  const std::string real = path("real/Game.tavlo");
  put(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("real/Game.tavlo", path("hop").c_str()), 0);
  const std::string link = path("links/Game.tavlo");
  // The chain is links/Game.tavlo to ../hop to real/Game.tavlo. The first step is resolved from
  // links, the second from the test's top folder; resolving both from one place would miss the
  // file.
  ASSERT_EQ(::symlink("../hop", link.c_str()), 0);
  ASSERT_TRUE(tavlo_files::replaceFileAtomically(link.c_str(), bytesOf("new")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(path("hop")));
  EXPECT_EQ(read(real), "new");
  EXPECT_EQ(modeOf(real), 0600u);
  EXPECT_FALSE(fs::exists(link + ".saving"));
  // The temporary file belongs beside the real file, so that the rename stays within one folder;
  // neither place may keep one.
  EXPECT_FALSE(fs::exists(real + ".saving"));

  // A link that names itself never reaches a file, so following it has to end in failure, with the
  // link left in place.
  ASSERT_EQ(::symlink("loop", path("loop").c_str()), 0);
  EXPECT_FALSE(tavlo_files::replaceFileAtomically(path("loop").c_str(), bytesOf("x")));
  EXPECT_TRUE(fs::is_symlink(path("loop")));
}

// A temporary file nobody holds is what a killed write left; one a writer
// holds is left to it, by the cleaner and by a second writer alike.
TEST_F(AtomicFile, OnlyATemporaryFileNoWriterHoldsIsStale) {
  const std::string out = path("Game.tavlo");
  put(out, "old");
  put(out + ".saving", "half of a killed save");
  EXPECT_TRUE(tavlo_files::removeStaleTemporary(out.c_str()));
  EXPECT_FALSE(fs::exists(out + ".saving"));
  EXPECT_EQ(read(out), "old");
  EXPECT_FALSE(tavlo_files::removeStaleTemporary(out.c_str())) << "nothing left to remove";
  {
    // The writer lives in this block and holds its temporary file from opening to commit. The
    // cleaner and the second writer run in the same process, so the check must tell two openings
    // of the file apart, not just two processes.
    tavlo_files::ReplacingFile writing(out.c_str());
    ASSERT_TRUE(writing.write(bytesOf("new")));
    EXPECT_FALSE(tavlo_files::removeStaleTemporary(out.c_str()));
    EXPECT_TRUE(fs::exists(out + ".saving"));
    errno = 0;
    EXPECT_FALSE(tavlo_files::replaceFileAtomically(out.c_str(), bytesOf("other")));
    // EBUSY tells a caller that another save is under way, as opposed to a target that may not be
    // written.
    EXPECT_EQ(errno, EBUSY);
    // The first writer can still finish: neither attempt above removed or changed its file.
    ASSERT_TRUE(writing.commit());
  }
  EXPECT_EQ(read(out), "new");

  // Beside the file a link names, where the writer puts it.
  ASSERT_EQ(::symlink(out.c_str(), path("link.tavlo").c_str()), 0);
  put(out + ".saving", "left");
  // The cleaner is given the link but must look beside the file it names, or leftovers of saves
  // made through links would stay.
  EXPECT_TRUE(tavlo_files::removeStaleTemporary(path("link.tavlo").c_str()));
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

// NFS locks only a file opened for writing: the cleaner's lock must be one.
TEST_F(AtomicFile, ATemporaryFileIsJudgedStaleOnNfsToo) {
  // Stays alive to the end of the test, so the cleaner and the writer both run under it.
  const tavlo_files_test::NfsLocks nfs;
  const std::string out = path("Game.tavlo");
  put(out, "old");
  put(out + ".saving", "half of a killed save");
  EXPECT_TRUE(tavlo_files::removeStaleTemporary(out.c_str()));
  EXPECT_FALSE(fs::exists(out + ".saving"));
  tavlo_files::ReplacingFile writing(out.c_str());
  ASSERT_TRUE(writing.write(bytesOf("new")));
  EXPECT_FALSE(tavlo_files::removeStaleTemporary(out.c_str())) << "a writer's own";
  ASSERT_TRUE(writing.commit());
  EXPECT_EQ(read(out), "new");
}

TEST_F(AtomicFile, AFileWrittenInPiecesTakesThePlaceOnlyWhenCommitted) {
  const std::string out = path("sound.wav");
  put(out, "old");
  {
    tavlo_files::ReplacingFile file(out.c_str());
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.write(bytesOf("....body")));
    ASSERT_TRUE(file.write(bytesOf("+tail")));
    // "....body" is 8 bytes and "+tail" 5, which makes 13.
    EXPECT_EQ(file.size(), 13u);
    // Overwrites the four dots only; the size stays 13 and later bytes do not move.
    ASSERT_TRUE(file.writeAt(0, bytesOf("HEAD")));  // the header whose sizes come last
    // Twelve bytes from offset 10 would end at 22, beyond the 13 written; writeAt changes what is
    // there and never extends it.
    EXPECT_FALSE(file.writeAt(10, bytesOf("past the end")));
    EXPECT_EQ(read(out), "old");  // nothing shows before the commit
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(read(out), "HEADbody+tail");
  EXPECT_FALSE(fs::exists(out + ".saving"));
}

TEST_F(AtomicFile, AFileDroppedOrFailedBeforeItsCommitLeavesTheTarget) {
  const std::string out = path("frames.jsonl");
  put(out, "old");
  {
    // Leaving the block without a commit is how a caller abandons a file: the destructor removes
    // the temporary one.
    tavlo_files::ReplacingFile dropped(out.c_str());
    ASSERT_TRUE(dropped.write(bytesOf("unfinished")));
  }
  EXPECT_EQ(read(out), "old");
  EXPECT_FALSE(fs::exists(out + ".saving"));
  tavlo_files::ReplacingFile failed(out.c_str());
  ASSERT_TRUE(failed.write(bytesOf("new")));
  // The object is still alive when the temporary file is looked for below, so the failed commit
  // itself has to clean up, not the destructor.
  EXPECT_FALSE(failed.commit(WriteFault::BeforeRename));
  EXPECT_FALSE(failed.commit());  // once only
  EXPECT_EQ(read(out), "old");
  EXPECT_FALSE(fs::exists(out + ".saving"));
  // A writer that could not open can still be called; each step just reports false.
  tavlo_files::ReplacingFile nowhere(path("missing/out").c_str());
  EXPECT_FALSE(nowhere.isOpen());
  EXPECT_FALSE(nowhere.write(bytesOf("x")));
  EXPECT_FALSE(nowhere.commit());
}

// Renaming over a device would put a regular file in its place, which a test run as root could
// really do. The type is therefore checked after both ways of writing.
TEST_F(AtomicFile, ADeviceTargetIsWrittenInPlaceAndNeverReplaced) {
  tavlo_files::ReplacingFile file("/dev/null");
  ASSERT_TRUE(file.isOpen());
  EXPECT_TRUE(file.write(bytesOf("discarded")));
  EXPECT_TRUE(file.commit());
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_FALSE(fs::exists("/dev/null.saving"));
  EXPECT_TRUE(tavlo_files::replaceFileAtomically("/dev/null", bytesOf("also discarded")));
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

}  // namespace
