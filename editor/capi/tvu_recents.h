/* The recent-projects family: the Open Recent submenu of a window root's own
 * File menu, which the host fills each time the menu opens. Part of the C
 * interface between the editor core and its host: plain C11 with fixed-width
 * types; also compiles as C++. Included by the window root and the hosts that
 * fill the menu. */
#ifndef TVU_RECENTS_H
#define TVU_RECENTS_H

#include <stdint.h>

#include "editor/capi/tvu_chrome.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The filler adds the host's recent projects, newest first, with
 * tvu_chrome_add_recent while it runs (the call does nothing at other times),
 * and the window root puts "Clear Menu" after them. Choosing a project performs
 * the command "file.open-recent" with the project's number from 0 as its text;
 * "Clear Menu" performs "file.clear-recents". Without a filler the submenu's
 * title shows disabled. A null filler removes it. */
typedef void (*TVURecentsFiller)(TVUChrome* chrome, void* context);
void tvu_chrome_set_recents_filler(TVUChrome* chrome, TVURecentsFiller filler, void* context);
void tvu_chrome_add_recent(TVUChrome* chrome, const char* title, uint32_t enabled);

#ifdef __cplusplus
}
#endif

#endif /* TVU_RECENTS_H */
