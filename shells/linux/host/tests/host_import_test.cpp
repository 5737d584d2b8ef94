// Files imported into a project through the session: read from disk, pictures
// the core leaves to the host decoded here, refusals gathered in one report.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <fstream>

#include "platform/images/decode_rgba.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/tests/picture_bytes.h"
#include "shells/linux/host/tests/project_session.h"

namespace tavlo_host_test {
namespace {

using tavlo_host::CoreBytes;
using tavlo_host::HostImport;
using tavlo_host::HostSession;

// Fixture with two helpers on top of ProjectSession: fileOf wraps bytes in memory as a file to
// import, and picture decodes a file back out of the project, so tests compare pixels and sizes
// rather than encoded bytes. Tests that use the session call open() first.
class HostImportTest : public ProjectSession {
 protected:
  static HostImport::File fileOf(const std::string& name, const std::string& bytes) {
    return {name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  }
  // Gives nullopt when the project has no bytes under that name, so a missing file fails the
  // caller's ASSERT_TRUE before any pixel is read.
  std::optional<tavlo_images::RGBAPicture> picture(const std::string& name) const {
    const auto bytes = session->fileBytes(name);
    if (!bytes) return std::nullopt;
    return tavlo_images::decodeRGBA(*bytes);
  }
};

// Two pixels in one row: opaque red, then green at alpha 128. Lossless encoding lets the test
// compare every byte. Neither alpha is 0, because the encoder may change colours under full
// transparency. The stride of 8 is 2 pixels times 4 bytes.
std::string webpPicture() {
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 200, 0, 128};
  std::uint8_t* encoded = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), 2, 1, 8, &encoded);
  // The encoder allocated the buffer, so its bytes are copied out before WebPFree releases it.
  std::string bytes(reinterpret_cast<char*>(encoded), size);
  WebPFree(encoded);
  return bytes;
}

TEST_F(HostImportTest, PicturesTheCoreCannotReadAreDecodedIntoPNGFiles) {
  open();
  const std::string jpeg = jpegPicture(6, 4, 90);
  // The core accepts a JPEG only as pixels from the host.
  TVUImport* batch = tvu_import_begin(session->game());
  EXPECT_EQ(tvu_import_file(batch, "probe.jpg", reinterpret_cast<const std::uint8_t*>(jpeg.data()),
                            static_cast<std::uint32_t>(jpeg.size())),
            2);
  tvu_import_free(batch);

  const HostImport::Result result =
      session->importFiles({fileOf("photo.jpg", jpeg), fileOf("sky.webp", webpPicture())});
  // Both names take the extension of the new encoding, and the order of the input is kept.
  EXPECT_EQ(result.added, (std::vector<std::string>{"photo.png", "sky.png"}));
  EXPECT_EQ(result.report, "");
  const auto photo = picture("photo.png");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width, 6u);
  EXPECT_EQ(photo->height, 4u);
  // JPEG is lossy, so the grey value 90 may come back up to 3 off; the WebP pixels below must
  // match exactly, alpha included.
  EXPECT_NEAR(photo->rgba[0], 90, 3);
  const auto sky = picture("sky.png");
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 200, 0, 128}));
  // Files changed: the drain marked the project edited.
  EXPECT_TRUE(session->edited());
}

TEST_F(HostImportTest, EveryFileReachesTheBatchAndTheRefusedAreReported) {
  open();
  const std::string a = path("a.py");
  const std::string c = path("c.md");
  std::ofstream(a) << "x = 1\n";
  std::ofstream(c) << "# notes\n";
  const std::vector<HostImport::File> files = HostImport::read({a, path("missing.png"), c});
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].name, "missing.png");
  // A file that cannot be read keeps its place and name but carries no data, which is how the
  // import can still name it in the report.
  EXPECT_FALSE(files[1].data);
  ASSERT_TRUE(files[2].data);

  const HostImport::Result result = session->importFiles(files);
  EXPECT_EQ(result.added, (std::vector<std::string>{"a.py", "c.md"}));
  EXPECT_NE(result.report.find("missing.png"), std::string::npos) << result.report;
  EXPECT_EQ(result.report.find("a.py"), std::string::npos) << result.report;
  EXPECT_EQ(HostImport::Result::title(), "Couldn't Import");
  EXPECT_EQ(file("a.py"), "x = 1\n");

  // A picture wider than the host decodes is reported as unreadable, not added.
  const HostImport::Result wide = session->importFiles({fileOf("wide.jpg", jpegPicture(16385, 1))});
  EXPECT_TRUE(wide.added.empty());
  EXPECT_NE(wide.report.find("wide.jpg"), std::string::npos) << wide.report;
  // The name a decoded picture would have got is looked up here, since wide.jpg itself would not
  // appear even after a successful import.
  EXPECT_EQ(file("wide.png"), "<none>");
}

TEST_F(HostImportTest, TheCoresImportKindsAsExtensions) {
  const std::vector<std::string> extensions = HostImport::extensions();
  ASSERT_EQ(extensions.size(), 24u);
  EXPECT_EQ(extensions.front(), "png");
  EXPECT_EQ(extensions.back(), "soundbank");
  // Every picture kind the core names is one the host can decode.
  for (const char* kind : {"tif", "tiff", "heic", "heif", "webp", "jpg", "jpeg", "gif", "bmp"}) {
    EXPECT_NE(std::find(extensions.begin(), extensions.end(), kind), extensions.end()) << kind;
  }
}

TEST_F(HostImportTest, DeletedFilesAreHandedOnOnceAndOnlyWhenThereAreAny) {
  open();
  int calls = 0;
  std::vector<HostSession::DeletedFile> handed;
  session->onDeleted = [&](const std::vector<HostSession::DeletedFile>& files) {
    ++calls;
    handed = files;
  };
  session->takeDeleted();
  // With nothing deleted the handler is not called at all, rather than called with an empty list.
  EXPECT_EQ(calls, 0);

  // The contents are kept before the deletion, to compare with what the handler receives.
  const std::string spark = file("spark.png");
  ASSERT_NE(tvu_files_delete(session->game(), "spark.png"), 0);
  ASSERT_NE(tvu_files_delete(session->game(), "ping.wav"), 0);
  session->drain();
  // Two deletions arrive in one call, in the order they were made. Handing them on also empties
  // the core's list, so the takeDeleted below finds nothing and the count stays at 1.
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0].name, "spark.png");
  EXPECT_EQ(std::string(handed[0].data.begin(), handed[0].data.end()), spark);
  EXPECT_EQ(tvu_files_deleted_count(session->game()), 0);
  session->takeDeleted();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tavlo_host_test
