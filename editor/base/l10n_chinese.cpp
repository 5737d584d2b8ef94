// The Simplified Chinese interface texts (zh-Hans), keyed by their English form; the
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
    {"today", "今天", nullptr},
    {"yesterday", "昨天", nullptr},
    {"{day} {month} {year}", "{year}年{month}{day}日", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "{count}天前", nullptr},
    {"{count} week ago", "{count}周前", nullptr},
    {"{count} month ago", "{count}个月前", nullptr},
    {"{count} year ago", "{count}年前", nullptr},
};

}  // namespace

TVU_L10N_TABLE(l10nTableChinese, kSource)

}  // namespace tvu
