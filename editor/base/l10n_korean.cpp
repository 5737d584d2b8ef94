// The Korean interface texts (ko), keyed by their English form; the
// table is hashed and sorted at compile time. Texts missing here show in English.
#include "editor/base/l10n_table.h"

namespace tvu {
namespace {

constexpr L10nSource kSource[] = {
    {"January", "1월", nullptr},
    {"February", "2월", nullptr},
    {"March", "3월", nullptr},
    {"April", "4월", nullptr},
    {"May", "5월", nullptr},
    {"June", "6월", nullptr},
    {"July", "7월", nullptr},
    {"August", "8월", nullptr},
    {"September", "9월", nullptr},
    {"October", "10월", nullptr},
    {"November", "11월", nullptr},
    {"December", "12월", nullptr},
    {"today", "오늘", nullptr},
    {"yesterday", "어제", nullptr},
    {"{day} {month} {year}", "{year}년 {month} {day}일", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "{count}일 전", nullptr},
    {"{count} week ago", "{count}주 전", nullptr},
    {"{count} month ago", "{count}개월 전", nullptr},
    {"{count} year ago", "{count}년 전", nullptr},
};

}  // namespace

TVU_L10N_TABLE(l10nTableKorean, kSource)

}  // namespace tvu
