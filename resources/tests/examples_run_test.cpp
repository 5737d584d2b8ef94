// The examples a person learns from, run as the editor would run them: every
// snippet of the catalogue and every manual example marked as a game, headless,
// with input that presses the keys, buttons and screen they read. Each must run
// its ticks without a compile error, a script error or a warning, and each
// snippet's read-me must link the reference pages it uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/home/library/help_document.h"
#include "editor/home/library/help_library.h"
#include "resources/tests/manual_examples.h"
#include "resources/tests/shipped_files.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

namespace tvu::home {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTicks = "120";

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

fs::path scratch(const std::string& name) {
  const char* root = std::getenv("TEST_TMPDIR");
  const fs::path dir = fs::path(root && *root ? root : fs::temp_directory_path().string()) / "examples" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs a project (a folder or a package) with the shared input and a storage
// folder of its own; the runner's messages, empty when all went well.
std::string runQuietly(const fs::path& project, const std::string& name, int* status) {
  const fs::path dir = scratch("run-" + name);
  writeText(dir / "input.txt", kExampleInput);
  fs::create_directories(dir / "storage");
  const std::string path = project.string();
  const std::string input = (dir / "input.txt").string();
  const std::string storage = (dir / "storage").string();
  const std::string_view arguments[] = {path, "--ticks", kTicks, "--input", input, "--storage", storage};
  std::ostringstream diagnostics;
  *status = tavlo_run::runCommandLine(arguments, tavlo_run::scriptRunnerHooks(), diagnostics);
  return diagnostics.str();
}

// A new project from the Empty starter, with the assets a game says it needs
// (a picture brings the animations beside it).
void writeNewProject(const fs::path& dir, const GameBlock& block) {
  for (const fs::directory_entry& file : fs::directory_iterator(fs::path(TAVLO_STARTERS_DIR) / "StarterEmpty")) {
    fs::copy_file(file.path(), dir / file.path().filename());
  }
  const auto assets = manualAssets();
  for (const std::string& need : block.needs) {
    const std::string sideFile = fs::path(need).stem().string() + ".meta.json";
    bool known = false;
    for (const auto& [name, bytes] : assets) {
      if (name != need && !(fs::path(need).extension() == ".png" && name == sideFile)) continue;
      writeText(dir / name, bytes);
      known = known || name == need;
    }
    EXPECT_TRUE(known) << need << " is no asset the examples have";
  }
}

// The reader of a game that needs assets is told which: each is named beside it.
void expectNeedsNamed(const GameBlock& block) {
  for (const std::string& need : block.needs) {
    EXPECT_NE(block.prose.find(need), std::string::npos)
        << block.page << " game " << block.number << " needs " << need << " but its page does not say so";
  }
}

TEST(Examples, EverySnippetRunsWithoutAProblemAndLinksItsReferencePages) {
  ASSERT_GT(tavlo_help_reference::loadHelpFolder((kShare / "Help").string()), 0u);
  const std::string list = readText(kShare / "Snippets.json");
  sound::Json root;
  ASSERT_TRUE(sound::parseJson(list.data(), list.size(), root));
  ASSERT_GE(root.elements.size(), 30u);
  for (const sound::Json& entry : root.elements) {
    const std::string id = entry.str("id", "");
    SCOPED_TRACE(id);
    int status = -1;
    const std::string problems = runQuietly(kShare / "Snippets" / (id + ".tavlo"), id, &status);
    EXPECT_EQ(status, 0) << problems;
    EXPECT_EQ(problems, "");

    const fs::path folder = fs::path(TAVLO_SNIPPETS_DIR) / id;
    const help::Document readMe = help::parse(readText(folder / "README.md"));
    int reference = 0;
    for (const std::string& link : readMe.links) {
      std::string target, anchor;
      ASSERT_EQ(help::library().resolve("docs/snippet", link, target, anchor), 1) << link;
      EXPECT_NE(help::library().page(target), nullptr) << link;
      reference += target.rfind("reference/", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(reference, 0) << "the read-me links no reference page";
  }
  help::library().clear();
}

// Every English page of the manual and of the reference: each game it shows
// runs in a new project, with only the assets it says it needs. Translated
// pages carry the same games, which the next test holds them to.
TEST(Examples, EveryGameOfTheManualAndTheReferenceRunsWithoutAProblem) {
  std::vector<GameBlock> blocks;
  std::map<std::string, int> perTree;
  const fs::path english = kShare / "Help" / "en";
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(english)) {
    if (file.path().extension() != ".md") continue;
    std::string page = file.path().lexically_relative(english).generic_string();
    page = page.substr(0, page.size() - 3);
    for (GameBlock& block : gameBlocks(page, readText(file.path()))) {
      ++perTree[page.substr(0, page.find('/'))];
      blocks.push_back(std::move(block));
    }
  }
  EXPECT_GT(perTree["docs"], 0);
  EXPECT_GT(perTree["reference"], 0);
  for (const GameBlock& block : blocks) {
    const std::string name = block.page + "#" + std::to_string(block.number);
    SCOPED_TRACE(name);
    std::string folderName = name;
    for (char& c : folderName) c = (c == '/' || c == '#') ? '-' : c;
    const fs::path project = scratch(folderName);
    writeNewProject(project, block);
    expectNeedsNamed(block);
    for (const auto& [file, code] : block.files) writeText(project / file, code);
    int status = -1;
    const std::string problems = runQuietly(project, folderName, &status);
    EXPECT_EQ(status, 0) << problems << "\n" << block.files.at("main.py");
    EXPECT_EQ(problems, "") << block.files.at("main.py");
  }
}

// A translated page shows exactly the games of its English page, so the games
// that run above are the ones every language's reader copies.
TEST(Examples, TranslatedPagesShowTheEnglishGames) {
  int translated = 0;
  for (const fs::directory_entry& locale : fs::directory_iterator(kShare / "Help")) {
    const std::string code = locale.path().filename().string();
    if (code == "en" || !fs::is_directory(locale.path() / "docs")) continue;
    for (const fs::directory_entry& file : fs::directory_iterator(locale.path() / "docs")) {
      const fs::path english = kShare / "Help" / "en" / "docs" / file.path().filename();
      SCOPED_TRACE(code + "/" + file.path().filename().string());
      ASSERT_TRUE(fs::exists(english)) << "a translated page without its English page";
      const std::vector<GameBlock> own = gameBlocks("", readText(file.path()));
      const std::vector<GameBlock> theirs = gameBlocks("", readText(english));
      ASSERT_EQ(own.size(), theirs.size());
      for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i].files, theirs[i].files) << "game " << i + 1;
        EXPECT_EQ(own[i].needs, theirs[i].needs) << "game " << i + 1;
        expectNeedsNamed(own[i]);
      }
      ++translated;
    }
  }
  EXPECT_GT(translated, 0);
}

}  // namespace
}  // namespace tvu::home
