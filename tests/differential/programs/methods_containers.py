# Every method of lists, tuples, dicts and sets, on globals that outlive the
# body and on locals of functions, chained and passed around as bound methods.

items = [5, 3]
items.append(8)
items.extend([1, 9])
items.extend(items)
items.insert(0, "first")
items.insert(-1, "late")
items.insert(100, "end")
items.insert(-100, "start")
print(items, len(items))
print(items.pop(), items.pop(0), items.pop(-2), items.pop(True))
items.remove(8)
print(items, items.index(3), items.index(3, 2), items.index(9, -6, -1), items.count(3), items.count("x"))
numbers = [n for n in items if type(n) == int]
numbers.sort()
print(numbers)
numbers.sort(reverse=True)
print(numbers)
words = ["pear", "fig", "banana", "kiwi", "apple"]
words.sort(key=len)
print(words)
words.sort(key=lambda w: w[-1], reverse=True)
print(words)
words.reverse()
copied = words.copy()
copied.append("plum")
print(words, copied)
copied.clear()
print(copied, len(copied))

point = (3, 4, 3)
print(point.index(4), point.index(3, 1), point.count(3), (1, 2).count(5))

table = {"a": 1, "b": [2]}
print(table.get("a"), table.get("z"), table.get("z", 0), table.setdefault("b", 9), table.setdefault("c", []))
table.setdefault("c", []).append("kept")
table.setdefault("d")
table.update({"a": 10, "e": 5})
table.update([("f", 6), ["g", 7]], h=8)
table.update(i=9)
print(table)
print(list(table.keys()), list(table.values())[:3], list(table.items())[:2])
print(table.pop("a"), table.pop("missing", "default"), table.popitem(), table.popitem())
snapshot = table.copy()
table.clear()
print(table, snapshot)

def count_letters(text):
    counts = {}
    for letter in text:
        counts[letter] = counts.get(letter, 0) + 1
    return counts

letters = count_letters("mississippi")
print(letters, sorted(letters.items(), key=lambda pair: pair[1]))

seen = {1, 2, 3}
seen.add(4)
seen.add(2)
seen.discard(1)
seen.discard(100)
seen.remove(3)
print(seen, seen.pop(), seen)
seen.update([5, 6], (7,))
print(seen, len(seen))
evens = {2, 4, 6, 8}
print(sorted(seen.union(evens, [10])), sorted(seen.intersection(evens)), sorted(seen.difference(evens)))
print(sorted(seen.symmetric_difference(evens)), sorted(evens.intersection([2, 4], (4, 8))))
print(evens.issubset(range(10)), {2}.issubset(evens), evens.issuperset([2, 4]), evens.issuperset([3]))
copy_of_seen = seen.copy()
seen.clear()
print(seen, sorted(copy_of_seen))

# Bound methods as values in locals: called later and passed to builtins.
def squares(count):
    queue = []
    push = queue.append
    for n in range(count):
        push(n * n)
    lookup = {"x": 1, "y": 2}.get
    return queue, list(map(queue.index, [9, 0])), list(map(lookup, ["x", "y", "z"])), sorted(queue, key=queue.index)

print(squares(4))

def drain(stack):
    out = []
    while stack:
        out.append(stack.pop())
    return out

print(drain([1, 2, 3]), drain(list("abc")))
