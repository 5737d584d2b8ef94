/*
 * Compiles a package, infers the types in it and prints them as a text report, followed by the
 * package's diagnostics. Scripts with errors still get their report, and the exit status is then
 * 2.
 */
#include <cstdio>

#include "script/front/compiler.h"
#include "script/front/inference_report_text.h"
#include "script/front/type_inference.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/package_files.h"

namespace tavlo_tool {

using namespace tavlo_script;

int infer_command(const Arguments& args) {
  if (const std::string fault = files_fault(args, "infer"); !fault.empty()) {
    return usage_error(fault, "usage: tavlo-script infer FILE...\n");
  }
  ParsedPackage package;
  if (!parse_package_files(args, package)) return 1;

  // The compiled package supplies the component definitions that field reads are typed by.
  Module module = compile_package(package.modules, package.symbols);
  // Inference reads the component and name tables of the compiled module, so compiling has to come
  // first.
  InferenceReport report = infer_types(package.modules, module.components, module.names, package.symbols);
  std::string text = inference_report_text(report);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return print_package_diagnostics(stdout, package, module, args) ? 2 : 0;
}

}  // namespace tavlo_tool
