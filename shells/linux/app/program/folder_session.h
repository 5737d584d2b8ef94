// A host session over a project folder: the folder's files as the project,
// the folder as its place and the folder's name as its title.
#pragma once

#include <memory>
#include <string>

#include "shells/linux/host/host_session.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_program {

// None when the folder cannot be read or its files make no project.
std::shared_ptr<tavlo_host::HostSession> openFolderSession(const std::string& folder, const std::string& dataHome,
                                                           tavlo_host::UserDefaults* defaults,
                                                           tavlo_host::MainLoop& loop);

}  // namespace tavlo_program
