// The French interface texts (fr), keyed by their English form; the
// table is hashed and sorted at compile time. Texts missing here show in English.
#include "editor/base/l10n_table.h"

namespace tvu {
namespace {

constexpr L10nSource kSource[] = {
    {"January", "janvier", nullptr},
    {"February", "février", nullptr},
    {"March", "mars", nullptr},
    {"April", "avril", nullptr},
    {"May", "mai", nullptr},
    {"June", "juin", nullptr},
    {"July", "juillet", nullptr},
    {"August", "août", nullptr},
    {"September", "septembre", nullptr},
    {"October", "octobre", nullptr},
    {"November", "novembre", nullptr},
    {"December", "décembre", nullptr},
    {"today", "aujourd’hui", nullptr},
    {"Unrecognised escape sequence.", "Séquence d’échappement inconnue.", nullptr},
    {"{name} isn't defined here.", "{name} n’est pas défini ici.", nullptr},
    {"yesterday", "hier", nullptr},
    {"{day} {month} {year}", "{day} {month} {year}", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "il y a {count} jours", "il y a {count} jour"},
    {"{count} week ago", "il y a {count} semaines", "il y a {count} semaine"},
    {"{count} month ago", "il y a {count} mois", "il y a {count} mois"},
    {"{count} year ago", "il y a {count} ans", "il y a {count} an"},
};

}  // namespace

TVU_L10N_TABLE(l10nTableFrench, kSource)

}  // namespace tvu
