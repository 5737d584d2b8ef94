/*
 * Exercises the script heap through its makers, lists, dicts, equality, hashing, escape, reference
 * counting, frame resets and shared short texts. Objects live in a frame region that reset_frame
 * empties at once, or are persistent and counted; a release that brings a count to zero queues the
 * object, and free_dying later takes it away. Escape connects the two regions, turning a frame
 * value into a persistent one that survives the reset. Many tests therefore run in the order
 * escape, check, release, free_dying, and then expect a persistent count of zero. A last test
 * gives the heap its own chunk source to record which blocks it asks the host to back for random
 * reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "script/vm/heap.h"
#include "script/vm/heap_check.h"
#include "script/vm/tests/value_builder.h"

namespace tavlo_script {
namespace {

using vm_test::kFrame;
// The counterpart of kFrame for the makers' last argument, where false means the frame region and
// true a counted object.
constexpr bool kPersistent = true;

using vm_test::ref;

// Googletest builds a new fixture for each test, so the heap starts empty and tests can assert
// absolute counts such as persistent_count() == 2.
class HeapTest : public ::testing::Test {
 protected:
  Heap heap{1 << 16};

  Value str(std::string_view text, bool persistent = kFrame) { return ref(heap.new_string(text, persistent)); }

  // Starts from capacity 0 so that the pushes also go through list growth. A push takes over the
  // reference it is given and adds none, so persistent items must arrive with a count the list may
  // keep.
  Value list_of(std::initializer_list<Value> items, bool persistent = kFrame) {
    ListObj* l = heap.new_list(0, persistent);
    for (const Value& v : items) EXPECT_TRUE(heap.list_push(l, v));
    return ref(l);
  }

  // Writes the slots directly, without any counting. That is enough here because the tuple is a
  // frame object and is dropped by the reset, not by release.
  Value tuple_of(std::initializer_list<Value> items) {
    TupleObj* t = heap.new_tuple(static_cast<std::uint32_t>(items.size()), kFrame);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return ref(t);
  }

  // Checks the heap against the roots and expects it sound.
  HeapReport check(std::initializer_list<Value> roots) {
    // A root stands for one reference held by the test. A persistent object whose count is not
    // explained by the roots plus the containers holding it is reported as a problem, so pass the
    // values the test still owns.
    std::vector<Value> list(roots);
    HeapReport report = check_heap(heap, list);
    for (const std::string& p : report.problems) ADD_FAILURE() << p;
    return report;
  }
};

// Walks the entry array, which is in insertion order. A removed entry leaves a hole whose state is
// not 1, so the loop runs to used, not live, and skips the holes.
std::vector<Value> dict_keys(const DictObj* d) {
  std::vector<Value> keys;
  for (std::uint32_t i = 0; i < d->used; ++i) {
    if (d->entries[i].state == 1) keys.push_back(d->entries[i].key);
  }
  return keys;
}

// ---- makers ----

TEST_F(HeapTest, MakersFillHeaderAndFields) {
  // The two escaped bytes are one UTF-8 character: 1 + 2 + 3 gives 6 bytes but 5 code points. The
  // escape ends at the 'l' because that is no hex digit.
  StringObj* s = heap.new_string("h\xC3\xA9llo", kFrame);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, ObjectKind::string);
  EXPECT_EQ(s->length, 6u);
  EXPECT_EQ(s->code_points, 5u);
  EXPECT_EQ(s->data()[6], '\0');
  // The hash depends on the text alone, not on the region, so a frame string can look up a key
  // stored in a persistent dict.
  EXPECT_EQ(string_hash(s), string_hash(heap.new_string("h\xC3\xA9llo", kPersistent)));
  EXPECT_EQ(string_hash(heap.new_string("", kFrame)), 0xcbf29ce484222325ull);
  EXPECT_EQ(string_hash(s), hash_value(Value::object(s)));
  EXPECT_TRUE(s->in_frame());
  // Frame objects start at 0 because they are not counted, whereas a persistent object starts at
  // 1, the reference its maker hands to the caller.
  EXPECT_EQ(s->ref_count, 0u);

  // A step of 0 is asked for and 1 is stored, as checked below.
  RangeObj* r = heap.new_range(1, 10, 0, kPersistent);
  EXPECT_TRUE(r->is_persistent());
  EXPECT_EQ(r->ref_count, 1u);
  EXPECT_EQ(r->step, 1);

  NativeObj* n = heap.new_native(0, kFrame);
  EXPECT_EQ(n->ref.row, -1);
  EXPECT_EQ(n->ref.d, -1);

  EngineObj* e = heap.new_engine_value(7, 12, kFrame);
  EXPECT_EQ(e->data()[11], 0);

  StringObj* constant = heap.new_immortal_string("k");
  EXPECT_TRUE(Heap::is_immortal(ref(constant)));
  EXPECT_FALSE(Heap::is_immortal(ref(s)));

  // The two are the persistent copy of the accented string and the range. Frame objects and the
  // immortal constant are not part of this count.
  EXPECT_EQ(heap.persistent_count(), 2u);
  EXPECT_EQ(heap.counters.frame_bytes_by_kind[static_cast<unsigned>(ObjectKind::native)], sizeof(NativeObj));
  EXPECT_STREQ(object_kind_name(13), "bytes");
  EXPECT_STREQ(object_kind_name(14), "?");
}

// ---- lists ----

TEST_F(HeapTest, ListGrowthKeepsItemsInBothRegions) {
  for (bool persistent : {kFrame, kPersistent}) {
    // Asking for capacity 0 makes the pushes reallocate the items several times, so a growth step
    // that failed to carry the old items over would show in the loop below.
    ListObj* l = heap.new_list(0, persistent);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(heap.list_push(l, Value::integer(i)));
    EXPECT_EQ(l->length, 100u);
    EXPECT_EQ(l->capacity, 128u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(l->items[i].i, i);
    // The items block has to live in the same region as its list: a persistent list with items in
    // the frame arena would lose them at the next reset.
    EXPECT_EQ(heap.frame_arena().contains(l->items), !persistent);
    if (persistent) heap.release(ref(l));
  }
  heap.free_dying();
  EXPECT_EQ(heap.persistent_count(), 0u);
  // A null list is refused with false instead of being dereferenced.
  EXPECT_FALSE(heap.list_push(nullptr, Value{}));
}

// ---- dicts ----

TEST_F(HeapTest, DictGrowsFromFourEntriesAndEightSlots) {
  // Requests for 0 and for 1 entry both get the smallest dict. Four keys fill it, so the fifth
  // insert forces the growth to 12 entries and 32 slots.
  for (std::uint32_t asked : {0u, 1u}) {
    DictObj* d = heap.new_dict(asked, kFrame);
    EXPECT_EQ(d->capacity, 4u);
    EXPECT_EQ(d->table_size, 8u);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(heap.dict_set(d, Value::integer(i), Value::integer(i * 10)));
    EXPECT_EQ(d->capacity, 12u);
    EXPECT_EQ(d->table_size, 32u);
    for (int i = 0; i < 5; ++i) {
      Value out;
      ASSERT_TRUE(Heap::dict_get(d, Value::integer(i), &out));
      EXPECT_EQ(out.i, i * 10);
    }
  }
}

TEST_F(HeapTest, DictKeepsInsertionOrderThroughRemovalAndRebuild) {
  DictObj* d = heap.new_dict(0, kFrame);
  for (const char* k : {"a", "b", "c", "d"}) heap.dict_set(d, str(k), Value::integer(1));
  Value key, value;
  // Removal hands the stored key and value back through the out parameters. Both may be null, as
  // in the call for the absent key below.
  ASSERT_TRUE(heap.dict_remove(d, str("b"), &key, &value));
  EXPECT_EQ(string_of(key), "b");
  EXPECT_FALSE(heap.dict_remove(d, str("b"), nullptr, nullptr));
  heap.dict_set(d, str("b"), Value::integer(2));  // re-added: goes to the end
  heap.dict_set(d, str("e"), Value::integer(3));  // forces a rebuild that drops the hole
  std::vector<std::string> order;
  for (const Value& k : dict_keys(d)) order.emplace_back(string_of(k));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "d", "b", "e"}));
  // live counts the keys present and used counts the entries taken, holes included. Both being 5
  // proves that the hole left by removing "b" is gone.
  EXPECT_EQ(d->live, 5u);
  EXPECT_EQ(d->used, 5u);

  // Clearing empties the dict without retiring it: the old key is no longer found, and the same
  // object accepts new keys.
  heap.dict_clear(d);
  EXPECT_EQ(d->live, 0u);
  EXPECT_FALSE(Heap::dict_get(d, str("a"), nullptr));
  EXPECT_TRUE(heap.dict_set(d, str("a"), Value::integer(1)));
}

// 1 and 1.0 are equal and hash alike, so the second set finds the first entry. It replaces the
// value and leaves the stored key an integer.
TEST_F(HeapTest, DictSetOnExistingKeyKeepsTheFirstKey) {
  DictObj* d = heap.new_dict(0, kFrame);
  heap.dict_set(d, Value::integer(1), str("one"));
  heap.dict_set(d, Value::number(1.0), str("uno"));
  ASSERT_EQ(d->live, 1u);
  EXPECT_TRUE(d->entries[0].key.is_int());
  EXPECT_EQ(string_of(d->entries[0].value), "uno");
}

// Each overwrite brings in a new persistent key and value. The dict must give up the surplus key
// as well as the old value, or the count would climb with every round.
TEST_F(HeapTest, OverwritingPersistentDictKeysLeavesObjectCountFlat) {
  DictObj* d = heap.new_dict(0, kPersistent);
  // ASSERT_TRUE returns from the enclosing function, which must return void. Here that is the
  // lambda, so a failure ends this store and the test carries on.
  auto store = [&](std::string_view k, std::string_view v) {
    // Escape returns a reference owned by the caller and dict_set takes it over, so nothing has to
    // be released here.
    ASSERT_TRUE(heap.dict_set(d, heap.escape(str(k)), heap.escape(str(v))));
  };
  store("score", "0");
  heap.free_dying();
  // Three objects: the dict, its key and its current value. The free_dying before it keeps
  // leftovers from raising the figure.
  std::uint64_t baseline = heap.persistent_count();
  for (int i = 0; i < 200; ++i) {
    store("score", std::to_string(i));
    // Emptying the frame region wipes the strings the copies were made from, so the final read of
    // "199" works only if the dict holds persistent copies.
    heap.reset_frame();
    heap.free_dying();
    EXPECT_EQ(heap.persistent_count(), baseline);
  }
  EXPECT_EQ(string_of(d->entries[0].value), "199");
  check({ref(d)});
}

// ---- equality and hashing ----

TEST_F(HeapTest, ValuesEqualAndHashAgree) {
  struct Case {
    const char* what;
    Value a, b;
    bool equal;
  };
  // d1 and d2 hold the same pairs in a different order, with 1 against 1.0 under "x". d3 differs
  // from d1 in one value.
  DictObj* d1 = heap.new_dict(0, kFrame);
  DictObj* d2 = heap.new_dict(0, kFrame);
  heap.dict_set(d1, str("x"), Value::integer(1));
  heap.dict_set(d1, str("y"), Value::integer(2));
  heap.dict_set(d2, str("y"), Value::integer(2));
  heap.dict_set(d2, str("x"), Value::number(1.0));
  // A set is a DictObj whose values are nil. This one has the same keys as d1, so the comparison
  // with d1 has to come out unequal.
  DictObj* s1 = heap.new_set(0, kFrame);
  heap.dict_set(s1, str("x"), Value{});
  heap.dict_set(s1, str("y"), Value{});
  DictObj* d3 = heap.new_dict(0, kFrame);
  heap.dict_set(d3, str("x"), Value::integer(1));
  heap.dict_set(d3, str("y"), Value::integer(3));
  // Ranges are compared by the numbers they yield: 0 to 3 by 2 and 0 to 4 by 2 both give 0, 2,
  // while 5 to -5 by 3 gives none and so equals any empty range. The vec2 cases equal a tuple of
  // two numbers, int or float.
  const Case cases[] = {
      {"vec2 and int tuple", Value::vec2(3, 4), tuple_of({Value::integer(3), Value::integer(4)}), true},
      {"float tuple and vec2", tuple_of({Value::number(3), Value::number(4)}), Value::vec2(3, 4), true},
      {"vec2 and 3-tuple", Value::vec2(3, 4), tuple_of({Value::integer(3), Value::integer(4), Value::integer(5)}),
       false},
      {"strings", str("abc"), str("abc"), true},
      {"different strings", str("abc"), str("abd"), false},
      {"nested lists", list_of({Value::integer(1), list_of({str("a")})}),
       list_of({Value::boolean(true), list_of({str("a")})}), true},
      {"nested lists differ deep", list_of({list_of({str("a")})}), list_of({list_of({str("b")})}), false},
      {"list and tuple", list_of({Value::integer(1)}), tuple_of({Value::integer(1)}), false},
      {"dicts in any order", ref(d1), ref(d2), true},
      {"dict values differ", ref(d1), ref(d3), false},
      {"set and dict", ref(s1), ref(d1), false},
      {"NaN inside lists", list_of({Value::number(NAN)}), list_of({Value::number(NAN)}), false},
      {"nil and null entity", Value{}, Value::entity(0, 9), true},
      {"ranges of the same numbers", ref(heap.new_range(0, 3, 2, kFrame)), ref(heap.new_range(0, 4, 2, kFrame)), true},
      {"empty ranges", ref(heap.new_range(0, 0, 1, kFrame)), ref(heap.new_range(5, -5, 3, kFrame)), true},
      {"ranges of other numbers", ref(heap.new_range(0, 3, 1, kFrame)), ref(heap.new_range(0, 4, 1, kFrame)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(values_equal(c.a, c.b), c.equal) << c.what;
    // Asked both ways round because the operands may be of different kinds, and the answer must
    // not depend on which one comes first.
    EXPECT_EQ(values_equal(c.b, c.a), c.equal) << c.what;
    // Equal values must hash alike or dict lookups would miss them. Unequal values may collide, so
    // nothing is asserted about their hashes.
    if (c.equal) {
      EXPECT_EQ(hash_value(c.a), hash_value(c.b)) << c.what;
    }
  }
}

TEST_F(HeapTest, EqualityAndHashingOfDeepNestingDoNotRecurse) {
  // A walk that called itself once per level would need 100000 nested calls and could exhaust the
  // native stack.
  const int depth = 100000;
  Value a = Value::integer(7), b = Value::integer(7), ta = Value::integer(1), tb = Value::integer(1);
  for (int i = 0; i < depth; ++i) {
    a = list_of({a});
    b = list_of({b});
    ta = tuple_of({ta});
    tb = tuple_of({tb});
  }
  EXPECT_TRUE(values_equal(a, b));
  EXPECT_TRUE(values_equal(ta, tb));
  EXPECT_EQ(hash_value(ta), hash_value(tb));
  // One more layer around the same content must change the hash, so the nesting depth has to enter
  // into it.
  EXPECT_NE(hash_value(ta), hash_value(tuple_of({tb})));
}

// Meeting the same pair of lists again must neither loop nor settle the answer: with just
// themselves inside they are equal, and the trailing 1 against 2 then makes them unequal. The
// interpreter's == is stricter and raises a RecursionError for two distinct lists of this sort.
TEST_F(HeapTest, SelfContainingListsCompareWithoutLooping) {
  ListObj* a = heap.new_list(0, kFrame);
  ListObj* b = heap.new_list(0, kFrame);
  heap.list_push(a, ref(a));
  heap.list_push(b, ref(b));
  EXPECT_TRUE(values_equal(ref(a), ref(b)));
  heap.list_push(a, Value::integer(1));
  heap.list_push(b, Value::integer(2));
  EXPECT_FALSE(values_equal(ref(a), ref(b)));
}

// ---- escape ----

TEST_F(HeapTest, EscapeCopiesNestedFrameContainersIntoEqualPersistentOnes) {
  DictObj* inner = heap.new_dict(0, kFrame);
  heap.dict_set(inner, str("names"), list_of({str("ada"), str("bob")}));
  heap.dict_set(inner, tuple_of({Value::integer(1), str("k")}), Value::vec2(1, 2));
  DictObj* tags = heap.new_set(0, kFrame);
  heap.dict_set(tags, str("red"), Value{});
  Value original = list_of({ref(inner), ref(tags), Value::number(2.5), ref(heap.new_bytes("\x01\x02", 2, kFrame))});

  Value copy = heap.escape(original);
  ASSERT_TRUE(copy.is_ref());
  EXPECT_NE(copy.o, original.o);
  EXPECT_TRUE(copy.o->is_persistent());
  EXPECT_TRUE(values_equal(copy, original));
  Value found;
  DictObj* inner_copy = as_dict(as_list(copy)->items[0]);
  ASSERT_NE(inner_copy, nullptr);
  // The key looked up is a new frame tuple, so it can match the persistent key by content only,
  // not by address.
  EXPECT_TRUE(Heap::dict_get(inner_copy, tuple_of({Value::integer(1), str("k")}), &found));
  EXPECT_TRUE(as_dict(as_list(copy)->items[1])->is_set());
  // The 15 are the outer list; the dict; "names", its list, "ada" and "bob"; the tuple key, 1 and
  // "k"; the vec2; the set, "red" and its nil value; 2.5; and the bytes.
  EXPECT_EQ(heap.counters.escapes, 15u);  // every value visited, immediates included

  HeapReport report = check({copy});
  // Everything persistent hangs from the copy, so escape left no stray intermediate object behind.
  EXPECT_EQ(report.reachable, report.persistent_objects);

  // The copy no longer depends on the frame region.
  heap.set_poison_frames(true);
  // Poisoning is switched on before the reset, so frame memory is spoiled as it is given up and a
  // pointer left into it could not still read "bob".
  heap.reset_frame();
  EXPECT_EQ(string_of(as_list(as_dict(as_list(copy)->items[0])->entries[0].value)->items[1]), "bob");
  heap.release(copy);
  heap.free_dying();
  EXPECT_EQ(heap.persistent_count(), 0u);
}

TEST_F(HeapTest, EscapeOfDeepNestingNeitherOverflowsNorLeaks) {
  Value v = str("bottom");
  for (int i = 0; i < 100000; ++i) v = list_of({v});
  Value copy = heap.escape(v);
  // 100000 lists and the one string at the bottom.
  EXPECT_EQ(heap.persistent_count(), 100001u);
  check({copy});
  // Releasing the outermost list drops the whole chain, so the freeing too has to cope with 100000
  // levels.
  heap.release(copy);
  heap.free_dying();
  EXPECT_EQ(heap.persistent_count(), 0u);
}

TEST_F(HeapTest, EscapeKeepsSharedContainersSharedAndCopiesStringsPerUse) {
  Value shared = list_of({Value::integer(1)});
  // The same string object is used twice in the list below. Unlike a shared container it is copied
  // for each use, so the two copies differ in address.
  Value word = str("w");
  ListObj* self = heap.new_list(0, kFrame);
  heap.list_push(self, ref(self));
  FunctionObj* f = heap.new_function(3, 1, 1, kFrame);
  f->defaults()[0] = shared;
  f->captures()[0] = ref(f);  // a function that captures itself

  // Positions matter for the checks: 0 and 1 are the shared list, 2 and 3 the string, 4 the list
  // holding itself and 5 the function.
  Value copy = heap.escape(list_of({shared, shared, word, word, ref(self), ref(f)}));
  ListObj* l = as_list(copy);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->items[0].o, l->items[1].o);
  EXPECT_EQ(l->items[0].o->ref_count, 3u);  // twice in the list, once as the default
  EXPECT_NE(l->items[2].o, l->items[3].o);
  ListObj* self_copy = as_list(l->items[4]);
  // The cycle must close on the copy itself; a link back to the frame original would dangle after
  // the reset.
  EXPECT_EQ(self_copy->items[0].o, self_copy);
  FunctionObj* f_copy = as_function(l->items[5]);
  EXPECT_EQ(f_copy->proto, 3u);
  EXPECT_EQ(f_copy->captures()[0].o, f_copy);
  EXPECT_EQ(f_copy->defaults()[0].o, l->items[0].o);
  check({copy});

  // Dropping the outer list leaves the two cycles as garbage the check can see.
  heap.release(copy);
  heap.free_dying();
  HeapReport report = check({});
  EXPECT_EQ(report.reachable, 0u);
  // The three are the list holding itself, the function capturing itself and the shared list. Each
  // of the two cycles keeps its own count above zero, so free_dying cannot take them, while the
  // outer list and both "w" copies are gone.
  EXPECT_EQ(report.unreachable(), 3u);  // the shared list is still held by the function copy
}

TEST_F(HeapTest, EscapedTuplesOfPlainValuesAndOfContainersKeepWhatTheyHold) {
  // Already persistent before the tuple is built, with a count of 1 owned by the test. The escaped
  // tuple adds the second.
  Value lasting = heap.escape(str("kept"));
  Value shared = list_of({Value::integer(1)});
  Value flat = heap.escape(tuple_of({Value::integer(7), str("seven"), lasting, Value::number(0.5)}));
  Value nested = heap.escape(tuple_of({shared, shared, str("x")}));

  const TupleObj* f = as_tuple(flat);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is_persistent());
  EXPECT_TRUE(f->items()[1].o->is_persistent());
  EXPECT_EQ(f->items()[2].o, lasting.o);  // already lasting: held, not copied
  EXPECT_EQ(lasting.o->ref_count, 2u);
  EXPECT_TRUE(values_equal(flat, tuple_of({Value::integer(7), str("seven"), str("kept"), Value::number(0.5)})));
  const TupleObj* n = as_tuple(nested);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->items()[0].o, n->items()[1].o);  // one list, reached twice, copied once
  EXPECT_TRUE(n->items()[0].o->is_persistent());
  // The lasting string has to be among the roots: its count of 2 is one for the tuple and one for
  // the test.
  check({flat, nested, lasting});
}

TEST_F(HeapTest, LastingBlocksFreedAtTheEndOfATickComeBackWhole) {
  // Tuples of every size a kept block serves, and one past them, stored and
  // dropped tick after tick: each new one must read as made, nothing of the old.
  for (std::uint32_t round = 0; round < 3; ++round) {
    std::vector<Value> kept;
    for (std::uint32_t count = 0; count <= 16; ++count) {
      TupleObj* t = heap.new_tuple(count, kFrame);
      for (std::uint32_t i = 0; i < count; ++i) {
        // Text length and integers both depend on the round, so contents left over from an earlier
        // round would not compare equal. Slot 4 reads 4, then 104, then 204.
        t->items()[i] = i % 2 ? str(std::string(count + round, 'a')) : Value::integer(round * 100 + i);
      }
      Value copy = heap.escape(ref(t));
      ASSERT_TRUE(copy.is_ref());
      ASSERT_TRUE(values_equal(copy, ref(t))) << "count " << count << " round " << round;
      kept.push_back(copy);
    }
    for (std::uint32_t count = 0; count <= 16; ++count) {
      ListObj* l = heap.new_list(count, kPersistent);
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->length, 0u);
      kept.push_back(ref(l));
    }
    HeapReport report = check_heap(heap, kept);
    // Googletest evaluates the streamed message just when the expectation fails, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(report.unreachable(), 0u);
    for (const Value& v : kept) heap.release(v);
    // Freeing at the end of the round gives the next round released blocks to draw on, which is
    // the reuse being tested.
    heap.free_dying();
    heap.reset_frame();
    EXPECT_EQ(heap.persistent_count(), 0u);
  }
}

TEST_F(HeapTest, EscapeOfNonCopyableAndAlreadyLongLivedValues) {
  // Iterators and bound methods cannot outlive the frame, so they escape to nil instead of being
  // copied.
  EXPECT_TRUE(heap.escape(ref(heap.new_iterator(list_of({}), kFrame))).is_nil());
  EXPECT_TRUE(heap.escape(ref(heap.new_method(str("a"), 0, kFrame))).is_nil());
  EXPECT_TRUE(heap.escape(Value::integer(5)).is_int());

  StringObj* constant = heap.new_immortal_string("const");
  // An immortal object is returned as it is and its count stays 0.
  EXPECT_EQ(heap.escape(ref(constant)).o, constant);
  EXPECT_EQ(constant->ref_count, 0u);

  Value kept = str("kept", kPersistent);
  // A persistent value is not copied: escape returns the same object with one more reference,
  // which the caller then owns.
  EXPECT_EQ(heap.escape(kept).o, kept.o);
  EXPECT_EQ(kept.o->ref_count, 2u);

  // Inside a container, what cannot be copied becomes nil in its slot and the rest still goes
  // through, here adding a third reference to kept.
  Value copy = heap.escape(list_of({ref(heap.new_iterator(Value{}, kFrame)), kept}));
  EXPECT_TRUE(as_list(copy)->items[0].is_nil());
  EXPECT_EQ(kept.o->ref_count, 3u);
}

TEST_F(HeapTest, EscapeCopiesLeafObjectsFieldByField) {
  NativeObj* n = heap.new_native(2, kFrame);
  n->ref.row = 40;
  n->ref.c = 7;
  ComponentObj* c = heap.new_component(EntityId{3, 4}, 5, kFrame);
  c->dynamic = 1;
  c->name = 9;
  EngineObj* e = heap.new_engine_value(11, 8, kFrame);
  e->data()[7] = 0xAB;
  // The step is a frame string on purpose: a slice copied bit by bit would keep pointing into the
  // frame region.
  SliceObj* s = heap.new_slice(Value::integer(1), Value{}, str("odd"), kFrame);

  auto* nc = static_cast<NativeObj*>(heap.escape(ref(n)).o);
  EXPECT_EQ(nc->ref.row, 40);
  EXPECT_EQ(nc->ref.c, 7);
  // This field was never set above, so the copy has to carry over the maker's -1 as well.
  EXPECT_EQ(nc->ref.a, -1);
  auto* cc = static_cast<ComponentObj*>(heap.escape(ref(c)).o);
  EXPECT_EQ(cc->entity.generation, 4u);
  EXPECT_EQ(cc->dynamic, 1);
  EXPECT_EQ(cc->name, 9u);
  auto* ec = static_cast<EngineObj*>(heap.escape(ref(e)).o);
  EXPECT_EQ(ec->type, 11);
  EXPECT_EQ(ec->data()[7], 0xAB);
  auto* sc = static_cast<SliceObj*>(heap.escape(ref(s)).o);
  EXPECT_EQ(sc->start.i, 1);
  EXPECT_TRUE(sc->step.o->is_persistent());
  EXPECT_EQ(string_of(sc->step), "odd");
  for (Object* o : {static_cast<Object*>(nc), static_cast<Object*>(cc), static_cast<Object*>(ec),
                    static_cast<Object*>(sc)}) {
    EXPECT_TRUE(o->is_persistent());
  }
}

// ---- counting ----

TEST_F(HeapTest, ReleaseQueuesOnceAndRetainBeforeFreeingSaves) {
  Value a = str("a", kPersistent);
  Value b = str("b", kPersistent);
  heap.release(a);
  // The first release brings the count to 0 and queues the object. The second must not queue it
  // again, or it would be freed twice.
  heap.release(a);
  EXPECT_EQ(heap.dying_count(), 1u);
  heap.release(b);
  // The object is already queued when its count goes back to 1, so free_dying has to look at the
  // count again before freeing what it finds in the queue.
  heap.retain(b);
  heap.free_dying();
  EXPECT_EQ(heap.persistent_count(), 1u);
  EXPECT_EQ(string_of(b), "b");
  EXPECT_EQ(b.o->ref_count, 1u);
  check({b});

  heap.release(str("frame"));  // frame and immortal objects ignore counting
  heap.release(ref(heap.new_immortal_string("c")));
  EXPECT_EQ(heap.dying_count(), 0u);
}

TEST_F(HeapTest, FreeDyingFreesExactlyWhatBecameUnreachable) {
  Value shared = heap.escape(list_of({str("s")}));
  Value a = heap.escape(list_of({shared, str("only a")}));
  Value b = heap.escape(tuple_of({shared, Value::integer(1)}));
  // Gives up the test's own reference. The two containers still hold the list, so free_dying must
  // leave it alone.
  heap.release(shared);  // now held by a and b only
  heap.free_dying();
  // The shared list and its "s", a and its "only a", and b.
  EXPECT_EQ(heap.persistent_count(), 5u);
  check({a, b});

  heap.release(a);
  HeapReport before = check({b});
  // Release alone frees nothing: a has a count of 0 but stays on the heap until free_dying,
  // together with the string that it alone holds.
  EXPECT_EQ(before.unreachable(), 2u);  // a and its own string
  heap.free_dying();
  HeapReport after = check({b});
  EXPECT_EQ(after.persistent_objects, before.persistent_objects - 2);
  EXPECT_EQ(after.unreachable(), 0u);
  EXPECT_EQ(string_of(as_list(as_tuple(b)->items()[0])->items[0]), "s");
}

// ---- the frame region ----

TEST_F(HeapTest, FrameBudgetMakesMakersFailUntilReset) {
  heap.set_frame_budget(4096);
  int made = 0;
  while (heap.new_string(std::string(100, 'x'), kFrame)) ++made;
  EXPECT_GT(made, 10);
  // Each string needs at least 100 bytes and 4096 / 100 is 40, so 41 cannot fit. The lower bound
  // leaves room for headers without fixing their size.
  EXPECT_LT(made, 41);
  EXPECT_EQ(heap.new_tuple(100, kFrame), nullptr);
  EXPECT_NE(heap.new_tuple(100, kPersistent), nullptr);  // the budget is the frame region's only
  // Room for a list's header but not its items makes no list, and costs nothing.
  heap.reset_frame();
  heap.set_frame_budget(256);
  EXPECT_EQ(heap.new_list(100, kFrame), nullptr);
  // A maker that fails halfway has to give back the header it had already taken, or repeated
  // failures would eat up the budget.
  EXPECT_EQ(heap.frame_bytes_in_use(), 0u);
  EXPECT_NE(heap.new_list(4, kFrame), nullptr);
  heap.reset_frame();
  EXPECT_NE(heap.new_string("again", kFrame), nullptr);
}

TEST_F(HeapTest, CheckReportsCountsThatDisagreeAndFramePointers) {
  ListObj* l = heap.new_list(0, kPersistent);
  // Pushing without escape plants a frame pointer in a persistent list, which the next reset would
  // leave dangling. The check must report it.
  heap.list_push(l, str("frame"));
  std::vector<Value> roots{ref(l)};
  HeapReport report = check_heap(heap, roots);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("frame region"), std::string::npos);

  // A plain write into the slot: the old frame string needs no release, and the new string's first
  // count becomes the list's. The retain that follows has no holder, hence 2 counted but 1 found.
  l->items[0] = str("kept", kPersistent);
  heap.retain(l->items[0]);  // one count too many
  report = check_heap(heap, roots);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("count 2 but 1"), std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. The nested #if keeps a
// preprocessor without __has_feature from having to parse the call.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(HeapTest, PoisonedFrameRegionExposesStaleReferences) {
  heap.set_poison_frames(true);
  StringObj* stale = heap.new_string("gone", kFrame);
  heap.reset_frame();
  // The volatile read cannot be optimized away, so the load from released memory does take place,
  // either trapping or returning the fill pattern.
  auto read = [&] { return static_cast<volatile std::uint32_t*>(&stale->length)[0]; };
  if (kAddressSanitizer) {
    EXPECT_DEATH(read(), "use-after-poison");
  } else {
    // Without the sanitizer the released memory is filled with the byte 0xDB, so a four-byte
    // length reads as that byte four times over.
    EXPECT_EQ(read(), 0xDBDBDBDBu);
  }
  // Fresh frame objects in the same memory are usable again.
  StringObj* fresh = heap.new_string("new", kFrame);
  EXPECT_EQ(string_of(ref(fresh)), "new");
}

TEST_F(HeapTest, ShortTextsCutFromOthersShareOneStringUntilTheTableIsFull) {
  StringObj* word = heap.new_piece_text("knight");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(heap.new_piece_text("knight"), word);
  EXPECT_TRUE(word->is_immortal());
  // Its dict hash is the one every string of that text has.
  EXPECT_EQ(string_hash(word), string_hash(heap.new_string("knight", false)));
  EXPECT_EQ(word->code_points, 6u);
  // The whole text has to match; sharing a prefix is not enough.
  EXPECT_NE(heap.new_piece_text("knights"), word);
  // A shared word stored in a lasting container stays itself: nothing is copied or counted.
  EXPECT_EQ(heap.escape(ref(word)).o, word);
  EXPECT_EQ(heap.persistent_count(), 0u);
  // One character is the shared character; a long text is the caller's own frame string.
  EXPECT_EQ(heap.new_piece_text("a"), heap.character_string('a'));
  // One past the limit is the shortest text that is too long to share. The text of exactly
  // kSharedTextLength below is still shared.
  const std::string long_text(Heap::kSharedTextLength + 1, 'x');
  StringObj* own = heap.new_piece_text(long_text);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->in_frame());
  // shared_text answers null when it cannot share, whereas new_piece_text falls back to a frame
  // string of the caller's own.
  EXPECT_EQ(heap.shared_text(long_text), nullptr);
  EXPECT_EQ(heap.shared_text(std::string(Heap::kSharedTextLength, 'x'))->length, Heap::kSharedTextLength);
  // Non-ASCII text counts its code points.
  EXPECT_EQ(heap.new_piece_text("h\xc3\xa9")->code_points, 2u);

  // A constant becomes the shared string of its text, unless the text has one.
  StringObj* constant = heap.new_immortal_string("dragon");
  // Registers the constant object itself, so later pieces with that text return this very pointer.
  // The first one registered stays, as the second "dragon" shows.
  heap.share_text(constant);
  EXPECT_EQ(heap.new_piece_text("dragon"), constant);
  StringObj* second = heap.new_immortal_string("dragon");
  heap.share_text(second);
  EXPECT_EQ(heap.new_piece_text("dragon"), constant);

  // A full table still finds what it holds; new texts are frame strings.
  for (std::uint32_t n = 0; heap.shared_text_count() < Heap::kSharedTextLimit; ++n) {
    // The loop watches the table's own count because earlier lines have already put words into it.
    // A null before the limit is reached ends the test.
    ASSERT_NE(heap.shared_text("w" + std::to_string(n)), nullptr);
  }
  EXPECT_EQ(heap.shared_text("unseen word"), nullptr);
  EXPECT_EQ(heap.shared_text("knight"), word);
  EXPECT_EQ(heap.shared_text("w17"), heap.shared_text("w17"));
  EXPECT_TRUE(check({ref(word)}).ok());
}

TEST_F(HeapTest, PiecesRarelyMetAgainPauseTheSharing) {
  // Keeps the pointer of the shared string, to be compared with before, during and after the
  // pause.
  StringObj* word = heap.new_piece_text("knight");
  // Words met again and again keep being shared.
  for (std::uint32_t n = 0; n < 4 * Heap::kSharedWindow; ++n) ASSERT_EQ(heap.new_piece_text("knight"), word);
  EXPECT_FALSE(heap.sharing_paused());
  // A window of numbered names, each met once, pauses it: pieces are then the
  // caller's own frame strings, the shared word's text included.
  for (std::uint32_t n = 0; n < Heap::kSharedWindow && !heap.sharing_paused(); ++n) {
    // Each name is new, so no lookup finds an earlier one. The loop stops as soon as sharing
    // pauses, so as not to use up part of the pause.
    heap.new_piece_text("unit_" + std::to_string(n));
  }
  ASSERT_TRUE(heap.sharing_paused());
  StringObj* own = heap.new_piece_text("knight");
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->in_frame());
  EXPECT_EQ(string_of(ref(own)), "knight");
  // After the pause the words are looked up again.
  for (std::uint32_t n = 1; n < Heap::kSharedPause; ++n) heap.new_piece_text("pause " + std::to_string(n % 10));
  // The pause is measured in pieces, not time. The "knight" made during it was the first, which is
  // why the loop above starts at 1 to reach kSharedPause.
  EXPECT_FALSE(heap.sharing_paused());
  // The table outlives the pause: the word gets its earlier shared string back, not a second one.
  EXPECT_EQ(heap.new_piece_text("knight"), word);
}

}  // namespace
}  // namespace tavlo_script

namespace tavlo_script {
namespace {

// What the host was told of: the blocks a heap asked it to back for random reads.
struct AdvisedBlocks {
  // Address and size of the blocks, in the order the heap asked, so back() is the latest request.
  std::vector<std::pair<const void*, std::uint64_t>> blocks;
};

// The callbacks capture nothing and reach the record through the context pointer, so told must
// outlive any heap that uses this source.
ChunkSource advising_source(AdvisedBlocks& told) {
  return ChunkSource{
      [](void*, std::uint64_t size, std::uint64_t* granted) {
        *granted = size;
        return std::malloc(static_cast<std::size_t>(size));
      },
      [](void*, void* memory, std::uint64_t) { std::free(memory); },
      &told,
      [](void* context, void* memory, std::uint64_t size) {
        static_cast<AdvisedBlocks*>(context)->blocks.emplace_back(memory, size);
      }};
}

// A memo grown past the advice size is advised once its block is that large,
// never before, and a frame dict never; the advice changes none of its entries.
TEST(HeapAdvice, OnlyLargeLastingDictsAreAdvisedAndKeepTheirEntries) {
  // Declared ahead of the heap, the record and the source are destroyed after it, and the heap is
  // handed pointers to them.
  AdvisedBlocks told;
  const ChunkSource source = advising_source(told);
  Heap heap(1 << 16, Heap::kDefaultFrameBudget, &source);
  DictObj* frame = heap.new_dict(0, false);
  DictObj* memo = heap.new_dict(0, true);
  for (std::int64_t i = 0; i < 2000; ++i) {
    ASSERT_TRUE(heap.dict_set(frame, Value::integer(i), Value::integer(i)));
    ASSERT_TRUE(heap.dict_set(memo, Value::integer(i), Value::integer(i)));
  }
  // At 2000 entries neither dict has a block large enough, so the persistent one is not advised
  // yet either.
  EXPECT_TRUE(told.blocks.empty());
  constexpr std::int64_t kKeys = 300000;
  // Values switch from i to 3 * i here, so the final loop can tell the early entries from the
  // later ones after all the rebuilds.
  for (std::int64_t i = 2000; i < kKeys; ++i) ASSERT_TRUE(heap.dict_set(memo, Value::integer(i), Value::integer(3 * i)));
  ASSERT_FALSE(told.blocks.empty());
  for (const auto& [memory, size] : told.blocks) EXPECT_GE(size, kRandomBlockAdvice);
  // The last advice is of the block the memo holds now, entries and table both.
  EXPECT_EQ(told.blocks.back().first, static_cast<const void*>(memo->entries));
  // One block holds the entries first and then the table with 4 bytes per slot. The size may be
  // larger, as the heap is free to round it up.
  EXPECT_GE(told.blocks.back().second, std::uint64_t{memo->capacity} * sizeof(DictEntry) + std::uint64_t{memo->table_size} * 4);
  for (std::int64_t i = 0; i < kKeys; ++i) {
    Value out;
    ASSERT_TRUE(Heap::dict_get(memo, Value::integer(i), &out)) << i;
    // Key 1999 must still give 1999 and key 2000 gives 6000, so entries from before and after the
    // first advice are both intact.
    EXPECT_EQ(out.i, i < 2000 ? i : 3 * i);
  }
  EXPECT_FALSE(Heap::dict_get(memo, Value::integer(kKeys), nullptr));
  heap.release(Value::object(memo));
  heap.free_dying();
}

}  // namespace
}  // namespace tavlo_script
