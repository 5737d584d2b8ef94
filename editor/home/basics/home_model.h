// The home screen's model: the four lists the host fills (projects, sample
// games, snippets, starters), the decoded covers of their cards, the
// application icon and the parsed starters file. Main thread only; every change
// a layout must see raises `generation`.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editor/capi/tvu_home.h"
#include "editor/home/basics/starters.h"

namespace tvu::home {

inline constexpr uint32_t kListCount = 4;
// Project flag bits the model itself reads.
inline constexpr uint32_t kItemOwn = 1;
inline constexpr uint32_t kItemUnsaved = 8;

struct Item {
  std::string id;
  std::string title;
  std::string caption;
  std::string group;
  uint32_t flags = 0;
  uint32_t cover = 0;     // cover id, 0 none
  uint64_t coverKey = 0;  // fingerprint of the picture the cover was decoded from
};

struct Cover {
  int32_t id = 0;        // never 0
  int32_t revision = 1;  // +1 on each replacement, so a renderer can tell a changed picture
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom

  struct View {
    int32_t width;
    int32_t height;
    const uint32_t* first;  // null when the cover holds no pixels
  };
  View view() const { return {width, height, pixels.empty() ? nullptr : pixels.data()}; }
};

struct Model {
  std::array<std::vector<Item>, kListCount> lists;
  std::vector<Cover> covers;
  uint32_t nextCover = 1;
  uint32_t generation = 1;
  uint32_t appIcon = 0;  // cover id of the application icon, 0 none
  std::vector<Starter> starters;
  // The covers of the items a clear took away, by list and id, until the next
  // layout: the host refills a list whole after every change, and the same
  // picture set again under the same id takes its decoded cover back instead
  // of decoding it anew.
  struct Kept {
    uint32_t cover = 0;
    uint64_t key = 0;
  };
  std::array<std::map<std::string, Kept>, kListCount> cleared;

  void clear(uint32_t list);
  void add(uint32_t list, const TVUHomeItem& item);
  void setCover(uint32_t list, const char* id, const uint8_t* png, uint64_t length);
  void setAppIcon(const uint8_t* png, uint64_t length);
  // Forgets what the clears kept (their covers are then released like any unused one).
  void forgetCleared();
  void dropCovers(const std::vector<uint32_t>& ids);
  // A cover the home draws itself; does not raise the generation.
  uint32_t addCover(int32_t width, int32_t height, std::vector<uint32_t> pixels);
  const Cover* cover(uint32_t id) const;
  const Item* find(uint32_t list, const char* id) const;
  const Item* unsaved() const;
  size_t snippetCount() const { return lists[TVU_HOME_SNIPPETS].size(); }
  const Starter* starter(const std::string& id) const;
  void setStarters(const std::vector<Starter>& parsed) { starters = parsed; }
  // `base`, or `base` " 2", " 3"... while an own project has that title (ASCII case-blind).
  std::string freeName(const std::string& base) const;

 private:
  Cover* coverAt(uint32_t id);
  // Replaces the cover with that id in place (a new revision) or appends a new one; its id.
  uint32_t putCover(uint32_t id, Cover decoded);
};

// Every starter id is shown.
bool starterShown(const char* id);

}  // namespace tvu::home
