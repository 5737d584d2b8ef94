// A sprite view attached to a project session: files put into the session, a
// view opened on one of them as the window root and the host would open it,
// and the pack links and pack library entries the stand-ins take.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_record.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"

namespace tvu::pixel::testing {

inline void put(game::Session& session, const std::string& name, const std::vector<uint8_t>& bytes) {
  session.setFile(name, bytes.data(), bytes.size());
}

inline void put(game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A view showing the session's file, laid out and built once.
inline std::unique_ptr<SpriteView> openOn(game::Session& session, const std::string& file, float w = 900,
                                          float h = 700) {
  auto view = spriteView(w, h);
  view->attachGame(&session);
  view->setFile(file);
  const std::vector<uint8_t>* png = session.file(file);
  const std::string sidecar = file.size() > 4 ? file.substr(0, file.size() - 4) + ".meta.json" : std::string();
  const std::vector<uint8_t>* meta = session.file(sidecar);
  EXPECT_NE(png, nullptr) << file;
  if (png) {
    view->setImage(png->data(), png->size(), meta ? reinterpret_cast<const char*>(meta->data()) : nullptr,
                   meta ? meta->size() : 0);
  }
  view->build(1);
  return view;
}

inline std::string labelOf(const View& view, const char* name) {
  const Target* t = targetNamed(view, name);
  return t ? std::string(view.targets.text(t->label)) : std::string("<none>");
}

// The pack library and the links of one test, emptied again when it ends.
struct PackWorld {
  game::Session session;
  PackWorld() { packs::clear(); }
  ~PackWorld() { packs::clear(); }
};

}  // namespace tvu::pixel::testing
