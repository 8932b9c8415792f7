// skip.cpp — event.Skip() with the look-up on the event's type cached.
//
// The interpreter runs a def body's `event.Skip()` from a cache of what the look-up on the
// event's type found, checked against the type's version tag: every change to the type or one
// of its bases gives the type a new tag (or none), and no two types share one. This does the
// same. Per type, the cache keeps what the type's look-up found and how to call it; the call
// then only asks whether the event has an attribute of its own that hides it. How to call it is
// decided from the found object's own type, which the event type's tag does not cover: so only
// objects of an immutable type (a def, a C method, sip's methods, staticmethod) are called the
// cached way, since neither their class nor its slots can change. Anything else — a type with
// its own attribute look-up (__getattribute__, __getattr__), a data descriptor, a descriptor
// written in Python, a plain value, no Skip at all — goes the interpreter's way in full, and so
// behaves and fails as a def body does.
#include "module/skip.h"

#include <cstddef>

#include "module/compat.h"
#include "module/names.h"

namespace oxb {

namespace {

enum class How : unsigned char {
    c_method,  // a C method without parameters that applies to the type: its function called
    unbound,   // a method descriptor (a def, another C method): called with the event
    bind,      // another non-data descriptor (sip's methods, staticmethod): bound, then called
    generic,   // anything else: the interpreter's method call, look-up and all
};

struct Entry {
    unsigned int version;  // the type's version tag when the entry was made; 0: empty
    PyTypeObject* type;    // compared, never followed
    PyObject* found;       // borrowed, as the interpreter's own cache holds it: while the tag is
                           // the type's, the type and its bases hold it unchanged
    How how;
};

// A few entries, by the low bits of the tag: events of a handful of types take turns.
constexpr std::size_t cache_size = 16;
Entry cache[cache_size];

bool is_c_method_without_parameters(PyObject* found, PyTypeObject* type) noexcept {
    if (!Py_IS_TYPE(found, &PyMethodDescr_Type)) return false;
    const auto* descr = reinterpret_cast<PyMethodDescrObject*>(found);
    constexpr int calling = METH_VARARGS | METH_KEYWORDS | METH_NOARGS | METH_O | METH_FASTCALL | METH_METHOD;
    // The method descriptor refuses an object that is not of its class: left to it.
    return (descr->d_method->ml_flags & calling) == METH_NOARGS &&
           PyType_IsSubtype(type, PyDescr_TYPE(descr));
}

// A new look-up on the type, kept in the cache when there is something to keep; nullptr otherwise
// (no Skip, or a type without a tag).
const Entry* new_entry(PyTypeObject* type) noexcept {
    PyObject* found = _PyType_Lookup(type, names::Skip.ready());  // borrowed
    if (!found || type->tp_version_tag == 0) return nullptr;
    PyTypeObject* kind = Py_TYPE(found);
    How how = How::generic;
    if (!PyType_HasFeature(kind, Py_TPFLAGS_IMMUTABLETYPE))
        ;  // its class, or what its class does, may change while the event type's tag stands
    else if (is_c_method_without_parameters(found, type))
        how = How::c_method;
    else if (PyType_HasFeature(kind, Py_TPFLAGS_METHOD_DESCRIPTOR))
        how = How::unbound;
    else if (kind->tp_descr_get && !kind->tp_descr_set)
        how = How::bind;
    Entry& e = cache[type->tp_version_tag & (cache_size - 1)];
    e = {type->tp_version_tag, type, found, how};
    return &e;
}

// What the type's look-up found and how to call it, from the cache or a new look-up. The entry
// is read before anything runs that could replace it.
inline const Entry* entry_for(PyTypeObject* type) noexcept {
    const unsigned int version = type->tp_version_tag;
    const Entry& e = cache[version & (cache_size - 1)];
    if (version != 0 && e.version == version && e.type == type) return &e;
    return new_entry(type);
}

// Whether the event has a Skip of its own.
enum class Own {
    none,
    found,        // a new reference in `own`
    error,
    interpreter,  // the object keeps its attributes where only the interpreter reads them
};

Own own_attribute(PyObject* event, PyTypeObject* type, PyObject** own) noexcept {
    if (PyType_HasFeature(type, Py_TPFLAGS_MANAGED_DICT) || type->tp_dictoffset < 0) return Own::interpreter;
    if (type->tp_dictoffset == 0) return Own::none;
    PyObject* dict = *reinterpret_cast<PyObject**>(reinterpret_cast<char*>(event) + type->tp_dictoffset);
    if (!dict) return Own::none;
    Py_INCREF(dict);  // the look-up may run code that replaces it
    PyObject* found = PyDict_GetItemWithError(dict, names::Skip.ready());
    Py_XINCREF(found);
    Py_DECREF(dict);
    if (found) {
        *own = found;
        return Own::found;
    }
    return PyErr_Occurred() ? Own::error : Own::none;
}

// A C method that fails without saying why fails as any call of it does. (A result with an
// error pending is left alone, as the interpreter's own direct calls of such methods leave it.)
PyObject* checked(PyObject* callable, PyObject* result) noexcept {
    if (!result && !PyErr_Occurred())
        PyErr_Format(PyExc_SystemError, "%R returned NULL without setting an exception", callable);
    return result;
}

PyObject* call_entry(How how, PyObject* found, PyTypeObject* type, PyObject* event) noexcept {
    switch (how) {
        case How::c_method: {
            // The search of the event's own attributes may have run code that gave the event
            // another class: then the descriptor itself checks that it still applies, and refuses
            // as it does for a def body.
            if (Py_TYPE(event) != type) return PyObject_Vectorcall(found, &event, 1, nullptr);
            // No recursion guard of its own, as the interpreter's C call has: the hook's entry
            // counted this level already, and a cycle through it cannot pass that guard.
            PyCFunction function = reinterpret_cast<PyMethodDescrObject*>(found)->d_method->ml_meth;
            return checked(found, function(event, nullptr));
        }
        case How::unbound:
            return PyObject_Vectorcall(found, &event, 1, nullptr);
        case How::bind: {
            PyObject* bound = Py_TYPE(found)->tp_descr_get(found, event, reinterpret_cast<PyObject*>(Py_TYPE(event)));
            if (!bound) return nullptr;
            PyObject* result = PyObject_Vectorcall(bound, nullptr, 0, nullptr);
            Py_DECREF(bound);
            return result;
        }
        case How::generic:  // never called from the cache: call_skip takes the interpreter's way
            break;
    }
    return PyObject_VectorcallMethod(names::Skip.ready(), &event, 1, nullptr);
}

// The interpreter's way: what it finds, called as it calls it.
PyObject* call_found(PyObject* method, int unbound, PyObject* event) noexcept {
    if (!method) return nullptr;
    PyObject* result = unbound ? PyObject_Vectorcall(method, &event, 1, nullptr)
                               : PyObject_Vectorcall(method, nullptr, 0, nullptr);
    Py_DECREF(method);
    return result;
}

}  // namespace

PyObject* call_skip(PyObject* event) noexcept {
    PyTypeObject* type = Py_TYPE(event);
    const Entry* e = type->tp_getattro == PyObject_GenericGetAttr ? entry_for(type) : nullptr;
    if (!e || e->how == How::generic) return PyObject_VectorcallMethod(names::Skip.ready(), &event, 1, nullptr);
    const How how = e->how;
    PyObject* const found = e->found;
    PyObject* own = nullptr;
    PyObject* result = nullptr;
    switch (own_attribute(event, type, &own)) {
        case Own::none:
            Py_INCREF(found);  // the call may run code that changes the type
            result = call_entry(how, found, type, event);
            Py_DECREF(found);
            break;
        case Own::found:
            result = PyObject_Vectorcall(own, nullptr, 0, nullptr);
            Py_DECREF(own);
            break;
        case Own::interpreter: {
            // The interpreter reads the instance's attributes. Only the C method the cache
            // knows is worth a look first, to be called straight; anything else is the
            // interpreter's method call, which looks it up once.
            if (how != How::c_method) return PyObject_VectorcallMethod(names::Skip.ready(), &event, 1, nullptr);
            PyObject* method = nullptr;
            const int unbound = compat::get_method(event, names::Skip.ready(), &method);
            // `method` holds what it found: the entry's object stays alive while it is called.
            if (unbound && method == found) {
                result = call_entry(how, found, type, event);
                Py_DECREF(method);
            } else {
                result = call_found(method, unbound, event);
            }
            break;
        }
        case Own::error:  // the look-up in its dict failed: that error is the call's
            break;
    }
    return result;
}

}  // namespace oxb
