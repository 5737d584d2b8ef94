// Any bytes as a script in a code view, cut at the first line that reads
// "#---" into the module and one sibling: the live check must give ranges
// inside the text, in order, each with a sentence; the rest of the bytes also
// go in as project settings, whose acceptance must not depend on what follows
// the value's end but white space; and a find over the text gives ranges that
// start on character boundaries and hold the query's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/code/code_view.h"
#include "editor/code/find.h"
#include "editor/code/json_accept.h"
#include "editor/code/utf8_text.h"

using namespace tvu::code;

namespace {

constexpr std::string_view kCut = "\n#---\n";
constexpr size_t kQueryBytes = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = bytes.find(kCut);
  const std::string_view module = bytes.substr(0, cut);
  const std::string_view sibling = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + kCut.size());

  CodeView view;
  const TVUPlatform fixed{nullptr, nullptr};
  view.init(kCodeViewKind, &fixed);
  view.setSize(800, 600);
  view.set_sibling("other", sibling, false);
  view.set_text(module);
  view.buildFrame(1.0);
  const TextBuffer& buffer = view.editor.buffer;
  Pos previous{};
  for (const Diagnostic& d : view.diagnostics) {
    if (d.range.start < previous || d.range.end < d.range.start) std::abort();
    if (buffer.clamp(d.range.start) != d.range.start || buffer.clamp(d.range.end) != d.range.end) std::abort();
    if (d.sentence.empty() || d.english.empty()) std::abort();
    previous = d.range.start;
  }

  const bool valid = view.set_project_settings(sibling);
  if (!sibling.empty() && valid != json_text_valid(std::string(sibling) + " \n")) std::abort();

  const std::string_view query = module.substr(0, kQueryBytes);
  for (const Range& r : find_all(buffer, query, {})) {
    const std::string& line = buffer.lines[static_cast<size_t>(r.start.line)];
    if (r.start.line != r.end.line || is_continuation(static_cast<unsigned char>(line[static_cast<size_t>(r.start.column)]))) {
      std::abort();
    }
    if (static_cast<size_t>(r.end.column - r.start.column) != query.size()) std::abort();
  }
  return 0;
}
