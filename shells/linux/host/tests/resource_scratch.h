// A host test with its own application resources: a bundle, a source tree
// and a packs folder in its scratch folder, the process-wide loads forgotten
// and the pack library empty, all put back afterwards.
#pragma once

#include "editor/capi/tvu_packs.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/pack_library.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace tavlo_host_test {

class ResourceScratch : public HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    saved_ = tavlo_host::HostResources::roots();
    for (const char* folder : {"bundle", "tree/resources", "packs"}) std::filesystem::create_directories(path(folder));
    tavlo_host::HostResources::setRoots({path("bundle"), path("tree"), path("built/runtimes")});
    tavlo_host::HostPacks::setFolder(path("packs"));
    tavlo_host::HostGame::forgetProcessState();
    tavlo_host::setPackLibrary({});
    tvu_packs_clear();
  }
  void TearDown() override {
    tavlo_host::HostResources::setRoots(saved_);
    tavlo_host::HostPacks::setFolder("");
    tavlo_host::HostGame::forgetProcessState();
    tavlo_host::setPackLibrary({});
    tvu_packs_clear();
    HostScratch::TearDown();
  }

  // Writes a file below the scratch folder, making its folders.
  void file(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    put(path(name), text);
  }
  void file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    file(name, std::string(bytes.begin(), bytes.end()));
  }

  tavlo_host::ResourceRoots saved_;
};

}  // namespace tavlo_host_test
