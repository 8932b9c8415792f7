// compat.h — every difference between the CPython versions the module builds for.
#pragma once
#include <cstdint>

#include "module/ref.h"

namespace oxb::compat {

// The version the import-time check compares the running interpreter with: the headers'
// version, unless a test build pretends otherwise.
#ifdef OXB_COMPILED_MAJOR
constexpr int compiled_major = OXB_COMPILED_MAJOR;
constexpr int compiled_minor = OXB_COMPILED_MINOR;
#else
constexpr int compiled_major = PY_MAJOR_VERSION;
constexpr int compiled_minor = PY_MINOR_VERSION;
#endif

// Whether `import NAME` treats a module in sys.modules whose __spec__ or __spec__._initializing
// cannot be read (or whose flag's truth cannot be told) as ready, clearing the error. 3.13
// passes the error on instead, a missing attribute still meaning ready.
constexpr bool import_ignores_spec_errors = PY_VERSION_HEX < 0x030D0000;

// What the module declares of itself to the import system, as module-definition slots: it keeps
// its state per process and refuses any interpreter but the first (create step), and it relies on
// the GIL. Declared "supported", a sub-interpreter that shares the GIL reaches the create step,
// whose own message refuses it; one with a GIL of its own is refused by the import system. A
// free-threaded build turns the GIL on for the module, with a warning.
#if PY_VERSION_HEX >= 0x030D0000
#define OXB_MODULE_DECLARATIONS \
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_SUPPORTED}, {Py_mod_gil, Py_MOD_GIL_USED},
#elif PY_VERSION_HEX >= 0x030C0000
#define OXB_MODULE_DECLARATIONS {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_SUPPORTED},
#else
#define OXB_MODULE_DECLARATIONS  // 3.11 knows neither slot
#endif

// What a class statement stores in the class namespace besides its methods. From 3.13 on it
// stores the line of the class statement as `__firstlineno__` right after `__qualname__`, and,
// after the body, `__static_attributes__`: the sorted names its methods assign on `self`.
constexpr bool class_body_stores_first_line = PY_VERSION_HEX >= 0x030D0000;
constexpr bool class_body_stores_static_attributes = PY_VERSION_HEX >= 0x030D0000;

// One level of C calls counted against the interpreter's recursion limit, as
// Py_EnterRecursiveCall and Py_LeaveRecursiveCall count it, with the thread state read once.
// While the thread has levels left, entering only takes one, exactly as the interpreter's own
// inline check does; at the limit the interpreter's function decides and raises. Where the
// interpreter also probes the stack (USE_STACKCHECK: Windows builds), its functions do it all.
class RecursionLevel {
public:
    RecursionLevel() noexcept {
#ifdef USE_STACKCHECK
        entered_ = Py_EnterRecursiveCall(" while calling a Python object") == 0;
#else
        left_ = &levels_left(PyThreadState_GET());
        if (*left_ > 0)
            --*left_;
        else
            entered_ = Py_EnterRecursiveCall(" while calling a Python object") == 0;
#endif
    }
    ~RecursionLevel() {
#ifdef USE_STACKCHECK
        if (entered_) Py_LeaveRecursiveCall();
#else
        if (entered_) ++*left_;
#endif
    }
    RecursionLevel(const RecursionLevel&) = delete;
    RecursionLevel& operator=(const RecursionLevel&) = delete;
    explicit operator bool() const noexcept { return entered_; }

private:
    // The count Py_EnterRecursiveCall takes from: 3.12 split the limit in two and counts C
    // calls apart from Python frames.
    static int& levels_left(PyThreadState* t) noexcept {
#if PY_VERSION_HEX >= 0x030C0000
        return t->c_recursion_remaining;
#else
        return t->recursion_remaining;
#endif
    }
    bool entered_ = true;
#ifndef USE_STACKCHECK
    int* left_;
#endif
};

// The pending exception, taken out of the thread state and put back.
inline PyObject* take_exception() noexcept {
#if PY_VERSION_HEX >= 0x030C0000
    return PyErr_GetRaisedException();
#else
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    if (value && tb) PyException_SetTraceback(value, tb);
    Py_XDECREF(type);
    Py_XDECREF(tb);
    return value;
#endif
}

inline void restore_exception(PyObject* exc) noexcept {
#if PY_VERSION_HEX >= 0x030C0000
    PyErr_SetRaisedException(exc);
#else
    if (!exc) return;
    PyObject* type = Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exc)));
    PyErr_Restore(type, exc, PyException_GetTraceback(exc));
#endif
}

// A code object that carries a method's name, parameters and locals, with the given body and
// line table.
inline PyObject* new_code(int argcount, PyObject* varnames, PyObject* name, PyObject* qualname,
                          PyObject* filename, int firstlineno, PyObject* body, PyObject* lines,
                          PyObject* empty_bytes, PyObject* empty_tuple) noexcept {
    const int nlocals = static_cast<int>(PyTuple_GET_SIZE(varnames));
    constexpr int stacksize = 1;  // the AssertionError
#if PY_VERSION_HEX >= 0x030C0000
    return reinterpret_cast<PyObject*>(PyUnstable_Code_NewWithPosOnlyArgs(
        argcount, 0, 0, nlocals, stacksize, CO_OPTIMIZED | CO_NEWLOCALS, body, empty_tuple,
        empty_tuple, varnames, empty_tuple, empty_tuple, filename, name, qualname, firstlineno,
        lines, empty_bytes));
#else
    return reinterpret_cast<PyObject*>(PyCode_NewWithPosOnlyArgs(
        argcount, 0, 0, nlocals, stacksize, CO_OPTIMIZED | CO_NEWLOCALS, body, empty_tuple,
        empty_tuple, varnames, empty_tuple, empty_tuple, filename, name, qualname, firstlineno,
        lines, empty_bytes));
#endif
}

}  // namespace oxb::compat

