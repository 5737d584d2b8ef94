// The request answering of the chrome view and of a pane view.
#include "shells/linux/app/window/view_requests.h"


#include "shells/linux/app/window/chrome_view.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_app {
namespace {

// Sent to the window root in place of an item id when its menu closes without a choice.
constexpr std::uint32_t kNoChoice = 0xFFFFFFFFu;
// The application settings view, whose fields take up and down as keys.
constexpr std::uint32_t kSettingsViewKind = 80;

// The frame's strings can be null, and a std::string must not be built from a null pointer.
std::string textOr(const char* text, const char* otherwise) { return text != nullptr ? text : otherwise; }

// Moves the requested field by the view's origin: field_x 12 in a pane at x 200 gives 212.
FieldRect requestRect(const TVUFrame& frame, float x, float y) {
  return {frame.field_x + x, frame.field_y + y, frame.field_w, frame.field_h};
}

}  // namespace

// Zero means no request. The first serial under a key is new, and so is one that differs from the
// last, higher or lower. Asking also records it, so serials 0, 3, 3, 4 give false, true, false,
// true, and a request must be asked about once.
bool RequestSerials::isNew(const std::string& key, std::uint32_t serial) {
  if (serial == 0) return false;
  auto [at, made] = serials_.try_emplace(key, serial);
  if (made) return true;
  if (at->second == serial) return false;
  at->second = serial;
  return true;
}

// The address keeps panes apart and the suffix keeps one pane's kinds of request apart, so a new
// menu does not hide a new field.
std::string paneRequestKey(const TVUViewHandle* view, const char* request) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(view)) + request;
}

ChromeRequests::ChromeRequests(ChromeView& view, tavlo_host::HostSession& session, RequestOverlay& overlay,
                               SdlPasteboard& board, ColourPanel& colours)
    : view_(view), session_(session), overlay_(overlay), board_(board), colours_(colours) {
  tavlo_host::MainLoop* loop = &session.loop();
  // The loop's pointer is captured rather than this, so posting itself does not depend on this
  // object.
  post = [loop](std::function<void()> work) { loop->post(std::move(work)); };
}

// Work still waiting in the loop tests this flag and then does nothing, so it never uses a
// destroyed object.
ChromeRequests::~ChromeRequests() { *alive_ = false; }

// Runs the work from the main loop after the current answer has returned. Without a post function
// the work is dropped.
void ChromeRequests::later(std::function<void()> work) {
  if (!post) return;
  post([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    const auto held = alive.lock();
    if (held != nullptr && *held) work();
  });
}

// Compares the pointer without following it, so a handle kept by a callback can be tested after
// its pane has closed.
bool ChromeRequests::isPaneView(TVUViewHandle* view) const {
  if (view == nullptr) return false;
  for (const auto& pane : session_.panes) {
    if (pane.view == view) return true;
  }
  return false;
}

void ChromeRequests::answer(const TVUFrame* chromeFrame,
                            const std::vector<tavlo_host::HostSession::PaneFrame>& paneFrames) {
  // The window root's requests are already in window coordinates, so they get no offset; a pane's
  // are moved by the pane's position.
  if (chromeFrame != nullptr) {
    answerMenu(*chromeFrame, nullptr, 0, 0);
    answerField(*chromeFrame, nullptr, 0, 0);
  }
  for (const auto& [pane, frame] : paneFrames) {
    if (frame == nullptr || pane.view == nullptr) continue;
    answerOpen(*frame, pane);
    answerGoTo(*frame, pane.view);
    answerMenu(*frame, pane.view, pane.info.x, pane.info.y);
    answerField(*frame, pane.view, pane.info.x, pane.info.y);
  }
}

