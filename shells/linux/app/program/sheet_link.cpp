/*
 * Puts the sheets on the application's hooks and on the live host. Constructing the link places
 * its own handler ahead of the current performMore, so a command first goes through perform to the
 * window's ProjectSheets, which sheetsOf makes on first use. Sheets in every window and the
 * assistant's questions share one context, and that context has to be freed last. The hooks
 * capture the link by plain pointer, so they must not run once it is gone.
 */
#include "shells/linux/app/program/sheet_link.h"

#include <SDL2/SDL_video.h>

#include <cstdio>

#include "editor/capi/tvu.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/window_controller.h"

namespace tavlo_program {
namespace {

std::shared_ptr<tavlo_render::FontSet> interfaceFonts() {
  std::string reason;
  auto fonts = tavlo_render::FontSet::create(false, reason);
  // A missing font set is only reported: the null pointer is still returned and handed to the
  // context.
  if (fonts == nullptr) std::fprintf(stderr, "tavlo: the sheets have no fonts: %s\n", reason.c_str());
  return fonts;
}

}  // namespace

tavlo_sheets::SheetDesktop sheetDesktop(AppDelegate& app) {
  tavlo_sheets::SheetDesktop desktop = tavlo_sheets::defaultDesktop();
  desktop.beep = [&app](SDL_Window* parent) { app.services().beep(parent); };
  desktop.openLink = [&app](const std::string& link) { app.services().openLink(link); };
  desktop.alert = [&app](SDL_Window* parent, const std::string& message) {
    app.services().alert(parent, message, "", {tvu_words("OK")});
  };
  return desktop;
}

SheetLink::SheetLink(AppDelegate& app, tavlo_mcp::McpLiveHost& live)
    : live_(live),
      context_(std::make_shared<tavlo_sheets::SheetContext>(app.system(), app.windows(), app.loop(), interfaceFonts(),
                                                            sheetDesktop(app))),
      asks_(std::make_unique<tavlo_sheets::McpAskSheets>(*context_)) {
  // The init-capture copies the handler already installed before the assignment replaces it. The
  // sheets are tried first, and the earlier handler runs only for a command they did not carry
  // out.
  app.performMore = [this, earlier = app.performMore](AppWindowController& controller, const std::string& command) {
    return perform(controller, command) || (earlier && earlier(controller, command));
  };
  // Before the window and its session go, so its sheets close on a live window.
  app.onClosed.push_back([this](AppWindowController& controller) { sheets_.erase(&controller); });
  asks_->install(live_);
}

SheetLink::~SheetLink() {
  // The sheets and the asks both refer to the context, so they end before the link gives up its
  // own share of it.
  sheets_.clear();
  asks_.reset();
  // Freed after every sheet already waiting on the loop, whether the loop runs them or drops them.
  context_->loop.post([context = context_] {});
  // The live host outlives the sheets: its questions go unanswered again, as before start-up.
  live_.asker = [](const std::string&, std::function<void(bool)>) {};
  live_.cancelAsk = [](const std::string&) {};
  live_.openAsker = [](const std::string&, const std::string&, std::function<void(bool, bool)>) {};
  live_.cancelOpenAsk = [](const std::string&, const std::string&) {};
}

bool SheetLink::perform(AppWindowController& controller, const std::string& command) {
  // The closed test comes first because sheetsOf would make a new entry for a window that is going
  // away.
  return !controller.closed() && sheetsOf(controller).perform(command);
}

tavlo_sheets::ProjectSheets& SheetLink::sheetsOf(AppWindowController& controller) {
  auto& sheets = sheets_[&controller];
  // Indexing the map leaves a null entry for a window seen for the first time, which is filled
  // here.
  if (sheets == nullptr) sheets = std::make_unique<tavlo_sheets::ProjectSheets>(*context_, controller.window());
  return *sheets;
}

}  // namespace tavlo_program
