// PNG files of rendered pictures: what survives a write and a read, and what a
// failed write leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shells/linux/render/png_file.h"
#include "test-support/png_writer.h"

namespace {

namespace png = tavlo_render::png;

// Sends pictures through real PNG files and checks what comes back, including after refused writes
// and for unreadable input. Each test works in its own folder, named from the process id and the
// test so that parallel runs do not collide, made in SetUp and removed with its contents in
// TearDown. Files get there through png::write or, for contents it would not produce, through
// writeBytes, and png::read then judges them.
class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("TEST_TMPDIR");
    folder = std::string(scratch != nullptr ? scratch : "/tmp") + "/render-png-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a test reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  std::string folder;
};

TEST_F(PngFile, WritingThenReadingKeepsRedGreenAndBlue) {
  const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 128, 7, 0,  // the second alpha is dropped
                                           1, 2, 3, 255, 250, 251, 252, 9};
  const std::string path = folder + "/picture.png";
  ASSERT_TRUE(png::write(bytes, 2, 2, path));
  const std::optional<tavlo_render::Picture> read = png::read(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 2);
  EXPECT_EQ(read->height, 2);
  // Alphas 0 and 9 come back as 255 with their colours untouched, so writing does not multiply by
  // alpha.
  const std::vector<std::uint8_t> opaque = {255, 0, 0, 255, 0, 128, 7, 255, 1, 2, 3, 255, 250, 251, 252, 255};
  EXPECT_EQ(read->bytes, opaque);
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
}

TEST_F(PngFile, ReadingLaysTranslucentPixelsOverBlack) {
  const std::string path = folder + "/translucent.png";
  writeBytes(path, tavlo_test::writePng(1, 1, {200, 100, 50, 128}));
  const std::optional<tavlo_render::Picture> read = png::read(path);
  ASSERT_TRUE(read);
  // Over black each channel is scaled by 128/255: 200 becomes 100, 100 becomes 50 and 50 becomes
  // 25.
  EXPECT_EQ(read->bytes, (std::vector<std::uint8_t>{100, 50, 25, 255}));
}

TEST_F(PngFile, AFailedWriteKeepsTheEarlierFile) {
  const std::string path = folder + "/kept.png";
  const std::vector<std::uint8_t> earlier(4 * 4, 200);
  ASSERT_TRUE(png::write(earlier, 2, 2, path));
  // A folder where the temporary file should go makes the write fail.
  std::filesystem::create_directory(path + ".saving");
  EXPECT_FALSE(png::write(std::vector<std::uint8_t>(4 * 4, 10), 2, 2, path));
  const std::optional<tavlo_render::Picture> read = png::read(path);
  ASSERT_TRUE(read);
  // 200 is the earlier picture; the refused one held 10.
  EXPECT_EQ(read->bytes[0], 200);
  // Sizes that do not match the bytes are refused before anything is written.
  EXPECT_FALSE(png::write(earlier, 3, 2, folder + "/wrong.png"));
  // Here the empty bytes do match 0 x 0, but a picture without pixels is refused too.
  EXPECT_FALSE(png::write({}, 0, 0, folder + "/empty.png"));
  // 3 x 2 would need 24 bytes and earlier holds 16.
  EXPECT_FALSE(std::filesystem::exists(folder + "/wrong.png"));
}

TEST_F(PngFile, FilesThatAreNoPictureReadAsAbsent) {
  EXPECT_FALSE(png::read(folder + "/missing.png"));
  const std::string garbage = folder + "/garbage.png";
  // Starts like the eight-byte PNG signature but goes wrong after four bytes and ends after seven.
  writeBytes(garbage, {0x89, 'P', 'N', 'G', 1, 2, 3});
  EXPECT_FALSE(png::read(garbage));
  const std::string empty = folder + "/empty.png";
  writeBytes(empty, {});
  EXPECT_FALSE(png::read(empty));
}

}  // namespace