void ChromeRequests::answerMenu(const TVUFrame& frame, TVUViewHandle* owner, float x, float y) {
  const std::string key = owner != nullptr ? paneRequestKey(owner, ".menu") : "chrome.menu";
  // The serial is recorded before the items are looked at, so a request without items is used up
  // as well.
  if (!serials_.isNew(key, frame.menu_serial)) return;
  if (frame.menu_items == nullptr || frame.menu_count == 0) return;
  MenuTree tree = buildMenu(frame.menu_items, frame.menu_count, owner != nullptr ? MenuOwner::PaneView
                                                                                 : MenuOwner::WindowRoot);
  const std::uint32_t serial = frame.menu_serial;
  const float at[2] = {frame.menu_x + x, frame.menu_y + y};
  // The popup opens after this call, so the work captures the built tree and copied values and not
  // the frame.
  later([this, tree = std::move(tree), owner, serial, at]() mutable {
    const MenuOwner kind = owner != nullptr ? MenuOwner::PaneView : MenuOwner::WindowRoot;
    overlay_.openPopup(std::move(tree), kind, at[0], at[1], [this, owner, serial](std::optional<std::uint32_t> id) {
      if (owner == nullptr) {
        // The window root closes its own popup when the menu ends without a choice.
        tvu_chrome_menu_select(session_.chrome(), serial, id.value_or(kNoChoice));
        // The owner may have closed while the popup was up, hence the test for a live pane below.
        // A pane is told nothing when the menu ends without a choice.
        session_.drain();
      } else if (id.has_value() && isPaneView(owner)) {
        tvu_view_menu_select(owner, serial, *id);
        session_.typed = true;
      }
      view_.forceFrame = true;
    });
    view_.forceFrame = true;
  });
}

// A new serial opens a field; a known one can at most move the field already on show.
void ChromeRequests::answerField(const TVUFrame& frame, TVUViewHandle* owner, float x, float y) {
  const std::string key = owner != nullptr ? paneRequestKey(owner, ".field") : "chrome.field";
  const FieldRect rect = requestRect(frame, x, y);
  if (serials_.isNew(key, frame.field_serial)) {
    // A field replaced by a newer one ends as when editing ends elsewhere.
    overlay_.endField(kFieldEnded);
    const std::uint32_t serial = frame.field_serial;
    // Set after the old field has been told to end, because an ended handler clears fieldOwner_
    // when the owner is its own. In the other order, a second field from the same pane could lose
    // its owner.
    fieldOwner_ = owner;
    RequestOverlay::FieldHandlers handlers;
    handlers.ended = [this, owner, serial](const std::string& text, std::uint32_t reason) {
      // A newer field may belong to another view by now, and its owner must stay.
      if (fieldOwner_ == owner) fieldOwner_ = nullptr;
      if (owner == nullptr) {
        tvu_chrome_field_end(session_.chrome(), serial, text.c_str(), reason);
        session_.drain();
      } else if (isPaneView(owner)) {
        tvu_view_field_end(owner, serial, text.c_str(), reason);
      }
      view_.forceFrame = true;
    };
    // The window root's own field says nothing while it is typed in.
    if (owner != nullptr) {
      handlers.changed = [this, owner](const std::string& text) {
        // Typing can outlast the pane, so the handle is tested before it is used.
        if (!isPaneView(owner)) return;
        tvu_view_set_find_query(owner, text.data(), static_cast<std::uint32_t>(text.size()));
        view_.forceFrame = true;
      };
    }
    overlay_.showField(serial, rect, textOr(frame.field_text, ""), textOr(frame.field_label, ""),
                       std::move(handlers));
    view_.forceFrame = true;
    return;
  }
  // A pane's field follows its pane when the layout moves it.
  TextField* field = overlay_.field();
  // The field on show must be this pane's and carry this serial, or the frame would move another
  // request's field. Leaving when the rectangle is unchanged avoids forcing a frame after every
  // answer.
  if (owner == nullptr || field == nullptr || fieldOwner_ != owner || frame.field_serial == 0 ||
      frame.field_serial != field->serial() || field->rect() == rect) {
    return;
  }
  field->setRect(rect);
  view_.forceFrame = true;
}

