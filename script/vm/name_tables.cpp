/*
 * Expands the builtin, exception and method lists into tables of their names, in list order, so
 * that an index counted along a list finds the matching text.
 */
#include "script/vm/name_tables.h"

namespace tavlo_script::detail {

#define TAVLO_BUILTIN_TEXT(id, name) #name,
#define TAVLO_EXCEPTION_TEXT(name) #name,
const char* const kBuiltinNames[kBuiltinFunctionCount + kExceptionNameCount + 1] = {
    TAVLO_BUILTIN_FUNCTIONS(TAVLO_BUILTIN_TEXT) TAVLO_EXCEPTION_NAMES(TAVLO_EXCEPTION_TEXT) nullptr};
#undef TAVLO_BUILTIN_TEXT
#undef TAVLO_EXCEPTION_TEXT

#define TAVLO_METHOD_TEXT(id, name) #name,
const char* const kMethodNames[kMethodNameCount] = {TAVLO_METHODS(TAVLO_METHOD_TEXT)};
#undef TAVLO_METHOD_TEXT

}  // namespace tavlo_script::detail
