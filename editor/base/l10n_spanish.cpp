// The Spanish interface texts (es), keyed by their English form; the
// table is hashed and sorted at compile time. Texts missing here show in English.
#include "editor/base/l10n_table.h"

namespace tvu {
namespace {

constexpr L10nSource kSource[] = {
    {"January", "enero", nullptr},
    {"February", "febrero", nullptr},
    {"March", "marzo", nullptr},
    {"April", "abril", nullptr},
    {"May", "mayo", nullptr},
    {"June", "junio", nullptr},
    {"July", "julio", nullptr},
    {"August", "agosto", nullptr},
    {"September", "septiembre", nullptr},
    {"October", "octubre", nullptr},
    {"November", "noviembre", nullptr},
    {"December", "diciembre", nullptr},
    {"today", "hoy", nullptr},
    {"yesterday", "ayer", nullptr},
    {"{day} {month} {year}", "{day} de {month} de {year}", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "hace {count} días", "hace {count} día"},
    {"{count} week ago", "hace {count} semanas", "hace {count} semana"},
    {"{count} month ago", "hace {count} meses", "hace {count} mes"},
    {"{count} year ago", "hace {count} años", "hace {count} año"},
};

}  // namespace

TVU_L10N_TABLE(l10nTableSpanish, kSource)

}  // namespace tvu
