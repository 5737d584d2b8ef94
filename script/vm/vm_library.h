#pragma once
// What the VM's own files share beyond vm.h: the builtins, the methods, the
// instruction families and the VM's other files include this one in its place (it
// brings vm.h and the small helpers of library.h along); a host never does.

#include "script/vm/library.h"
#include "script/vm/vm.h"

namespace tavlo_script {

namespace detail {

// The next value of an iterator; false at its end. A source that cannot be
// iterated sets the flag and gives false.
bool advance_iterator(Heap& heap, IteratorObj* iterator, Value* out, bool* not_iterable);
// After advance_iterator gave false: whether items were left that the frame
// region had no room to make (a text's next character, a pair of keys and
// values), which is no end of the iteration.
bool iterator_lacked_room(const IteratorObj& iterator);

}  // namespace detail

}  // namespace tavlo_script
