// classes.cpp — method records, their lines in the one numbering, and class creation.
#include "module/classes.h"

#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "module/call.h"
#include "module/compat.h"
#include "module/form.h"
#include "module/method.h"
#include "module/names.h"
#include "module/process.h"

namespace oxb {

namespace {

struct ClassRecord {
    Ref name;
    int line = 0;
    // Room for every method is made first: method objects point at their record.
    std::vector<MethodInfo> methods;
    Ref first_line;         // __firstlineno__, where the class statement stores it
    Ref static_attributes;  // __static_attributes__, likewise
};

// Kept until the process ends and never destroyed: their references must not be dropped
// by static destructors after the interpreter has finalised.
std::vector<ClassRecord>& records = *new std::vector<ClassRecord>;

// The parameter names, then the locals named in `locals` ("a, b, c").
Ref varnames_of(const MethodDef& def) {
    const Signature& sig = *def.signature;
    Ref varnames = take(PyTuple_New(sig.n_params + def.n_locals));
    for (int i = 0; i < sig.n_params; ++i) PyTuple_SET_ITEM(varnames.get(), i, Py_NewRef(sig.params[i]->get()));
    const char* at = def.locals;
    for (int i = 0; i < def.n_locals; ++i) {
        const char* end = at;
        while (*end && *end != ',') ++end;
        PyObject* local = take(PyUnicode_FromStringAndSize(at, end - at)).release();
        PyUnicode_InternInPlace(&local);
        PyTuple_SET_ITEM(varnames.get(), sig.n_params + i, local);
        at = *end ? end + 1 : end;
        while (*at == ' ') ++at;
    }
    return varnames;
}

void fill_record(MethodInfo* m, const FormDef& form, const MethodDef& def, int def_line) {
    m->def = &def;
    m->sig = def.signature;
    m->def_line = def_line;
    m->name = Ref::borrow(def.name->get());
    // The entry's name is the module's name, then the qualified name.
    const char* const parts[] = {names::module_name.text(), ".", form.name, ".", def.name->text()};
    std::size_t length = 0, qualified = 0;
    for (std::size_t k = 0; k < std::size(parts); ++k) {
        const std::size_t n = std::strlen(parts[k]);
        if (length + n >= sizeof m->entry) {
            PyErr_Format(PyExc_SystemError, "oxb_wxctrls: the name %s.%s is too long", form.name, def.name->text());
            throw Fail{};
        }
        std::memcpy(m->entry + length, parts[k], n);
        length += n;
        if (k == 1) qualified = length;  // the qualified name starts after the module's
    }
    m->qualname = take(PyUnicode_FromStringAndSize(m->entry + qualified, static_cast<Py_ssize_t>(length - qualified)));
    if (def.make_body) m->body = def.make_body();
}

}  // namespace

PyObject* code_of(const MethodInfo& m) noexcept {
    if (!m.code) {
        try {
            Ref varnames = varnames_of(*m.def);
            m.code = take(compat::new_code(m.sig->n_params, varnames.get(), m.name.get(), m.qualname.get(),
                                           process.filename, m.def_line, process.code_body, process.code_lines,
                                           process.empty_bytes, process.empty_tuple));
        } catch (const Fail&) {
            return nullptr;
        }
    }
    return Py_NewRef(m.code.get());
}

namespace {

struct ByText {
    bool operator()(const Name* a, const Name* b) const { return std::strcmp(a->text(), b->text()) < 0; }
};

// The names the class's methods assign on self, sorted, each once, as the compiler collects them
// for a class statement. UTF-8 byte order is code point order.
Ref static_attributes_of(const ClassRecord& rec) {
    std::vector<const Name*> attrs;
    for (const MethodInfo& m : rec.methods)
        if (m.body) m.body->stored_on_self(attrs);
    const std::set<const Name*, ByText> stored(attrs.begin(), attrs.end());
    Ref t = take(PyTuple_New(static_cast<Py_ssize_t>(stored.size())));
    Py_ssize_t i = 0;
    for (const Name* name : stored) PyTuple_SET_ITEM(t.get(), i++, Py_NewRef(name->get()));
    return t;
}

Ref tuple_of(std::vector<Ref>& items) {
    Ref t = take(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
    for (std::size_t i = 0; i < items.size(); ++i)
        PyTuple_SET_ITEM(t.get(), static_cast<Py_ssize_t>(i), items[i].release());
    return t;
}

// Bases that are not classes but have __mro_entries__ give way to what it returns.
Ref resolve_bases(const Ref& bases, bool& changed) {
    changed = false;
    std::vector<Ref> resolved;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(bases.get()); ++i) {
        PyObject* base = PyTuple_GET_ITEM(bases.get(), i);
        Ref entries = PyType_Check(base) ? Ref() : compat::optional_attr(base, names::dunder_mro_entries.get());
        if (!entries) {
            resolved.push_back(Ref::borrow(base));
            continue;
        }
        Ref got = call({std::move(entries), Ref::borrow(bases.get())});
        if (!PyTuple_Check(got.get())) {
            PyErr_SetString(PyExc_TypeError, "__mro_entries__ must return a tuple");
            throw Fail{};
        }
        for (Py_ssize_t j = 0; j < PyTuple_GET_SIZE(got.get()); ++j)
            resolved.push_back(Ref::borrow(PyTuple_GET_ITEM(got.get(), j)));
        changed = true;
    }
    return changed ? tuple_of(resolved) : Ref::borrow(bases.get());
}

Ref most_derived_metaclass(const Ref& bases) {
    const Py_ssize_t n = PyTuple_GET_SIZE(bases.get());
    if (n == 0) return Ref::borrow(reinterpret_cast<PyObject*>(&PyType_Type));
    PyTypeObject* winner = Py_TYPE(PyTuple_GET_ITEM(bases.get(), 0));
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyTypeObject* t = Py_TYPE(PyTuple_GET_ITEM(bases.get(), i));
        if (PyType_IsSubtype(winner, t)) continue;
        if (PyType_IsSubtype(t, winner)) {
            winner = t;
            continue;
        }
        PyErr_SetString(PyExc_TypeError,
                        "metaclass conflict: the metaclass of a derived class must be a "
                        "(non-strict) subclass of the metaclasses of all its bases");
        throw Fail{};
    }
    return Ref::borrow(reinterpret_cast<PyObject*>(winner));
}

}  // namespace

