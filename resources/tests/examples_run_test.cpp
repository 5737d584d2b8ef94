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
#include "resources/tests/shipped_files.h"
#include "test-support/ogg_writer.h"
#include "test-support/png_writer.h"
#include "test-support/test_paths.h"
#include "test-support/wav_writer.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/script_compiler.h"

namespace tvu::home {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTicks = "120";

// Something for every kind of input an example reads, spread over the run so
// that presses, holds, drags and releases all happen.
constexpr const char* kInput = R"(2-4 key space
5 key enter
6-20 key right
8-12 key down
10 mouse left
10-20 pointer 160 90
12 text ab
14-18 mouse left
16 key backspace
21-25 pointer 200 110
20-24 touch 1 100 60
25 key z
30 key x
30-32 pad 0 a
30-40 stick 0 left 0.5 -0.5
35 key r
36 key s
38 key d
40 key c
44 key delete
50-52 key space
60 key enter
)";

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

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
  writeText(dir / "input.txt", kInput);
  fs::create_directories(dir / "storage");
  const std::string path = project.string();
  const std::string input = (dir / "input.txt").string();
  const std::string storage = (dir / "storage").string();
  const std::string_view arguments[] = {path, "--ticks", kTicks, "--input", input, "--storage", storage};
  std::ostringstream diagnostics;
  *status = tavlo_run::runCommandLine(arguments, tavlo_run::scriptRunnerHooks(), diagnostics);
  return diagnostics.str();
}

// The assets the manual's examples name, as a person would have them in a project
// made from the examples: pictures, a sheet with its animation, sounds, music and
// a tile map.
void writeManualAssets(const fs::path& dir) {
  writeBytes(dir / "player.png", tavlo_test::solidPng(16, 16, 0xFF40C0FFu));
  writeBytes(dir / "coin.png", tavlo_test::solidPng(8, 8, 0xFF20D0FFu));
  writeBytes(dir / "ball.png", tavlo_test::solidPng(8, 8, 0xFF3060FFu));
  writeBytes(dir / "tiles.png", tavlo_test::solidPng(32, 16, 0xFF808080u));
  writeBytes(dir / "hero.png", tavlo_test::solidPng(64, 16, 0xFFFFFFFFu));
  writeText(dir / "hero.meta.json",
            R"({"gridSize": 16, "animations": [{"id": 1, "name": "walk", "fps": 8, "tiles": [0, 1, 2, 3]}]})");
  // A font whose every printable letter is the same small block.
  std::string glyphs;
  for (int code = 32; code < 127; ++code) {
    glyphs += (glyphs.empty() ? "" : ", ") + std::string("\"") + std::to_string(code) +
              "\": {\"x\": 0, \"y\": 0, \"w\": 5, \"h\": 7, \"xoff\": 0, \"yoff\": 0, \"advance\": 6}";
  }
  writeText(dir / "pixel.font.json", "{\"name\": \"pixel\", \"size\": 8, \"lineHeight\": 10, \"baseline\": 7, "
                                     "\"atlasWidth\": 8, \"atlasHeight\": 8, \"glyphs\": {" + glyphs + "}}");
  writeBytes(dir / "pixel.font.png", tavlo_test::solidPng(8, 8));
  const std::vector<double> beep(2205, 0.25);
  writeBytes(dir / "jump.wav", tavlo_test::writeWav(beep));
  writeBytes(dir / "coin.wav", tavlo_test::writeWav(beep));
  writeBytes(dir / "theme.ogg", tavlo_test::writeOggVorbis(tavlo_test::sineSamples(44100, 2, 44100, 220, 0.2f), 2, 44100));
  writeText(dir / "level.tilemap", R"({"version": 1, "image": "tiles", "cell": [16, 16], "rows": 8, "columns": 10,
 "cells": [{"r": 7, "c": 0, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 1, "tile": [0, 0], "tag": 1},
           {"r": 7, "c": 2, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 3, "tile": [0, 0], "tag": 1},
           {"r": 7, "c": 4, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 5, "tile": [0, 0], "tag": 1},
           {"r": 6, "c": 9, "tile": [1, 0], "tag": 1}],
 "kinds": [{"name": "coin", "sprite": "coin", "frame": 0}],
 "things": [{"name": "coin", "row": 5, "column": 3, "props": {"points": 5}},
            {"name": "coin", "row": 5, "column": 6, "props": {}}]})");
}

struct GameBlock {
  std::string page;  // locale and page, "en/docs/cameras"
  int number = 0;    // its place among the page's games, from 1
  std::map<std::string, std::string> files;  // "main.py" and the files shown with it
};

// The games of a page: a fenced block whose info text is "python game" is a
// game's main.py; one whose info text names a file after "game" ("python game
// enemy.py", "json game settings.tavloproj") adds that file to the game before it.
std::vector<GameBlock> gameBlocks(const std::string& page, const std::string& text) {
  std::vector<GameBlock> blocks;
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  std::string file;  // the file the open block writes; empty for a block that is not a game's
  std::string code;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (!inside) {
        inside = true;
        std::istringstream info(line.substr(3));
        std::string language, game;
        info >> language >> game >> file;
        if (game != "game") {
          file.clear();
        } else if (file.empty()) {
          file = "main.py";
        }
        code.clear();
      } else {
        inside = false;
        if (file == "main.py") blocks.push_back({page, static_cast<int>(blocks.size()) + 1, {}});
        EXPECT_TRUE(file.empty() || !blocks.empty()) << page << ": " << file << " before any game";
        if (!file.empty() && !blocks.empty()) blocks.back().files[file] = code;
      }
      continue;
    }
    if (inside) code += line + "\n";
  }
  return blocks;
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
// runs. Translated pages carry the same games, which the next test holds them to.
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
    writeManualAssets(project);
    writeText(project / "settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})");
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
      for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i].files, theirs[i].files) << "game " << i + 1;
      ++translated;
    }
  }
  EXPECT_GT(translated, 0);
}

}  // namespace
}  // namespace tvu::home
