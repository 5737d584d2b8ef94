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
    // The help contents' section titles.
    {"Getting Started", "入门", nullptr},
    {"Game Engine", "游戏引擎", nullptr},
    {"Graphics & Interaction", "图形与交互", nullptr},
    {"Media & Output", "媒体与输出", nullptr},
    {"Tavlo Modules", "Tavlo 模块", nullptr},
    {"Tavlo Types", "Tavlo 类型", nullptr},
    // Texts with a count: keyed by the English singular; the plural, then the singular.
    {"{count} day ago", "{count}天前", nullptr},
    {"{count} week ago", "{count}周前", nullptr},
    {"{count} month ago", "{count}个月前", nullptr},
    {"{count} year ago", "{count}年前", nullptr},
};

}  // namespace

TVU_L10N_TABLE(l10nTableChinese, kSource)

}  // namespace tvu
