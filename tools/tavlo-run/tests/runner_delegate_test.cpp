// The headless host: configuration, files by exact name, pictures and storage.
#include "tools/tavlo-run/runner_delegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "test-support/png_writer.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run {
namespace {

using tavlo_run_test::ScratchFolder;
using ::testing::HasSubstr;

// Checks the runner's engine host on its own, without scripts or a tick loop. A test fills a map
// from file name to bytes, builds a delegate over it with make(), and asks for configuration,
// assets, pictures or storage as an engine would. The map has to be filled before make() is
// called. Messages from the delegates of one test collect in one stream, which shows both what was
// said and how often.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class RunnerDelegateTest : public ::testing::Test {
 protected:
  // The default setup is a 320 x 180 scene with empty storage text and no storage file, so a save
  // under it is not kept.
  RunnerDelegate make(RunnerDelegateSetup setup = {{320, 180}, "", std::nullopt, {}}) {
    return RunnerDelegate(files, std::move(setup), diagnostics);
  }

  FileMap files;
  std::ostringstream diagnostics;
};

TEST_F(RunnerDelegateTest, ConfigIsTheGivenSceneWithMainAndKeyboardMouse) {
  RunnerDelegate delegate = make({{640, 360}, "", std::nullopt, {}});
  const TvEngineConfig config = delegate.getConfig();
  EXPECT_EQ(config.sceneSize, (TvVector2i{640, 360}));
  EXPECT_EQ(config.mainModule, "main");
  EXPECT_TRUE(config.keyboardMouse);
  EXPECT_FALSE(config.touch);
  // The white texture has handle 0, which stays apart from pictures because theirs start at 1.
  EXPECT_EQ(delegate.createWhiteTexture(), (TvTextureInfo{1, 1, 0}));
}

TEST_F(RunnerDelegateTest, AssetsAreServedByExactNameOnly) {
  files["sounds/jump.wav"] = bytesOf("RIFF");
  files["empty.txt"] = {};
  RunnerDelegate delegate = make();
  // 99 is a value the call must overwrite, so the zero lengths below are known to have been
  // written by it.
  std::size_t length = 99;
  const std::uint8_t* bytes = delegate.readAsset("sounds/jump.wav", &length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "RIFF");
  delegate.closeAsset(bytes);
  // An empty file is there all the same.
  EXPECT_NE(delegate.readAsset("empty.txt", &length), nullptr);
  // An empty file and a missing one both give length 0. The pointer is what tells them apart: null
  // means there is no such file.
  EXPECT_EQ(length, 0u);
  // These names are off by a missing folder, a detour through "..", a leading "./", letter case,
  // and being empty.
  for (const char* name : {"jump.wav", "sounds/../sounds/jump.wav", "./sounds/jump.wav", "sounds/jump.WAV", ""}) {
    EXPECT_FALSE(delegate.hasAsset(name)) << name;
    length = 99;
    EXPECT_EQ(delegate.readAsset(name, &length), nullptr) << name;
    EXPECT_EQ(length, 0u);
  }
  EXPECT_TRUE(delegate.hasAsset("sounds/jump.wav"));
}

