/*
 * Checks the table that turns texts into small ids and back. Ids are given out in order from 0 and
 * survive growth, until reset starts them again. kEmpty is the answer for a text that is not
 * there; it is not the id of the empty text, which gets an ordinary id when interned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/front/symbol_table.h"

namespace tavlo_script {
namespace {

TEST(SymbolTable, EmptyTextIsAnOrdinarySymbol) {
  SymbolTable table(16384);
  Symbol id = table.intern("");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(table.text(id).size(), 0u);
  EXPECT_NE(table.text(id).data(), nullptr);
  EXPECT_EQ(table.text(id).data()[0], '\0');
  EXPECT_EQ(SymbolTable::hash_bytes(""), 0xcbf29ce484222325ull);
}

TEST(SymbolTable, InterningIsIdempotentAndFindDoesNotInsert) {
  SymbolTable table(16384);
  Symbol a = table.intern("alpha");
  EXPECT_EQ(table.intern("alpha"), a);
  EXPECT_EQ(table.find("beta"), SymbolTable::kEmpty);
  // Neither the repeated intern nor the failed find may add an entry.
  EXPECT_EQ(table.count(), 1u);
  EXPECT_EQ(table.find("alpha"), a);
  // Texts with embedded NULs are distinct from their prefixes.
  Symbol with_nul = table.intern(std::string_view("a\0b", 3));
  EXPECT_NE(with_nul, table.intern("a"));
  EXPECT_EQ(table.text(with_nul), std::string_view("a\0b", 3));
}

TEST(SymbolTable, GrowthKeepsIds) {
  SymbolTable table(16);
  std::vector<Symbol> ids;
  for (int i = 0; i < 44; ++i) ids.push_back(table.intern("name" + std::to_string(i)));
  // Pins the point of growth: 44 names fit in 64 slots, and the 45th doubles them to 128.
  EXPECT_EQ(table.slot_count(), 64u);
  ids.push_back(table.intern("name44"));
  EXPECT_EQ(table.slot_count(), 128u);
  for (int i = 0; i < 2000; ++i) {
    if (i >= 45) ids.push_back(table.intern("name" + std::to_string(i)));
  }
  for (int i = 0; i < 2000; ++i) {
    std::string text = "name" + std::to_string(i);
    EXPECT_EQ(ids[i], static_cast<Symbol>(i));
    EXPECT_EQ(table.text(ids[i]), text);
    EXPECT_EQ(table.find(text), ids[i]);
  }
}

TEST(SymbolTable, OutOfRangeIdsGiveTheEmptyView) {
  SymbolTable table(16384);
  table.intern("x");
  EXPECT_EQ(table.text(SymbolTable::kEmpty).data(), nullptr);
  // Only id 0 exists here, so 1 is the first id out of range.
  EXPECT_EQ(table.text(1).data(), nullptr);
  EXPECT_EQ(table.text(1).size(), 0u);
}

TEST(SymbolTable, ResetStartsIdsAgain) {
  SymbolTable table(16384);
  for (int i = 0; i < 100; ++i) table.intern("t" + std::to_string(i));
  table.reset();
  EXPECT_EQ(table.count(), 0u);
  // 64 slots hold at most 44 names, so after 100 this shows the slots shrinking back.
  EXPECT_EQ(table.slot_count(), 64u);
  EXPECT_EQ(table.find("t5"), SymbolTable::kEmpty);
  EXPECT_EQ(table.intern("fresh"), 0u);
  EXPECT_EQ(table.text(0), "fresh");
}

}  // namespace
}  // namespace tavlo_script
