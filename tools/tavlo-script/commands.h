#pragma once
// The subcommands of tavlo-script. Each takes the arguments after its name and
// returns the process exit status: 0 fine, 1 a file could not be read or the
// arguments are wrong, 2 the script has an error.

#include <string>
#include <vector>

namespace tavlo_tool {

using Arguments = std::vector<std::string>;

int tokens_command(const Arguments& args);
int parse_command(const Arguments& args);
int run_command(const Arguments& args);
int dis_command(const Arguments& args);
int infer_command(const Arguments& args);
int interface_command(const Arguments& args);
int check_command(const Arguments& args);

// Says what is wrong with the arguments ("tavlo-script: WRONG") and then the
// command's usage line `usage`, on stderr; returns the status of wrong arguments, 1.
int usage_error(const std::string& wrong, const char* usage);

// What is wrong with the arguments of a command that takes FILE... alone; empty when nothing is.
std::string files_fault(const Arguments& args, const char* command);

}  // namespace tavlo_tool
