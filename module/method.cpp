// method.cpp — the method-object type: binding, calling, attributes, traceback entries.
#include "module/method.h"

#include <new>
#include <vector>

#include "module/compat.h"
#include "module/names.h"
#include "module/process.h"
#include "module/skip.h"
#include "module/traceback.h"

namespace oxb {

namespace {

// Implements the Python callable behind each method of a form class: an object that joins a shared
// MethodInfo record to a globals dict and default values. make_method_type must run before
// new_method can allocate, and set_defaults then fills the defaults that calls read. Calls arrive
// through the vectorcall functions or method_call and, except for the hook's short cut, reach
// invoke, which binds the arguments into an array of borrowed pointers and runs what the record's
// kind asks for. Inside, errors travel as C++ exceptions; at the interpreter's boundary they
// become a nullptr return plus a traceback entry.
struct MethodObject {
    PyObject_HEAD
    vectorcallfunc vectorcall;
    const MethodInfo* info;
    PyObject* globals;
    PyObject* defaults[max_defaults];  // what calls use, sig->n_defaults() of them
    PyObject* defaults_attr;         // what __defaults__ reports, once read or assigned
    PyObject* kwdefaults_attr;       // what __kwdefaults__ reports after an assignment
    compat::WeakList weak;           // held weakly, as functions can be
};

// Null until make_method_type succeeds; new_method allocates from it without checking.
PyTypeObject* method_type = nullptr;

MethodObject* as_method(PyObject* op) { return reinterpret_cast<MethodObject*>(op); }

// Keyword arguments as parallel arrays, whether they came as a kwnames tuple or a dict.
struct Keywords {
    // Both arrays are borrowed, so whatever owns them must stay alive until invoke returns.
    PyObject* const* names = nullptr;
    PyObject* const* values = nullptr;
    Py_ssize_t n = 0;
};

[[noreturn]] void count_error(const MethodInfo& m, Py_ssize_t given) {
    // With 2 required of 4 parameters, 1 given reads "at least 2" and 5 given "at most 4"; with 2
    // of 2, either miss reads "exactly 2".
    const Py_ssize_t r = m.sig->n_required, n = m.sig->n_params;
    const char* how = r == n ? "exactly" : given < r ? "at least" : "at most";
    const Py_ssize_t expected = (r == n || given < r) ? r : n;
    PyErr_Format(PyExc_TypeError, "%.200s() takes %.8s %zd positional argument%.1s (%zd given)",
                 m.def->name->text(), how, expected, expected == 1 ? "" : "s", given);
    throw Fail{};
}

bool same_text(PyObject* key, PyObject* param) {
    // The type check comes first because PyUnicode_Compare sets an exception for a non-string,
    // which would stay pending while the search goes on.
    return PyUnicode_Check(key) && PyUnicode_Compare(key, param) == 0;
}

// ready() rather than get(): get() can throw, which this noexcept function must not.
PyObject* param(const Signature& sig, Py_ssize_t i) noexcept { return sig.params[i]->ready(); }

// The value of the keyword naming `param`: the same string object first, then equal text.
PyObject* find_keyword(const Keywords& kw, PyObject* param) {
    for (Py_ssize_t j = 0; j < kw.n; ++j)
        if (kw.names[j] == param) return kw.values[j];
    for (Py_ssize_t j = 0; j < kw.n; ++j)
        if (same_text(kw.names[j], param)) return kw.values[j];
    // No exception is set here; bind decides whether a default fills the gap.
    return nullptr;
}

// Some keyword matched no parameter still open: the first one, in call order, that is
// not a string, names a parameter already filled positionally, or names no parameter.
void reject_keywords(const MethodInfo& m, Py_ssize_t filled, const Keywords& kw) {
    for (Py_ssize_t j = 0; j < kw.n; ++j) {
        PyObject* key = kw.names[j];
        if (!PyUnicode_Check(key)) {
            PyErr_Format(PyExc_TypeError, "%.200s() keywords must be strings", m.def->name->text());
            throw Fail{};
        }
        const Signature& sig = *m.sig;
        // Ends as the index of the parameter the key names, or n_params if there is none.
        Py_ssize_t i = 0;
        while (i < sig.n_params && key != param(sig, i) && !same_text(key, param(sig, i))) ++i;
        // With two positional arguments, a keyword naming parameter 1 gives 1 < 2: that parameter
        // already has its value.
        if (i < filled) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for keyword argument '%U'",
                         m.def->name->text(), key);
            throw Fail{};
        }
        // An index from filled up to n_params - 1 is a keyword bind could match, so the loop moves
        // on to the next one.
        if (i == sig.n_params) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'",
                         m.def->name->text(), key);
            throw Fail{};
        }
    }
}

