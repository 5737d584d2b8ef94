// A new project folder: its three files, written whole or not at all.
#include "tools/tavlo-project/new_command.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "editor/picture/png_codec.h"
#include "script/values/json_string.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/project_identity.h"
#include "tools/tavlo-project/file_commands.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project {
namespace {

std::string jsonString(std::string_view text) {
  std::string out;
  tavlo_script::append_json_string(out, text);
  return out;
}

// The ball: a disc this many pixels across, in an orange no background of the
// built-in scene has, so a picture of the game shows where it is.
constexpr int kBallSide = 8;
constexpr std::uint32_t kBallColour = 0xFF8C1AFFu;  // 0xRRGGBBAA

// Tavlo Script games say so: a package without the setting plays on the
// player's Python runtime, where the engine's names are not in scope.
constexpr std::string_view kSettingsTail =
    ",\n  \"sceneSize\": {\"width\": 320, \"height\": 180},\n"
    "  \"experimental\": {\"runtime\": \"tavlo-script\"}\n}\n";

constexpr std::string_view kMainModule =
    "\"\"\"The game's first module: the engine calls start() once, then update() 30 times a second.\"\"\"\n"
    "\n"
    "\n"
    "def start():\n"
    "    world.spawn(name=\"ball\", sprite=Sprite(\"ball\"), x=screen.width / 2 - 4, y=screen.height / 2 - 4)\n"
    "\n"
    "\n"
    "def update():\n"
    "    pass\n";

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> ballPicture() {
  std::array<std::uint32_t, kBallSide * kBallSide> words{};
  constexpr double kCentre = (kBallSide - 1) / 2.0;
  constexpr double kRadius = kBallSide / 2.0;
  for (int y = 0; y < kBallSide; ++y) {
    for (int x = 0; x < kBallSide; ++x) {
      if (std::hypot(x - kCentre, y - kCentre) <= kRadius) words[y * kBallSide + x] = kBallColour;
    }
  }
  return tvu::pixel::encodePng(words.data(), kBallSide, kBallSide);
}

}  // namespace

std::map<std::string, std::vector<std::uint8_t>> newProjectFiles(const std::string& title, const std::string& id) {
  // The id is the game's from the start, so every export of it names its saves alike.
  return {
      {"settings.tavloproj", bytesOf("{\n  \"title\": " + jsonString(title) + ",\n  \"meta\": {\"projectID\": " +
                                     jsonString(id) + "}" + std::string(kSettingsTail))},
      {"main.py", bytesOf(kMainModule)},
      {"ball.png", ballPicture()},
  };
}

int newProject(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty() || arguments[0].empty() || arguments[0].starts_with("--")) {
    return usageError("new needs a FOLDER", err);
  }
  std::string title;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] != "--title") {
      return usageError(arguments[i].starts_with("--") ? "unknown option '" + arguments[i] + "'"
                                                       : "new takes one FOLDER, not also '" + arguments[i] + "'",
                        err);
    }
    if (i + 1 >= arguments.size()) return usageError("--title needs a TITLE", err);
    title = arguments[++i];
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(arguments[0], error).lexically_normal();
  std::string where = folder.string();
  // "g/" names the folder "g", not an empty last component.
  while (where.size() > 1 && where.back() == '/') where.pop_back();
  if (title.empty()) title = std::filesystem::path(where).filename().string();
  // The folder the game goes in must be there: a mistyped path makes no folders.
  const std::filesystem::path above = std::filesystem::path(where).parent_path();
  if (!std::filesystem::is_directory(above, error)) {
    std::string typed = arguments[0];
    while (typed.size() > 1 && typed.back() == '/') typed.pop_back();
    const std::string shown = std::filesystem::path(typed).parent_path().string();
    err << "tavlo-project: there is no folder \u201C" << (shown.empty() ? above.string() : shown)
        << "\u201D to make \u201C" << std::filesystem::path(where).filename().string() << "\u201D in\n";
    return kExitRefused;
  }
  if (const auto failed =
          tavlo_host::HostProjectFolder::write(newProjectFiles(title, tavlo_host::newProjectId()), where)) {
    err << "tavlo-project: " << failed->description() << "\n";
    return kExitRefused;
  }
  out << "A new game in " << arguments[0] << ": run it with tavlo-run " << arguments[0] << "\n";
  return kExitDone;
}

}  // namespace tavlo_project
