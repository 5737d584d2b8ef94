// The application's files: the bundle before the source tree, runtimes and
// covers from their own source folders, manifests only as lists of objects,
// and names that would leave the resource folders.
#include <gtest/gtest.h>

#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/host/host_game.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_host::HostResources;

// Tests lay small files in a scratch folder and ask the static lookups of HostResources which path
// a name resolves to, or which bytes it holds. The folders bundle, tree and built/runtimes play
// the shipped files, the source tree and the runtimes a build made, and a file's text often names
// its origin, so a wrong choice shows in the bytes. resourceRootsFor is checked apart from these
// lookups, with its folders passed in. The last test runs without the fixture and so reads a real
// font through the roots in force outside the scratch folder.
class HostResourcesTest : public tavlo_host_test::ResourceScratch {};

TEST_F(HostResourcesTest, LookupsTakeTheBundleFirstThenTheirSourceFolder) {
  file("bundle/both.txt", "bundle");
  file("tree/resources/both.txt", "tree");
  file("tree/resources/only.txt", "tree");
  file("tree/runtimes/player.bin", "runtime");
  // This name exists only below resources, not in tree/runtimes, so finding it would mean the
  // runtime lookup had fallen back to the general resources.
  file("tree/resources/Runtimes/stray.bin", "not a runtime");
  // The pairs fix the order of the three runtime places: shipped.bin is in the bundle and the
  // tree, made.bin in the bundle and the build, WebFull/tavlo.js in the build and the tree.
  file("bundle/Runtimes/shipped.bin", "shipped");
  file("tree/runtimes/shipped.bin", "tree runtime");
  file("built/runtimes/WebFull/tavlo.js", "built");
  file("tree/runtimes/WebFull/tavlo.js", "tree runtime");
  file("bundle/Runtimes/made.bin", "shipped");
  file("built/runtimes/made.bin", "built");
  file("tree/resources/Help/index.md", "help");
  // Lies two steps above tree/resources, so "../../outside.txt" names a file that exists: the
  // lookup has to refuse the name itself, not merely miss the file.
  file("outside.txt", "outside");
  struct Case {
    const char* what;
    std::optional<std::string> found;
    std::optional<std::string> expected;
  };
  // The lookups run while this table is being filled, so the files above must be on disk before
  // it.
  const Case cases[] = {
      {"in both", HostResources::url("both.txt"), path("bundle/both.txt")},
      {"only in the tree", HostResources::url("only.txt"), path("tree/resources/only.txt")},
      {"in neither", HostResources::url("none.txt"), std::nullopt},
      {"in the bundle alone", HostResources::inBundle("only.txt"), std::nullopt},
      {"help", HostResources::help(), path("tree/resources/Help")},
      {"runtime in the tree", HostResources::runtime("player.bin"), path("tree/runtimes/player.bin")},
      {"runtime never from resources", HostResources::runtime("stray.bin"), std::nullopt},
      {"runtime shipped", HostResources::runtime("shipped.bin"), path("bundle/Runtimes/shipped.bin")},
      {"runtime the build made", HostResources::runtime("WebFull/tavlo.js"), path("built/runtimes/WebFull/tavlo.js")},
      {"a shipped runtime before a built one", HostResources::runtime("made.bin"), path("bundle/Runtimes/made.bin")},
      {"a built runtime's name leaves no folder", HostResources::runtime("../runtimes/made.bin"), std::nullopt},
      {"a step up", HostResources::url("../../outside.txt"), std::nullopt},
      {"an absolute name", HostResources::url(path("outside.txt")), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
  EXPECT_EQ(HostResources::data("both.txt"), bytes("bundle"));
  EXPECT_FALSE(HostResources::data("none.txt"));
}

TEST_F(HostResourcesTest, AManifestIsAListOfObjectsOrNothing) {
  struct Case {
    const char* text;
    // A refused text and a valid empty list both give 0. One entry that is no object, such as the
    // 3 after {"id": "a"}, voids the entire list instead of being skipped.
    std::size_t entries;
  };
  const Case cases[] = {
      {R"([{"id": "a", "n": 1}, {"id": "b"}])", 2},
      {R"({"id": "a"})", 0},
      {R"([{"id": "a"}, 3])", 0},
      {R"([{"id": "a"}] trailing)", 0},
      {"[]", 0},
  };
  for (const Case& c : cases) {
    // The rounds share one file name, so the counts are right only if manifest reads the file
    // afresh on each call.
    file("tree/resources/Games.json", c.text);
    const auto list = HostResources::manifest("Games");
    // Must be fatal: with a shorter list the index 1 below would read past its end.
    ASSERT_EQ(list.size(), c.entries) << c.text;
    if (c.entries > 0) {
      EXPECT_EQ(list[1].str("id", ""), "b");
    }
  }
  EXPECT_TRUE(HostResources::manifest("Missing").empty());
}

TEST_F(HostResourcesTest, ACoverInTheSourceTreeIsItsFirstPictureByName) {
  // Written before a.png, so getting "A" shows an order by name and not by creation.
  file("tree/covers/hero/b.png", "B");
  file("tree/covers/hero/a.png", "A");
  file("tree/covers/hero/x.json", "{}");
  EXPECT_EQ(HostResources::cover("hero"), bytes("A"));
  // A shipped cover is a single file named after the game, while the tree keeps a folder of
  // pictures for it. The shipped one wins as soon as it exists.
  file("bundle/Covers/hero.png", "shipped");
  EXPECT_EQ(HostResources::cover("hero"), bytes("shipped"));
  EXPECT_FALSE(HostResources::cover("villain"));
  // From tree/covers this path leads back to the hero folder, which has pictures, so only the
  // check of the name can make it fail.
  EXPECT_FALSE(HostResources::cover("../covers/hero"));
}

TEST_F(HostResourcesTest, OnlyAProgramInItsOwnBuildFolderLooksIntoTheSourceTree) {
  // bare gets a bin folder but no share/tavlo, which is what the case with an empty bundle relies
  // on.
  for (const char* folder : {"build/bin", "build/share/tavlo", "prefix/bin", "prefix/share/tavlo", "bare/bin"}) {
    std::filesystem::create_directories(path(folder));
  }
  const tavlo_host::BuildPlaces build{path("build"), path("tree"), path("build/runtimes")};
  struct Case {
    const char* what;
    std::string program;
    tavlo_host::BuildPlaces build;
    std::string bundle, repository, builtRuntimes;
  };
  // The detour prefix/../build/ names the same folder as build, so the match has to compare places
  // and not spelling. Outside that folder the tree and the built runtimes stay empty, even though
  // the build places are passed in.
  const Case cases[] = {
      {"run from the build folder", path("build/bin/tavlo"), build, path("build/share/tavlo"), path("tree"),
       path("build/runtimes")},
      {"the build folder named with a detour", path("build/bin/tavlo"),
       {path("prefix/../build/"), path("tree"), path("build/runtimes")}, path("build/share/tavlo"), path("tree"),
       path("build/runtimes")},
      {"installed elsewhere", path("prefix/bin/tavlo"), build, path("prefix/share/tavlo"), "", ""},
      {"installed with no share folder", path("bare/bin/tavlo"), build, "", "", ""},
      {"built with no build places", path("build/bin/tavlo"), {}, path("build/share/tavlo"), "", ""},
      {"program unknown", "", build, "", "", ""},
  };
  for (const Case& c : cases) {
    // No program file is ever created here: the roots follow from the path and the folders, as
    // build/bin/tavlo leads to build/share/tavlo.
    const tavlo_host::ResourceRoots roots = tavlo_host::resourceRootsFor(c.program, c.build);
    EXPECT_EQ(roots.bundle, c.bundle) << c.what;
    EXPECT_EQ(roots.repository, c.repository) << c.what;
    EXPECT_EQ(roots.builtRuntimes, c.builtRuntimes) << c.what;
  }
}

TEST(HostResourcesBuild, TheBuildsShareFolderServesTheDebianGeneralMidiFont) {
  const auto found = HostResources::url("GeneralUser_GS.sf2");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(std::filesystem::path(*found).parent_path().filename(), "tavlo");
  // canonical resolves links on both sides, so this holds for a link to the installed font but
  // would fail for a copy of it.
  EXPECT_EQ(std::filesystem::canonical(*found), std::filesystem::canonical(TAVLO_GENERAL_MIDI_FONT));
  // Read through the link, as the resource reader serves it to games.
  const auto font = HostResources::data("GeneralUser_GS.sf2");
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->size(), std::filesystem::file_size(TAVLO_GENERAL_MIDI_FONT));
  // Clears what earlier tests in this process may have left in HostGame; the second call does the
  // same for later ones.
  tavlo_host::HostGame::forgetProcessState();
  // With a null buffer of length 0 the reader answers the full size, which has to match the bytes
  // read above.
  EXPECT_EQ(tavlo_host::HostGame::readResource(nullptr, "GeneralUser_GS.sf2", nullptr, 0), font->size());
  tavlo_host::HostGame::forgetProcessState();
  EXPECT_TRUE(HostResources::runtime("nothing-by-this-name") == std::nullopt);
}

}  // namespace