#if PY_VERSION_HEX >= 0x030D0000
// Exported as before, its declaration moved to the interpreter's internal headers.
extern "C" PyAPI_FUNC(int) _PyObject_GetMethod(PyObject* obj, PyObject* name, PyObject** method);
#endif

namespace oxb::compat {

// obj.name, or empty when it has none. Unlike a getattr whose AttributeError is then cleared,
// a miss that the generic look-up sees makes no exception object at all.
inline Ref optional_attr(PyObject* obj, PyObject* name) {
    PyObject* value = nullptr;
#if PY_VERSION_HEX >= 0x030D0000
    check(PyObject_GetOptionalAttr(obj, name, &value));
#else
    check(_PyObject_LookupAttr(obj, name, &value));
#endif
    return Ref::steal(value);
}

// What `obj.name` finds the way a method call looks it up: 1 and the unbound function when it
// would be called with obj first, 0 and the value to call as it is (or nullptr and an error).
inline int get_method(PyObject* obj, PyObject* name, PyObject** method) noexcept {
    return _PyObject_GetMethod(obj, name, method);
}

}  // namespace oxb::compat

namespace oxb::compat {

// The version of a dict as look-ups that keep what they found compare it: equal versions mean the
// dict did not change in between. 3.11 dicts carry a tag, unique in the process, that every change
// renews. From 3.12 on the tag is deprecated; a dict watcher hears of every change of the dicts it
// watches instead, and the count of changes heard stands for the version of each of them.
#if PY_VERSION_HEX >= 0x030C0000
inline std::uint64_t dict_changes = 1;
inline int dict_watcher = -1;

inline int count_dict_change(PyDict_WatchEvent, PyObject*, PyObject*, PyObject*) noexcept {
    ++dict_changes;
    return 0;
}

// Starts watching `dict`; false, with no error set, when it cannot be watched.
inline bool watch(PyObject* dict) noexcept {
    if (dict_watcher < 0) dict_watcher = PyDict_AddWatcher(count_dict_change);
    if (dict_watcher < 0 || PyDict_Watch(dict_watcher, dict) < 0) {
        PyErr_Clear();
        return false;
    }
    return true;
}

inline std::uint64_t dict_version(PyObject*) noexcept { return dict_changes; }
#else
inline bool watch(PyObject*) noexcept { return true; }
inline std::uint64_t dict_version(PyObject* dict) noexcept {
    return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
}
#endif

// The namespace of an exact module, read where PyModule_GetDict reads it: the field after the object
// header, the same in 3.11 to 3.13.
inline PyObject* module_dict(PyObject* module) noexcept {
    static_assert(PY_VERSION_HEX < 0x030E0000, "check the module object's layout for this version");
    struct ModuleHead {
        PyObject_HEAD
        PyObject* dict;
    };
    return reinterpret_cast<const ModuleHead*>(module)->dict;
}

// Whether every key of `dict` is an exact str, as the dict itself records it: the kind of its keys
// table, which the interpreter's specialised look-ups check (DK_IS_UNICODE) before they keep what
// they found, since a look-up among keys of other kinds can run their __eq__. The table's head is
// the interpreter's own, the same in 3.11 to 3.13: a reference count, two sizes, then the kind,
// whose value 0 (DICT_KEYS_GENERAL) is the one that allows any key.
inline bool keys_are_all_str(PyObject* dict) noexcept {
    static_assert(PY_VERSION_HEX < 0x030E0000, "check the head of the dict keys table for this version");
    struct KeysHead {
        Py_ssize_t refcnt;
        std::uint8_t log2_size, log2_index_bytes, kind;
    };
    const auto* keys = reinterpret_cast<const KeysHead*>(reinterpret_cast<PyDictObject*>(dict)->ma_keys);
    return keys->kind != 0;
}

}  // namespace oxb::compat

#if PY_VERSION_HEX < 0x030C0000
#include <structmember.h>
#define Py_T_PYSSIZET T_PYSSIZET
#define Py_READONLY READONLY
#endif

namespace oxb::compat {

// Where an object keeps the weak references to it. From 3.12 the interpreter keeps the list
// before the object itself, asked for with a type flag; type creation on 3.13 can also turn a
// memory failure while it reads a __weaklistoffset__ member into a KeyError, so the flag is
// used wherever it exists. 3.11 needs a field in the object, named by that member.
// Embedded in the object as `weak`; `member` goes last before the members' terminator.
struct WeakList {
#if PY_VERSION_HEX >= 0x030C0000
    static constexpr unsigned long flag = Py_TPFLAGS_MANAGED_WEAKREF;
    // The interpreter zeroes its list when it allocates the object.
    void init() noexcept {}
    static constexpr PyMemberDef member(Py_ssize_t) noexcept { return {nullptr, 0, 0, 0, nullptr}; }
#else
    static constexpr unsigned long flag = 0;
    PyObject* list;
    void init() noexcept { list = nullptr; }
    static constexpr PyMemberDef member(Py_ssize_t offset) noexcept {
        return {"__weaklistoffset__", Py_T_PYSSIZET, offset, Py_READONLY, nullptr};
    }
#endif
};

}  // namespace oxb::compat
