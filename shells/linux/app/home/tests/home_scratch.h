// A home test's own person: XDG folders in the test's scratch folder, the
// places every home flow shares over them, and a home view without a window
// whose lists are read back from its model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "shells/linux/host/recents_file.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/tests/places_scratch.h"
#include "shells/linux/host/unsaved_places.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace tavlo_app_test {

// Builds a complete home for one test: folder settings that point into the scratch directory, the
// shared places made from them, and a view whose model can be read without drawing. Helpers write
// projects, recents and unsaved entries in the forms the program reads, so tests can set up a
// state without going through the flows. Anything written behind the view's back shows only after
// a reload, and recents only after places_ is made again.
class HomeScratch : public tavlo_host_test::PlacesScratch {
 protected:
  void SetUp() override {
    PlacesScratch::SetUp();
    xdg_.home = path("home");
    xdg_.configHome = path("home/.config");
    xdg_.dataHome = path("data");
    xdg_.cacheHome = path("home/.cache");
    xdg_.stateHome = path("home/.state");
    xdg_.documents = path("home/Documents");
    xdg_.desktop = path("home/Desktop");
    xdg_.downloads = path("home/Downloads");
    // Only these two folders are made here. The others are just named, and a helper that writes
    // into one makes it first.
    for (const std::string* folder : {&xdg_.documents, &xdg_.downloads}) std::filesystem::create_directories(*folder);
    // The folder settings must be complete before this line, since the places are made from them.
    places_ = std::make_unique<tavlo_host::ShellPlaces>(xdg_, false, defaults());
    view_ = tvu_view_create(TVU_VIEW_HOME, nullptr);
    ASSERT_NE(view_, nullptr);
  }
  // The view goes before the places, and both before the base takes down what it set up.
  void TearDown() override {
    tvu_view_destroy(view_);
    places_.reset();
    PlacesScratch::TearDown();
  }

  struct Listed {
    std::string id;
    std::string title;
    std::string caption;
    std::uint32_t flags;
    bool cover;
  };
  tvu::home::HomeView& home() { return *dynamic_cast<tvu::home::HomeView*>(tvu::viewOf(view_)); }
  // The strings are copied out of the model, so a result taken before a reload can be compared
  // with one taken after it.
  std::vector<Listed> projects() {
    std::vector<Listed> listed;
    for (const tvu::home::Item& item : home().model.lists[TVU_HOME_PROJECTS]) {
      // The cover is a number in the model, with zero for none; tests only need to know whether
      // there is one.
      listed.push_back({item.id, item.title, item.caption, item.flags, item.cover != 0});
    }
    return listed;
  }

  std::string projectsFolder() { return places_->projectsFolder().url; }
  // A project archive, with a cover when asked.
  static tavlo_host::Bytes archive(const std::string& name, bool withCover = false) {
    tavlo_test::ZipWriter zip;
    // The name goes into the JSON as it is, so it must not hold a quote or a backslash. There is
    // no meta object, so the archive carries no project ID.
    zip.add("settings.tavloproj", "{\"name\":\"" + name + "\"}").add("main.py", "print(1)\n");
    if (withCover) {
      const auto png = tavlo_test::solidPng(2, 2);
      zip.add("cover.png", std::string(png.begin(), png.end()));
    }
    return zip.finish();
  }
  void writeArchive(const std::string& file, const std::string& name, bool withCover = false) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const auto bytes = archive(name, withCover);
    put(file, std::string(bytes.begin(), bytes.end()));
  }
  // The recent projects as the file holds them, most recent first, with no location hints.
  void writeRecents(const std::vector<std::string>& paths) {
    std::vector<tavlo_host::RecentEntry> entries;
    // Dates fall by one for each path, so three paths get 1000, 999 and 998, and the first given
    // is the most recent.
    double date = 1000;
    for (const std::string& file : paths) {
      tavlo_host::RecentEntry entry;
      // The bookmark is simply the bytes of the path, which is the form without a location hint.
      entry.bookmark.assign(file.begin(), file.end());
      entry.name = tavlo_host::recentName(file);
      entry.lastOpened = date--;
      entry.path = file;
      entries.push_back(entry);
    }
    std::filesystem::create_directories(path("data/Tavlo"));
    put(path("data/Tavlo/recents.json"), tavlo_host::recentsJson(entries));
  }
  // A failed write ends only this helper, though the test is still marked as failed.
  void writeUnsaved(const std::string& id, const std::string& name, bool withCover = false) {
    ASSERT_TRUE(places_->unsaved().write(archive(name, withCover), id, name));
  }

  tavlo_host::XdgPlaces xdg_;
  std::unique_ptr<tavlo_host::ShellPlaces> places_;
  // Owned by the fixture: made in SetUp and destroyed in TearDown, so tests must not destroy it
  // themselves.
  TVUViewHandle* view_ = nullptr;
};

}  // namespace tavlo_app_test
