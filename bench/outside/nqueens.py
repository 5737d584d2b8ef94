# Adapted from pyperformance's bm_nqueens (https://github.com/python/pyperformance,
# pyperformance/data-files/benchmarks/bm_nqueens/run_benchmark.py), MIT licence:
# copyright the pyperformance authors; see bench/outside/LICENSE-pyperformance.
# Written by Collin Winter; n_queens from http://code.activestate.com/recipes/576647/.
#
# Changes: Tavlo Script has no generators, so each function's yields append
# to a list it returns (the `return` that ended the generator returns that
# list); the pyperf runner and its import are gone; 8 queens are solved once
# and the count and a sum of the solutions printed.


# Pure-Python implementation of itertools.permutations().
def permutations(iterable, r=None):
    """permutations(range(3), 2) --> (0,1) (0,2) (1,0) (1,2) (2,0) (2,1)"""
    found = []
    pool = tuple(iterable)
    n = len(pool)
    if r is None:
        r = n
    indices = list(range(n))
    cycles = list(range(n - r + 1, n + 1))[::-1]
    found.append(tuple(pool[i] for i in indices[:r]))
    while n:
        for i in reversed(range(r)):
            cycles[i] -= 1
            if cycles[i] == 0:
                indices[i:] = indices[i + 1:] + indices[i:i + 1]
                cycles[i] = n - i
            else:
                j = cycles[i]
                indices[i], indices[-j] = indices[-j], indices[i]
                found.append(tuple(pool[i] for i in indices[:r]))
                break
        else:
            return found
    return found


# From http://code.activestate.com/recipes/576647/
def n_queens(queen_count):
    """N-Queens solver.

    Args:
        queen_count: the number of queens to solve for. This is also the
            board size.

    Returns:
        Solutions to the problem. Each looks like
        (3, 8, 2, 1, 4, ..., 6) where each number is the column position for the
        queen, and the index into the tuple indicates the row.
    """
    found = []
    cols = range(queen_count)
    for vec in permutations(cols):
        if (queen_count == len(set(vec[i] + i for i in cols))
                        == len(set(vec[i] - i for i in cols))):
            found.append(vec)
    return found


def main():
    for _ in range(1):
        solutions = list(n_queens(8))
        total = 0
        for vec in solutions:
            for i in range(len(vec)):
                total += vec[i] * (i + 1)
        print(len(solutions), total, solutions[0], solutions[-1])


main()
