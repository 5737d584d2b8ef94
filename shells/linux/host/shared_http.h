// The process's one HTTP session for work that outlives a window, such as a
// pack download started from a project window that then closes.
#pragma once

#include "platform/http/http_session.h"

namespace tavlo_host {

class MainLoop;

// Made on first use, its completions posted to that first loop: the
// application's main loop.
tavlo_http::Session& sharedHttpSession(MainLoop& loop);

}  // namespace tavlo_host
