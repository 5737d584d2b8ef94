// tavlo-project's "export" command: the project made into a web or Windows
// build through the host's export, with the runtime and other files it needs
// supplied from where the application finds them.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tavlo_project {

// Exit status when the exporter refuses the export (its error text on `err`).
inline constexpr int kExitExportRefused = 1;

// `export web|windows PROJECT OUT.zip`, given the arguments after "export";
// arguments that do not fit are named with the usage. OUT.zip appears whole,
// through the atomic write, or not at all.
int exportProject(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace tavlo_project
