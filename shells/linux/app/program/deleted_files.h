// Files deleted in the editor go to the Trash, so the person can get them back.
// An archive project holds their only copy: each is staged under its own name
// in the data folder, on the Trash's file system, and moved into the Trash. A
// folder project trashes its own files, so it is left alone here.
#pragma once

#include <string>
#include <vector>

#include "shells/linux/host/host_session.h"
#include "shells/linux/host/trash_copy.h"

namespace tavlo_program {

// The folder that names each staging folder, "Tavlo Deleted UUID".
inline constexpr const char* kDeletedPrefix = "Tavlo Deleted";

// The number of files that reached the Trash.
int trashDeletedFiles(const tavlo_host::HostSession& session, const std::vector<tavlo_host::HostSession::DeletedFile>& files,
                      const std::string& dataHome, const tavlo_host::Trasher& trash);

}  // namespace tavlo_program
