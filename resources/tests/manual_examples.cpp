// The input, assets and page games the examples' tests share.
#include "resources/tests/manual_examples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "test-support/ogg_writer.h"
#include "test-support/png_writer.h"
#include "test-support/wav_writer.h"

namespace tvu::home {

namespace {

std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

const char* const kExampleInput = R"(2-4 key space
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

std::vector<std::pair<std::string, std::string>> manualAssets() {
  // A font whose every printable letter is the same small block.
  std::string glyphs;
  for (int code = 32; code < 127; ++code) {
    glyphs += (glyphs.empty() ? "" : ", ") + std::string("\"") + std::to_string(code) +
              "\": {\"x\": 0, \"y\": 0, \"w\": 5, \"h\": 7, \"xoff\": 0, \"yoff\": 0, \"advance\": 6}";
  }
  const std::vector<double> beep(2205, 0.25);
  return {
      {"player.png", bytesOf(tavlo_test::solidPng(16, 16, 0xFF40C0FFu))},
      {"coin.png", bytesOf(tavlo_test::solidPng(8, 8, 0xFF20D0FFu))},
      {"ball.png", bytesOf(tavlo_test::solidPng(8, 8, 0xFF3060FFu))},
      {"tiles.png", bytesOf(tavlo_test::solidPng(32, 16, 0xFF808080u))},
      {"hero.png", bytesOf(tavlo_test::solidPng(64, 16, 0xFFFFFFFFu))},
      {"hero.meta.json", R"({"gridSize": 16, "animations": [{"id": 1, "name": "walk", "fps": 8, "tiles": [0, 1, 2, 3]}]})"},
      {"pixel.font.json", "{\"name\": \"pixel\", \"size\": 8, \"lineHeight\": 10, \"baseline\": 7, "
                          "\"atlasWidth\": 8, \"atlasHeight\": 8, \"glyphs\": {" + glyphs + "}}"},
      {"pixel.font.png", bytesOf(tavlo_test::solidPng(8, 8))},
      {"jump.wav", bytesOf(tavlo_test::writeWav(beep))},
      {"coin.wav", bytesOf(tavlo_test::writeWav(beep))},
      {"theme.ogg", bytesOf(tavlo_test::writeOggVorbis(tavlo_test::sineSamples(44100, 2, 44100, 220, 0.2f), 2, 44100))},
      {"level.tilemap", R"({"version": 1, "image": "tiles", "cell": [16, 16], "rows": 8, "columns": 10,
 "cells": [{"r": 7, "c": 0, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 1, "tile": [0, 0], "tag": 1},
           {"r": 7, "c": 2, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 3, "tile": [0, 0], "tag": 1},
           {"r": 7, "c": 4, "tile": [0, 0], "tag": 1}, {"r": 7, "c": 5, "tile": [0, 0], "tag": 1},
           {"r": 6, "c": 9, "tile": [1, 0], "tag": 1}],
 "kinds": [{"name": "coin", "sprite": "coin", "frame": 0}],
 "things": [{"name": "coin", "row": 5, "column": 3, "props": {"points": 5}},
            {"name": "coin", "row": 5, "column": 6, "props": {}}]})"},
  };
}

std::vector<GameBlock> gameBlocks(const std::string& page, const std::string& text) {
  std::vector<GameBlock> blocks;
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  std::string file;  // the file the open block writes; empty for a block that is not a game's
  std::string code;
  std::string prose;         // the words since the last fence
  bool afterGame = false;    // the last block closed was a game's, so the words that follow are its too
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (!inside) {
        inside = true;
        std::istringstream info(line.substr(3));
        std::string language, game;
        std::vector<std::string> needs;
        file.clear();  // a word the info text lacks leaves the string as it was
        info >> language >> game >> file;
        if (file == "needs") {
          file.clear();
          for (std::string need; info >> need;) needs.push_back(need);
        }
        // The words between two blocks belong to the game before them and the
        // game after them alike.
        if (afterGame) blocks.back().prose += prose;
        if (game != "game") {
          file.clear();
        } else if (file.empty()) {
          file = "main.py";
          blocks.push_back({page, static_cast<int>(blocks.size()) + 1, {}, needs, prose});
        } else if (!afterGame && !blocks.empty()) {
          blocks.back().prose += prose;
        }
        EXPECT_TRUE(file.empty() || !blocks.empty()) << page << ": " << file << " before any game";
        code.clear();
      } else {
        inside = false;
        afterGame = !file.empty() && !blocks.empty();
        if (afterGame) blocks.back().files[file] = code;
        prose.clear();
      }
      continue;
    }
    if (inside) {
      code += line + "\n";
    } else {
      prose += line + "\n";
    }
  }
  if (afterGame) blocks.back().prose += prose;
  return blocks;
}

}  // namespace tvu::home
