// The export, publish and sign-in sheets' registration with the view factory and their
// C calls: each does nothing, or answers 0, unless the handle holds its sheet.
#include "editor/capi/tvu_export.h"
#include "editor/capi/view_handle.h"
#include "editor/export/view/export_view.h"
#include "editor/export/view/publish_view.h"
#include "editor/export/view/sign_in_view.h"
#include "editor/kit/chrome_services.h"

namespace tvu {
namespace {

// Makes a new view on each call and answers null for kinds other than these three. A new sheet
// needs its kind here and a lookup like the ones below.
View* makeExportView(uint32_t kind) {
  if (kind == TVU_VIEW_EXPORT) return new ExportView();
  if (kind == TVU_VIEW_SIGN_IN) return new SignInView();
  if (kind == TVU_VIEW_PUBLISH) return new PublishView();
  return nullptr;
}

// Both the kind number and the class must match, otherwise the answer is null and the C call has
// no effect. The kind read here is View's own, the view kind; ExportView declares another member
// of the same name for the chosen target, which a View pointer does not reach.
ExportView* sheetOf(TVUViewHandle* handle) {
  View* view = viewOf(handle);
  return view != nullptr && view->kind == TVU_VIEW_EXPORT ? dynamic_cast<ExportView*>(view) : nullptr;
}

SignInView* signInOf(TVUViewHandle* handle) {
  View* view = viewOf(handle);
  return view != nullptr && view->kind == TVU_VIEW_SIGN_IN ? dynamic_cast<SignInView*>(view) : nullptr;
}

PublishView* publishOf(TVUViewHandle* handle) {
  View* view = viewOf(handle);
  return view != nullptr && view->kind == TVU_VIEW_PUBLISH ? dynamic_cast<PublishView*>(view) : nullptr;
}

}  // namespace

void registerExportViews() { putViewMakerInFront<makeExportView>(); }

}  // namespace tvu

extern "C" {

void tvu_view_export_setup(TVUViewHandle* view, uint32_t kind) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setup(kind);
}

// The numbers are those of ExportView::State. The message is copied, so the caller's text need
// only last for the call.
void tvu_view_export_set_state(TVUViewHandle* view, uint32_t state, const char* message) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setState(state, message);
}

// Answers the chosen target, not the view kind. As kWeb is 0 too, a caller cannot tell a web
// choice from a handle that holds no export sheet.
uint32_t tvu_view_export_kind(TVUViewHandle* view) {
  const tvu::ExportView* sheet = tvu::sheetOf(view);
  return sheet != nullptr ? sheet->kind : 0;
}

void tvu_view_export_set_share(TVUViewHandle* view, uint32_t flag) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setShare(flag != 0);
}

// Resets the state and the chosen target, so call it before setting either. A null name gives the
// plain title "Download".
void tvu_view_export_set_download(TVUViewHandle* view, uint32_t flag, const char* name) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setDownload(flag != 0, name);
}

void tvu_view_export_set_game(TVUViewHandle* view, const char* name) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setGame(name);
}

// Null clears the warning.
void tvu_view_export_set_warning(TVUViewHandle* view, const char* text) {
  if (tvu::ExportView* sheet = tvu::sheetOf(view)) sheet->setWarning(text);
}

void tvu_view_sign_in_set_game(TVUViewHandle* view, const char* name) {
  if (tvu::SignInView* sheet = tvu::signInOf(view)) sheet->setGame(name);
}

void tvu_view_sign_in_set_email(TVUViewHandle* view, const char* email) {
  if (tvu::SignInView* sheet = tvu::signInOf(view)) sheet->setEmail(email);
}

void tvu_view_publish_set_game(TVUViewHandle* view, const char* name) {
  if (tvu::PublishView* sheet = tvu::publishOf(view)) sheet->setGame(name);
}

void tvu_view_publish_set_project(TVUViewHandle* view, TVUGame* game) {
  if (tvu::PublishView* sheet = tvu::publishOf(view)) sheet->setProject(game);
}

// The 0 for a handle without a publish sheet equals the answer of a sheet whose flag is off.
uint32_t tvu_view_publish_younger(TVUViewHandle* view) {
  const tvu::PublishView* sheet = tvu::publishOf(view);
  return sheet != nullptr && sheet->younger ? 1u : 0u;
}

uint32_t tvu_view_publish_mode(TVUViewHandle* view) {
  const tvu::PublishView* sheet = tvu::publishOf(view);
  return sheet != nullptr ? sheet->mode : 0u;
}

}  // extern "C"
