#pragma once
// The methods of strings and containers, once, in method-number order: a bound
// method carries its number. MethodId and the method names are built from this list.
//
// X(Id, name): MethodId k<Id> is the method `name`.

// clang-format off
#define TAVLO_METHODS(X)                                                                                    \
  X(Append, append) X(Pop, pop) X(Clear, clear) X(Insert, insert) X(Index, index) X(Count, count)           \
  X(Get, get) X(Keys, keys) X(Values, values) X(Remove, remove) X(Sort, sort) X(Extend, extend)             \
  X(Upper, upper) X(Lower, lower) X(Strip, strip) X(Split, split) X(Join, join)                            \
  X(Startswith, startswith) X(Endswith, endswith) X(Replace, replace) X(Reverse, reverse) X(Copy, copy)     \
  X(Items, items) X(Update, update) X(Setdefault, setdefault) X(Popitem, popitem) X(Add, add)              \
  X(Discard, discard) X(Union, union) X(Intersection, intersection) X(Difference, difference)              \
  X(Issubset, issubset) X(Issuperset, issuperset) X(Lstrip, lstrip) X(Rstrip, rstrip) X(Rsplit, rsplit)     \
  X(Splitlines, splitlines) X(Find, find) X(Rfind, rfind) X(Rindex, rindex) X(Isdigit, isdigit)             \
  X(Isalpha, isalpha) X(Isalnum, isalnum) X(Isspace, isspace) X(Isupper, isupper) X(Islower, islower)       \
  X(Isnumeric, isnumeric) X(Isdecimal, isdecimal) X(Zfill, zfill) X(Center, center) X(Ljust, ljust)         \
  X(Rjust, rjust) X(Title, title) X(Capitalize, capitalize) X(Swapcase, swapcase) X(Format, format)         \
  X(Partition, partition) X(Rpartition, rpartition) X(SymmetricDifference, symmetric_difference)
// clang-format on
