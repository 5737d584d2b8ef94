// The `net` singleton over the engine's networking front `TvNet`: its status, error,
// latency, peers and peer events as attributes, its calls as methods, and the
// transports as the constants WS, WSS, SOCKET and STEAM.
#include "shells/player/python/net_object.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/python/static_types.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/number_conversions.h"

using tavlo_python::PyRef;

namespace {

// The masks keep the low bits of an integer argument before it is narrowed: port 65537 becomes 1,
// and mode 256 becomes 0.
constexpr std::uint32_t kPortMask = 0xFFFF;
constexpr std::uint32_t kModeMask = 0xFF;
constexpr std::uint64_t kPeerMask = 0xFFFFFFFFu;

// A null return leaves currentEngine's RuntimeError pending, so callers just return null
// themselves.
TvNet* net() {
  Engine* engine = python_binding::currentEngine();
  return engine ? &engine->net : nullptr;
}

const char* statusText(TvNetStatus status) {
  switch (status) {
    case TvNetStatus::Connecting: return "connecting";
    case TvNetStatus::Connected: return "connected";
    case TvNetStatus::Hosting: return "hosting";
    default: return "disconnected";
  }
}

// PyList_SET_ITEM takes over the reference to each number, so peer isn't released here. If a
// number can't be made, dropping the list also frees those already stored; its unfilled slots are
// null, which the list's destructor accepts.
PyObject* peerList(const std::vector<std::uint32_t>& peers) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(peers.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    PyObject* peer = PyLong_FromUnsignedLong(peers[i]);
    if (!peer) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), peer);
  }
  return list.release();
}

PyObject* readNet(PyObject* self, PyObject* name) {
  const char* text = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  // A name that can't be read as UTF-8 leaves an exception pending. It is cleared so that the
  // generic lookup below starts without one and raises its own error.
  if (!text) PyErr_Clear();
  const bool known = named(text, "status") || named(text, "error") || named(text, "latency") ||
                     named(text, "peers") || named(text, "joined") || named(text, "left");
  // This comes before the engine is asked for, so methods and the transport constants can be
  // looked up even when no engine is running.
  if (!known) return PyObject_GenericGetAttr(self, name);
  TvNet* session = net();
  if (!session) return nullptr;
  if (named(text, "status")) return PyUnicode_FromString(statusText(session->status()));
  if (named(text, "error")) {
    const std::string error = session->lastError();
    // Scripts see None rather than an empty string when there is no error text.
    if (error.empty()) Py_RETURN_NONE;
    return python_binding::engineText(error).release();
  }
  if (named(text, "latency")) return PyLong_FromLong(session->latency());
  if (named(text, "peers")) return peerList(session->peers());
  // Only "joined" and "left" can reach this point, so a name added to the known list needs its own
  // branch above or it would return the left peers.
  return peerList(named(text, "joined") ? session->joined() : session->left());
}

PyObject* connect(PyObject*, PyObject* url) {
  if (!PyUnicode_Check(url)) {
    PyErr_SetString(PyExc_TypeError, "expected str");
    return nullptr;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(url, &size);
  // If the text conversion failed, its exception is already pending and the engine is not asked
  // for, so that first error is the one raised.
  TvNet* session = text ? net() : nullptr;
  if (!session) return nullptr;
  // The length is passed along with the pointer, so a zero byte inside the str doesn't cut the URL
  // short.
  session->connect(std::string_view(text, static_cast<std::size_t>(size)));
  Py_RETURN_NONE;
}

PyObject* host(PyObject*, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"port", "mode", nullptr};
  PyObject* portValue = nullptr;
  PyObject* modeValue = nullptr;
  // The port is required and may be given by position or by name; the mode after `$` is
  // keyword-only. Both come back as borrowed references, so nothing is released here.
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|$O:host", const_cast<char**>(names), &portValue, &modeValue)) {
    return nullptr;
  }
  std::int64_t port = 0;
  // Without a mode argument this stays 0, the same value as the constant WS.
  std::int64_t mode = 0;
  if (!python_binding::smallIntArgument(portValue, &port)) return nullptr;
  if (modeValue && !python_binding::smallIntArgument(modeValue, &mode)) return nullptr;
  TvNet* session = net();
  if (!session) return nullptr;
  session->host(static_cast<std::uint16_t>(port & kPortMask), static_cast<TvNetTransport>(mode & kModeMask));
  Py_RETURN_NONE;
}

// The bytes of a str (its UTF-8) or of any object with the buffer protocol; false with
// the runtime's TypeError for anything else.
bool dataBytes(PyObject* data, std::vector<std::uint8_t>* bytes) {
  if (PyUnicode_Check(data)) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(data, &size);
    if (!text) return false;
    bytes->assign(text, text + size);
    return true;
  }
  Py_buffer view;
  // PyBUF_SIMPLE asks for one contiguous run of bytes, which is what lets the copy below use a
  // plain start and length.
  if (PyObject_GetBuffer(data, &view, PyBUF_SIMPLE) != 0) return false;
  const auto* start = static_cast<const std::uint8_t*>(view.buf);
  bytes->assign(start, start + view.len);
  // The bytes have been copied by now, so the exporter, a bytearray for instance, can be resized
  // again. Every successful PyObject_GetBuffer needs this release.
  PyBuffer_Release(&view);
  return true;
}

