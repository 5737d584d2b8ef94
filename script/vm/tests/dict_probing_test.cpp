// Dict lookups, removals, re-insertions and order under key sets chosen to
// crowd the index table (neighbouring ints, multiples of its size, ints that
// agree in their low 32 bits, floats equal to ints, strs beside ints), checked
// step by step against a plain model: an insertion-ordered list searched by
// value.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "script/vm/dict_int_keys.h"
#include "script/vm/heap.h"
#include "script/vm/heap_check.h"

namespace tavlo_script {
namespace {

// A key as the model sees it: ints and floats of equal value are one key.
std::string model_key(const Value& v) {
  if (v.is_int()) return "n" + std::to_string(v.i);
  if (v.tag == Tag::number) {
    if (std::floor(v.f) == v.f && std::fabs(v.f) < 9.2e18) return "n" + std::to_string(static_cast<std::int64_t>(v.f));
    return "f" + std::to_string(v.f);
  }
  if (v.is_vec2()) return "t(" + model_key(Value::number(v.v.x)) + "," + model_key(Value::number(v.v.y)) + ")";
  if (const TupleObj* t = as_tuple(v)) {
    std::string key = "t(";
    for (std::uint32_t i = 0; i < t->count; ++i) key += (i ? "," : "") + model_key(t->items()[i]);
    return key + ")";
  }
  return "s" + std::string(string_of(v));
}

struct ModelEntry {
  std::string key;
  std::int64_t value;
  bool live;
};

struct Model {
  std::vector<ModelEntry> entries;  // insertion order, removed ones kept as holes
  std::map<std::string, std::size_t> index;

  const ModelEntry* find(const std::string& key) const {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second];
  }
  void set(const std::string& key, std::int64_t value) {
    auto it = index.find(key);
    if (it != index.end()) {
      entries[it->second].value = value;
    } else {
      index.emplace(key, entries.size());
      entries.push_back({key, value, true});
    }
  }
  bool remove(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    entries[it->second].live = false;
    index.erase(it);
    return true;
  }
};

struct KeySet {
  const char* name;
  std::vector<Value> stored;  // inserted in this order
  std::vector<Value> probes;  // looked up as well: some equal to stored keys, most not
};

std::vector<Value> ints(std::int64_t first, std::int64_t step, int count) {
  std::vector<Value> keys;
  for (int i = 0; i < count; ++i) keys.push_back(Value::integer(first + step * i));
  return keys;
}

class DictProbingTest : public ::testing::Test {
 protected:
  Heap heap{1 << 24};

