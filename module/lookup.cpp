// lookup.cpp — global look-ups and attributes of module globals, kept between calls.
//
// A def body's LOAD_GLOBAL and its LOAD_ATTR on a module are specialised by the interpreter to read
// what they found last for as long as the dicts involved are unchanged, and only in dicts whose keys
// are all strings (looking a string up among other keys can run their __eq__). The same here: what a
// look-up found is kept with the versions of the dicts it read, and only dicts of string keys are
// read so. A look-up whose dicts changed is made again in full, so a body still sees each global and
// each wx.NAME as it is at that moment.
#include "module/lookup.h"

#include "module/compat.h"
#include "module/process.h"

namespace oxb {

namespace {

// Whether what a look-up finds in `dict` may be kept: only while its keys are all strings, which
// the interpreter's specialiser asks of the dict itself (a key of any other kind added later is a
// change of the dict, which ends what was kept, and the next look-up asks again), and only where
// its changes are heard. No dict is held: a kept look-up is used only once the dict is known to be
// alive, as the globals the body runs with, the builtins the process holds, or the dict of the
// module the attribute is read from.
bool keepable(PyObject* dict) noexcept { return compat::keys_are_all_str(dict) && compat::watch(dict); }

// Keeps what was found in `first` (or, failing that, in `second`), if both are dicts whose look-ups
// can be kept. Neither the dicts nor a module it was found through are held, so that they are
// released at exit as a def body's module leaves them.
void keep(Const::Found& f, PyObject* value, PyObject* through, PyObject* first, PyObject* second) noexcept {
    if (keepable(first) && keepable(second))
        f = {{compat::dict_version(first), compat::dict_version(second)}, value, through, first};
    else
        f = {};
}

}  // namespace

Ref find_global(PyObject* globals, const Const& name) {
    PyObject* builtins = process.builtins;
    PyObject* v = PyDict_GetItemWithError(globals, name.get());
    if (!v && !PyErr_Occurred() && builtins) v = PyDict_GetItemWithError(builtins, name.get());
    if (v) {
        // Kept only once the builtins exist: the import's first look-ups run before.
        if (builtins) keep(name.found, v, nullptr, globals, builtins);
        return Ref::borrow(v);
    }
    if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.get());
    throw Fail{};
}

Ref find_global_attr(Ref m, const Const& attr) {
    // A plain module's attribute is its namespace entry (no name read here is a descriptor of the
    // module type); anything else, a name it lacks included, goes through getattr.
    if (PyModule_CheckExact(m.get())) {
        PyObject* dict = PyModule_GetDict(m.get());
        PyObject* v = PyDict_GetItemWithError(dict, attr.get());
        if (v) {
            keep(attr.found, v, m.get(), dict, dict);
            return Ref::borrow(v);
        }
        if (PyErr_Occurred()) throw Fail{};
    }
    return take(PyObject_GetAttr(m.get(), attr.get()));
}

}  // namespace oxb
