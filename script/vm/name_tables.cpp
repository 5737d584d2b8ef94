#include "script/vm/name_tables.h"

namespace tavlo_script::detail {

const char* const kBuiltinNames[kBuiltinFunctionCount + kExceptionNameCount + 1] = {
    "print", "len", "range", "abs", "min", "max", "int", "float", "str", "bool", "sum", "list", "sorted",
    "enumerate", "zip", "isinstance", "round", "reversed", "any", "all", "repr", "tuple", "ord", "chr", "hex",
    "dict", "next", "set", "type", "hasattr", "getattr", "callable", "divmod", "pow", "bin", "oct", "map",
    "filter", "iter", "format",
    // exception names
    "Exception", "ValueError", "TypeError", "NameError", "IndexError", "KeyError", "AttributeError",
    "ZeroDivisionError", "RuntimeError", "MemoryError", "StopIteration", "OverflowError", "AssertionError",
    "RecursionError", "NotImplementedError",
    nullptr};

const char* const kMethodNames[kMethodNameCount] = {
    "append", "pop", "clear", "insert", "index", "count", "get", "keys", "values", "remove", "sort", "extend",
    "upper", "lower", "strip", "split", "join", "startswith", "endswith", "replace", "reverse", "copy", "items",
    "update", "setdefault", "popitem", "add", "discard", "union", "intersection", "difference", "issubset",
    "issuperset", "lstrip", "rstrip", "rsplit", "splitlines", "find", "rfind", "rindex", "isdigit", "isalpha",
    "isalnum", "isspace", "isupper", "islower", "isnumeric", "isdecimal", "zfill", "center", "ljust", "rjust",
    "title", "capitalize", "swapcase", "format", "partition", "rpartition", "symmetric_difference"};

}  // namespace tavlo_script::detail
