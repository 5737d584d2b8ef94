// The news family of the C interface.
#include "editor/capi/tvu_news.h"
#include "editor/home/news/news.h"

extern "C" {

void tvu_whats_new_launch(int used_before) {
  // The host's first call into the news: from here on the window and the home read these notes.
  tvu::news::registerNews();
  tvu::news::launch(used_before != 0);
}

int tvu_whats_new_pending(void) { return tvu::news::pending() ? 1 : 0; }

}  // extern "C"
