// tavlo-help-reference OUTDIR: writes the engine reference pages, the language
// page and the full contents file into a help folder that already holds the
// hand-written files; with --docs DIR, the same reference as the docs folder's
// plain pages.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "platform/files/bounded_read.h"
#include "platform/files/standard_output.h"
#include "platform/files/write_failure.h"
#include "tools/tavlo-help-reference/docs_pages.h"
#include "tools/tavlo-help-reference/reference_pages.h"

#ifndef TAVLO_HELP_PARAMETERS
#define TAVLO_HELP_PARAMETERS ""
#endif
#ifndef TAVLO_HELP_EXAMPLES
#define TAVLO_HELP_EXAMPLES ""
#endif
#ifndef TAVLO_HELP_LANGUAGE
#define TAVLO_HELP_LANGUAGE ""
#endif
#ifndef TAVLO_HELP_PYTHON
#define TAVLO_HELP_PYTHON ""
#endif

namespace {

// A file the reference is made from, read as every program reads its inputs;
// false after naming it and why on stderr.
bool readFile(const std::filesystem::path& path, std::string& out) {
  std::string why;
  const std::optional<std::vector<std::uint8_t>> bytes = tavlo_files::readInputFile(path, why);
  if (!bytes) {
    std::fprintf(stderr, "tavlo-help-reference: %s\n", why.c_str());
    return false;
  }
  out.assign(bytes->begin(), bytes->end());
  return true;
}

std::string quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

// The "docs" sections of the hand-written contents, written again as JSON
// with the members the help library reads (section titles and page slugs).
std::string docsSections(const std::string& contents) {
  tvu::Arena arena;
  arena.init(64 * 1024);
  std::string out = "[";
  const tvu::JsonValue* root = tvu::jsonParse(contents.data(), static_cast<uint32_t>(contents.size()), &arena);
  const tvu::JsonValue* docs = root ? root->get("docs") : nullptr;
  for (const tvu::JsonValue* s = docs ? docs->first : nullptr; s; s = s->next) {
    out += out.size() > 1 ? ",\n  " : "\n  ";
    out += "{\"title\": " + quoted(s->str("title", "")) + ", \"pages\": [";
    const tvu::JsonValue* pages = s->get("pages");
    for (const tvu::JsonValue* p = pages ? pages->first : nullptr; p; p = p->next) {
      if (p != pages->first) out += ", ";
      out += "{\"slug\": " + quoted(p->str("slug", "")) + "}";
    }
    out += "]}";
  }
  arena.destroy();
  return out + "\n]";
}

// The texts of a file of "## SYMBOL" sections (the examples, the Python notes); false,
// saying why on stderr, when the file cannot be read or is malformed.
bool readSymbolTexts(const std::string& path, std::map<std::string, std::string>& out) {
  std::string text;
  if (!readFile(path, text)) return false;
  std::string error;
  if (!tavlo_help_reference::readExamples(text, out, error)) {
    std::fprintf(stderr, "tavlo-help-reference: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: tavlo-help-reference OUTDIR [--parameters FILE] [--examples FILE] [--language FILE]\n"
    "       tavlo-help-reference --docs DIR [--parameters FILE] [--examples FILE] [--python FILE]\n";

// Writes each file under `root`; false, naming the file, when one cannot be written.
bool writeFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& [path, text] : files) {
    const std::filesystem::path target = root / path;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (ec || !out) {
      std::fprintf(stderr, "tavlo-help-reference: %s\n",
                   tavlo_files::cannotWriteText(target.string(), ec ? ec.value() : errno).c_str());
      return false;
    }
  }
  return true;
}

int usage(const std::string& wrong) {
  std::fprintf(stderr, "tavlo-help-reference: %s\n%s", wrong.c_str(), kUsage);
  return 2;
}

int run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string parametersPath = TAVLO_HELP_PARAMETERS;
  std::string examplesPath = TAVLO_HELP_EXAMPLES;
  std::string languagePath = TAVLO_HELP_LANGUAGE;
  std::string pythonPath = TAVLO_HELP_PYTHON;
  std::string outDir;
  bool docs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesValue =
        arg == "--parameters" || arg == "--examples" || arg == "--language" || arg == "--python" || arg == "--docs";
    if (takesValue && i + 1 == argc) return usage(arg + " needs a value");
    if (arg == "--parameters") {
      parametersPath = argv[++i];
    } else if (arg == "--examples") {
      examplesPath = argv[++i];
    } else if (arg == "--language") {
      languagePath = argv[++i];
    } else if (arg == "--python") {
      pythonPath = argv[++i];
    } else if (arg == "--docs" && outDir.empty()) {
      docs = true;
      outDir = argv[++i];
    } else if (outDir.empty() && !arg.starts_with("--")) {
      outDir = arg;
    } else if (arg.starts_with("--") && !takesValue) {
      return usage("unknown option '" + arg + "'");
    } else {
      return usage("one folder is written, not also '" + (arg == "--docs" ? std::string(argv[i + 1]) : arg) + "'");
    }
  }
  if (outDir.empty()) return usage("no folder to write the reference into");
  std::string parameters;
  if (!readFile(parametersPath, parameters)) return 1;
  std::map<std::string, std::vector<tavlo_help_reference::ParameterNote>> notes;
  std::string error;
  if (!tavlo_help_reference::readParameterNotes(parameters, notes, error)) {
    std::fprintf(stderr, "tavlo-help-reference: %s: %s\n", parametersPath.c_str(), error.c_str());
    return 1;
  }
  std::map<std::string, std::string> examples;
  if (!readSymbolTexts(examplesPath, examples)) return 1;
  const std::filesystem::path root(outDir);
  // The hand-written contents the guide sections come from; a folder without one has none.
  std::string contents;
  std::vector<std::uint8_t> toc;
  if (!docs && tavlo_files::readFileBounded(root / "help-toc.json", tavlo_files::kMaxInputFileBytes, toc) ==
                   tavlo_files::ReadOutcome::Read) {
    contents.assign(toc.begin(), toc.end());
  }
  std::vector<std::string> unplaced;
  auto help = tavlo_help_reference::referenceFiles(notes, examples, docs ? "[]" : docsSections(contents), &unplaced);
  if (!unplaced.empty()) {
    std::fprintf(stderr, "tavlo-help-reference: %s: no call, constructor, method or page is named %s\n",
                 examplesPath.c_str(), unplaced.front().c_str());
    return 1;
  }
  if (docs) {
    std::map<std::string, std::string> pythonNotes;
    if (!readSymbolTexts(pythonPath, pythonNotes)) return 1;
    const auto pages = tavlo_help_reference::docsReferenceFiles(help, pythonNotes, &unplaced);
    if (!unplaced.empty()) {
      std::fprintf(stderr, "tavlo-help-reference: %s: no page is named %s\n", pythonPath.c_str(),
                   unplaced.front().c_str());
      return 1;
    }
    return writeFiles(root, pages) ? 0 : 1;
  }
  std::string language;
  if (!readFile(languagePath, language)) return 1;
  help[tavlo_help_reference::kLanguageHelpPath] = tavlo_help_reference::languageHelpPage(language);
  return writeFiles(root, help) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  tavlo_files::holdStandardStreams();
  return tavlo_files::finishStandardOutput("tavlo-help-reference", run(argc, argv));
}
