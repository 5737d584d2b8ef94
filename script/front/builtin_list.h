#pragma once
// The builtins every module sees, once, in builtin id order: the functions, then
// the exception names. The front end's name table, the VM's builtin ids and names
// and its call table are all built from these lists.
//
// TAVLO_BUILTIN_FUNCTIONS: X(id, name) — `name` is the script's name; `id` the C++
// name of its builtin id, which differs only where the name is a C++ keyword.
// TAVLO_EXCEPTION_NAMES: X(name).

// clang-format off
#define TAVLO_BUILTIN_FUNCTIONS(X)                                                                        \
  X(print, print) X(len, len) X(range, range) X(abs, abs) X(min, min) X(max, max) X(int_, int)            \
  X(float_, float) X(str, str) X(bool_, bool) X(sum, sum) X(list, list) X(sorted, sorted)                 \
  X(enumerate, enumerate) X(zip, zip) X(isinstance, isinstance) X(round, round) X(reversed, reversed)     \
  X(any, any) X(all, all) X(repr, repr) X(tuple, tuple) X(ord, ord) X(chr, chr) X(hex, hex)               \
  X(dict, dict) X(next, next) X(set, set) X(type, type) X(hasattr, hasattr) X(getattr, getattr)           \
  X(callable, callable) X(divmod, divmod) X(pow, pow) X(bin, bin) X(oct, oct) X(map, map)                 \
  X(filter, filter) X(iter, iter) X(format, format)

#define TAVLO_EXCEPTION_NAMES(X)                                                                          \
  X(Exception) X(ValueError) X(TypeError) X(NameError) X(IndexError) X(KeyError) X(AttributeError)        \
  X(ZeroDivisionError) X(RuntimeError) X(MemoryError) X(StopIteration) X(OverflowError)                  \
  X(AssertionError) X(RecursionError) X(NotImplementedError)
// clang-format on
