// limit.cpp — the cheapest hook a C extension can have, measured beside the module's.
//
// `hook` binds as a function does (a method descriptor: through an instance it is called with the
// instance first, and the interpreter's method call makes no bound method for it), takes
// (self, event) and only calls event.Skip(). `call_each(f, arg, n)` calls f(arg) n times from C,
// as the module calls `_`, for the cost of calling a Python function from C. `hold(obj)` keeps a
// reference to obj for the rest of the process, never released, as the module's process state
// keeps the module: the plain forms held so are the like of the module at the interpreter's exit.
#include <Python.h>
#include <structmember.h>

namespace {

PyObject* skip_name = nullptr;

struct Hook {
    PyObject_HEAD
    vectorcallfunc vectorcall;
};

PyObject* hook_vectorcall(PyObject*, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    if (PyVectorcall_NARGS(nargsf) != 2 || kwnames) {
        PyErr_SetString(PyExc_TypeError, "hook() takes exactly 2 positional arguments");
        return nullptr;
    }
    PyObject* result = PyObject_VectorcallMethod(skip_name, args + 1, 1, nullptr);
    if (!result) return nullptr;
    Py_DECREF(result);
    Py_RETURN_NONE;
}

PyObject* hook_descr_get(PyObject* self, PyObject* obj, PyObject*) {
    if (!obj || obj == Py_None) return Py_NewRef(self);
    return PyMethod_New(self, obj);
}

PyMemberDef hook_members[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(Hook, vectorcall), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot hook_slots[] = {
    {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
    {Py_tp_descr_get, reinterpret_cast<void*>(hook_descr_get)},
    {Py_tp_members, hook_members},
    {0, nullptr},
};

PyType_Spec hook_spec = {
    "oxb_bench_limit.Hook", sizeof(Hook), 0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_IMMUTABLETYPE,
    hook_slots,
};

PyObject* call_each(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    Py_ssize_t n;
    if (nargs != 3 || (n = PyLong_AsSsize_t(args[2])) < 0) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, "call_each(f, arg, n)");
        return nullptr;
    }
    PyObject* slots[2] = {nullptr, args[1]};  // slot 0 the callee's, as the module leaves it
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* result = PyObject_Vectorcall(args[0], slots + 1, 1 | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
        if (!result) return nullptr;
        Py_DECREF(result);
    }
    Py_RETURN_NONE;
}

PyObject* hold(PyObject*, PyObject* obj) {
    Py_INCREF(obj);  // never released
    Py_RETURN_NONE;
}

PyMethodDef functions[] = {
    {"call_each", reinterpret_cast<PyCFunction>(reinterpret_cast<void*>(call_each)), METH_FASTCALL, nullptr},
    {"hold", hold, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

int exec_module(PyObject* module) {
    skip_name = PyUnicode_InternFromString("Skip");
    if (!skip_name) return -1;
    PyObject* type = PyType_FromSpec(&hook_spec);
    if (!type) return -1;
    Hook* hook = PyObject_New(Hook, reinterpret_cast<PyTypeObject*>(type));
    Py_DECREF(type);
    if (!hook) return -1;
    hook->vectorcall = hook_vectorcall;
    return PyModule_AddObject(module, "hook", reinterpret_cast<PyObject*>(hook)) ? (Py_DECREF(hook), -1) : 0;
}

PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "oxb_bench_limit", nullptr, 0, functions,
                          slots, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_oxb_bench_limit() { return PyModuleDef_Init(&definition); }
