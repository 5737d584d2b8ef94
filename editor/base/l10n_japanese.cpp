// The Japanese interface texts (ja), keyed by their English form; the
// table is hashed and sorted at compile time. Texts missing here show in English.
#include "editor/base/l10n_table.h"

namespace tvu {
namespace {

constexpr L10nSource kSource[] = {
    {"January", "1月", nullptr},
    {"February", "2月", nullptr},
    {"March", "3月", nullptr},
    {"April", "4月", nullptr},
    {"May", "5月", nullptr},
    {"June", "6月", nullptr},
    {"July", "7月", nullptr},
    {"August", "8月", nullptr},
    {"September", "9月", nullptr},
    {"October", "10月", nullptr},
    {"November", "11月", nullptr},
    {"December", "12月", nullptr},
    {"today", "今日", nullptr},
    {"yesterday", "昨日", nullptr},
    {"{day} {month} {year}", "{year}年{month}{day}日", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "{count}日前", nullptr},
    {"{count} week ago", "{count}週間前", nullptr},
    {"{count} month ago", "{count}か月前", nullptr},
    {"{count} year ago", "{count}年前", nullptr},
};

}  // namespace

TVU_L10N_TABLE(l10nTableJapanese, kSource)

}  // namespace tvu
