# Nested functions, captured values and lambdas.


def make_adder(n):
    def add(x):
        return x + n
    return add


def make_counter():
    counts = [0]

    def tick():
        counts[0] = counts[0] + 1
        return counts[0]
    return tick


def outer():
    label = "first"

    def show():
        return label
    label = "second"
    return show()


def apply(f, value):
    return f(value)


def compose(f, g):
    return lambda x: f(g(x))


def local_recursion(n):
    def down(k):
        if k == 0:
            return "done"
        return down(k - 1)
    return down(n)


add5 = make_adder(5)
add10 = make_adder(10)
print(add5(1), add10(1), add5(add10(0)))
tick = make_counter()
tick()
tick()
print(tick())
other = make_counter()
print(other(), tick())
print(outer())
print(apply(lambda v: v * 3, 7))
square_then_negate = compose(lambda x: -x, lambda x: x * x)
print(square_then_negate(9))
print(local_recursion(50))
scale = 2.5
print((lambda x, y=4: x * y * scale)(2))
