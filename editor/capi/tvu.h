/* The C interface between the editor core and its host, every family of it: the
 * fixed records that cross it with their named constants and the tvu_ calls. Every
 * size and offset is part of the interface. Plain C11 with fixed-width types; also
 * compiles as C++. A new call goes into its family's header beside this one. */
#ifndef TVU_H
#define TVU_H

#include "editor/capi/tvu_view.h"
#include "editor/capi/tvu_pixel.h"
#include "editor/capi/tvu_prefs.h"
#include "editor/capi/tvu_new_asset.h"
#include "editor/capi/tvu_settings.h"
#include "editor/capi/tvu_game.h"
#include "editor/capi/tvu_sound.h"
#include "editor/capi/tvu_files.h"
#include "editor/capi/tvu_autosave.h"
#include "editor/capi/tvu_art.h"
#include "editor/capi/tvu_layout.h"
#include "editor/capi/tvu_commands.h"
#include "editor/capi/tvu_chrome.h"
#include "editor/capi/tvu_global.h"
#include "editor/capi/tvu_code.h"
#include "editor/capi/tvu_assistant.h"
#include "editor/capi/tvu_find.h"
#include "editor/capi/tvu_help.h"
#include "editor/capi/tvu_guide.h"
#include "editor/capi/tvu_news.h"
#include "editor/capi/tvu_home.h"
#include "editor/capi/tvu_packs.h"
#include "editor/capi/tvu_review.h"
#include "editor/capi/tvu_age.h"
#include "editor/capi/tvu_account.h"
#include "editor/capi/tvu_publish.h"
#include "editor/capi/tvu_export.h"

#endif /* TVU_H */
