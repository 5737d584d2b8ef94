// The project read-me: the file chosen for the language, its title, its
// pictures from the project's files, showing it again, and hostile pictures.
#include "editor/capi/tvu.h"
#include "editor/home/help/tests/help_view_fixture.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"

namespace {

using tvu::help::HelpView;
using tvu_help_test::pngOf;

class HelpReadMe : public tvu_help_test::HelpViewTest {
 protected:
  // Adds a file to the session that stands in for the open project, where names and pictures are
  // looked up.
  void put(std::string_view name, std::string_view bytes) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // Sizes in points of the pictures in the last layout, in drawing order, so a frame must be built
  // before calling it.
  std::vector<std::pair<float, float>> pictureSizes() const {
    std::vector<std::pair<float, float>> sizes;
    for (const HelpView::Op& op : view.ops) {
      if (op.shape == HelpView::Shape::Picture) sizes.emplace_back(op.x1 - op.x0, op.y1 - op.y0);
    }
    return sizes;
  }

  tvu::game::Session session;
};

// Names are matched in any case but answered as the project spells them. A language without its
// own file falls back to the general one: "de" gets readme.md even though a French file is there.
TEST_F(HelpReadMe, TheLanguagesOwnReadMeComesFirstAndNamesKeepTheirCase) {
  put("readme.md", "# Hello");
  put("README.fr.md", "# Bonjour");
  EXPECT_EQ(tvu::help::readMeName(&session, "fr"), "README.fr.md");
  EXPECT_EQ(tvu::help::readMeName(&session, "en"), "readme.md");
  EXPECT_EQ(tvu::help::readMeName(&session, "de"), "readme.md");

  tvu::game::Session only;
  only.setFile("ReadMe.md", reinterpret_cast<const uint8_t*>("x"), 1);
  EXPECT_EQ(tvu::help::readMeName(&only, "fr"), "ReadMe.md");
  EXPECT_EQ(tvu::help::readMeName(nullptr, "fr"), "");
  EXPECT_EQ(tvu::help::readMeCandidates("zh-Hans"), (std::vector<std::string>{"README.zh-Hans.md", "README.md"}));

  // The C call cuts to the buffer and answers the whole length.
  char name[7];
  // Seven bytes hold "readme" and the terminator, while the answer of 9 is the length of
  // "readme.md". The call takes its language from the locale SetUp set, not from an argument.
  EXPECT_EQ(tvu_help_read_me_name(reinterpret_cast<TVUGame*>(&session), name, sizeof name), 9u);
  EXPECT_STREQ(name, "readme");
}

// Both spellings, "./art" and "/art", come down to the one lower-case key "art/cover.png", so the
// file is held once and drawn twice. The file that isn't there leaves only its alternative text.
TEST_F(HelpReadMe, PicturesComeFromProjectFilesInAnyCase) {
  put("Art/Cover.png", pngOf(200, 100));
  view.showReadMe("# Welcome\n\n![one](./art/cover.png)\n\n![two](/art/cover.png)\n\n![three](art/none.png)\n",
                  &session);
  frame();
  EXPECT_EQ(view.mode, HelpView::Mode::ReadMe);
  EXPECT_EQ(view.readMe.title, "Welcome");
  ASSERT_EQ(view.readMePictures.size(), 1u);
  EXPECT_EQ(view.readMePictures.begin()->first, "art/cover.png");
  EXPECT_EQ(pictureSizes(), (std::vector<std::pair<float, float>>{{100, 50}, {100, 50}}));
  EXPECT_NE(textOp("three"), nullptr);
}

TEST_F(HelpReadMe, WithoutAHeadingTheTitleIsReadMe) {
  view.showReadMe("Just words.\n", nullptr);
  EXPECT_EQ(view.readMe.title, "Read Me");
  // A title in the front matter wins over the heading.
  view.showReadMe("---\ntitle: Given\n---\n# Heading\n", nullptr);
  EXPECT_EQ(view.readMe.title, "Given");
}

// The filler makes the page long enough to scroll to 200. The second showing adds no history
// entry, but the picture gets a new id and a new key, so a picture changed in the project isn't
// drawn from the old pixels. The earlier one is still at the front of the cache.
TEST_F(HelpReadMe, ShowingItAgainScrollsToTheTopAndDecodesAgain) {
  put("art/cover.png", pngOf(200, 100));
  std::string text = "# Welcome\n\n![cover](art/cover.png)\n\n" + tvu_help_test::filler(60);
  view.showReadMe(text, &session);
  frame();
  const size_t history = view.back.size();
  const uint32_t firstId = view.pictures.back().pixels.id;
  view.setScroll(200);
  ASSERT_FLOAT_EQ(view.scrollY, 200);
  view.showReadMe(text, &session);
  frame();
  EXPECT_EQ(view.back.size(), history);
  EXPECT_FLOAT_EQ(view.scrollY, 0);
  EXPECT_NE(view.pictures.back().pixels.id, firstId);
  EXPECT_NE(view.pictures.back().key, view.pictures.front().key);
}

TEST_F(HelpReadMe, AHugeDeclaredPictureShowsItsAlternativeText) {
  // A PNG signature and header declaring 30000 x 30000 pixels, and nothing after.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0\0\0\0\0", 33);
  // The declared size is 900 million pixels, about 3.6 GB at four bytes each, so it has to be
  // turned down from the header. No picture may enter the cache.
  put("huge.png", png);
  view.showReadMe("![a huge picture](huge.png)\n", &session);
  frame();
  EXPECT_TRUE(pictureSizes().empty());
  EXPECT_NE(textOp("a huge picture"), nullptr);
  EXPECT_TRUE(view.pictures.empty());
}

}  // namespace
