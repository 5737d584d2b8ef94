// Files a person chose or dropped, imported into the open project.
#include "shells/linux/host/host_session.h"

namespace tavlo_host {

HostImport::Result HostSession::importFiles(const std::vector<HostImport::File>& files) {
  syncEdits();
  HostImport::Result result = HostImport::run(files, game());
  drain();
  return result;
}

}  // namespace tavlo_host
