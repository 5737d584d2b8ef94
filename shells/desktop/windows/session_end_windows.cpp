// The session's end on Windows: a window gets WM_ENDSESSION, and once it has
// answered the process may be ended without another message, so the game is
// ended (its saves written) while the window answers. SDL leaves the message to
// the default handler, so the watch stands between SDL's window procedure and
// Windows for as long as it lives.
#include "shells/desktop/session_end.h"

#include <windows.h>

#include <SDL2/SDL_syswm.h>

#include <utility>

struct SessionEndWatch::Hook {
  HWND window = nullptr;
  WNDPROC sdlProcedure = nullptr;
  std::function<void()> end;
  bool ended = false;
};

namespace {

// The window property that leads the procedure to its watch.
constexpr const wchar_t* kWatchProperty = L"TavloSessionEndWatch";

LRESULT CALLBACK watchingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* hook = static_cast<SessionEndWatch::Hook*>(GetPropW(window, kWatchProperty));
  if (hook == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_ENDSESSION && wParam != FALSE && !hook->ended) {
    hook->ended = true;
    hook->end();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return CallWindowProcW(hook->sdlProcedure, window, message, wParam, lParam);
}

}  // namespace

SessionEndWatch::SessionEndWatch(SDL_Window* window, std::function<void()> end) : hook_(std::make_unique<Hook>()) {
  hook_->end = std::move(end);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  if (!SetPropW(info.info.win.window, kWatchProperty, hook_.get())) return;
  hook_->window = info.info.win.window;
  hook_->sdlProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hook_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchingProcedure)));
  if (hook_->sdlProcedure == nullptr) {
    RemovePropW(hook_->window, kWatchProperty);
    hook_->window = nullptr;
  }
}

SessionEndWatch::~SessionEndWatch() {
  if (hook_->window == nullptr) return;
  SetWindowLongPtrW(hook_->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook_->sdlProcedure));
  RemovePropW(hook_->window, kWatchProperty);
}
