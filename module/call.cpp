// call.cpp — global lookup, attribute reads and calls.
#include "module/call.h"

#include "module/process.h"

namespace oxb {

// Looks up globals, reads attributes and makes calls through the CPython API, giving back owned
// references or throwing Fail with a Python error set.
Ref load_global(PyObject* globals, const Const& name) {
    PyObject* v = PyDict_GetItemWithError(globals, name.get());
    if (!v && !PyErr_Occurred() && process.builtins)
        v = PyDict_GetItemWithError(process.builtins, name.get());
    if (v) return Ref::borrow(v);
    if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.get());
    throw Fail{};
}

Ref getattr(const Ref& obj, const Const& name) {
    return take(PyObject_GetAttr(obj.get(), name.get()));
}

Ref call(Args&& items, PyObject* kwnames) {
    std::size_t nkw = kwnames ? static_cast<std::size_t>(PyTuple_GET_SIZE(kwnames)) : 0;
    // size() counts the callable too: four items with one keyword name leave 4 - 1 - 1 = 2
    // positional arguments.
    std::size_t npos = items.size() - 1 - nkw;
    return take(PyObject_Vectorcall(items[0], items.data() + 1,
                                    npos | PY_VECTORCALL_ARGUMENTS_OFFSET, kwnames));
}

}  // namespace oxb
