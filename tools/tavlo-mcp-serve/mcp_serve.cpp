// The stdio relay of tavlo-mcp-serve: the project opened as tavlo-project opens
// it, pictures drawn by the game painter offscreen, and with --save the project
// archive written whenever the server's save hook is called and at the end;
// with --ask-first writes wait as a proposal that the end of input accepts;
// --snippets and --help hand the docs tools their snippets and help files.
#include "tools/tavlo-mcp-serve/mcp_serve.h"
#include "tools/tavlo-mcp-serve/live_serve.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "platform/files/bounded_read.h"
#include "platform/files/write_failure.h"
#include "shells/linux/render/host_capture.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_mcp_serve {
namespace {

constexpr const char* kTool = "tavlo-mcp-serve";
constexpr const char* kUsage =
    "usage: tavlo-mcp-serve --stdio PROJECT [--save OUT.tavlo] [--ask-first] [--snippets LIST.json] [--help DIR]\n";
// The longest refusal of an accept.
constexpr uint32_t kAcceptMessage = 512;

struct Options {
  std::string project;
  std::optional<std::string> save;
  bool askFirst = false;
  std::optional<std::string> snippets;
  std::optional<std::string> help;
};

// The options; none, with what does not fit in `wrong`, when they do not.
std::optional<Options> readOptions(std::span<const std::string> arguments, std::string& wrong) {
  if (arguments.empty() || arguments[0] != "--stdio") {
    wrong = arguments.empty() ? "no --stdio or --live given"
                              : "unknown option '" + arguments[0] + "' (--stdio or --live first)";
    return std::nullopt;
  }
  if (arguments.size() < 2 || arguments[1].empty() || arguments[1].starts_with("--")) {
    wrong = "--stdio needs a PROJECT";
    return std::nullopt;
  }
  Options options;
  options.project = arguments[1];
  for (size_t i = 2; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--ask-first") {
      if (options.askFirst) {
        wrong = "--ask-first is given twice";
        return std::nullopt;
      }
      options.askFirst = true;
      continue;
    }
    std::optional<std::string>* value = option == "--save"       ? &options.save
                                        : option == "--snippets" ? &options.snippets
                                        : option == "--help"     ? &options.help
                                                                 : nullptr;
    if (!value) {
      wrong = "unknown option '" + option + "'";
    } else if (*value) {
      wrong = option + " is given twice";
    } else if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      wrong = option + " needs a value";
    } else {
      *value = arguments[++i];
      continue;
    }
    return std::nullopt;
  }
  return options;
}

std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
  std::string why;
  return tavlo_files::readInputFile(path, why);
}

// A snippet id names its archive's file, so it must stay a plain name inside "Snippets".
bool plainId(const std::string& id) {
  return !id.empty() && id.front() != '.' && id.find_first_of("/\\") == std::string::npos;
}

