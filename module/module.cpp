// module.cpp — the import: the exported entries, the create step and the exec step.
#include <opcode.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "module/call.h"
#include "module/classes.h"
#include "module/compat.h"
#include "module/method.h"
#include "module/names.h"
#include "module/process.h"
#include "module/traceback.h"

// Linux with libstdc++, linked into the module (meson.build defines OXB_PRIVATE_CXX_RUNTIME where
// it links the runtime statically): an exception nothing catches (none can escape: every entry
// catches all it throws) ends the process with abort() rather than through libstdc++'s verbose
// handler, which would bring the demangler and stdio into the module (60 KB, a fifth of it) and
// give the dynamic linker their symbols to resolve at every import. libsupc++ keeps the handler
// in this variable; defining it here keeps its own definition, which names the verbose handler,
// out of the link. std::set_terminate could not: the verbose handler would still be linked.
// Any other runtime keeps its own handler: libc++abi keeps its one beside the new-handler, in a
// part of the library the module needs anyway, and a shared runtime (macOS's libc++, MSVC's) is
// the whole process's, whose handler is not the module's to change.
#if defined(OXB_PRIVATE_CXX_RUNTIME) && defined(__GLIBCXX__)
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}  // namespace __cxxabiv1
#endif

namespace oxb {

namespace {

const Name import_name_xrc{"wx.xrc"};
const Name import_name_grid{"wx.grid"};

// One attribute of the import spec, or empty when it has none. Read by an interned name: the
// interpreter's type attribute cache keeps the name it was asked with, and a fresh string on
// every import would stay behind there.
Ref spec_attr(PyObject* spec, const char* name, bool required) {
    Ref key = take(PyUnicode_InternFromString(name));
    return required ? take(PyObject_GetAttr(spec, key.get())) : compat::optional_attr(spec, key.get());
}

// Copies one attribute of the import spec into the new module's namespace. A missing
// attribute is skipped; `skip_none` leaves a None value uncopied too.
void copy_spec_attr(PyObject* spec, const char* from, PyObject* ns, const char* to, bool skip_none) {
    Ref value = spec_attr(spec, from, false);
    if (!value || (skip_none && value.get() == Py_None)) return;
    check(PyDict_SetItemString(ns, to, value.get()));
}

PyObject* create(PyObject* spec, PyModuleDef*) noexcept {
    const int64_t id = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (id == -1) return nullptr;
    if (process.interpreter == -1) {
        process.interpreter = id;
    } else if (process.interpreter != id) {
        PyErr_SetString(PyExc_ImportError,
                        "Interpreter change detected - this module can only be loaded into one "
                        "interpreter per process.");
        return nullptr;
    }
    if (process.module) return Py_NewRef(process.module);
    try {
        Ref name = spec_attr(spec, "name", true);
        Ref module = take(PyModule_NewObject(name.get()));
        PyObject* ns = PyModule_GetDict(module.get());
        copy_spec_attr(spec, "loader", ns, "__loader__", false);
        copy_spec_attr(spec, "origin", ns, "__file__", false);
        copy_spec_attr(spec, "parent", ns, "__package__", false);
        copy_spec_attr(spec, "submodule_search_locations", ns, "__path__", true);
        return module.release();
    } catch (const Fail&) {
        return nullptr;
    }
}

void warn_on_version_mismatch() {
    const int major = (Py_Version >> 24) & 0xFF, minor = (Py_Version >> 16) & 0xFF;
    if (major == compat::compiled_major && minor == compat::compiled_minor) return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "compile time Python version %d.%d of module '%.100s' %s runtime version %d.%d",
                  compat::compiled_major, compat::compiled_minor, "oxb_wxctrls", "does not match",
                  major, minor);
    check(PyErr_WarnEx(nullptr, text, 1));
}

// The body of every method's code object, and its line table: what PyCode_NewEmpty gives its
// code objects on each of these versions — RESUME, then raise AssertionError, all on the first
// line — so that running one (types.FunctionType(m.__code__, {})()) raises instead of reading
// past an empty body. Each version numbers the opcodes its own way; its opcode.h has them.
constexpr unsigned char raising_body[] = {RESUME, 0, LOAD_ASSERTION_ERROR, 0, RAISE_VARARGS, 1};
// One entry of the location table: no columns (kind 13), three code units, line delta 0.
constexpr unsigned char raising_lines[] = {(1 << 7) | (13 << 3) | (3 - 1), 0};

template <std::size_t N>
Ref bytes_of(const unsigned char (&bytes)[N]) {
    return take(PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), static_cast<Py_ssize_t>(N)));
}

void make_shared_objects() {
    if (!process.empty_tuple) process.empty_tuple = take(PyTuple_New(0)).release();
    if (!process.empty_bytes) process.empty_bytes = take(PyBytes_FromStringAndSize("", 0)).release();
    if (!process.filename) process.filename = take(PyUnicode_InternFromString(file_name)).release();
    if (!process.code_body) process.code_body = bytes_of(raising_body).release();
    if (!process.code_lines) process.code_lines = bytes_of(raising_lines).release();
    make_method_type();
}

