// The registered window services, empty until the window's library registers them.
#include "editor/kit/chrome_services.h"

namespace tvu {
namespace {

ChromeServices registered{};

}  // namespace

void setChromeServices(const ChromeServices& services) { registered = services; }

const ChromeServices& chromeServices() { return registered; }

}  // namespace tvu
