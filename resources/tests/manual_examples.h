// What the tests of the manual's and the reference's examples share: the input
// that presses what the examples read, the assets they name, and the games a
// page's fenced blocks hold.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tvu::home {

// Something for every kind of input an example reads, spread over the run so
// that presses, holds, drags and releases all happen (a run's input file).
extern const char* const kExampleInput;

// The assets the examples name, as a person would have them in a project made from
// the examples: pictures, a sheet with its animation, sounds, music, a font and a
// tile map; each file's name and bytes.
std::vector<std::pair<std::string, std::string>> manualAssets();

struct GameBlock {
  std::string page;  // locale and page, "en/docs/cameras"
  int number = 0;    // its place among the page's games, from 1
  std::map<std::string, std::string> files;  // "main.py" and the files shown with it
  std::vector<std::string> needs;  // the assets it says it needs beyond a new project's
  std::string prose;               // the page's words on either side of its blocks
};

// The games of a page: a fenced block whose info text is "python game" is a
// game's main.py; one whose info text names a file after "game" ("python game
// enemy.py", "json game settings.tavloproj") adds that file to the game before it.
// A game that needs assets a new project lacks lists them after "needs" ("python
// game needs jump.wav theme.ogg"), and its prose names them for the reader.
std::vector<GameBlock> gameBlocks(const std::string& page, const std::string& text);

}  // namespace tvu::home
