// The two number buffers, written once over their item type: float items live in
// the C heap (failures raise "FloatBuffer ... failed"), integer items in the
// interpreter's (failures raise its own MemoryError).
#include "shells/player/python/number_buffers.h"

#include <cstdlib>
#include <string>

#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

namespace {

// Used when a script asks for zero or fewer items. Capacity must never be 0, because append grows
// by doubling and 0 would stay 0.
constexpr std::uint32_t kDefaultCapacity = 16;
// A buffer never holds more items than this: doubling past it fails.
constexpr std::uint64_t kMostItems = std::uint64_t{1} << 31;

// Goes up with a successful allocate and down with the release of a non-null block. Growing leaves
// it alone, since the old array is replaced by one new one.
std::size_t liveFloatArrays = 0;

// Holds what differs between the two buffers; the templates below reach the heap, the errors and
// the item conversions only through these static members. IntItems must offer the same set.
struct FloatItems {
  using Item = float;
  static constexpr const char* kName = "FloatBuffer";
  static void* allocate(std::size_t bytes) {
    void* block = std::malloc(bytes);
    if (block) ++liveFloatArrays;
    return block;
  }
  static void* reallocate(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
  static void release(void* block) {
    // A Buffer that was moved from, or whose allocation failed, holds null. Returning early keeps
    // the live count from dropping for an array that was never counted.
    if (!block) return;
    std::free(block);
    --liveFloatArrays;
  }
  static void allocationFailed() { PyErr_SetString(PyExc_MemoryError, "FloatBuffer alloc failed"); }
  static void growthFailed() { PyErr_SetString(PyExc_MemoryError, "FloatBuffer realloc failed"); }
  static bool convert(PyObject* value, float* item) { return python_binding::float32Argument(value, item); }
  static PyObject* read(float item) { return python_binding::float32Result(item).release(); }
};

struct IntItems {
  using Item = std::int32_t;
  static constexpr const char* kName = "IntBuffer";
  static void* allocate(std::size_t bytes) { return PyMem_Malloc(bytes); }
  static void* reallocate(void* block, std::size_t bytes) { return PyMem_Realloc(block, bytes); }
  // PyMem_Free accepts null, and no count is kept here, so this needs no check of its own.
  static void release(void* block) { PyMem_Free(block); }
  static void allocationFailed() { PyErr_NoMemory(); }
  static void growthFailed() { PyErr_NoMemory(); }
  // Values keep their low 32 bits, so 4294967301 is stored as 5 and 2147483648 as -2147483648.
  static bool convert(PyObject* value, std::int32_t* item) { return python_binding::low32Argument(value, item); }
  static PyObject* read(std::int32_t item) { return PyLong_FromLong(item); }
};

// Sole owner of the item array. Once makeBuffer has filled it in, count never exceeds capacity,
// and only the first count items have been written.
template <typename Kind>
struct Buffer {
  using Item = typename Kind::Item;
  Item* items = nullptr;
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;