  Value str(const std::string& text) { return Value::object(heap.new_string(text, false)); }
  Value tuple(std::initializer_list<Value> items) {
    TupleObj* t = heap.new_tuple(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return Value::object(t);
  }

  std::vector<KeySet> key_sets() {
    std::vector<KeySet> sets;
    sets.push_back({"consecutive ints", ints(0, 1, 3000), ints(3000, 1, 3000)});
    sets.back().probes.push_back(Value::integer(-1));
    sets.push_back({"multiples of table sizes", ints(0, 4096, 1500), ints(2048, 4096, 1500)});
    for (Value v : ints(1 << 20, 1 << 20, 200)) sets.back().stored.push_back(v);
    sets.push_back({"equal modulo 2^32", ints(7, std::int64_t{1} << 32, 1000), ints(8, std::int64_t{1} << 32, 1000)});
    for (Value v : ints(-(std::int64_t{1} << 32) + 7, -(std::int64_t{1} << 32), 500)) sets.back().stored.push_back(v);
    sets.back().stored.push_back(Value::integer(INT64_MIN));
    sets.back().stored.push_back(Value::integer(INT64_MAX));
    sets.back().probes.push_back(Value::integer(INT64_MIN + 1));

    KeySet floats{"floats equal to ints", ints(-500, 1, 1000), {}};
    for (int i = -600; i < 600; ++i) floats.probes.push_back(Value::number(i));
    for (int i = -600; i < 600; ++i) floats.probes.push_back(Value::number(i + 0.5));
    floats.probes.push_back(Value::number(-0.0));
    for (int i = 0; i < 300; ++i) floats.stored.push_back(Value::number(1000.25 + i));
    floats.stored.push_back(Value::number(0.0));  // overwrites the int 0, which keeps its place
    floats.stored.push_back(Value::number(-3.0));
    sets.push_back(floats);

    KeySet mixed{"strs beside ints", {}, {}};
    for (int i = 0; i < 1500; ++i) {
      mixed.stored.push_back(Value::integer(i));
      mixed.stored.push_back(str(std::to_string(i)));
    }
    for (int i = 1500; i < 2000; ++i) {
      mixed.probes.push_back(str(std::to_string(i)));
      mixed.probes.push_back(Value::integer(i));
      mixed.probes.push_back(str("k" + std::to_string(i)));
    }
    sets.push_back(mixed);

    // Grid cells, whose lookups compare two ints in place, beside keys of other
    // kinds that equal some of them: a Vector2, tuples holding floats, longer
    // tuples and tuples of tuples.
    KeySet cells{"int pairs beside Vector2s and float tuples", {}, {}};
    for (int y = -20; y < 20; ++y) {
      for (int x = -30; x < 30; ++x) cells.stored.push_back(tuple({Value::integer(x), Value::integer(y)}));
    }
    for (int i = 0; i < 200; ++i) {
      cells.stored.push_back(Value::vec2(100.0f + i, 7.0f));
      cells.stored.push_back(tuple({Value::number(400.0 + i), Value::integer(-i)}));
      cells.stored.push_back(tuple({Value::integer(i), Value::integer(i), Value::integer(i)}));
      cells.stored.push_back(tuple({tuple({Value::integer(i), Value::integer(1)}), Value::integer(2)}));
    }
    cells.stored.push_back(tuple({Value::integer(INT64_MIN), Value::integer(INT64_MAX)}));
    cells.stored.push_back(Value::vec2(3.0f, 4.0f));  // overwrites the cell (3, 4), which keeps its place
    for (int i = -5; i < 205; ++i) {
      cells.probes.push_back(tuple({Value::integer(100 + i), Value::integer(7)}));
      cells.probes.push_back(tuple({Value::integer(400 + i), Value::integer(-i)}));
      cells.probes.push_back(tuple({Value::number(i), Value::integer(i % 20)}));
      cells.probes.push_back(Value::vec2(static_cast<float>(i % 30), -1.0f));
      cells.probes.push_back(tuple({Value::integer(i), Value::integer(i)}));
      cells.probes.push_back(tuple({Value::integer(i), Value::number(i + 0.5)}));
      cells.probes.push_back(tuple({tuple({Value::integer(i), Value::integer(1)}), Value::integer(2)}));
    }
    cells.probes.push_back(tuple({Value::integer(INT64_MAX), Value::integer(INT64_MIN)}));
    cells.probes.push_back(tuple({Value::integer(INT64_MIN), Value::integer(INT64_MAX)}));
    sets.push_back(cells);
    return sets;
  }

  // Every stored and probed key is looked up in both, and what each finds agrees.
  void expect_lookups_agree(DictObj* dict, const Model& model, const KeySet& set) {
    auto agree = [&](const Value& key) {
      Value out;
      const bool found = Heap::dict_get(dict, key, &out);
      const ModelEntry* expected = model.find(model_key(key));
      ASSERT_EQ(found, expected != nullptr) << model_key(key);
      if (found) {
        ASSERT_EQ(out.i, expected->value) << model_key(key);
      }
    };
    for (const Value& k : set.stored) agree(k);
    for (const Value& k : set.probes) agree(k);
  }

  void expect_order_agrees(const DictObj* dict, const Model& model) {
    std::vector<std::string> order;
    for (std::uint32_t i = 0; i < dict->used; ++i) {
      if (dict->entries[i].state == 1) order.push_back(model_key(dict->entries[i].key));
    }
    std::vector<std::string> expected;
    for (const ModelEntry& e : model.entries) {
      if (e.live) expected.push_back(e.key);
    }
    ASSERT_EQ(order, expected);
    ASSERT_EQ(dict->live, model.index.size());
  }
};

TEST_F(DictProbingTest, CrowdedKeySetsBehaveAsThePlainModel) {
  for (const KeySet& set : key_sets()) {
    SCOPED_TRACE(set.name);
    for (bool persistent : {false, true}) {
      DictObj* dict = heap.new_dict(0, persistent);
      Model model;
      std::int64_t next_value = 0;
      for (const Value& k : set.stored) {
        const Value key = persistent ? heap.escape(k) : k;
        ASSERT_TRUE(heap.dict_set(dict, key, Value::integer(next_value)));
        model.set(model_key(k), next_value++);
      }
      expect_lookups_agree(dict, model, set);
      expect_order_agrees(dict, model);

      // Every third key removed, twice: the second time finds nothing.
      for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < set.stored.size(); i += 3) {
          Value removed_key;
          const bool removed = heap.dict_remove(dict, set.stored[i], &removed_key, nullptr);
          ASSERT_EQ(removed, model.remove(model_key(set.stored[i])));
          if (removed && persistent) heap.release(removed_key);
        }
      }
      expect_lookups_agree(dict, model, set);
      expect_order_agrees(dict, model);

      // Re-inserted keys go to the end; overwritten ones keep their place.
      for (std::size_t i = 0; i < set.stored.size(); i += 2) {
        const Value key = persistent ? heap.escape(set.stored[i]) : set.stored[i];
        ASSERT_TRUE(heap.dict_set(dict, key, Value::integer(next_value)));
        model.set(model_key(set.stored[i]), next_value++);
      }
      expect_lookups_agree(dict, model, set);
      expect_order_agrees(dict, model);

      // A removed entry's slot stays passable: probes past it still find keys
      // stored after it, and a lookup of the removed key ends.
      Value removed_key;
      ASSERT_EQ(heap.dict_remove(dict, set.stored[1], &removed_key, nullptr), model.remove(model_key(set.stored[1])));
      if (persistent) heap.release(removed_key);
      expect_lookups_agree(dict, model, set);
      if (persistent) {
        const std::vector<Value> roots{Value::object(dict)};
        HeapReport report = check_heap(heap, roots);
        for (const std::string& p : report.problems) ADD_FAILURE() << p;
        heap.release(Value::object(dict));
        heap.free_dying();
      }
    }
  }
}

