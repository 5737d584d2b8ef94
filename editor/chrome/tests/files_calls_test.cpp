// The files and import families as a host calls them on one game.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu.h"
#include "test-support/png_writer.h"

namespace {

// The byte count goes along with the pointer, so the stored file holds exactly the text and no
// terminating zero.
void setText(TVUGame* game, const char* name, const std::string& text) {
  tvu_game_set_file(game, name, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

// Copies the bytes out, so the result stays usable after the game changes. A null answer becomes
// "<missing>", which keeps an absent file apart from an empty one, whose text is "".
std::string fileText(TVUGame* game, const char* name) {
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_file(game, name, &length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : "<missing>";
}

// Gives each test a game with an image and the .meta.json that goes with it, so the tests can
// check that the pair is deleted, restored and renamed together.
class FilesCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    game = tvu_game_create();
    setText(game, "hero.png", "png");
    setText(game, "hero.meta.json", "{}");
  }
  void TearDown() override { tvu_game_destroy(game); }
  TVUGame* game = nullptr;
};

TEST_F(FilesCalls, RenameDuplicateDeleteAndTheTrash) {
  EXPECT_STREQ(tvu_files_rename_refusal(game, "hero.png", ".x"), "A name can't start with a dot or contain / \\ or :.");
  // A null name is refused as empty, but the next two calls answer "" for an empty name, since a
  // missing file or a null game leaves nothing to refuse.
  EXPECT_STREQ(tvu_files_rename_refusal(game, "hero.png", nullptr), "Name cannot be empty.");
  EXPECT_STREQ(tvu_files_rename_refusal(game, "nothing.png", ""), "");
  EXPECT_STREQ(tvu_files_rename_refusal(nullptr, "hero.png", ""), "");
  EXPECT_EQ(tvu_files_edit_state(game), 0);

  char copy[8];
  // The answer is the full length of "hero 2.png", 10, even though the 8 bytes of the buffer hold
  // only 7 characters and the terminator. A host can compare the two to notice the cut.
  EXPECT_EQ(tvu_files_duplicate(game, "hero.png", copy, sizeof copy), 10);
  EXPECT_STREQ(copy, "hero 2.");  // cut to the buffer
  EXPECT_EQ(tvu_files_edit_state(game), 1);
  ASSERT_EQ(tvu_files_undo(game), 1);
  // The state goes from 0 with no edits to 1 after the duplicate, then to 2 once that single edit
  // has been undone.
  EXPECT_EQ(tvu_files_edit_state(game), 2);
  EXPECT_EQ(fileText(game, "hero 2.png"), "<missing>");

  ASSERT_EQ(tvu_files_delete(game, "hero.png"), 1);
  // Deleting the image took its .meta.json along, so the trash holds two entries: the image at 0,
  // the side file at 1.
  ASSERT_EQ(tvu_files_deleted_count(game), 2);
  EXPECT_STREQ(tvu_files_deleted_name(game, 1), "hero.meta.json");
  uint32_t length = 9;
  const uint8_t* bytes = tvu_files_deleted_bytes(game, 0, &length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "png");
  // Index 2 is one past the end. The length still holds 3 from the read above, so finding 0 proves
  // that a failed read resets it.
  EXPECT_EQ(tvu_files_deleted_bytes(game, 2, &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(tvu_files_deleted_name(game, -1), nullptr);
  ASSERT_EQ(tvu_files_undo(game), 1);  // one undo brings back both
  EXPECT_EQ(fileText(game, "hero.png"), "png");
  EXPECT_EQ(fileText(game, "hero.meta.json"), "{}");
  tvu_files_deleted_clear(game);
  EXPECT_EQ(tvu_files_deleted_count(game), 0);

  // The new name comes without an ending: the image stays a .png and the side file follows as
  // knight.meta.json. The undone delete could have been redone until now, but a new edit drops it,
  // so redo answers 0.
  ASSERT_EQ(tvu_files_rename(game, "hero.png", "knight"), 1);
  EXPECT_EQ(fileText(game, "knight.meta.json"), "{}");
  EXPECT_EQ(tvu_files_redo(game), 0);
}

TEST_F(FilesCalls, AnImportBatch) {
  EXPECT_EQ(tvu_import_begin(nullptr), nullptr);
  TVUImport* batch = tvu_import_begin(game);
  const std::vector<uint8_t> png = tavlo_test::solidPng(1, 1);
  // Three answers matter to a host here: 1 means the file was taken, 2 that the host must decode
  // it and hand over the pixels, 3 that it was not taken.
  EXPECT_EQ(tvu_import_file(batch, "/a/b/Sky.PNG", png.data(), static_cast<uint32_t>(png.size())), 1);
  EXPECT_EQ(tvu_import_file(batch, "/a/b/photo.jpg", png.data(), 4), 2);
  const uint8_t rgba[] = {1, 2, 3, 255};
  // The pixels answer the 2 above and use the same path. One pixel is four bytes, so a 1 by 1
  // picture needs exactly this array.
  EXPECT_EQ(tvu_import_pixels(batch, "/a/b/photo.jpg", rgba, 1, 1), 1);
  EXPECT_EQ(tvu_import_file(batch, "/a/song.flac", png.data(), 4), 3);
  EXPECT_EQ(tvu_import_end(batch), 2);
  // Ending twice is harmless and repeats the count of added files. After the end, a file call
  // answers 3 and a pixel call 0, and neither adds anything.
  EXPECT_EQ(tvu_import_end(batch), 2);
  EXPECT_EQ(tvu_import_file(batch, "/a/late.py", rgba, 1), 3);
  EXPECT_EQ(tvu_import_pixels(batch, "/a/late.jpg", rgba, 1, 1), 0);
  // Names lose their folders and the ending is written in lower case. The decoded photo.jpg is
  // stored as photo.png, because its pixels arrive without the original encoding.
  EXPECT_STREQ(tvu_import_added(batch, 0), "Sky.png");
  EXPECT_STREQ(tvu_import_added(batch, 1), "photo.png");
  EXPECT_EQ(tvu_import_added(batch, 2), nullptr);
  EXPECT_STREQ(tvu_import_report(batch),
               "\u201csong.flac\u201d can't be imported: Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI. "
               "Convert it to OGG first.");
  tvu_import_free(batch);
  EXPECT_EQ(fileText(game, "late.py"), "<missing>");
  // The whole batch is one edit: a single undo removes both files, and it works after the batch
  // itself has been freed.
  ASSERT_EQ(tvu_files_undo(game), 1);
  EXPECT_EQ(fileText(game, "Sky.png"), "<missing>");
  EXPECT_EQ(fileText(game, "photo.png"), "<missing>");
  EXPECT_STREQ(tvu_import_title(), "Couldn't Import");
  EXPECT_STREQ(tvu_import_types(),
               ".png,.jpg,.jpeg,.gif,.bmp,.tif,.tiff,.heic,.heif,.webp,.wav,.ogg,.mid,.midi,.mod,.xm,.it,.s3m,.ttf,.otf,"
               ".py,.md,.tilemap,.soundbank");
}

TEST(ImportCalls, FreeingAnOpenBatchEndsIt) {
  TVUGame* game = tvu_game_create();
  TVUImport* batch = tvu_import_begin(game);
  EXPECT_EQ(tvu_import_file(batch, "x.py", reinterpret_cast<const uint8_t*>("1"), 1), 1);
  tvu_import_free(batch);
  // State 1 shows that the import became an undoable edit although tvu_import_end was never
  // called.
  EXPECT_EQ(tvu_files_edit_state(game), 1);
  tvu_import_free(nullptr);
  tvu_game_destroy(game);
}

}  // namespace
