// The help family of the C interface over the process-wide library.
#include <cstdio>
#include <string>

#include "editor/capi/tvu_help.h"
#include "editor/home/library/help_library.h"

extern "C" {

// Passes C calls on to the one shared library object. A null path makes no call, and a null
// locale, module or name is passed as empty text.
void tvu_help_set_file(const char* path, const void* data, uint32_t size) {
  if (path) tvu::help::library().setFile(path, data, size);
}

uint32_t tvu_help_add_archive(const void* data, uint32_t size) { return tvu::help::library().addArchive("", data, size); }

void tvu_help_clear(void) { tvu::help::library().clear(); }

uint32_t tvu_help_file_count(void) { return static_cast<uint32_t>(tvu::help::library().fileCount()); }

void tvu_help_set_locale(const char* locale) { tvu::help::library().setLocale(locale ? locale : ""); }

uint32_t tvu_help_reference_for(const char* module, const char* name, char* buffer, uint32_t capacity) {
  const std::string target = tvu::help::library().referenceFor(module ? module : "", name ? name : "");
  if (buffer && capacity > 0) std::snprintf(buffer, capacity, "%s", target.c_str());
  // The full length goes back without the ending zero, even when the copy was cut short: a 10-byte
  // target needs a capacity of 11.
  return static_cast<uint32_t>(target.size());
}

}  // extern "C"
