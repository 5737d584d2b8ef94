// Collecting the frame region of a long tick: what the roots reach is moved with
// its shape (sharing, cycles, dict order, iterator places) and stays usable; the
// rest is gone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "script/vm/heap.h"
#include "script/vm/tests/value_builder.h"

namespace tavlo_script {
namespace {

using vm_test::kFrame;
using vm_test::ref;

std::vector<std::string> dict_key_texts(const DictObj* d) {
  std::vector<std::string> keys;
  for (std::uint32_t i = 0; i < d->used; ++i) {
    if (d->entries[i].state == 1) keys.emplace_back(string_of(d->entries[i].key));
  }
  return keys;
}

class FrameCollection : public ::testing::Test {
 protected:
  FrameCollection() { heap.set_poison_frames(true); }

  Heap heap{1 << 16};

  Value text(std::string_view t) { return ref(heap.new_string(t, kFrame)); }

  void garbage(int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(heap.new_string("nobody keeps this text " + std::to_string(i), kFrame), nullptr);
  }

  // One collection over the given root slots.
  void collect(std::vector<Value*> roots, std::vector<FunctionObj**> closures = {}) {
    heap.begin_frame_collection();
    for (Value* root : roots) heap.move_root(*root);
    for (FunctionObj** closure : closures) heap.move_root(*closure);
    heap.finish_frame_collection();
  }
};

TEST_F(FrameCollection, MovesWhatTheRootsReachWithItsShape) {
  garbage(200);
  const Value shared = text("shared words");
  StringObj* lasting = heap.new_string("lasting", true);

  ListObj* list = heap.new_list(0, kFrame);
  TupleObj* pair = heap.new_tuple(2, kFrame);
  pair->items()[0] = shared;
  pair->items()[1] = Value::integer(42);
  DictObj* dict = heap.new_dict(4, kFrame);
  ASSERT_TRUE(heap.dict_set(dict, text("a"), ref(pair)));
  ASSERT_TRUE(heap.dict_set(dict, text("gone"), text("removed value")));
  ASSERT_TRUE(heap.dict_set(dict, text("b"), ref(lasting)));
  ASSERT_TRUE(heap.dict_remove(dict, text("gone"), nullptr, nullptr));
  for (const Value& item : {shared, ref(pair), ref(dict), ref(list), shared}) ASSERT_TRUE(heap.list_push(list, item));
  garbage(200);

  FunctionObj* function = heap.new_function(0, 1, 1, kFrame);
  function->defaults()[0] = ref(list);
  function->captures()[0] = ref(dict);
  IteratorObj* iterator = heap.new_iterator(ref(list), kFrame);
  iterator->position = 2;
  MethodObj* method = heap.new_method(ref(dict), 3, kFrame);
  SliceObj* slice = heap.new_slice(Value::integer(1), shared, Value{}, kFrame);
  RangeObj* range = heap.new_range(0, 10, 3, kFrame);

  Value roots[] = {ref(list), ref(iterator), ref(method), ref(slice), ref(range), ref(function)};
  FunctionObj* running = function;
  const std::uint64_t before = heap.frame_bytes_in_use();
  std::vector<Value*> slots;
  for (Value& root : roots) slots.push_back(&root);
  collect(slots, {&running});

  EXPECT_EQ(heap.frame_collections(), 1u);
  EXPECT_LT(heap.frame_bytes_in_use(), before / 4);
  for (const Value& root : roots) {
    EXPECT_TRUE(root.o->in_frame());
    EXPECT_EQ(root.o->flags & object_flag::moved, 0);
    EXPECT_TRUE(heap.frame_arena().contains(root.o));
  }

  auto* moved_list = static_cast<ListObj*>(roots[0].o);
  ASSERT_EQ(moved_list->length, 5u);
  EXPECT_NE(moved_list, list);
  EXPECT_EQ(moved_list->items[3].o, moved_list);                 // the cycle closes on the copy
  EXPECT_EQ(moved_list->items[0].o, moved_list->items[4].o);     // one string, reached twice
  EXPECT_EQ(string_of(moved_list->items[0]), "shared words");
  auto* moved_pair = static_cast<TupleObj*>(moved_list->items[1].o);
  EXPECT_EQ(moved_pair->items()[0].o, moved_list->items[0].o);
  EXPECT_EQ(moved_pair->items()[1].i, 42);

  auto* moved_dict = static_cast<DictObj*>(moved_list->items[2].o);
  EXPECT_EQ(dict_key_texts(moved_dict), (std::vector<std::string>{"a", "b"}));
  Value found;
  ASSERT_TRUE(Heap::dict_get(moved_dict, text("a"), &found));
  EXPECT_EQ(found.o, moved_pair);
  ASSERT_TRUE(Heap::dict_get(moved_dict, text("b"), &found));
  EXPECT_EQ(found.o, lasting);  // a lasting object is not the region's to move
  EXPECT_FALSE(Heap::dict_get(moved_dict, text("gone"), &found));

  auto* moved_iterator = static_cast<IteratorObj*>(roots[1].o);
  EXPECT_EQ(moved_iterator->source.o, moved_list);
  EXPECT_EQ(moved_iterator->position, 2u);
  EXPECT_EQ(static_cast<MethodObj*>(roots[2].o)->receiver.o, moved_dict);
  EXPECT_EQ(static_cast<MethodObj*>(roots[2].o)->method, 3);
  EXPECT_EQ(static_cast<SliceObj*>(roots[3].o)->stop.o, moved_list->items[0].o);
  EXPECT_EQ(static_cast<RangeObj*>(roots[4].o)->step, 3);
  auto* moved_function = static_cast<FunctionObj*>(roots[5].o);
  EXPECT_EQ(running, moved_function);
  EXPECT_EQ(moved_function->defaults()[0].o, moved_list);
  EXPECT_EQ(moved_function->captures()[0].o, moved_dict);

  // The copies go on as any frame objects: the list grows, the dict takes keys.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(heap.list_push(moved_list, Value::integer(i)));
  EXPECT_EQ(moved_list->items[104].i, 99);
  ASSERT_TRUE(heap.dict_set(moved_dict, text("c"), Value::integer(7)));
  EXPECT_EQ(dict_key_texts(moved_dict), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FrameCollection, EachCollectionFillsTheOtherSpaceAndGivesTheOldOneBack) {
  Value kept = text("kept across collections");
  ListObj* list = heap.new_list(0, kFrame);
  Value root = ref(list);
  for (int round = 0; round < 4; ++round) {
    garbage(300);
    ASSERT_TRUE(heap.list_push(static_cast<ListObj*>(root.o), kept));
    const Object* before = root.o;
    collect({&root, &kept});
    EXPECT_FALSE(heap.frame_arena().contains(before));
    EXPECT_TRUE(heap.frame_arena().contains(root.o));
    const auto* now = static_cast<const ListObj*>(root.o);
    ASSERT_EQ(now->length, static_cast<std::uint32_t>(round + 1));
    for (std::uint32_t i = 0; i < now->length; ++i) EXPECT_EQ(now->items[i].o, kept.o);
  }
  EXPECT_EQ(heap.frame_collections(), 4u);
  EXPECT_EQ(string_of(kept), "kept across collections");
  // The end of the tick still takes everything.
  heap.reset_frame();
  EXPECT_EQ(heap.frame_bytes_in_use(), 0u);
}

TEST_F(FrameCollection, IsDueAfterTheStepOrHalfWhatSurvivedWhicheverIsMore) {
  EXPECT_FALSE(heap.collection_due());  // no step, never due
  garbage(10);
  heap.set_collection_step(4096);
  EXPECT_FALSE(heap.collection_due());
  while (!heap.collection_due()) garbage(1);
  collect({});
  EXPECT_EQ(heap.frame_bytes_in_use(), 0u);
  EXPECT_FALSE(heap.collection_due());

  // Some 24 KiB survive: the next collection waits for half as much again, not for the step.
  ListObj* kept = heap.new_list(500, kFrame);
  for (int i = 0; i < 500; ++i) {
    TupleObj* one = heap.new_tuple(1, kFrame);
    one->items()[0] = Value::integer(i);
    ASSERT_TRUE(heap.list_push(kept, ref(one)));
  }
  Value root = ref(kept);
  collect({&root});
  const std::uint64_t live = heap.frame_bytes_in_use();
  EXPECT_GE(live, 500u * (sizeof(TupleObj) + sizeof(Value)));
  EXPECT_EQ(heap.large_block_count(), 0u);
  std::uint64_t made = 0;
  while (!heap.collection_due()) {
    garbage(1);
    made = heap.frame_bytes_in_use() - live;
  }
  EXPECT_GE(made, live / 2);
  EXPECT_LT(made, live / 2 + 4096);

  heap.set_collection_step(0);
  EXPECT_FALSE(heap.collection_due());
}

TEST_F(FrameCollection, LargeBlocksStayWhereTheyAreAndGoWhenNothingReachesThem) {
  heap.set_collection_step(4096);
  // A quarter of this heap's 64 KiB chunks makes a block large.
  ListObj* big = heap.new_list(0, kFrame);
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(heap.list_push(big, Value::integer(i)));
  ListObj* lost = heap.new_list(0, kFrame);
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(heap.list_push(lost, Value::integer(-i)));
  const std::string long_text(20000, 'x');
  TupleObj* holder = heap.new_tuple(1, kFrame);
  holder->items()[0] = text(long_text);
  ASSERT_TRUE(heap.list_push(big, ref(holder)));
  EXPECT_EQ(heap.large_block_count(), 3u);  // two item buffers and the text
  EXPECT_FALSE(heap.frame_arena().contains(big->items));

  Value root = ref(big);
  const Value* items = big->items;
  const Object* long_string = holder->items()[0].o;
  collect({&root});
  auto* moved = static_cast<ListObj*>(root.o);
  EXPECT_EQ(moved->items, items);  // the buffer was not copied
  EXPECT_EQ(heap.large_block_count(), 2u);  // the lost list's buffer is gone
  EXPECT_GE(heap.frame_bytes_in_use(), 2048u * sizeof(Value) + long_text.size());
  ASSERT_EQ(moved->length, 2001u);
  EXPECT_EQ(moved->items[1999].i, 1999);
  auto* moved_holder = static_cast<TupleObj*>(moved->items[2000].o);
  EXPECT_NE(moved_holder, holder);
  EXPECT_EQ(moved_holder->items()[0].o, long_string);  // the text stayed, its holder moved
  EXPECT_EQ(string_of(moved_holder->items()[0]), long_text);
  // What stayed in place was not copied, but the list's items were looked
  // through: the next collection waits for half of those (the text, looked
  // through for nothing, adds nothing).
  const std::uint64_t after = heap.frame_bytes_in_use();
  while (!heap.collection_due()) garbage(1);
  const std::uint64_t looked_through = 2001u * sizeof(Value) / 2;
  EXPECT_GE(heap.frame_bytes_in_use() - after, looked_through);
  EXPECT_LT(heap.frame_bytes_in_use() - after, looked_through + 4096u);

  // Outgrowing a large buffer keeps the items; a second collection still finds it.
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(heap.list_push(moved, Value::integer(i)));
  collect({&root});
  moved = static_cast<ListObj*>(root.o);
  ASSERT_EQ(moved->length, 5001u);
  EXPECT_EQ(moved->items[1500].i, 1500);
  EXPECT_EQ(moved->items[5000].i, 2999);
  EXPECT_EQ(heap.large_block_count(), 2u);

  heap.reset_frame();
  EXPECT_EQ(heap.large_block_count(), 0u);
}

TEST_F(FrameCollection, TextsAndTuplesACollectionFindsAreTenuredAndNoLongerMoved) {
  heap.set_collection_step(std::uint64_t{1} << 30);  // no collection here is a full one
  Value shared = text("kept words");
  TupleObj* pair = heap.new_tuple(2, kFrame);
  pair->items()[0] = shared;
  pair->items()[1] = Value::integer(7);
  TupleObj* twin = heap.new_tuple(1, kFrame);  // the same text, reached second
  twin->items()[0] = shared;
  ListObj* young = heap.new_list(0, kFrame);
  ASSERT_TRUE(heap.list_push(young, Value::integer(1)));
  TupleObj* holder = heap.new_tuple(1, kFrame);  // holds a list, which may change
  holder->items()[0] = ref(young);
  Value roots[] = {ref(pair), ref(twin), ref(holder)};
  auto tenured = [](const Value& v) { return (v.o->flags & object_flag::tenured) != 0; };

  // The first collection tenures both tuples and, with the first, the text
  // they share: one copy of it, which both then hold.
  collect({&roots[0], &roots[1], &roots[2]});
  ASSERT_TRUE(tenured(roots[0]));
  ASSERT_TRUE(tenured(roots[1]));
  const Value kept_text = static_cast<TupleObj*>(roots[0].o)->items()[0];
  EXPECT_TRUE(tenured(kept_text));
  EXPECT_EQ(static_cast<TupleObj*>(roots[1].o)->items()[0].o, kept_text.o);
  const std::uint64_t expected = TenuredSpace::slot_size(sizeof(TupleObj) + 2 * sizeof(Value)) +
                                 TenuredSpace::slot_size(sizeof(TupleObj) + sizeof(Value)) +
                                 TenuredSpace::slot_size(sizeof(StringObj) + 11);
  EXPECT_EQ(heap.tenured_bytes(), expected);

  const Object* place = roots[0].o;
  for (int round = 0; round < 3; ++round) {
    garbage(100);
    collect({&roots[0], &roots[1], &roots[2]});
  }
  EXPECT_EQ(roots[0].o, place);
  const auto* kept = static_cast<const TupleObj*>(roots[0].o);
  EXPECT_EQ(string_of(kept->items()[0]), "kept words");
  EXPECT_EQ(kept->items()[1].i, 7);
  EXPECT_EQ(heap.tenured_bytes(), expected);
  EXPECT_EQ(heap.full_collections(), 0u);
  // The tuple that holds a list is still copied, and the list with it.
  EXPECT_FALSE(tenured(roots[2]));
  const auto* list = static_cast<const ListObj*>(static_cast<TupleObj*>(roots[2].o)->items()[0].o);
  ASSERT_EQ(list->length, 1u);
  EXPECT_EQ(list->items[0].i, 1);

  heap.reset_frame();
  EXPECT_EQ(heap.tenured_bytes(), 0u);
}

TEST_F(FrameCollection, AFullCollectionFreesTheTenuredObjectsNothingReaches) {
  constexpr std::uint32_t kRows = 200;
  auto make_rows = [&] {
    ListObj* rows = heap.new_list(kRows, kFrame);
    for (std::uint32_t i = 0; i < kRows; ++i) {
      TupleObj* row = heap.new_tuple(2, kFrame);
      row->items()[0] = text("row " + std::to_string(i));
      row->items()[1] = Value::integer(i);
      EXPECT_TRUE(heap.list_push(rows, ref(row)));
    }
    return ref(rows);
  };
  auto expect_rows = [](const Value& list, std::uint32_t count) {
    const auto* rows = static_cast<const ListObj*>(list.o);
    ASSERT_EQ(rows->length, count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto* row = static_cast<const TupleObj*>(rows->items[i].o);
      EXPECT_EQ(string_of(row->items()[0]), "row " + std::to_string(i));
      EXPECT_EQ(row->items()[1].i, static_cast<std::int64_t>(i));
    }
  };
  Value first = make_rows();
  for (int round = 0; round < 3; ++round) collect({&first});
  const std::uint64_t all = heap.tenured_bytes();
  EXPECT_EQ(all, kRows * (TenuredSpace::slot_size(sizeof(TupleObj) + 2 * sizeof(Value)) +
                          TenuredSpace::slot_size(sizeof(StringObj) + 8)));
  const std::uint64_t fulls = heap.full_collections();

  // Half the rows dropped: nothing frees them until the space has doubled
  // since the last full collection, which then frees (and poisons) them.
  static_cast<ListObj*>(first.o)->length = kRows / 2;
  Value second = make_rows();
  for (int round = 0; round < 5 && heap.full_collections() == fulls; ++round) {
    collect({&first, &second});
    if (heap.full_collections() == fulls) {
      EXPECT_GE(heap.tenured_bytes(), all);
    }
  }
  EXPECT_EQ(heap.full_collections(), fulls + 1);
  EXPECT_EQ(heap.tenured_bytes(), all / 2 + all);
  expect_rows(first, kRows / 2);
  expect_rows(second, kRows);

  // Their slots serve the next tenured objects: the space takes no new block.
  const std::uint64_t blocks = heap.tenured_blocks();
  Value third = make_rows();
  static_cast<ListObj*>(third.o)->length = kRows / 2;
  for (int round = 0; round < 3; ++round) collect({&first, &second, &third});
  expect_rows(third, kRows / 2);
  EXPECT_EQ(heap.tenured_blocks(), blocks);
}

TEST_F(FrameCollection, AFullCollectionKeepsWhatTenuredTuplesHoldAtAnyDepth) {
  constexpr std::uint32_t kRows = 100;
  auto make_rows = [&] {
    ListObj* rows = heap.new_list(kRows, kFrame);
    for (std::uint32_t i = 0; i < kRows; ++i) {
      TupleObj* inner = heap.new_tuple(1, kFrame);
      inner->items()[0] = text("deep " + std::to_string(i));
      TupleObj* outer = heap.new_tuple(2, kFrame);
      outer->items()[0] = ref(inner);
      outer->items()[1] = Value::integer(i);
      EXPECT_TRUE(heap.list_push(rows, ref(outer)));
    }
    return ref(rows);
  };
  Value kept = make_rows();
  Value dropped = make_rows();
  // The inner tuples go with their texts, the outer ones a collection later.
  collect({&kept, &dropped});
  collect({&kept, &dropped});
  ASSERT_NE(static_cast<const ListObj*>(dropped.o)->items[0].o->flags & object_flag::tenured, 0);
  const std::uint64_t both = heap.tenured_bytes();
  const std::uint64_t fulls = heap.full_collections();

  // A full collection now: what only the dropped rows held is freed (and
  // poisoned), the texts two tuples down from the kept list stay.
  heap.set_collection_step(1);
  collect({&kept});
  ASSERT_EQ(heap.full_collections(), fulls + 1);
  EXPECT_EQ(heap.tenured_bytes(), both / 2);
  const auto* rows = static_cast<const ListObj*>(kept.o);
  ASSERT_EQ(rows->length, kRows);
  for (std::uint32_t i = 0; i < kRows; ++i) {
    const auto* outer = static_cast<const TupleObj*>(rows->items[i].o);
    const auto* inner = static_cast<const TupleObj*>(outer->items()[0].o);
    EXPECT_EQ(string_of(inner->items()[0]), "deep " + std::to_string(i));
    EXPECT_EQ(outer->items()[1].i, static_cast<std::int64_t>(i));
  }
}

TEST_F(FrameCollection, AKeptListPassesItsTenuredItemsAndStillMovesItsYoungOnes) {
  heap.set_collection_step(std::uint64_t{1} << 30);  // no collection here is a full one
  constexpr std::uint32_t kRows = 300;
  ListObj* rows = heap.new_list(0, kFrame);
  for (std::uint32_t i = 0; i < kRows; ++i) {
    TupleObj* row = heap.new_tuple(1, kFrame);
    row->items()[0] = Value::integer(i);
    ASSERT_TRUE(heap.list_push(rows, ref(row)));
  }
  Value kept = ref(rows);
  collect({&kept});
  // Young items between the tenured rows, each of a kind told apart on its
  // own path: a text, a list, and a tuple that holds a list.
  auto* list = static_cast<ListObj*>(kept.o);
  for (std::uint32_t i = 0; i < kRows; i += 3) {
    ListObj* inner = heap.new_list(0, kFrame);
    ASSERT_TRUE(heap.list_push(inner, text("inner " + std::to_string(i))));
    TupleObj* holder = heap.new_tuple(1, kFrame);
    holder->items()[0] = ref(inner);
    const Value young[] = {text("young " + std::to_string(i)), ref(inner), ref(holder)};
    list->items[i] = young[i % 9 / 3];
  }
  garbage(100);
  for (int round = 0; round < 2; ++round) collect({&kept});

  list = static_cast<ListObj*>(kept.o);
  ASSERT_EQ(list->length, kRows);
  for (std::uint32_t i = 0; i < kRows; ++i) {
    const Object* item = list->items[i].o;
    if (i % 3 != 0) {
      EXPECT_NE(item->flags & object_flag::tenured, 0);
      EXPECT_EQ(static_cast<const TupleObj*>(item)->items()[0].i, static_cast<std::int64_t>(i));
      continue;
    }
    const Value* inner_slot = &list->items[i];
    if (i % 9 == 0) {
      EXPECT_EQ(string_of(*inner_slot), "young " + std::to_string(i));
      continue;
    }
    if (i % 9 == 6) inner_slot = &static_cast<const TupleObj*>(item)->items()[0];
    const auto* inner = static_cast<const ListObj*>(inner_slot->o);
    EXPECT_EQ(inner->flags & object_flag::tenured, 0);
    ASSERT_EQ(inner->length, 1u);
    EXPECT_EQ(string_of(inner->items[0]), "inner " + std::to_string(i));
  }
}

// Runs a source hands out at an address that is no multiple of a block.
struct OffsetRuns {
  static constexpr std::uint64_t kOffset = 4096;
  std::vector<unsigned char*> taken;
  static void* take(void* context, std::uint64_t size, std::uint64_t* granted) {
    auto* self = static_cast<OffsetRuns*>(context);
    auto* memory = static_cast<unsigned char*>(std::aligned_alloc(TenuredSpace::kBlock, size + TenuredSpace::kBlock));
    self->taken.push_back(memory);
    *granted = size;
    return memory + kOffset;
  }
  static void give(void* context, void* memory, std::uint64_t) {
    auto* self = static_cast<OffsetRuns*>(context);
    auto* start = static_cast<unsigned char*>(memory) - kOffset;
    std::erase(self->taken, start);
    std::free(start);
  }
};

TEST(TenuredSpaceAddresses, HoldEveryBlockCutAndNothingBesideThem) {
  OffsetRuns runs;
  const ChunkSource source{&OffsetRuns::take, &OffsetRuns::give, &runs};
  constexpr std::uint64_t kRun = 4 * TenuredSpace::kBlock;
  TenuredSpace space(&source, kRun);
  std::vector<unsigned char*> slots;
  for (int i = 0; i < 1000; ++i) {
    auto* slot = static_cast<unsigned char*>(space.allocate(i % 2 == 0 ? 48 : 144));
    ASSERT_NE(slot, nullptr);
    slots.push_back(slot);
  }
  ASSERT_GT(runs.taken.size(), 2u);
  for (unsigned char* slot : slots) {
    EXPECT_TRUE(space.holds(slot));
    EXPECT_TRUE(space.holds(slot + 47));
  }
  std::vector<unsigned char> elsewhere(64);
  EXPECT_FALSE(space.holds(elsewhere.data()));
  for (unsigned char* start : runs.taken) {
    // The run's bytes before its first whole block are not cut, nor is
    // what lies past its end.
    EXPECT_FALSE(space.holds(start + OffsetRuns::kOffset));
    EXPECT_FALSE(space.holds(start + TenuredSpace::kBlock - 1));
    EXPECT_TRUE(space.holds(start + TenuredSpace::kBlock));
    EXPECT_FALSE(space.holds(start + OffsetRuns::kOffset + kRun));
  }
  space.release_all();
  EXPECT_TRUE(runs.taken.empty());
  EXPECT_FALSE(space.holds(slots.front()));
}

}  // namespace
}  // namespace tavlo_script
