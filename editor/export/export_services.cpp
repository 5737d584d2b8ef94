// The review counter behind the project model's run count, and the account, age
// and publish layers behind the settings view's dormant account page.
#include "editor/export/export_services.h"

#include "editor/export/account_state.h"
#include "editor/export/age.h"
#include "editor/export/publish.h"
#include "editor/export/review.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// Connects the project model and the settings view to the review, account, age and publish layers
// through records of functions. Small adapters here fit those layers' calls to the records by
// converting types, dropping results or building arguments. They keep no state of their own.
// Registration installs them, and each later call goes straight to its layer.
bool accountBuilt() { return account::built(); }
uint32_t accountGeneration() { return account::generation(); }
uint32_t accountView() { return static_cast<uint32_t>(account::view()); }
// The text belongs to the account record, so it must be read before account::reset() replaces that
// record.
const char* accountError() { return account::errorCode(); }
// The account call's bool is dropped here and in the adapters down to downloadData(), so their
// callers cannot tell a refusal from a start.
void askDevices() { account::askDevices(); }
void signOut() { account::signOut(); }
void signOutDevice(const char* id) { account::signOutDevice(id); }
void setNews(bool on) { account::setNews(on); }
void deleteAccount() { account::deleteAccount(); }
void keepAccount() { account::keepAccount(); }
void downloadData() { account::downloadData(); }
// The overload without arguments, which takes the age mutex itself.
bool younger() { return age::younger(); }

bool publishBuilt() { return publish::built(); }
uint32_t publishGeneration() { return publish::generation(); }
bool listed() { return publish::listed(); }
void refresh() { publish::refresh(); }
const char* publishError() { return publish::errorCode().c_str(); }
bool busy() { return publish::busy(); }
bool withdrawPage(const char* id) { return publish::withdraw(id); }
bool askReview(const char* id) { return publish::review(id); }

bool editPage(const char* id, const char* visibility) {
  publish::Details details;
  // A null visibility becomes an empty text; the other details keep their defaults.
  details.visibility = visibility ? visibility : "";
  return publish::edit(id, details);
}

}  // namespace

void registerExportServices() {
  // Works on a copy of the current record, so entries not assigned here keep their values. The
  // change takes effect only when the copy is set back.
  ProjectServices project = projectServices();
  project.recordRun = review::recordRun;
  setProjectServices(project);

  // Same pattern: start from the current record, replace the entries below, then set it once. An
  // entry registered by someone else between the two calls would be overwritten.
  prefs::SettingsServices settings = prefs::settingsServices();
  settings.accountBuilt = accountBuilt;
  settings.accountGeneration = accountGeneration;
  settings.accountView = accountView;
  settings.accountError = accountError;
  settings.askDevices = askDevices;
  settings.signOut = signOut;
  settings.signOutDevice = signOutDevice;
  settings.setNews = setNews;
  settings.deleteAccount = deleteAccount;
  settings.keepAccount = keepAccount;
  settings.downloadData = downloadData;
  settings.younger = younger;
  settings.publishBuilt = publishBuilt;
  settings.publishGeneration = publishGeneration;
  settings.listed = listed;
  settings.refresh = refresh;
  settings.publishError = publishError;
  settings.busy = busy;
  settings.edit = editPage;
  settings.withdraw = withdrawPage;
  settings.review = askReview;
  prefs::setSettingsServices(settings);
}

}  // namespace tvu
