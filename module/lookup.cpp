// lookup.cpp — global look-ups and attributes of module globals, kept between calls.
//
// A def body's LOAD_GLOBAL and its LOAD_ATTR on a module are specialised by the interpreter to read
// what they found last for as long as the dicts involved are unchanged, and only in dicts whose keys
// are all strings (looking a string up among other keys can run their __eq__). The same here: what a
// look-up found is kept with the versions of the dicts it read, and only dicts of string keys are
// read so. A look-up whose dicts changed is made again in full, so a body still sees each global and
// each wx.NAME as it is at that moment.
#include "module/lookup.h"

#include <iterator>

#include "module/compat.h"
#include "module/process.h"

namespace oxb {

namespace {

// The dicts look-ups are kept for: the module's namespace, the builtins, wx's; a few, held for the
// process.
struct Watched {
    PyObject* dict;
    std::uint64_t scanned;  // its version when its keys were last looked at (3.11)
    bool keys_are_str;
};
Watched watched[4];
std::size_t n_watched = 0;

bool keys_are_str(PyObject* dict) noexcept {
    PyObject *key, *value;
    for (Py_ssize_t at = 0; PyDict_Next(dict, &at, &key, &value);)
        if (!PyUnicode_CheckExact(key)) return false;
    return true;
}

void key_that_is_no_str(PyObject* dict) noexcept {
    for (std::size_t i = 0; i < n_watched; ++i)
        if (watched[i].dict == dict) watched[i].keys_are_str = false;
}

// Whether what a look-up finds in `dict` may be kept.
bool keepable(PyObject* dict) noexcept {
    for (std::size_t i = 0; i < n_watched; ++i) {
        Watched& w = watched[i];
        if (w.dict != dict) continue;
        if (!compat::dict_changes_heard && w.scanned != compat::dict_version(dict)) {
            w.keys_are_str = keys_are_str(dict);
            w.scanned = compat::dict_version(dict);
        }
        return w.keys_are_str;
    }
    if (n_watched == std::size(watched) || !compat::watch(dict)) return false;
#if PY_VERSION_HEX >= 0x030C0000
    compat::on_key_that_is_no_str = key_that_is_no_str;
#else
    (void)key_that_is_no_str;
#endif
    watched[n_watched++] = {Py_NewRef(dict), compat::dict_version(dict), keys_are_str(dict)};
    return watched[n_watched - 1].keys_are_str;
}

// Keeps what was found in `first` (or, failing that, in `second`), if both are dicts whose look-ups
// can be kept; a module it was found through is held, so that no other object can take its place.
void keep(Const::Found& f, PyObject* value, PyObject* through, PyObject* first, PyObject* second) noexcept {
    PyObject* old = f.through;
    if (keepable(first) && keepable(second))
        f = {{compat::dict_version(first), compat::dict_version(second)}, value, Py_XNewRef(through), first};
    else
        f = {};
    Py_XDECREF(old);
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
