# The builtins that build, consume, order and inspect sequences.

def twice(x):
    return [x, x]

def size(x):
    return len(x)

words = ["pear", "fig", "banana", "kiwi"]
numbers = [5, -3, 8, 0, -1]

print(len("héllo"), len(range(10, 0, -3)), len((1, 2)), len({1: 2}), len({1, 2, 1}), len([]))
print(list(range(5)), list(range(2, 8, 2)), list(range(5, 0, -2)), list(range(0)), list(range(True, 3)))
print(list("héj"), list({1: "a", 2: "b"}), list((1, 2)), list())
print(tuple([1, 2]), tuple(), tuple("ab"), set([1, 2, 1, 1.0, True]), set())
print(dict(), dict([(1, 2), "ab"]), dict([(1, 2), (1, 3)]), dict({1: 2}, a=3), dict(a=1))
def step_through(items):
    # An iterator lives in a local: one stored where it outlives the tick would not survive.
    it = iter(items)
    print(next(it), next(it, 0), next(it, 0), next(iter([]), 5), iter(it) is it)

step_through([7, 8])
print(list(enumerate(["a", "b"], 1)), list(enumerate(["a", "b"], start=-1)), list(enumerate("ab")))
print(list(zip([1, 2, 3], "ab")), list(zip()), list(zip([1], [2], [3])))
print(list(reversed([1, 2, 3])), list(reversed({1: "a", 2: "b"})), list(reversed("ab")))
print(list(reversed((1, "b", 3.5))), list(reversed(range(10, 0, -3))), list(reversed(range(-5, 5, 2))), list(reversed(range(0))), list(reversed([])))
row = [3, [4], "x"]
copied = list(row)
copied.append(9)
print(row, copied, tuple(row), tuple(()), sorted(set((2, 1, 2, 1.0))), len(set([7, 7])), set([]), list((5,)))
print(all([]), any([]), any([0, "", 1]), any([0, "", None]), all([1, "a", []]), all([1, "a"]))
print(list(map(abs, numbers)), list(map(pow, [2, 3], [3, 2, 1])), list(map(twice, [1, 2])), list(map(5, [])))
print(list(filter(None, [0, 1, "", "a", []])), list(filter(abs, numbers)), list(filter(size, ["", "ab"])))
print(list(filter(lambda w: len(w) > 3, words)), list(map(lambda a, b: a * b, [1, 2, 3], [4, 5])))
print(min(3, 1.0, True), max(2, 2.0), max(True, 1), min(numbers), max(numbers), max("abc"))
print(min([], default=0), max([], default=None), min([3, 1, 2], key=None), max(words, key=len))
print(min(-3, 1, key=abs), max([-3, 1, 3], key=abs), min([(2, "a"), (1, "b")]), max(words, key=size))
print(min(words, key=lambda w: w[-1]), max(range(10), key=lambda n: n % 4))
print(sum([1, 2.5]), sum([], 2.0), sum([True, True]), sum([1, 2], 10), sum([1, 2], start=10), sum(range(101)))
print(sum([[1], [2]], []), sum([[2]], [1]), sum([1e308, 1e308, -1e308]), sum([], []))
print(sorted([3, 1, 2]), sorted([3, 1, 2], reverse=True), sorted("bca"), sorted({3: 0, 1: 0}))
print(sorted(words), sorted(words, key=len), sorted(words, key=len, reverse=True), sorted(numbers, key=abs))
print(sorted([1.5, 1, True]), sorted(["b", "a", "c"], key=len, reverse=True))
print(type(3) == int, type(True) == bool, type(1.5) == float, type("") == str, type([]) == list)
print(type(()) == tuple, type({}) == dict, type(set()) == set, type(range(1)) == range)
print(type(3), type(None), type(len), type(twice))
print(isinstance(True, int), isinstance(1, bool), isinstance(1.0, (int, float)), isinstance("a", (int, (list, str))))
print(isinstance({}, dict), isinstance(set(), dict), isinstance(set(), set), isinstance([], ()))
print(callable(len), callable(5), callable(None), callable(twice), callable("x".upper), callable(lambda: 0))
print(getattr(len, "__name__"), getattr(5, "nope", 0), hasattr("x", "upper"), hasattr("x", "nope"))
print(1, 2, sep=None)
print("a", "b", sep=", ", end="!\n")
print("no line feed", end="")
print(" until now")