int form_count() { return registered_forms().size; }

void make_method_records() {
    if (!records.empty()) return;
    const FormList forms = registered_forms();
    std::vector<ClassRecord> made(forms.size);
    int at = line::first_class;
    for (int f = 0; f < forms.size; ++f) {
        const FormDef& form = *forms.forms[f];
        made[f].name = take(PyUnicode_InternFromString(form.name));
        made[f].line = at++;
        made[f].methods.reserve(form.methods.size());
        for (const MethodDef& def : form.methods) {
            MethodInfo& m = made[f].methods.emplace_back();
            fill_record(&m, form, def, at);
            at = line::statement(at, m.body_lines());
        }
        if constexpr (compat::class_body_stores_first_line)
            made[f].first_line = take(PyLong_FromLong(made[f].line));
        // A plain `if`: the call stays in the code (clang takes a function only an `if constexpr`
        // that is false calls for one not needed), and the optimiser drops it before 3.13.
        if (compat::class_body_stores_static_attributes)
            made[f].static_attributes = static_attributes_of(made[f]);
    }
    records = std::move(made);
}

namespace {

// A store into the class namespace, as the class body's STORE_NAME makes it: straight into an
// exact dict, through the mapping protocol otherwise.
void store_name(PyObject* ns, PyObject* name, PyObject* value) {
    check(PyDict_CheckExact(ns) ? PyDict_SetItem(ns, name, value) : PyObject_SetItem(ns, name, value));
}

}  // namespace

void create_class(int index, PyObject* ns, Location& at) {
    const FormDef& form = *registered_forms().forms[index];
    const ClassRecord& rec = records[index];
    at.line = rec.line;
    Ref original = take(PyTuple_Pack(1, getattr(load_global(ns, names::wx), *form.base).get()));
    bool changed;
    Ref bases = resolve_bases(original, changed);
    Ref meta = most_derived_metaclass(bases);
    Ref prepare = compat::optional_attr(meta.get(), names::dunder_prepare.get());
    Ref body = prepare ? call({std::move(prepare), rec.name, bases}) : take(PyDict_New());
    if (!PyMapping_Check(body.get())) {
        PyErr_Format(PyExc_TypeError, "%.200s.__prepare__() must return a mapping, not %.200s",
                     reinterpret_cast<PyTypeObject*>(meta.get())->tp_name, Py_TYPE(body.get())->tp_name);
        throw Fail{};
    }
    store_name(body.get(), names::dunder_module.get(), names::module_name.get());
    store_name(body.get(), names::dunder_qualname.get(), rec.name.get());
    if constexpr (compat::class_body_stores_first_line)
        store_name(body.get(), names::dunder_firstlineno.get(), rec.first_line.get());
    if (changed) store_name(body.get(), names::dunder_orig_bases.get(), original.get());
    for (const MethodInfo& m : rec.methods) {
        at.line = m.def_line;
        Ref method = new_method(m, ns);
        if (m.sig->make_defaults) {
            Ref defaults[max_defaults];
            m.sig->make_defaults(ns, defaults);
            set_defaults(method.get(), defaults);
        }
        track(method.get());
        store_name(body.get(), m.name.get(), method.get());
    }
    // Still at the last method's line: the class statement's own store carries it too.
    if constexpr (compat::class_body_stores_static_attributes)
        store_name(body.get(), names::dunder_static_attributes.get(), rec.static_attributes.get());
    at.line = rec.line;
    Ref cls = call({std::move(meta), rec.name, std::move(bases), std::move(body)});
    check(PyDict_SetItem(ns, rec.name.get(), cls.get()));
}

}  // namespace oxb
