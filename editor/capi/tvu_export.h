/* The exporter and the export sheet.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_EXPORT_H
#define TVU_EXPORT_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

struct TVUGame;

/* What an export makes. A share is built exactly as a web export. */
typedef enum TVUExportKind { TVU_EXPORT_WEB = 0, TVU_EXPORT_WINDOWS = 1, TVU_EXPORT_SHARE = 2 } TVUExportKind;

/* One file the exporter needs from the application, 24 bytes: group 0 the
 * target's runtime, 1 the supporting files (licence text, pack files,
 * instruments); required and supplied are 0 or 1; the name is the exporter's
 * and lasts until the exporter next changes. */
typedef struct TVUExportNeed {
  uint32_t group;
  uint32_t required;
  uint32_t supplied;
  const char* name; /* at offset 16, after 4 bytes of padding */
} TVUExportNeed;

#ifdef __cplusplus
static_assert(sizeof(TVUExportNeed) == 24, "TVUExportNeed is 24 bytes");
#else
_Static_assert(sizeof(TVUExportNeed) == 24, "TVUExportNeed is 24 bytes");
#endif

/* A project archive made into a web, Windows or share export, in memory. The
 * host calls, in order: create, set_time, set_project, set_name, need_count and
 * need for each index, supply for every need it finds, build, then error on
 * failure, or the names and the bytes. Every call does nothing for a null
 * handle and answers 0, false, null or "". Texts and bytes belong to the
 * exporter and last until the next call that changes it. Main thread only. */
typedef struct TVUExport TVUExport;

/* Null for a kind other than 0, 1 and 2. */
TVUExport* tvu_export_create(uint32_t kind);
void tvu_export_destroy(TVUExport* exporter);
/* Seconds since 1970 (UTC) stamped on every archive entry. */
void tvu_export_set_time(TVUExport* exporter, int64_t seconds);
/* True when the archive was read; lists the needed files and makes the names. */
bool tvu_export_set_project(TVUExport* exporter, const uint8_t* bytes, uint32_t length);
/* The name the archive is named after when the project has no title. Null counts as "". */
void tvu_export_set_name(TVUExport* exporter, const char* name);
uint32_t tvu_export_need_count(TVUExport* exporter);
bool tvu_export_need(TVUExport* exporter, uint32_t index, TVUExportNeed* out);
/* True when a need has the name. Null or empty bytes leave a required need
 * unsupplied. Either way the last build's results are dropped. */
bool tvu_export_supply(TVUExport* exporter, const char* name, const uint8_t* bytes, uint32_t length);
bool tvu_export_build(TVUExport* exporter);
/* The words of the last failed build; "" after a success. */
const char* tvu_export_error(TVUExport* exporter);
/* After a build that succeeded: the words naming the pictures, sounds and music
 * the game's code uses that the game does not hold; "" when it holds them all,
 * and after a failed build. The export is made either way. */
const char* tvu_export_warning(TVUExport* exporter);
const char* tvu_export_title(TVUExport* exporter);
const char* tvu_export_exe_name(TVUExport* exporter);
const char* tvu_export_file_name(TVUExport* exporter);
/* The results of the last build: null and 0 unless it succeeded. */
const uint8_t* tvu_export_zip(TVUExport* exporter, uint32_t* length);
uint32_t tvu_export_entry_count(TVUExport* exporter);
const char* tvu_export_entry_name(TVUExport* exporter, uint32_t index);
const uint8_t* tvu_export_entry(TVUExport* exporter, uint32_t index, uint32_t* length);
const uint8_t* tvu_export_game(TVUExport* exporter, uint32_t* length);

/* The export sheet (view kind 60). Its buttons ask the host through open
 * requests of kind 2 ("web", "windows", "share", "project", "reveal", "done",
 * "copy-link", "open-link", "share-link", "share-instead"); the host reports
 * back with these calls. Kinds: 0 web, 1 Windows, 2 share, 3 the project
 * (download sheet). States: 0 idle, 1 building, 2 ready (message: the written
 * file), 3 failed (message: the error words), 4 uploading, 5 shared (message:
 * the link); others count as idle. Each call does nothing, or answers 0, for a
 * handle whose view is not the sheet; null texts count as "". */
void tvu_view_export_setup(TVUViewHandle* view, uint32_t kind);
void tvu_view_export_set_state(TVUViewHandle* view, uint32_t state, const char* message);
uint32_t tvu_view_export_kind(TVUViewHandle* view);
void tvu_view_export_set_share(TVUViewHandle* view, uint32_t flag);
/* The layout of a host that delivers exports as browser downloads. */
void tvu_view_export_set_download(TVUViewHandle* view, uint32_t flag, const char* name);
void tvu_view_export_set_game(TVUViewHandle* view, const char* name);
/* What the built game's code names that the game lacks (tvu_export_warning),
 * shown while the export is ready or shared; "" shows nothing. */
void tvu_view_export_set_warning(TVUViewHandle* view, const char* text);

/* The sign-in sheet (view kind 84), which this build never offers: its outcome
 * reaches the host as an open request of kind 18. The game being published and
 * the remembered address, set before the first frame; they do nothing for a
 * handle whose view is not the sheet; null counts as "". */
void tvu_view_sign_in_set_game(TVUViewHandle* view, const char* name);
void tvu_view_sign_in_set_email(TVUViewHandle* view, const char* email);

/* The publish sheet (view kind 83), which this build never offers: its requests
 * reach the host as open requests of kind 17 ("sign-in", "export-web",
 * "export-project", "copy-link" and "open-page" with the address as the
 * request's text, "cover", "done"). The host sets the game's name and the
 * project when it opens the sheet; the game handle must outlive the sheet or be
 * set again. Each call does nothing, or answers 0, for a handle whose view is
 * not the sheet; a null name counts as "". Modes: 0 signed out, 1 younger,
 * 2 the publish form, 3 the page card, 4 the unpublish confirmation, 5 the
 * taken-down card. */
void tvu_view_publish_set_game(TVUViewHandle* view, const char* name);
void tvu_view_publish_set_project(TVUViewHandle* view, struct TVUGame* game);
uint32_t tvu_view_publish_younger(TVUViewHandle* view);
uint32_t tvu_view_publish_mode(TVUViewHandle* view);

#ifdef __cplusplus
}
#endif

#endif /* TVU_EXPORT_H */
