// tavlo-help-reference OUTDIR: writes the engine reference pages, the language
// page and the full contents file into a help folder that already holds the
// hand-written files; with --docs DIR, the same reference as the docs folder's
// plain pages.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "tools/tavlo-help-reference/docs_pages.h"
#include "tools/tavlo-help-reference/reference_pages.h"

#ifndef TAVLO_HELP_PARAMETERS
// Runs the generator from the command line. Both modes read the parameter notes and the examples
// and pass them to referenceFiles, which returns a map from path to page text. Help mode adds the
// language page to that map and writes it; with --docs the map is converted into docs pages, and
// those are written instead. Writing comes last, so an input that is malformed or names an unknown
// page ends the run before the output folder is touched. The exit code is 2 for wrong usage and 1
// for a failed input or write.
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

// Binary mode keeps the line endings as they are in the file. An empty file succeeds with empty
// text, and `out` is left alone when the file cannot be opened.
bool readFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Puts a backslash before quotes and backslashes, so a title such as say "hi" stays one JSON
// string.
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
  // With no root or no "docs" member the loop does not run, and the result is an empty array.
  for (const tvu::JsonValue* s = docs ? docs->first : nullptr; s; s = s->next) {
    // A length above 1 means that something follows the opening bracket, so this section needs a
    // comma before it.
    out += out.size() > 1 ? ",\n  " : "\n  ";
    out += "{\"title\": " + quoted(s->str("title", "")) + ", \"pages\": [";
    const tvu::JsonValue* pages = s->get("pages");
    for (const tvu::JsonValue* p = pages ? pages->first : nullptr; p; p = p->next) {
      if (p != pages->first) out += ", ";
      out += "{\"slug\": " + quoted(p->str("slug", "")) + "}";
    }
    out += "]}";
  }
  // The parsed tree lives in the arena, so it may go only now that the titles and slugs have been
  // copied into `out`.
  arena.destroy();
  return out + "\n]";
}

// The texts of a file of "## SYMBOL" sections (the examples, the Python notes); false,
// saying why on stderr, when the file cannot be read or is malformed.
bool readSymbolTexts(const std::string& path, std::map<std::string, std::string>& out) {
  std::string text;
  if (!readFile(path, text)) {
    std::fprintf(stderr, "tavlo-help-reference: cannot read %s\n", path.c_str());
    return false;
  }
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
    // A failure here is not acted on at once; it is checked together with the stream's state after
    // the write.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the last buffered bytes, so an error such as a full disk shows in the stream
    // before it is tested. The first failure stops the loop, and files written earlier stay in
    // place.
    out.close();
    if (ec || !out) {
      std::fprintf(stderr, "tavlo-help-reference: cannot write %s\n", target.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string parametersPath = TAVLO_HELP_PARAMETERS;
  std::string examplesPath = TAVLO_HELP_EXAMPLES;
  std::string languagePath = TAVLO_HELP_LANGUAGE;
  std::string pythonPath = TAVLO_HELP_PYTHON;
  std::string outDir;
  bool docs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--parameters" && i + 1 < argc) {
      parametersPath = argv[++i];
    } else if (arg == "--examples" && i + 1 < argc) {
      examplesPath = argv[++i];
    } else if (arg == "--language" && i + 1 < argc) {
      languagePath = argv[++i];
    } else if (arg == "--python" && i + 1 < argc) {
      pythonPath = argv[++i];
    } else if (arg == "--docs" && i + 1 < argc && outDir.empty()) {
      docs = true;
      outDir = argv[++i];
    } else if (outDir.empty() && !arg.starts_with("--")) {
      outDir = arg;
    } else {
      // Reached by an unknown option, an option missing its value and a second folder.
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string parameters;
  if (!readFile(parametersPath, parameters)) {
    std::fprintf(stderr, "tavlo-help-reference: cannot read %s\n", parametersPath.c_str());
    return 1;
  }
  std::map<std::string, std::vector<tavlo_help_reference::ParameterNote>> notes;
  std::string error;
  if (!tavlo_help_reference::readParameterNotes(parameters, notes, error)) {
    std::fprintf(stderr, "tavlo-help-reference: %s: %s\n", parametersPath.c_str(), error.c_str());
    return 1;
  }
  std::map<std::string, std::string> examples;
  if (!readSymbolTexts(examplesPath, examples)) return 1;
  const std::filesystem::path root(outDir);
  std::string contents;
  // The result is ignored on purpose of flow: a folder without this file leaves `contents` empty
  // and the run goes on.
  if (!docs) readFile(root / "help-toc.json", contents);
  std::vector<std::string> unplaced;
  auto help = tavlo_help_reference::referenceFiles(notes, examples, docs ? "[]" : docsSections(contents), &unplaced);
  // Stopping here also means that `unplaced` is empty when docsReferenceFiles fills it again
  // below, so a name found there comes from the Python notes.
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
  if (!readFile(languagePath, language)) {
    std::fprintf(stderr, "tavlo-help-reference: cannot read %s\n", languagePath.c_str());
    return 1;
  }
  // Added to the map before writing, so the language page goes through the same writeFiles call as
  // the reference.
  help[tavlo_help_reference::kLanguageHelpPath] = tavlo_help_reference::languageHelpPage(language);
  return writeFiles(root, help) ? 0 : 1;
}
