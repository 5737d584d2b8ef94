// Tests only: puts a table of a test's own in place of one locale's shipped
// translations, so behaviour that depends on translated texts can be shown
// before the shipped tables hold them. No program includes this header.
#pragma once

#include <cstdint>

#include "editor/base/l10n_table.h"

namespace tvu {

// `rows` sorted by hash (build them with l10nSortedTable) and kept alive while in
// place; null rows, or locale 0 or above 6, return every locale to its shipped table.
void l10nSetTestTable(uint32_t locale, const L10nRow* rows, uint32_t count);

}  // namespace tvu