  Buffer() = default;
  Buffer(Buffer&& other) noexcept : items(other.items), count(other.count), capacity(other.capacity) {
    // The source must give up the array, or both destructors would free it.
    other.items = nullptr;
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  Buffer& operator=(Buffer&&) = delete;
  ~Buffer() { Kind::release(items); }
};

template <typename Kind>
PyTypeObject bufferClass;

template <typename Kind>
Buffer<Kind>& bufferOf(PyObject* self) {
  // The cast checks nothing, so self must be an object of this Kind's class. The method and slot
  // functions below meet this because they are installed only on that class; itemsOf and
  // bufferCapacity take arbitrary objects and go through recordOf instead.
  return reinterpret_cast<RecordObject<Buffer<Kind>>*>(self)->record;
}

template <typename Kind>
PyObject* makeBuffer(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  if ((keywords && PyDict_GET_SIZE(keywords) != 0) || PyTuple_GET_SIZE(args) != 1) {
    PyErr_Format(PyExc_TypeError, "%s() takes exactly one positional argument", Kind::kName);
    return nullptr;
  }
  std::int64_t asked = 0;
  if (!python_binding::smallIntArgument(PyTuple_GET_ITEM(args, 0), &asked)) return nullptr;
  // Asking for 0 or -3 gives room for 16, and asking for 5 gives exactly 5.
  const std::uint64_t capacity = asked <= 0 ? kDefaultCapacity : static_cast<std::uint64_t>(asked);
  Buffer<Kind> buffer;
  // The limit is tested first, so an oversized request never reaches the multiplication or the
  // allocator. The largest accepted capacity, 2^31, still fits the 32-bit field. Both failures
  // raise the same error.
  if (capacity > kMostItems || !(buffer.items = static_cast<typename Kind::Item*>(
                                     Kind::allocate(capacity * sizeof(typename Kind::Item))))) {
    Kind::allocationFailed();
    return nullptr;
  }
  buffer.capacity = static_cast<std::uint32_t>(capacity);
  // Moving hands the array to the new object, and the local buffer's destructor then has nothing
  // to free.
  return newRecordObject(type, std::move(buffer));
}

template <typename Kind>
PyObject* clear(PyObject* self, PyObject*) {
  // The array and its capacity are kept, so refilling up to the same size allocates nothing.
  bufferOf<Kind>(self).count = 0;
  Py_RETURN_NONE;
}

template <typename Kind>
PyObject* append(PyObject* self, PyObject* value) {
  typename Kind::Item item{};
  // Converting first means a value of the wrong type neither grows the buffer nor changes it.
  if (!Kind::convert(value, &item)) return nullptr;
  Buffer<Kind>& buffer = bufferOf<Kind>(self);
  if (buffer.count == buffer.capacity) {
    // The doubling is done in 64 bits because 2^31 times 2 doesn't fit in 32. A capacity of 16
    // grows to 32, while one of 2^30 + 1 would need 2^31 + 2 and fails, although that is only two
    // past the limit.
    const std::uint64_t doubled = std::uint64_t{buffer.capacity} * 2;
    void* grown = doubled > kMostItems ? nullptr
                                       : Kind::reallocate(buffer.items, doubled * sizeof(typename Kind::Item));
    // A failed reallocation leaves the old block valid, so items is replaced only after this check
    // and the script keeps its existing items.
    if (!grown) {
      Kind::growthFailed();
      return nullptr;
    }
    buffer.items = static_cast<typename Kind::Item*>(grown);
    buffer.capacity = static_cast<std::uint32_t>(doubled);
  }
  buffer.items[buffer.count++] = item;
  Py_RETURN_NONE;
}

template <typename Kind>
Py_ssize_t length(PyObject* self) {
  return bufferOf<Kind>(self).count;
}

// The item index: 32 bits of an int, never counted from the end. Null with IndexError.
template <typename Kind>
typename Kind::Item* itemAt(PyObject* self, PyObject* index) {
  std::int32_t at = 0;
  if (!python_binding::low32Argument(index, &at)) return nullptr;
  Buffer<Kind>& buffer = bufferOf<Kind>(self);
  // The sign is tested before the cast, so -1 raises IndexError. The bound is count rather than
  // capacity, since items past count were never written.
  if (at < 0 || static_cast<std::uint32_t>(at) >= buffer.count) {
    PyErr_Format(PyExc_IndexError, "%s index out of range", Kind::kName);
    return nullptr;
  }
  // Points into the array, so it holds only until an append moves that array.
  return &buffer.items[at];
}

template <typename Kind>
PyObject* subscript(PyObject* self, PyObject* index) {
  const typename Kind::Item* item = itemAt<Kind>(self, index);
  return item ? Kind::read(*item) : nullptr;
}

template <typename Kind>
int assignSubscript(PyObject* self, PyObject* index, PyObject* value) {
  // A null value is how the interpreter asks for `del buffer[i]`.
  if (!value) {
    PyErr_Format(PyExc_TypeError, "'%s' object doesn't support item deletion", Kind::kName);
    return -1;
  }
  typename Kind::Item converted{};
  // The value is converted before the index is looked at, so when both are wrong the value's error
  // is the one raised.
  if (!Kind::convert(value, &converted)) return -1;
  typename Kind::Item* item = itemAt<Kind>(self, index);
  if (!item) return -1;
  *item = converted;
  return 0;
}

template <typename Kind>
PyMethodDef bufferMethods[] = {
    {"clear", clear<Kind>, METH_NOARGS, nullptr},
    {"append", append<Kind>, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Filled by position: length, read, then write. The class record stores only the address of this
// table, so it must live as long as the class.
template <typename Kind>
PyMappingMethods bufferMapping = {length<Kind>, subscript<Kind>, assignSubscript<Kind>};

template <typename Kind>
PySequenceMethods bufferSequence = [] {
  PySequenceMethods methods{};
  methods.sq_length = length<Kind>;
  return methods;
}();

template <typename Kind>
PyTypeObject makeClass(const char* name) {
  PyTypeObject type = recordTypeRecord<Buffer<Kind>>(name, makeBuffer<Kind>);
  type.tp_methods = bufferMethods<Kind>;
  type.tp_as_mapping = &bufferMapping<Kind>;
  type.tp_as_sequence = &bufferSequence<Kind>;
  return type;
}

template <>
PyTypeObject bufferClass<FloatItems> = makeClass<FloatItems>("tavlo.FloatBuffer");
template <>
PyTypeObject bufferClass<IntItems> = makeClass<IntItems>("tavlo.IntBuffer");

template <typename Kind>
PyTypeObject* ready() {
  return tavlo_python::readyStaticType(bufferClass<Kind>) ? &bufferClass<Kind> : nullptr;
}

template <typename Kind>
bool itemsOf(PyObject* value, std::span<const typename Kind::Item>* items) {
  const Buffer<Kind>* buffer = recordOf<Buffer<Kind>>(value, bufferClass<Kind>);
  // Used by callers to probe for a buffer, so a mismatch answers false and leaves items untouched.
  if (!buffer) return false;
  *items = std::span<const typename Kind::Item>(buffer->items, buffer->count);
  return true;
}

}  // namespace

PyTypeObject* floatBufferType() { return ready<FloatItems>(); }
PyTypeObject* intBufferType() { return ready<IntItems>(); }

bool floatBufferItems(PyObject* value, std::span<const float>* items) { return itemsOf<FloatItems>(value, items); }
bool intBufferItems(PyObject* value, std::span<const std::int32_t>* items) { return itemsOf<IntItems>(value, items); }

std::uint32_t bufferCapacity(PyObject* value) {
  if (const auto* floats = recordOf<Buffer<FloatItems>>(value, bufferClass<FloatItems>)) return floats->capacity;
  if (const auto* ints = recordOf<Buffer<IntItems>>(value, bufferClass<IntItems>)) return ints->capacity;
  return 0;
}

std::size_t liveFloatBufferArrays() { return liveFloatArrays; }
