# del of names, items and slices; assert statements that hold.
g = [1, 2, 3]
del g
def f():
    local = "kept"
    del local
    return 1
print(f())
xs = [0, 1, 2, 3, 4, 5]
del xs[0], xs[-1]
print(xs)
d = {"a": 1, "b": 2}
del d["a"]
print(d)
assert True
assert [1], "not shown"
assert 1 == 1, "also not shown"
print("asserts passed")
ys = list(range(10))
del ys[::3]
print(ys)
del ys[-2:]
print(ys)
del ys[:]
print(ys, len(ys))
g = "bound again"
print(g)
assert not ys, "ys is empty"