// A module still being imported somewhere up the stack has __spec__._initializing set. What the
// import statement does when that cannot be read differs between versions (compat.h).
bool initialising(PyObject* module) {
    try {
        Ref spec = compat::optional_attr(module, names::dunder_spec.get());
        Ref flag = spec ? compat::optional_attr(spec.get(), names::_initializing.get()) : Ref();
        if (!flag) return false;
        int truth = PyObject_IsTrue(flag.get());
        check(truth);
        return truth;
    } catch (const Fail&) {
        if (!compat::import_ignores_spec_errors) throw;
        PyErr_Clear();
        return false;
    }
}

Ref import_call(PyObject* ns, const Const& name) {
    Ref locals = take(PyDict_New());
    return take(PyImport_ImportModuleLevelObject(name.get(), ns, locals.get(), nullptr, 0));
}

// `import NAME` for a top-level module: the loaded one from sys.modules if it is ready.
// A None entry blocks the import, as it does for Python's own import statement.
Ref import_top(PyObject* ns, const Const& name) {
    PyObject* loaded = PyDict_GetItemWithError(PyImport_GetModuleDict(), name.get());
    if (!loaded && PyErr_Occurred()) throw Fail{};
    if (loaded && loaded != Py_None) {
        Ref held = Ref::borrow(loaded);
        if (!initialising(loaded)) return held;
    }
    return import_call(ns, name);
}

// The builtins module, as `import builtins` finds it: the loaded one, imported only if there is
// none. Its namespace is where global names not in the module's are looked up. Should sys.modules
// hold something else there (None, any other object), the interpreter's own builtins stand in for
// both, as they do for every module written in Python.
Ref builtins_module() {
    Ref name = take(PyUnicode_InternFromString("builtins"));
    PyObject* loaded = PyImport_GetModule(name.get());
    if (!loaded && PyErr_Occurred()) throw Fail{};
    Ref builtins = loaded ? Ref::steal(loaded) : take(PyImport_Import(name.get()));
    if (!PyModule_Check(builtins.get())) builtins = Ref::borrow(PyEval_GetBuiltins());
    if (!process.builtins)
        process.builtins = Py_NewRef(PyModule_Check(builtins.get()) ? PyModule_GetDict(builtins.get()) : builtins.get());
    return builtins;
}

void set_global(PyObject* ns, const Const& name, Ref value) {
    check(PyDict_SetItem(ns, name.get(), value.get()));
}

void run_module_body(PyObject* ns, Location& at) {
    using namespace names;
    at.line = line::import_wx;
    set_global(ns, wx, import_top(ns, wx));
    at.line = line::import_xrc;
    set_global(ns, wx, import_call(ns, import_name_xrc));
    at.line = line::import_grid;
    set_global(ns, wx, import_call(ns, import_name_grid));
    at.line = line::import_gettext;
    set_global(ns, gettext, import_top(ns, gettext));
    at.line = line::bind_translate;
    set_global(ns, _, getattr(load_global(ns, gettext), gettext));
    for (int i = 0; i < form_count(); ++i) create_class(i, ns, at);
    at.line = line::header;
    // An extension module has no doctests; __test__ tells doctest's finder so.
    set_global(ns, dunder_test, take(PyDict_New()));
}

int exec(PyObject* module) noexcept {
    if (process.module) {
        if (process.module == module) return 0;
        PyErr_SetString(PyExc_RuntimeError,
                        "Module 'oxb_wxctrls' has already been imported. Re-initialisation is not "
                        "supported.");
        return -1;
    }
    process.module = Py_NewRef(module);
    PyObject* ns = PyModule_GetDict(module);
    Location at{"init oxb_wxctrls", ns};  // no entry until the constants exist
    try {
        check(PyObject_SetAttrString(module, "__builtins__", builtins_module().get()));
        warn_on_version_mismatch();
        make_shared_objects();
        make_constants();
        at.line = line::header;
        PyObject* modules = PyImport_GetModuleDict();
        int present = PyDict_Contains(modules, names::module_name.get());
        check(present);
        if (!present) check(PyDict_SetItem(modules, names::module_name.get(), module));
        make_method_records();
        run_module_body(ns, at);
        return 0;
    } catch (const Fail&) {
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    at.add_entry();
    Py_CLEAR(process.module);
    return -1;
}

PyModuleDef_Slot slots[] = {
    {Py_mod_create, reinterpret_cast<void*>(create)},
    {Py_mod_exec, reinterpret_cast<void*>(exec)},
    OXB_MODULE_DECLARATIONS
    {0, nullptr},
};

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT,
    "oxb_wxctrls",
    nullptr,  // no docstring: __doc__ is None
    0,        // all state is process-wide
    nullptr,  // no module-level functions
    slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace oxb

extern "C" {
PyMODINIT_FUNC PyInit_oxb_wxctrls() { return PyModuleDef_Init(&oxb::definition); }
// Loaders look an extension's entry up by the last part of its name; this one serves the
// module built or copied as a package's __init__.
PyMODINIT_FUNC PyInit___init__() { return PyModuleDef_Init(&oxb::definition); }
}