// Matches the arguments to P[0..n) into `out` (borrowed), or throws with the TypeError set.
void bind(const MethodObject* self, PyObject* const* args, Py_ssize_t a, const Keywords& kw,
          PyObject** out) {
    const MethodInfo& m = *self->info;
    const Py_ssize_t n = m.sig->n_params, r = m.sig->n_required;
    // Too few positional arguments fail at once only when no keyword could supply the rest. Past
    // this line a <= n, so the copy below stays within the parameters.
    if (a > n || (kw.n == 0 && a < r)) count_error(m, a);
    for (Py_ssize_t i = 0; i < a; ++i) out[i] = args[i];
    Py_ssize_t used = 0;
    // With r = 1, n = 3, a = 1 and one keyword naming parameter 2, out[1] takes defaults[0],
    // out[2] takes the keyword's value and used ends at 1.
    for (Py_ssize_t i = a; i < n; ++i) {
        PyObject* v = used < kw.n ? find_keyword(kw, param(*m.sig, i)) : nullptr;
        if (v) {
            out[i] = v;
            ++used;
        } else if (i < r) {
            // Reports the index of the first gap as the number given, so keywords that filled
            // earlier parameters count: r = 3, a = 1 and a keyword for parameter 1 says 2 given.
            count_error(m, i);
        } else {
            // Borrowed from the method object. Assigning __defaults__ never touches this array, so
            // the pointer stays good while the body runs.
            out[i] = self->defaults[i - r];
        }
    }
    // Checked last, so a missing required argument is reported ahead of a bad keyword.
    if (used < kw.n) reject_keywords(m, a, kw);
}

// Each entry counts against the interpreter's recursion limit, as its own C callables do: a hook
// whose event's Skip calls it again ends in RecursionError, not in a stack overflow.
using Depth = compat::RecursionLevel;

// A body's statements can enter a body again through C alone (wx.Panel.__init__ replaced by a
// partial of a form's __init__, say). Its frames are larger than the interpreter's C recursion
// limit allows for (10000 levels on 3.13), so bodies also count against the limit a def's frames
// count against, sys.getrecursionlimit(): per thread, as the interpreter counts.
class BodyDepth {
public:
    BodyDepth() noexcept : entered_(++depth_ <= Py_GetRecursionLimit()) {
        if (!entered_) PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded");
    }
    ~BodyDepth() { --depth_; }
    BodyDepth(const BodyDepth&) = delete;
    BodyDepth& operator=(const BodyDepth&) = delete;
    explicit operator bool() const noexcept { return entered_; }

private:
    static thread_local int depth_;
    bool entered_;
};
thread_local int BodyDepth::depth_ = 0;

Location location(const MethodObject* self, int line) noexcept {
    return {self->info->entry, self->globals, line};
}