PyObject* send(PyObject*, PyObject* args, PyObject* keywords) {
  if (PyTuple_GET_SIZE(args) < 1) {
    PyErr_SetString(PyExc_TypeError, "net.send() requires data");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!dataBytes(PyTuple_GET_ITEM(args, 0), &bytes)) return nullptr;
  // The peer stays 0 when the keyword is absent.
  std::int64_t peer = 0;
  if (keywords) {
    // This reference is borrowed from the keyword dict and must not be released.
    PyObject* peerValue = PyDict_GetItemString(keywords, "peer");
    if (peerValue && !python_binding::smallIntArgument(peerValue, &peer)) return nullptr;
  }
  TvNet* session = net();
  if (!session) return nullptr;
  // Going through the unsigned 64-bit type keeps the low 32 bits even of a negative number: -1 is
  // sent as 4294967295.
  session->send(bytes.data(), bytes.size(), static_cast<std::uint32_t>(static_cast<std::uint64_t>(peer) & kPeerMask));
  Py_RETURN_NONE;
}

PyObject* broadcast(PyObject*, PyObject* data) {
  std::vector<std::uint8_t> bytes;
  // The data is copied before the engine is looked up, so data of the wrong type raises its
  // TypeError whether or not an engine is running.
  if (!dataBytes(data, &bytes)) return nullptr;
  TvNet* session = net();
  if (!session) return nullptr;
  session->broadcast(bytes.data(), bytes.size());
  Py_RETURN_NONE;
}

PyObject* recv(PyObject*, PyObject*) {
  TvNet* session = net();
  if (!session) return nullptr;
  // The status is read once, before the messages are taken, so one returned list never mixes the
  // two item shapes: (peer, bytes) tuples while hosting, plain bytes otherwise.
  const bool hosting = session->status() == TvNetStatus::Hosting;
  const std::vector<TvNetMessage> messages = session->recv();
  PyRef list(PyList_New(static_cast<Py_ssize_t>(messages.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const TvNetMessage& message = messages[i];
    PyObject* item = nullptr;
    PyRef bytes(PyBytes_FromStringAndSize(reinterpret_cast<const char*>(message.bytes.data()),
                                          static_cast<Py_ssize_t>(message.bytes.size())));
    if (!bytes) return nullptr;
    // The "O" format takes its own reference, so bytes still drops its one at the end of the pass.
    // In the other branch release hands that single reference to the list.
    item = hosting ? Py_BuildValue("(kO)", static_cast<unsigned long>(message.peer), bytes.get()) : bytes.release();
    if (!item) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

PyObject* disconnect(PyObject*, PyObject*) {
  TvNet* session = net();
  if (!session) return nullptr;
  session->disconnect();
  Py_RETURN_NONE;
}

PyObject* stop(PyObject*, PyObject*) {
  TvNet* session = net();
  if (!session) return nullptr;
  session->stop();
  Py_RETURN_NONE;
}

// host and send take keywords and so have three parameters; their casts go with METH_KEYWORDS. The
// METH_O entries receive their one argument directly, and the interpreter checks the count.
PyMethodDef netMethods[] = {
    {"connect", connect, METH_O, nullptr},
    {"host", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(host)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"send", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(send)), METH_VARARGS | METH_KEYWORDS,
     nullptr},
    {"broadcast", broadcast, METH_O, nullptr},
    {"recv", recv, METH_NOARGS, nullptr},
    {"disconnect", disconnect, METH_NOARGS, nullptr},
    {"stop", stop, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject netType = [] {
  PyTypeObject type = tavlo_python::staticTypeRecord("tavlo.Net", sizeof(PyObject));
  type.tp_getattro = readNet;
  type.tp_setattro = readOnly;
  type.tp_methods = netMethods;
  return type;
}();

// The transports as class constants, added once the class is readied.
bool addConstants() {
  // host casts its mode number straight to TvNetTransport, so these values must stay equal to the
  // enumerators: net.STEAM passes 3.
  static const std::pair<const char*, long> constants[] = {{"WS", 0}, {"WSS", 1}, {"SOCKET", 2}, {"STEAM", 3}};
  for (const auto& [name, value] : constants) {
    PyRef number(PyLong_FromLong(value));
    // PyDict_SetItemString takes its own reference, so number may drop its one when the pass ends.
    if (!number || PyDict_SetItemString(netType.tp_dict, name, number.get()) != 0) return false;
  }
  // The class dict was changed directly, so the interpreter must be told to forget cached
  // attribute lookups for this type.
  PyType_Modified(&netType);
  return true;
}

}  // namespace

PyObject* netObject() {
  static PyObject* instance = nullptr;
  if (instance) return instance;
  // The class must be ready before the constants go in, because its dict exists only from then on.
  // A failure here returns before the instance is made, so a later call tries again.
  if (!tavlo_python::readyStaticType(netType) || !addConstants()) return nullptr;
  return tavlo_python::staticSingleton(netType, &instance);
}
