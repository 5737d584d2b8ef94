// create_file: a new asset made as the New Asset sheet makes it, with the same
// names, starting bytes and companion files, each file's id derived from its
// name, committed as one change.
#include <string>
#include <string_view>
#include <vector>

#include "editor/assets/new_asset/new_asset.h"
#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu::mcp {
namespace {

struct KindWord {
  std::string_view word;
  uint32_t kind;
};

constexpr KindWord kKinds[] = {{"script", newasset::kScript},       {"page", newasset::kPage},
                               {"sprite", newasset::kImage},        {"tilemap", newasset::kTilemap},
                               {"sound_bank", newasset::kSoundBank}, {"font", newasset::kFont}};

constexpr std::string_view kAnotherName = "another name";

}  // namespace

std::string Server::createFile(game::Session& work, const JsonValue* arguments, bool& error) {
  const char* kindWord = textArg(arguments, "kind");
  const KindWord* found = nullptr;
  for (const KindWord& row : kKinds) {
    if (kindWord && row.word == kindWord) found = &row;
  }
  if (!found) return refused(error, "kind: script, page, sprite, tilemap, sound_bank or font", "");

  newasset::Options request;
  request.kind = found->kind;
  const std::optional<std::string_view> typed = textValue(arguments, "name");
  request.name = typed ? newasset::cleanName(request.kind, std::string(*typed)) : std::string();
  const std::string problem = newasset::nameProblem(request.kind, request.name, work.fileNames());
  if (!problem.empty()) return refused(error, problem, kAnotherName);

  const int64_t width = intArg(arguments, "width", newasset::kDefaultPictureSide);
  const int64_t height = intArg(arguments, "height", newasset::kDefaultPictureSide);
  const auto pictureSide = [](int64_t side) {
    return side >= newasset::kMinPictureSide && side <= newasset::kMaxPictureSide;
  };
  if (!pictureSide(width) || !pictureSide(height)) return refused(error, "width and height: 1 to 1024", "");
  request.width = static_cast<int32_t>(width);
  request.height = static_cast<int32_t>(height);
  if (const char* background = textArg(arguments, "background")) {
    const std::string_view fill = background;
    request.fill = fill == "black" ? newasset::kFillBlack : fill == "white" ? newasset::kFillWhite
                                                                            : newasset::kFillTransparent;
  }
  request.palette = newasset::projectPalette(work);
  if (const char* tileset = textArg(arguments, "tileset")) request.tileset = tileset;
  // The model keeps a map's grid and cell to its own range, so a huge number
  // asks for the largest map rather than for billions of cells; held inside
  // 32 bits here so the model sees the same huge number, not a wrapped one.
  const auto side = [arguments](const char* name, int32_t fallback) {
    const int64_t value = intArg(arguments, name, fallback);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
  };
  request.cellSize = side("cell", newasset::kDefaultCellSize);
  request.rows = side("rows", newasset::kDefaultGridSide);
  request.columns = side("columns", newasset::kDefaultGridSide);

  std::vector<newasset::StartingFile> files = newasset::startingFiles(request);
  if (files.empty()) return refused(error, "those starting values make no file", "");
  std::vector<FileOp> ops;
  std::vector<std::string> names;
  for (newasset::StartingFile& file : files) {
    if (work.file(file.name)) return refused(error, "the project has " + file.name + " already", kAnotherName);
    names.push_back(file.name);
    ops.push_back(FileOp{kFileAdd, nameUuid(file.name), file.name, {}, std::move(file.bytes), {}});
  }
  const std::string version =
      versionOf(std::string_view(reinterpret_cast<const char*>(ops.front().bytes.data()), ops.front().bytes.size()));
  if (!commit(&work, std::move(ops), 0, false)) return refused(error, "the file couldn't be made", "");
  std::string answer = "{";
  addText(answer, "file", names.front());
  addRaw(answer, "files", arrayJson(stringsJson(names)));
  addText(answer, "version", version);
  return closeObject(answer);
}

}  // namespace tvu::mcp
