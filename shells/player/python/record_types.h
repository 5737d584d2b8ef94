// Native classes whose instances hold one C++ record (the component values, the
// number buffers): the record is built before the object is allocated, so a refused
// construction leaves no object behind, and it is destroyed with the object.
#pragma once

#include <new>
#include <utility>

#include "platform/python/python_api.h"
#include "platform/python/static_types.h"

template <typename Record>
struct RecordObject {
  PyObject_HEAD
  Record record;
};

template <typename Record>
void destroyRecordObject(PyObject* self) {
  reinterpret_cast<RecordObject<Record>*>(self)->record.~Record();
  Py_TYPE(self)->tp_free(self);
}

// The type record of such a class: constructed by `make`, never subclassed.
template <typename Record>
PyTypeObject recordTypeRecord(const char* name, newfunc make) {
  PyTypeObject type = tavlo_python::staticTypeRecord(name, sizeof(RecordObject<Record>));
  type.tp_new = make;
  type.tp_dealloc = destroyRecordObject<Record>;
  return type;
}

// A new instance of `type` holding `record`; null with the exception pending.
template <typename Record>
PyObject* newRecordObject(PyTypeObject* type, Record record) {
  if (!tavlo_python::readyStaticType(*type)) return nullptr;
  PyObject* made = type->tp_alloc(type, 0);
  if (!made) return nullptr;
  new (&reinterpret_cast<RecordObject<Record>*>(made)->record) Record(std::move(record));
  return made;
}

// The record of an instance of exactly `type`; null for any other object.
template <typename Record>
Record* recordOf(PyObject* object, PyTypeObject& type) {
  if (!object || Py_TYPE(object) != &type) return nullptr;
  return &reinterpret_cast<RecordObject<Record>*>(object)->record;
}
