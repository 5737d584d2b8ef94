// The German interface texts (de), keyed by their English form; the
// table is hashed and sorted at compile time. Texts missing here show in English.
#include "editor/base/l10n_table.h"

namespace tvu {
namespace {

constexpr L10nSource kSource[] = {
    {"January", "Januar", nullptr},
    {"February", "Februar", nullptr},
    {"March", "März", nullptr},
    {"April", "April", nullptr},
    {"May", "Mai", nullptr},
    {"June", "Juni", nullptr},
    {"July", "Juli", nullptr},
    {"August", "August", nullptr},
    {"September", "September", nullptr},
    {"October", "Oktober", nullptr},
    {"November", "November", nullptr},
    {"December", "Dezember", nullptr},
    {"today", "heute", nullptr},
    {"yesterday", "gestern", nullptr},
    {"{day} {month} {year}", "{day}. {month} {year}", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "vor {count} Tagen", "vor {count} Tag"},
    {"{count} week ago", "vor {count} Wochen", "vor {count} Woche"},
    {"{count} month ago", "vor {count} Monaten", "vor {count} Monat"},
    {"{count} year ago", "vor {count} Jahren", "vor {count} Jahr"},
};

}  // namespace

TVU_L10N_TABLE(l10nTableGerman, kSource)

}  // namespace tvu
