# Adapted from pyperformance's bm_spectral_norm (https://github.com/python/pyperformance,
# pyperformance/data-files/benchmarks/bm_spectral_norm/run_benchmark.py), MIT licence:
# copyright the pyperformance authors; see bench/outside/LICENSE-pyperformance.
# Originally a program of the Computer Language Benchmarks Game, contributed by
# Sebastien Loisel, fixed by Isaac Gouy, sped up by Josh Goldfoot and by Simon
# Descarpentries, concurrency by Jason Stitt.
#
# Changes: the pyperf runner and its import are gone; the loop of
# bench_spectral_norm runs once from a main() and prints the norm
# (the square root of vBv / vv, as the Benchmarks Game's program does)
# instead of timing itself. The functions are as they were.

DEFAULT_N = 130


def eval_A(i, j):
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def eval_times_u(func, u):
    return [func((i, u)) for i in range(len(list(u)))]


def eval_AtA_times_u(u):
    return eval_times_u(part_At_times_u, eval_times_u(part_A_times_u, u))


def part_A_times_u(i_u):
    i, u = i_u
    partial_sum = 0
    for j, u_j in enumerate(u):
        partial_sum += eval_A(i, j) * u_j
    return partial_sum


def part_At_times_u(i_u):
    i, u = i_u
    partial_sum = 0
    for j, u_j in enumerate(u):
        partial_sum += eval_A(j, i) * u_j
    return partial_sum


def main():
    for _ in range(1):
        u = [1] * DEFAULT_N

        for dummy in range(10):
            v = eval_AtA_times_u(u)
            u = eval_AtA_times_u(v)

        vBv = vv = 0

        for ue, ve in zip(u, v):
            vBv += ue * ve
            vv += ve * ve

        print("%.9f" % ((vBv / vv) ** 0.5))


main()
