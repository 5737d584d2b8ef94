/*
 * Keeps the session in a function-local static, so the loop passed by a later call is ignored.
 */
#include "shells/linux/host/shared_http.h"

#include "shells/linux/host/main_loop.h"

namespace tavlo_host {

tavlo_http::Session& sharedHttpSession(MainLoop& loop) {
  static tavlo_http::CurlSession session([&loop](std::function<void()> task) { loop.post(std::move(task)); });
  return session;
}

}  // namespace tavlo_host
