// Importing outside files: names, kinds, the checks per kind, host pixels,
// fonts, the one undo step and the report.
#include <gtest/gtest.h>

#include "editor/project/import_batch.h"
#include "editor/project/project_services.h"
#include "editor/project/tests/session_fixture.h"
#include "test-support/png_writer.h"

namespace {

using tvu::ImportBatch;
using tvu_project_test::bytesOf;
using tvu_project_test::setText;
using tvu_project_test::textOf;

// A font maker simple enough to predict: it accepts bytes that begin with 'F' and puts the type it
// was handed into the description, so a test can read back which type arrived. The length is
// tested first because an empty file has no bytes[0] to read.
bool fakeFont(const uint8_t* bytes, uint64_t length, std::string_view type, std::string* description,
              std::vector<uint8_t>* atlas) {
  if (length == 0 || bytes[0] != 'F') return false;
  *description = "font from " + std::string(type);
  *atlas = {'a', 't'};
  return true;
}

// Each test gets a session that already holds main.py, so an import of that name has to find
// another one. The batch works on the session's own file list, and TearDown clears the services so
// that a font maker set by one test can't reach the next.
class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    setText(session, "main.py", "print(1)");
    files = &session.projectFiles();
    batch.files = files;
  }
  void TearDown() override { tvu::setProjectServices({}); }

  // Returns the code from batch.file(): 1 when the file was added, 3 when it was refused and noted
  // for the report. 2 notes nothing yet and leaves the file to a later pixels() call.
  uint8_t importText(const char* path, std::string_view text) {
    return batch.file(path, bytesOf(text), text.size());
  }

  tvu::game::Session session;
  tvu::ProjectFiles* files = nullptr;
  ImportBatch batch;
};

TEST(ImportNames, FileNamesAndKinds) {
  // Both slash directions end a folder, and the folder part goes first; a colon left in the name
  // itself then becomes a dash.
  EXPECT_EQ(tvu::importFileName("C:\\Art\\My:Sprite.png"), "My-Sprite.png");
  EXPECT_EQ(tvu::importFileName(".hidden.png"), "hidden.png");
  EXPECT_EQ(tvu::importFileName("/home/me/art/"), "");
  EXPECT_EQ(tvu::importFileName("a\tb.png"), "a-b.png");
  EXPECT_EQ(tvu::importFileName(nullptr), "");
  EXPECT_EQ(tvu::importKind("Song.MIDI"), tvu::kImportAudio);
  EXPECT_EQ(tvu::importKind("photo.JPEG"), tvu::kImportPicture);
  // A name that is only an extension has no kind, although "photo.JPEG" shows that case doesn't
  // matter.
  EXPECT_EQ(tvu::importKind(".png"), tvu::kImportNone);
  EXPECT_EQ(tvu::importKind("readme.txt"), tvu::kImportNone);
  EXPECT_EQ(tvu::importKind("tune.mp3"), tvu::kImportConvert);
  EXPECT_EQ(tvu::importKind("big.FONT.json"), tvu::kImportKeep);
  EXPECT_EQ(tvu::importKind("Pixel.otf"), tvu::kImportFont);
}

TEST_F(Import, PngsAreCheckedAndTakenAsGiven) {
  const std::vector<uint8_t> png = tavlo_test::solidPng(2, 2);
  EXPECT_EQ(batch.file("/in/Hero.PNG", png.data(), png.size()), 1);
  // A missing file is compared as an empty vector, so the check fails with a message instead of
  // dereferencing null. The extension is stored in lower case: Hero.PNG becomes Hero.png.
  EXPECT_EQ(session.file("Hero.png") != nullptr ? *session.file("Hero.png") : std::vector<uint8_t>(), png);
  EXPECT_EQ(batch.file("/again/Hero.png", png.data(), png.size()), 1);
  EXPECT_EQ(batch.added, (std::vector<std::string>{"Hero.png", "Hero 2.png"}));
  // The opening PNG letters are not enough to pass. The report quotes the name as it was given,
  // Hero.PNG, not the stored spelling.
  EXPECT_EQ(importText("/in/broken/Hero.PNG", "\x89PNG not really"), 3);
  EXPECT_EQ(batch.report(), "\u201cHero.PNG\u201d can't be imported: the file couldn't be read.");
}

TEST_F(Import, RefusalsAndTheReport) {
  EXPECT_EQ(importText("/music/song.mp3", "ID3"), 3);
  EXPECT_EQ(importText("/x/photo.jpg", "jpeg"), 2);
  EXPECT_EQ(importText("/x/notes.txt", "hello"), 2);
  // Null pixels say that the host couldn't decode the file either; only now does notes.txt enter
  // the report. photo.jpg got the same 2 but no pixels() call, so the report leaves it out.
  EXPECT_FALSE(batch.pixels("/x/notes.txt", nullptr, 0, 0));
  EXPECT_EQ(importText("/x/folder/", ""), 3);
  // Null bytes with a length above zero mean a failed read. Null with length 0 is a valid empty
  // file, as empty.py shows in the next test.
  EXPECT_EQ(batch.file("/x/lost.py", nullptr, 1), 3);
  EXPECT_EQ(batch.report(),
            "\u201csong.mp3\u201d can't be imported: Tavlo plays WAV, OGG, MOD, XM, IT, S3M and MIDI. Convert it to OGG "
            "first.\n"
            "\u201cnotes.txt\u201d can't be imported: Tavlo doesn't know .txt files.\n"
            "\u201c\u201d can't be imported: Tavlo doesn't know this kind of file.\n"
            "\u201clost.py\u201d can't be imported: the file couldn't be read.");
  EXPECT_TRUE(batch.added.empty());
}

