/*
 * Prints diagnostics one to a line in the order given and reports whether one of them was an
 * error, from which commands choose their exit status.
 */
#include "tools/tavlo-script/diagnostic_lines.h"

namespace tavlo_tool {

bool print_diagnostics(std::FILE* out, const std::vector<tavlo_script::Diagnostic>& diagnostics,
                       const std::vector<std::string>& files) {
  bool any_error = false;
  for (const tavlo_script::Diagnostic& d : diagnostics) {
    bool error = tavlo_script::severity(d.code) == tavlo_script::Severity::error;
    any_error = any_error || error;
    // An index past the list falls back to the first file, so files must not be empty.
    const std::string& file = d.module < files.size() ? files[d.module] : files.front();
    std::string_view message = tavlo_script::default_message(d.code);
    // The message is a view, so its length is passed along.
    std::fprintf(out, "%s:%u:%u: %s %u: %.*s", file.c_str(), d.span.line, d.span.column,
                 error ? "error" : "warning", static_cast<unsigned>(d.code), static_cast<int>(message.size()),
                 message.data());
    if (!d.message.empty()) {
      std::fputs(": ", out);
      std::fwrite(d.message.data(), 1, d.message.size(), out);
    }
    std::fputc('\n', out);
  }
  return any_error;
}

}  // namespace tavlo_tool