PyObject* invoke(MethodObject* self, PyObject* const* args, Py_ssize_t nargs,
                 const Keywords& kw) noexcept {
    const Depth depth;
    if (!depth) return nullptr;
    const MethodInfo& m = *self->info;
    PyObject* bound[max_params];
    Location at = location(self, m.def_line);
    try {
        bind(self, args, nargs, kw, bound);
        switch (m.def->kind) {
            case MethodKind::finaliser:
                break;
            case MethodKind::hook:
                at.line = line::statement(m.def_line, 0);
                take(call_skip(bound[1]));
                break;
            case MethodKind::body: {
                const BodyDepth depth_of_bodies;
                if (!depth_of_bodies) throw Fail{};
                m.body->run(bound, self->globals, m.def_line, at);
                break;
            }
        }
        Py_RETURN_NONE;
    } catch (const Fail&) {
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    at.add_entry();
    return nullptr;
}

PyObject* method_vectorcall(PyObject* op, PyObject* const* args, size_t nargsf,
                            PyObject* kwnames) noexcept {
    // Strips the PY_VECTORCALL_ARGUMENTS_OFFSET flag that may be combined with the count.
    const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    Keywords kw;
    if (kwnames) {
        kw.n = PyTuple_GET_SIZE(kwnames);
        kw.names = reinterpret_cast<PyTupleObject*>(kwnames)->ob_item;
        // Keyword values follow the positional ones in the same array: hook(self, event=e) passes
        // {self, e} with nargs 1, so values starts at args + 1.
        kw.values = args + nargs;
    }
    return invoke(as_method(op), args, nargs, kw);
}

// A hook called as wx and applications call it — hook(self, event) or hook(self, event=e) —
// goes straight to its body: the event is args[1] either way. Anything else binds in full.
PyObject* hook_vectorcall(PyObject* op, PyObject* const* args, size_t nargsf,
                          PyObject* kwnames) noexcept {
    const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    const bool plain = kwnames ? nargs == 1 && PyTuple_GET_SIZE(kwnames) == 1 &&
                                     PyTuple_GET_ITEM(kwnames, 0) == names::event.ready()
                               : nargs == 2;
    if (!plain) return method_vectorcall(op, args, nargsf, kwnames);
    const Depth depth;
    if (!depth) return nullptr;
    PyObject* result = call_skip(args[1]);
    if (!result) {
        MethodObject* self = as_method(op);
        location(self, line::statement(self->info->def_line, 0)).add_entry();
        return nullptr;
    }
    Py_DECREF(result);
    Py_RETURN_NONE;
}

// The call protocol with a dict: its keys may be anything, so it binds them itself
// rather than through the interpreter's dict-to-kwnames conversion.
PyObject* method_call(PyObject* op, PyObject* args, PyObject* kwargs) noexcept {
    MethodObject* self = as_method(op);
    PyObject* const* pos = reinterpret_cast<PyTupleObject*>(args)->ob_item;
    const Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    // Without keywords there is nothing to copy, and the vectors below are avoided.
    if (!kwargs || PyDict_GET_SIZE(kwargs) == 0) return invoke(self, pos, nargs, {});
    try {
        // Strong references: the body may run code that changes the dict.
        std::vector<Ref> keep;
        std::vector<PyObject*> names, values;
        keep.reserve(2 * PyDict_GET_SIZE(kwargs));
        PyObject *key, *value;
        // PyDict_Next needs the dict unchanged during the walk; the loop only takes references and
        // stores pointers.
        for (Py_ssize_t at = 0; PyDict_Next(kwargs, &at, &key, &value);) {
            keep.push_back(Ref::borrow(key));
            keep.push_back(Ref::borrow(value));
            names.push_back(key);
            values.push_back(value);
        }
        return invoke(self, pos, nargs,
                      {names.data(), values.data(), static_cast<Py_ssize_t>(names.size())});
    } catch (const std::bad_alloc&) {
        // Only building the vectors can lead here: invoke is noexcept and adds its own entry, so
        // none is added twice.
        PyErr_NoMemory();
        location(self, self->info->def_line).add_entry();
        return nullptr;
    }
}

PyObject* method_descr_get(PyObject* op, PyObject* obj, PyObject*) noexcept {
    // Reached through the class, obj is null and the method itself is returned; through an
    // instance, the bound method will pass obj as the first argument.
    if (!obj || obj == Py_None) return Py_NewRef(op);
    return PyMethod_New(op, obj);
}

PyObject* method_repr(PyObject* op) noexcept {
    return PyUnicode_FromFormat("<form method %U>", as_method(op)->info->qualname.get());
}

int method_traverse(PyObject* op, visitproc visit, void* arg) noexcept {
    MethodObject* self = as_method(op);
    // An instance of a heap type owns a reference to its type, so the collector must be shown it
    // as well.
    Py_VISIT(Py_TYPE(op));
    Py_VISIT(self->globals);
    for (PyObject* d : self->defaults) Py_VISIT(d);
    Py_VISIT(self->defaults_attr);
    Py_VISIT(self->kwdefaults_attr);
    return 0;
}

int method_clear(PyObject* op) noexcept {
    // Can run twice, from the collector and then from method_dealloc; Py_CLEAR leaves null behind,
    // so the second run finds nothing to drop.
    MethodObject* self = as_method(op);
    Py_CLEAR(self->globals);
    for (PyObject*& d : self->defaults) Py_CLEAR(d);
    Py_CLEAR(self->defaults_attr);
    Py_CLEAR(self->kwdefaults_attr);
    return 0;
}

void method_dealloc(PyObject* op) noexcept {
    PyTypeObject* type = Py_TYPE(op);
    // Untracked first, so that a collection started by the releases below cannot traverse a
    // half-cleared object.
    PyObject_GC_UnTrack(op);
    // Before any field goes: a weak reference's callback may still reach the object.
    PyObject_ClearWeakRefs(op);
    method_clear(op);
    type->tp_free(op);
    // Comes last, from the saved pointer: op is already freed, and this may drop the type's final
    // reference.
    Py_DECREF(type);
}

PyObject* get_name(PyObject* op, void*) noexcept { return Py_NewRef(as_method(op)->info->name.get()); }
PyObject* get_qualname(PyObject* op, void*) noexcept {
    return Py_NewRef(as_method(op)->info->qualname.get());
}
PyObject* get_module(PyObject*, void*) noexcept { return Py_NewRef(names::module_name.ready()); }
PyObject* get_doc(PyObject*, void*) noexcept { Py_RETURN_NONE; }
// code_of builds the code object on first use and keeps it in the record, so later reads return
// the same one.
PyObject* get_code(PyObject* op, void*) noexcept { return code_of(*as_method(op)->info); }
PyObject* get_globals(PyObject* op, void*) noexcept { return Py_NewRef(as_method(op)->globals); }

PyObject* get_defaults(PyObject* op, void*) noexcept {
    MethodObject* self = as_method(op);
    // Built on the first read and kept, so repeated reads return the same tuple.
    if (!self->defaults_attr) {
        const int n = self->info->sig->n_defaults();
        if (n == 0) {
            self->defaults_attr = Py_NewRef(Py_None);
        } else {
            PyObject* t = PyTuple_New(n);
            if (!t) {
                Location{"oxb_wxctrls.__defaults__", self->globals, self->info->def_line}.add_entry();
                return nullptr;
            }
            // PyTuple_SET_ITEM steals a reference, so each default gets a new one and the array
            // keeps its own.
            for (int i = 0; i < n; ++i) PyTuple_SET_ITEM(t, i, Py_NewRef(self->defaults[i]));
            self->defaults_attr = t;
        }
    }
    return Py_NewRef(self->defaults_attr);
}

// Assigning replaces only what the attribute reports; calls keep the import-time defaults.
int set_reported(PyObject*& slot, PyObject* value, bool ok, const char* error) noexcept {
    // Deleting the attribute arrives as a null value and is treated as assigning None.
    if (!value) value = Py_None;
    if (value != Py_None && !ok) {
        PyErr_SetString(PyExc_TypeError, error);
        return -1;
    }
    // Py_XSETREF stores the new value before releasing the old one, whose destructor may run code
    // that reads this slot.
    Py_XSETREF(slot, Py_NewRef(value));
    return 0;
}

int set_defaults_attr(PyObject* op, PyObject* value, void*) noexcept {
    return set_reported(as_method(op)->defaults_attr, value, value && PyTuple_Check(value),
                        "__defaults__ must be set to a tuple object");
}

PyObject* get_kwdefaults(PyObject* op, void*) noexcept {
    PyObject* v = as_method(op)->kwdefaults_attr;
    return Py_NewRef(v ? v : Py_None);
}

int set_kwdefaults_attr(PyObject* op, PyObject* value, void*) noexcept {
    return set_reported(as_method(op)->kwdefaults_attr, value, value && PyDict_Check(value),
                        "__kwdefaults__ must be set to a dict object");
}

// Copied and pickled by reference, as functions are: the qualified name, which pickle looks
// up again in __module__.
PyObject* method_reduce(PyObject* op, PyObject*) noexcept {
    return Py_NewRef(as_method(op)->info->qualname.get());
}

PyMethodDef method_methods[] = {
    {"__reduce__", method_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// A null setter makes the attribute read-only; just the two defaults attributes can be assigned.
PyGetSetDef method_getset[] = {
    {"__name__", get_name, nullptr, nullptr, nullptr},
    {"__qualname__", get_qualname, nullptr, nullptr, nullptr},
    {"__module__", get_module, nullptr, nullptr, nullptr},
    {"__doc__", get_doc, nullptr, nullptr, nullptr},
    {"__code__", get_code, nullptr, nullptr, nullptr},
    {"__globals__", get_globals, nullptr, nullptr, nullptr},
    {"__defaults__", get_defaults, set_defaults_attr, nullptr, nullptr},
    {"__kwdefaults__", get_kwdefaults, set_kwdefaults_attr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// From 3.12 on, the weak list's member has a null name and so ends the table itself, which is why
// it must stay behind __vectorcalloffset__.
PyMemberDef method_members[] = {
    {"__vectorcalloffset__", Py_T_PYSSIZET, offsetof(MethodObject, vectorcall), Py_READONLY, nullptr},
    compat::WeakList::member(offsetof(MethodObject, weak)),
    {nullptr, 0, 0, 0, nullptr},
};

PyType_Slot method_slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(method_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(method_traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(method_clear)},
    {Py_tp_call, reinterpret_cast<void*>(method_call)},
    {Py_tp_descr_get, reinterpret_cast<void*>(method_descr_get)},
    {Py_tp_repr, reinterpret_cast<void*>(method_repr)},
    {Py_tp_getset, method_getset},
    {Py_tp_members, method_members},
    {Py_tp_methods, method_methods},
    {0, nullptr},
};

// METHOD_DESCRIPTOR lets the interpreter call obj.name(...) with obj as first argument and no
// bound method in between. DISALLOW_INSTANTIATION keeps Python code from making an object whose
// fields new_method has not set.
PyType_Spec method_spec = {
    "oxb_wxctrls.form_method",
    sizeof(MethodObject),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL |
        Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_IMMUTABLETYPE |
        Py_TPFLAGS_DISALLOW_INSTANTIATION | compat::WeakList::flag,
    method_slots,
};

}  // namespace

void make_method_type() {
    // Repeated calls do nothing; after a failure the pointer is still null, so the next call tries
    // again.
    if (method_type) return;
    PyObject* type = PyType_FromSpec(&method_spec);
    // 3.11 to 3.13.0 fail without an exception when the copy of the type's name cannot be
    // allocated: a failure with nothing set is memory running out.
    if (!type && !PyErr_Occurred()) PyErr_NoMemory();
    method_type = reinterpret_cast<PyTypeObject*>(take(type).release());
}

Ref new_method(const MethodInfo& info, PyObject* globals) {
    MethodObject* m = PyObject_GC_New(MethodObject, method_type);
    if (!m) throw Fail{};
    m->vectorcall = info.def->kind == MethodKind::hook ? hook_vectorcall : method_vectorcall;
    m->info = &info;
    m->globals = Py_NewRef(globals);
    for (PyObject*& d : m->defaults) d = nullptr;
    m->defaults_attr = nullptr;
    m->kwdefaults_attr = nullptr;
    m->weak.init();
    return Ref::steal(reinterpret_cast<PyObject*>(m));
}

void set_defaults(PyObject* method, Ref* defaults) noexcept {
    MethodObject* m = as_method(method);
    // Moves the references out of the caller's array, which must hold n_defaults() entries and is
    // left with empty Refs.
    for (int i = 0; i < m->info->sig->n_defaults(); ++i) Py_XSETREF(m->defaults[i], defaults[i].release());
}

void track(PyObject* method) noexcept { PyObject_GC_Track(method); }

}  // namespace oxb