// The in-line int hash must agree with the value hash that bools and floats use,
// or 1, True and 1.0 would be three keys.
TEST(DictIntKeys, IntHashAgreesWithTheValueHash) {
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1} << 40, INT64_MIN, INT64_MAX}) {
    EXPECT_EQ(int_key_hash(n), Value::integer(n).hash()) << n;
    EXPECT_EQ(hash_value(Value::integer(n)), Value::integer(n).hash()) << n;
  }
  EXPECT_EQ(int_key_hash(1), Value::boolean(true).hash());
  EXPECT_EQ(int_key_hash(-3), Value::number(-3.0).hash());
}

// The in-line hash of a pair of ints must agree with the tuple walk's hash of
// the equal tuples that hold a float or a bool, or (1, 2) and (1.0, 2) would be
// two keys.
TEST(DictIntKeys, IntPairHashAgreesWithTheTupleWalk) {
  Heap heap{1 << 16};
  auto pair = [&](Value x, Value y) {
    TupleObj* t = heap.new_tuple(2, false);
    t->items()[0] = x;
    t->items()[1] = y;
    return Value::object(t);
  };
  // Ints that a double holds exactly, so that the float twin is equal.
  const std::int64_t ends[] = {0, 1, -1, 7, -300, std::int64_t{1} << 40, INT64_MIN};
  for (std::int64_t a : ends) {
    for (std::int64_t b : ends) {
      const std::uint64_t h = int_pair_hash(a, b);
      EXPECT_EQ(hash_value(pair(Value::integer(a), Value::integer(b))), h) << a << ", " << b;
      EXPECT_EQ(hash_value(pair(Value::number(static_cast<double>(a)), Value::integer(b))), h) << a << ", " << b;
      EXPECT_EQ(hash_value(pair(Value::integer(a), Value::number(static_cast<double>(b)))), h) << a << ", " << b;
    }
  }
  EXPECT_EQ(hash_value(pair(Value::boolean(true), Value::integer(-300))), int_pair_hash(1, -300));
  EXPECT_EQ(hash_value(Value::vec2(3.0f, -4.0f)), int_pair_hash(3, -4));
}

}  // namespace
}  // namespace tavlo_script
