// The process's pasteboard over a clipboard of the test's: text through it,
// pictures inside the process, and the change count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/linux/app/window/host_pasteboard.h"

namespace {

class PasteboardTest : public ::testing::Test {
 protected:
  // Made before the pasteboard, which reads it.
  std::string clipboard;
  int writes = 0;
  tavlo_app::SdlPasteboard board{{[this] { return clipboard; }, [this](const std::string& text) {
                                    clipboard = text;
                                    ++writes;
                                  }}};
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
};

TEST_F(PasteboardTest, TextWritesReachTheClipboardAndNoneClearsIt) {
  EXPECT_FALSE(board.text().has_value());
  board.setText("hello");
  EXPECT_EQ(clipboard, "hello");
  EXPECT_EQ(board.text(), "hello");
  board.setText(std::nullopt);
  EXPECT_EQ(clipboard, "");
  EXPECT_FALSE(board.text().has_value());
  board.modifyText([](std::optional<std::string>& text) { text = text.value_or("") + "more"; });
  EXPECT_EQ(clipboard, "more");
}

TEST_F(PasteboardTest, APictureClearsTheTextAndATextWriteOrOutsideChangeDropsIt) {
  board.setText("words");
  board.setPNG(png);
  EXPECT_TRUE(board.hasImage());
  EXPECT_EQ(board.png(), png);
  EXPECT_FALSE(board.text().has_value()) << "the picture replaced the text";
  EXPECT_EQ(clipboard, "");
  board.setText("again");
  EXPECT_FALSE(board.hasImage());
  EXPECT_FALSE(board.png().has_value());

  board.setPNG(png);
  clipboard = "from another program";
  board.clipboardUpdated();
  EXPECT_FALSE(board.hasImage());
  EXPECT_EQ(board.text(), "from another program");
}

TEST_F(PasteboardTest, TheChangeCountRisesOnEachWriteAndOutsideChangeOnly) {
  const auto start = board.changeCount();
  board.setText("a");
  board.setText("a");
  board.setPNG(png);
  EXPECT_EQ(board.changeCount(), start + 3);
  // SDL reports the process's own write too: the clipboard still holds what was written.
  board.clipboardUpdated();
  EXPECT_EQ(board.changeCount(), start + 3);
  clipboard = "outside";
  board.focusGained();
  EXPECT_EQ(board.changeCount(), start + 4);
  board.focusGained();
  EXPECT_EQ(board.changeCount(), start + 4);
}

}  // namespace