void ChromeRequests::answerOpen(const TVUFrame& frame, const tavlo_host::HostSession::Pane& pane) {
  if (!serials_.isNew(paneRequestKey(pane.view, ".open"), frame.open_serial)) return;
  if (frame.open_name == nullptr) return;
  // Copied because several of the cases below use it after this call has returned.
  const std::string name = frame.open_name;
  TVUViewHandle* view = pane.view;
  const std::uint32_t serial = frame.open_serial;
  // Links, copied text, records and packs are handled at once. Choosers, screenshots, exports and
  // the colour panel are posted to the main loop.
  switch (frame.open_kind) {
    case kOpenChooseFile:
      later([this, name, view] {
        if (name == "font") {
          if (hooks.onChooseFont) hooks.onChooseFont(view);
        } else if (name == "image") {
          if (hooks.onChoosePicture) hooks.onChoosePicture(view);
        } else if (name == "sound") {
          if (hooks.onChooseSound) hooks.onChooseSound(view);
        } else if (name == "files") {
          // Importing files goes to the session as a command, without the view, where the other
          // choosers call a hook with it. A name not listed here does nothing.
          if (session_.onCommand) session_.onCommand("file.import", std::nullopt);
        }
      });
      return;
    case kOpenLink:
      // A link that is not absolute is dropped.
      if (tavlo_host::isAbsoluteLink(name) && session_.onOpenURL) session_.onOpenURL(name);
      return;
    case kOpenCopyText: board_.setText(name); return;
    case kOpenRecord:
      session_.answerRecord(view, name);
      view_.forceFrame = true;
      return;
    case kOpenScreenshotSave:
    case kOpenScreenshotCopy:
      // The two kinds share one path and differ in this flag, which is worked out now, while the
      // frame is at hand.
      later([this, save = frame.open_kind == kOpenScreenshotSave] {
        if (hooks.onScreenshot) hooks.onScreenshot(save);
      });
      return;
    case kOpenPack:
      session_.downloadPack(name);
      view_.forceFrame = true;
      return;
    case kOpenSpriteExportSave:
    case kOpenSpriteExportCopy:
      later([this, view, save = frame.open_kind == kOpenSpriteExportSave] {
        if (hooks.onSpriteExport) hooks.onSpriteExport(view, save);
      });
      return;
    case kOpenColour:
      later([this, view, serial, name] {
        // The panel can call back long after it opened. The test in later covers just the moment
        // of opening, so both callbacks carry their own watch on this object.
        std::weak_ptr<bool> alive = alive_;
        colours_.show(
            view, serial, name,
            [this, alive](TVUViewHandle* shown) {
              const auto held = alive.lock();
              // Tells the panel whether the view it was opened for is still a pane.
              return held != nullptr && *held && isPaneView(shown);
            },
            [this, alive] {
              const auto held = alive.lock();
              if (held == nullptr || !*held) return;
              session_.typed = true;
              view_.forceFrame = true;
            });
      });
      return;
    default: return;
  }
}

void ChromeRequests::answerGoTo(const TVUFrame& frame, TVUViewHandle* view) {
  if (!serials_.isNew(paneRequestKey(view, ".goto"), frame.goto_serial)) return;
  // The module name is copied into the work, with "main" standing in for a null one.
  later([this, module = textOr(frame.goto_module, "main"), line = frame.goto_line, column = frame.goto_column] {
    session_.goTo(module, line, column);
    view_.forceFrame = true;
  });
}

PaneRequests::PaneRequests(TVUViewHandle* view, std::uint32_t kind, RequestOverlay& overlay)
    : view_(view), kind_(kind), overlay_(overlay) {}

