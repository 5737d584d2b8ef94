"""Functions: parameters, defaults, annotations, nesting and closures."""

counter = 0


def bump(amount=1):
    """Adds to the module's counter."""
    global counter
    counter += amount
    return counter


def lerp(a: float, b: float, t: float = 0.5) -> float:
    return a + (b - a) * t


def make_scaler(factor):
    def scale(value):
        return value * factor
    return scale


def describe(name, loud=None):
    pass


def nothing():
    return


double = make_scaler(2)
square = lambda n: n * n
add = lambda a, b=1: a + b
pick = lambda: None
result = lerp(0, 10, t=0.25)
values = list(map(lambda v: v + 1, [1, 2, 3]))
options = {"a": 1}
settings = dict(**options, extra=True)
points = sorted([(1, 2), (0, 5)], key=lambda p: p[1])
bump(); bump(amount=3)