TEST_F(RunnerDelegateTest, PicturesGetHandlesFromOneInTheOrderFirstAskedFor) {
  files["hero.png"] = tavlo_test::solidPng(16, 8);
  files["art/wall.png"] = tavlo_test::solidPng(4, 32);
  RunnerDelegate delegate = make();
  EXPECT_EQ(delegate.getTexture("art/wall"), (TvTextureInfo{4, 32, 1}));
  EXPECT_EQ(delegate.getTexture("hero"), (TvTextureInfo{16, 8, 2}));
  // Asking again gives handle 1 once more, not a new handle 3.
  EXPECT_EQ(delegate.getTexture("art/wall"), (TvTextureInfo{4, 32, 1}));
  EXPECT_EQ(delegate.getTextureWithHandle(2), (TvTextureInfo{16, 8, 2}));
  EXPECT_EQ(delegate.getTextureWithHandle(0), TvTextureInfo{});
  EXPECT_EQ(delegate.getTextureWithHandle(3), TvTextureInfo{});
  // Only name + ".png" is a picture.
  EXPECT_EQ(delegate.getTexture("hero.png"), TvTextureInfo{});
  EXPECT_EQ(delegate.getTexture("wall"), TvTextureInfo{});
  // A picture that is not there is answered with zeros and no message, unlike one that is there
  // but cannot be decoded.
  EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(RunnerDelegateTest, UnreadablePicturesGiveZerosAndSaySoOnce) {
  files["broken.png"] = bytesOf("not a picture at all");
  files["empty.png"] = {};
  // One pixel over the limit fails and, on the next line, exactly the limit of 8192 passes.
  files["wide.png"] = tavlo_test::solidPng(static_cast<int>(kMaxPictureSide) + 1, 1);
  files["fine.png"] = tavlo_test::solidPng(static_cast<int>(kMaxPictureSide), 1);
  RunnerDelegate delegate = make();
  // The second round gets the same zeros, and the count of three message lines at the end shows
  // that it said nothing new.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(delegate.getTexture("broken"), TvTextureInfo{});
    EXPECT_EQ(delegate.getTexture("empty"), TvTextureInfo{});
    EXPECT_EQ(delegate.getTexture("wide"), TvTextureInfo{});
  }
  // The three failures took no handles, so the first good picture still gets 1.
  EXPECT_EQ(delegate.getTexture("fine"), (TvTextureInfo{kMaxPictureSide, 1, 1}));
  const std::string said = diagnostics.str();
  EXPECT_THAT(said, HasSubstr("tavlo-run: broken.png cannot be decoded: "));
  EXPECT_THAT(said, HasSubstr("tavlo-run: empty.png cannot be decoded: the file is empty\n"));
  EXPECT_THAT(said, HasSubstr("tavlo-run: wide.png is 8193 x 1 pixels; pictures are at most 8192 pixels a side\n"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3);
}

TEST_F(RunnerDelegateTest, StorageIsWrittenOnlyToAStorageFile) {
  ScratchFolder scratch;
  const std::filesystem::path file = scratch / "storage.json";
  RunnerDelegate keeping = make({{320, 180}, "{\"old\":{\"t\":\"i\",\"v\":1}}", file, {}});
  EXPECT_EQ(keeping.loadStorage(), "{\"old\":{\"t\":\"i\",\"v\":1}}");
  keeping.saveStorage("{\"best\":{\"t\":\"i\",\"v\":7}}");
  EXPECT_TRUE(keeping.storageWritten());
  EXPECT_EQ(tavlo_run_test::readText(file), "{\"best\":{\"t\":\"i\",\"v\":7}}");
  // The save goes through this interim file, which must be gone once the real one is in place.
  EXPECT_FALSE(std::filesystem::exists(scratch / "storage.json.saving"));
  EXPECT_EQ(diagnostics.str(), "");

  RunnerDelegate readOnly = make({{320, 180}, "{}", std::nullopt, {}});
  readOnly.saveStorage("{\"best\":{\"t\":\"i\",\"v\":9}}");
  // storageWritten() tells whether a wanted write failed. With no storage file there was nothing
  // to write, so it stays true.
  EXPECT_TRUE(readOnly.storageWritten());
  EXPECT_EQ(diagnostics.str(), "tavlo-run: the game saved its storage; nothing was written (--storage DIR keeps it)\n");

  // The folder "missing" is not there, and saving does not create it.
  RunnerDelegate unwritable = make({{320, 180}, "", scratch / "missing" / "storage.json", {}});
  unwritable.saveStorage("{}");
  EXPECT_FALSE(unwritable.storageWritten());
  EXPECT_THAT(diagnostics.str(), HasSubstr("missing/storage.json: cannot be written"));
}

}  // namespace
}  // namespace tavlo_run