// Serves a single view, so one last serial per kind of request is enough and no keys are needed.
// The work passed on is dropped when post is empty, though its serial still counts as answered.
void PaneRequests::answer(const TVUFrame& frame, const std::function<void(std::function<void()>)>& post) {
  const std::weak_ptr<bool> alive = alive_;
  // This holds post by reference, so it must not be kept beyond this call; the posted work
  // captures the weak pointer instead. That work runs if alive_ still exists, without reading its
  // value.
  const auto later = [&post, alive](std::function<void()> work) {
    if (!post) return;
    post([alive, work = std::move(work)] {
      if (alive.lock() != nullptr) work();
    });
  };
  if (frame.goto_serial != 0 && frame.goto_serial != gotoSerial_) {
    gotoSerial_ = frame.goto_serial;
    // Called directly, not posted, so the hook runs inside answer.
    if (onGoTo) onGoTo(textOr(frame.goto_module, "main"), frame.goto_line, frame.goto_column);
  }
  if (frame.open_serial != 0 && frame.open_serial != openSerial_) {
    openSerial_ = frame.open_serial;
    later([this, kind = frame.open_kind, target = textOr(frame.open_target, ""), name = textOr(frame.open_name, "")] {
      // Both are set just before the hook, which receives the name alone and can read them from
      // this object.
      openKind = kind;
      openTarget = target;
      if (onOpen) onOpen(name);
    });
  }
  if (frame.menu_serial != 0 && frame.menu_serial != menuSerial_) {
    menuSerial_ = frame.menu_serial;
    if (frame.menu_items != nullptr && frame.menu_count > 0) {
      later([this, tree = buildMenu(frame.menu_items, frame.menu_count, MenuOwner::PaneView),
             serial = frame.menu_serial, x = frame.menu_x, y = frame.menu_y]() mutable {
        overlay_.openPopup(std::move(tree), MenuOwner::PaneView, x, y, [this, serial](std::optional<std::uint32_t> id) {
          // Closing the menu without a choice sends the view nothing.
          if (id.has_value()) tvu_view_menu_select(view_, serial, *id);
        });
      });
    }
  }
  const FieldRect rect = requestRect(frame, 0, 0);
  // Fetched before the old field is dropped, so the first branch below must not use this pointer.
  TextField* field = overlay_.field();
  if (frame.field_serial != 0 && frame.field_serial != fieldSerial_) {
    // Stays recorded after the field has ended, so later frames with the same serial do not open
    // it again.
    fieldSerial_ = frame.field_serial;
    // The old field is dropped silently: the core hears nothing more about it.
    overlay_.dropField();
    const std::uint32_t serial = frame.field_serial;
    RequestOverlay::FieldHandlers handlers;
    handlers.ended = [this, serial](const std::string& text, std::uint32_t reason) {
      tvu_view_field_end(view_, serial, text.c_str(), reason);
    };
    handlers.changed = [this](const std::string& text) {
      tvu_view_set_find_query(view_, text.data(), static_cast<std::uint32_t>(text.size()));
    };
    if (kind_ == kSettingsViewKind) {
      // The arrow goes to the view as a key press, and the view's answer is passed back to the
      // overlay.
      handlers.arrow = [this](bool down) {
        TVUEvent record{};
        record.kind = TVU_EVENT_KEY_DOWN;
        record.key = down ? TVU_KEY_DOWN : TVU_KEY_UP;
        return tvu_view_handle_event(view_, &record);
      };
    }
    overlay_.showField(serial, rect, textOr(frame.field_text, ""), textOr(frame.field_label, ""),
                       std::move(handlers));
  } else if (field != nullptr && frame.field_serial == 0) {
    // The view has withdrawn its request, so the field ends with a reason, unlike one replaced by
    // a newer request.
    overlay_.endField(kFieldEnded);
  } else if (field != nullptr && frame.field_serial == field->serial() && !(field->rect() == rect)) {
    // Same request at a new place: the field moves and keeps its text, caret and selection.
    field->setRect(rect);
  }
}

}  // namespace tavlo_app