// Hands the server the snippets of a list {"id","title","category","description"}
// each with the archive "Snippets/ID.tavlo" beside the list; a missing or
// unreadable archive is skipped. False, with the reason, for a list that does not read.
bool addSnippets(TVUMcp* mcp, const std::string& list, std::string* why) {
  const std::optional<std::vector<uint8_t>> text = tavlo_files::readInputFile(list, *why);
  if (!text) return false;
  tvu::sound::Json items;
  if (!tvu::sound::parseJson(reinterpret_cast<const char*>(text->data()), text->size(), items) ||
      items.type != tvu::JsonType::Array) {
    *why = "cannot read the snippet list " + list + " (a JSON array of {id, title, category, description})";
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(list).parent_path() / "Snippets";
  for (const tvu::sound::Json& item : items.elements) {
    const std::string id = item.str("id", "");
    if (!plainId(id)) continue;
    const std::optional<std::vector<uint8_t>> archive = readFile(folder / (id + ".tavlo"));
    if (!archive) continue;
    tvu_mcp_add_snippet(mcp, id.c_str(), item.str("title", "").c_str(), item.str("category", "").c_str(),
                        item.str("description", "").c_str(), archive->data(), static_cast<uint32_t>(archive->size()));
  }
  return true;
}

// The number of the proposal waiting for an answer, from the activity record; 0 when none waits.
uint32_t waitingProposal(TVUMcp* mcp) {
  uint32_t length = 0;
  const char* text = tvu_mcp_activity(mcp, &length);
  tvu::sound::Json record;
  if (!tvu::sound::parseJson(text, length, record)) return 0;
  const tvu::sound::Json* proposals = record.get("proposals");
  if (!proposals || proposals->elements.empty()) return 0;
  const tvu::sound::Json& last = proposals->elements.back();
  if (last.str("state", "") != "waiting") return 0;
  return static_cast<uint32_t>(last.num("proposal", 0));
}

// Writes the game's project archive to the --save path through the atomic write.
struct Saver {
  TVUGame* game = nullptr;
  std::string path;

  bool write(std::string* why) const {
    uint32_t length = 0;
    const uint8_t* archive = tvu_game_archive(game, &length);
    errno = 0;
    if (archive != nullptr && tvu_write_file_atomic(path.c_str(), archive, length)) return true;
    *why = tavlo_files::cannotWriteText(path, errno);
    return false;
  }
};

int saveHook(void* context, char* message, uint32_t capacity) {
  std::string why;
  if (static_cast<const Saver*>(context)->write(&why)) return 1;
  std::snprintf(message, capacity, "%s", why.c_str());
  return 0;
}

// The host's renderer: the game painter on the process's offscreen context.
int renderHook(void*, const TVUGameFrame* frame, TVUMcpTextureLookup lookup, void* token, int32_t scale,
               uint8_t* pixels) {
  if (scale < 1) return 0;
  tavlo_render::GameFrameCapture capture;
  std::string message;
  const auto textures = [lookup, token](uint32_t id) { return lookup(token, id); };
  if (!tavlo_render::captureGameFrame(*frame, static_cast<uint32_t>(scale), textures, &capture, &message)) return 0;
  // The buffer holds exactly the picture the server asked for; any other size is no answer.
  const uint64_t width = uint64_t{frame->width} * static_cast<uint64_t>(scale);
  const uint64_t height = uint64_t{frame->height} * static_cast<uint64_t>(scale);
  if (capture.width != width || capture.height != height || capture.rgba.size() != width * height * 4) return 0;
  std::memcpy(pixels, capture.rgba.data(), capture.rgba.size());
  return 1;
}

// A game and its server for the length of the run.
struct Served {
  TVUGame* game = tvu_game_create();
  TVUMcp* mcp = nullptr;
  ~Served() {
    tvu_mcp_destroy(mcp);
    tvu_game_destroy(game);
  }
};

}  // namespace

void printUsage(std::ostream& out) { out << kUsage << kLiveUsage; }

int runMcpServe(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
                const std::atomic<bool>* quit) {
  // As the application does: settings edits, credit records and mechanics go
  // through the editor's own services.
  tvu::registerEditor();
  if (!arguments.empty() && arguments[0] == "--live") return runLiveServe(arguments.subspan(1), in, out, err, quit);
  std::string wrong;
  const std::optional<Options> options = readOptions(arguments, wrong);
  if (!options) {
    err << kTool << ": " << wrong << "\n" << kUsage;
    return kExitUsage;
  }
  Served served;
  std::ostringstream why;
  if (!tavlo_project::openProject(served.game, options->project, why, kTool)) {
    err << why.str();
    return kExitFailed;
  }
  served.mcp = tvu_mcp_create(served.game, titleOf(options->project).c_str());
  std::string failure;
  if (options->snippets && !addSnippets(served.mcp, *options->snippets, &failure)) {
    err << kTool << ": " << failure << "\n";
    return kExitFailed;
  }
  if (options->help && tavlo_help_reference::loadHelpFolder(*options->help) == 0) {
    err << kTool << ": no help files in " << *options->help << "\n";
    return kExitFailed;
  }
  tvu_mcp_set_renderer(served.mcp, renderHook, nullptr);
  Saver saver{served.game, options->save.value_or("")};
  if (options->save) tvu_mcp_set_save(served.mcp, saveHook, &saver);
  if (options->askFirst) tvu_mcp_set_ask_first(served.mcp, 1);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    uint32_t length = 0;
    const char* reply = tvu_mcp_handle(served.mcp, line.data(), static_cast<uint32_t>(line.size()), &length);
    // The client waits for each answer, so none stays in a buffer; an answer
    // that cannot reach it ends the run, as nothing after it would either.
    if (length > 0 && !out.write(reply, length).put('\n').flush()) {
      err << kTool << ": cannot write standard output\n";
      return kExitFailed;
    }
  }
  // Nobody answers here but the end of the input: it accepts what waits.
  if (const uint32_t waiting = options->askFirst ? waitingProposal(served.mcp) : 0; waiting != 0) {
    char message[kAcceptMessage] = {};
    if (tvu_mcp_accept(served.mcp, waiting, message, kAcceptMessage) == 0) {
      err << kTool << ": the waiting change couldn't be accepted: " << message << "\n";
      return kExitFailed;
    }
  }
  if (options->save) {
    if (!saver.write(&failure)) {
      err << kTool << ": " << failure << "\n";
      return kExitFailed;
    }
  }
  return kExitDone;
}

}  // namespace tavlo_mcp_serve
