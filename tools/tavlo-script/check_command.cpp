// tavlo-script check: the code editor's diagnosis of script files taken as one package,
// with a closing count and the application version the package needs.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "script/front/checker.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/package_files.h"

namespace tavlo_tool {

using namespace tavlo_script;

namespace {

constexpr const char* kUsage = "usage: tavlo-script check FILE... [--target VERSION] [--mechanic MODULE]...\n";

struct CheckArguments {
  std::vector<std::string> files;
  CheckOptions options;
};

// The files and options; empty, with what is wrong in `wrong`, for arguments the command does not take.
std::optional<CheckArguments> read_arguments(const Arguments& args, std::string& wrong) {
  CheckArguments read;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--target" || arg == "--mechanic") {
      if (i + 1 == args.size()) {
        wrong = arg + (arg == "--target" ? " needs a VERSION" : " needs a MODULE");
        return std::nullopt;
      }
      const std::string& value = args[++i];
      if (arg == "--target") {
        read.options.target_version = value;
      } else {
        read.options.mechanic_modules.push_back(value);
      }
    } else if (arg.rfind("--", 0) == 0) {
      wrong = "unknown option '" + arg + "'";
      return std::nullopt;
    } else {
      read.files.push_back(arg);
    }
  }
  if (read.files.empty()) {
    wrong = "check needs a FILE";
    return std::nullopt;
  }
  return read;
}

}  // namespace

int check_command(const Arguments& args) {
  std::string wrong;
  std::optional<CheckArguments> read = read_arguments(args, wrong);
  if (!read) return usage_error(wrong, kUsage);
  ParsedPackage package;
  if (!parse_package_files(read->files, package)) return 1;

  // A file with syntax errors keeps its place but is not checked further.
  CheckResult result = check_package(package.modules, package.symbols, read->options);
  std::vector<Diagnostic> diagnostics = package.diagnostics;
  diagnostics.insert(diagnostics.end(), result.diagnostics.begin(), result.diagnostics.end());
  const bool error = print_diagnostics(stdout, diagnostics, read->files);

  unsigned errors = 0;
  unsigned warnings = 0;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (severity(diagnostic.code) == Severity::warning) {
      warnings += 1;
    } else {
      errors += 1;
    }
  }
  const std::string needs = result.needs_version.empty() ? "nothing" : result.needs_version;
  std::printf("%u errors, %u warnings, needs %s\n", errors, warnings, needs.c_str());
  return error ? 2 : 0;
}

}  // namespace tavlo_tool