TEST_F(Import, AudioSignaturesAndEmptyScripts) {
  EXPECT_EQ(batch.file("/s/empty.py", nullptr, 0), 1);
  ASSERT_NE(session.file("empty.py"), nullptr);
  EXPECT_TRUE(session.file("empty.py")->empty());
  EXPECT_EQ(importText("/s/a.wav", "RIFF....WAVEfmt "), 1);
  EXPECT_EQ(importText("/s/b.wav", "RIFX....WAVEfmt "), 3);
  EXPECT_EQ(importText("/s/c.xm", "Extended Module"), 3);
  EXPECT_EQ(importText("/s/d.ogg", "OggS"), 1);
  EXPECT_EQ(importText("/s/e.it", "IMPM"), 1);
  // The S3M mark sits at offset 44, so 48 bytes are just enough to hold it.
  std::string s3m(48, 'x');
  s3m.replace(44, 4, "SCRM");
  EXPECT_EQ(importText("/s/f.s3m", s3m), 1);
  // The two MOD files differ only in length: 1083 bytes are refused and 1084 are accepted.
  EXPECT_EQ(importText("/s/short.mod", std::string(1083, 'm')), 3);
  EXPECT_EQ(importText("/s/long.mod", std::string(1084, 'm')), 1);
  EXPECT_EQ(importText("/s/Tune.MID", "MThd"), 1);
  EXPECT_NE(session.file("Tune.mid"), nullptr);
}

TEST_F(Import, HostPixelsBecomePngs) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  EXPECT_TRUE(batch.pixels("/p/photo.jpg", rgba.data(), 2, 1));
  ASSERT_NE(session.file("photo.png"), nullptr);
  EXPECT_EQ(batch.added, std::vector<std::string>{"photo.png"});
  // The buffer holds 16385 * 4 = 65540 bytes, enough for both calls below, so the widths cause the
  // refusals and not a lack of data.
  std::vector<uint8_t> wide(size_t{16385} * 4, 255);
  EXPECT_FALSE(batch.pixels("/p/wide.jpg", wide.data(), 16385, 1));
  EXPECT_FALSE(batch.pixels("/p/big.jpg", wide.data(), 8193, 1));
  EXPECT_EQ(batch.refused.size(), 2u);
  EXPECT_EQ(batch.refused[0].reason, ImportBatch::kUnreadable);
  EXPECT_EQ(batch.refused[1].reason, ImportBatch::kUnreadable);
}

TEST_F(Import, EndMakesOneUndoStep) {
  const tvu::FileMap before = session.files;
  EXPECT_EQ(importText("/a/one.py", "1"), 1);
  EXPECT_EQ(importText("/a/two.md", "2"), 1);
  EXPECT_EQ(importText("/a/main.py", "3"), 1);
  EXPECT_EQ(batch.added.back(), "main 2.py");
  EXPECT_EQ(batch.end(), 3u);
  // Ending a batch again gives the same count and adds no second undo step.
  EXPECT_EQ(batch.end(), 3u);
  EXPECT_EQ(files->undoSteps.size(), 1u);
  ASSERT_TRUE(files->undo());
  for (const auto& [name, bytes] : session.files) {
    // The settings file is passed over because a commit writes the file ids into it, so it may
    // exist after the undo without having been there before.
    if (name != "settings.tavloproj") {
      EXPECT_TRUE(before.contains(name)) << name;
    }
  }
  EXPECT_EQ(session.file("one.py"), nullptr);
}

TEST_F(Import, FontsWithoutAFontMakerAreUnreadable) {
  EXPECT_EQ(importText("/f/Pixel.ttf", "F"), 3);
  // at() throws if nothing was refused, where an index would read past the end.
  EXPECT_EQ(batch.refused.at(0).reason, ImportBatch::kUnreadable);
}

TEST_F(Import, FontsAvoidAnotherFontsAtlas) {
  tvu::ProjectServices services{};
  services.fontFromSource = fakeFont;
  tvu::setProjectServices(services);
  // Only the atlas name is taken, yet all three files of the font must move to "Pixel 2" together,
  // so that they still match and the old atlas survives.
  setText(session, "Pixel.font.png", "old atlas");
  EXPECT_EQ(importText("/f/Pixel.ttf", "Fdata"), 1);
  // One font makes three files but counts as one addition, listed by its .font.json name.
  EXPECT_EQ(batch.added, std::vector<std::string>{"Pixel 2.font.json"});
  EXPECT_EQ(textOf(session.file("Pixel 2.font.json")), "font from ttf");
  EXPECT_EQ(textOf(session.file("Pixel 2.font.png")), "at");
  EXPECT_EQ(textOf(session.file("Pixel 2.ttf")), "Fdata");
  EXPECT_EQ(importText("/f/Bad.otf", "X"), 3);
  batch.end();
  ASSERT_TRUE(files->undo());
  EXPECT_EQ(session.file("Pixel 2.ttf"), nullptr);
}

}  // namespace
