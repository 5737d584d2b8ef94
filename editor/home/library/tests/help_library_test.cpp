// The help library's store, reference lookup and text helpers.
#include <gtest/gtest.h>

#include "editor/home/library/help_library.h"

namespace tvu::help {
namespace {

TEST(HelpLibrary, HoldsWhatIsInstalledAndMovesItsGeneration) {
  Library library;
  EXPECT_EQ(library.page("reference/tavlo/world"), nullptr);
  EXPECT_TRUE(library.toc().empty());
  EXPECT_EQ(library.referenceFor("World", "spawn"), "");
  const uint32_t before = library.generation();

  LibraryContent content;
  content.pages["reference/tavlo/world"] = Page{};
  content.toc.push_back({"Reference", SectionKind::reference, {{"world", "reference/tavlo/world", false}}});
  content.references[{"World", "spawn"}] = "reference/tavlo/world#spawn";
  content.references[{"", "Sprite"}] = "reference/tavlo/Sprite";
  content.references[{"", "lobby"}] = "reference/net/lobby";
  library.install(std::move(content));
  EXPECT_NE(library.generation(), before);
  EXPECT_NE(library.page("reference/tavlo/world"), nullptr);
  EXPECT_EQ(library.toc().size(), 1u);
  EXPECT_EQ(library.referenceFor("World", "spawn"), "reference/tavlo/world#spawn");
  EXPECT_EQ(library.referenceFor("", "Sprite"), "reference/tavlo/Sprite");
  EXPECT_EQ(library.referenceFor("World", ""), "");
  EXPECT_EQ(library.referenceFor("", "lobby"), "");  // documented on a hidden page
  EXPECT_EQ(library.referenceFor("net", "spawn"), "");
}

TEST(HelpLibrary, PlainTextAndHiddenPaths) {
  EXPECT_EQ(plainText({{"Moves", 0}, {"\n", 0}, {"x", kRunCode}, {".", 0}}), "Moves x.");
  EXPECT_EQ(plainText({{"a\nb", 0}}), "a\nb");
  EXPECT_TRUE(hiddenSlug("reference/net/lobby"));
  EXPECT_TRUE(hiddenSlug("net"));
  EXPECT_FALSE(hiddenSlug("reference/network/lobby"));
  EXPECT_FALSE(hiddenSlug("reference/tavlo/world#net"));
}

}  // namespace
}  // namespace tvu::help
