# Functions: recursion, defaults, keywords and spread calls.


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def fact(n):
    result = 1
    while n > 1:
        result = result * n
        n = n - 1
    return result


def gcd(a, b):
    while b != 0:
        a, b = b, a % b
    return a


def is_even(n):
    if n == 0:
        return True
    return is_odd(n - 1)


def is_odd(n):
    if n == 0:
        return False
    return is_even(n - 1)


def ackermann(m, n):
    if m == 0:
        return n + 1
    if n == 0:
        return ackermann(m - 1, 1)
    return ackermann(m - 1, ackermann(m, n - 1))


def describe(name, greeting="hello", punctuation="!"):
    return greeting + ", " + name + punctuation


def point(x, y=0, z=0):
    return [x, y, z]


def deep(n):
    if n == 0:
        return 0
    return 1 + deep(n - 1)


print(fib(20), fact(20), gcd(1071, 462))
print(is_even(10), is_odd(7), is_even(7))
print(ackermann(2, 3))
print(describe("world"))
print(describe("you", "goodbye"))
print(describe("there", punctuation="?"))
print(describe(punctuation=".", name="all", greeting="hi"))
print(point(1), point(1, 2), point(1, z=3), point(z=5, x=4))
print(point(*[7, 8, 9]))
print(point(*[1], **{"z": 2}))
args = [3, 4]
print(point(*args, z=6))
print(deep(100))
print(fact(20) // 7, -fact(20))
