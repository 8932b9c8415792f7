// classes.cpp — method records, the one numbering of statement lines, and class creation.
#include "module/classes.h"

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "module/body.h"
#include "module/compat.h"
#include "module/method.h"
#include "module/process.h"
#include "module/wxnames.h"

namespace oxb {

namespace {

const FormDef* const forms[] = {&big_event_dashboard, &image_panel, &image, &image_panel_assist};
constexpr int n_forms = static_cast<int>(std::size(forms));

const Text module_name{"oxb_wxctrls"};

struct ClassRecord {
    Ref name;
    int line = 0;
    std::vector<std::unique_ptr<MethodInfo>> methods;
    Ref first_line;         // __firstlineno__, where the class statement stores it
    Ref static_attributes;  // __static_attributes__, likewise
};

// Kept until the process ends and never destroyed: their references must not be dropped
// by static destructors after the interpreter has finalised.
std::vector<ClassRecord>& records = *new std::vector<ClassRecord>;

struct Params {
    PyObject* names[7];
    Py_ssize_t n, required;
};

Params params_of(Shape shape) {
    using namespace wxn;
    switch (shape) {
        case Shape::panel_init:
            return {{self.get(), parent.get(), id.get(), pos.get(), size.get(), style.get(), name.get()}, 7, 2};
        case Shape::frame_init:
            return {{self.get(), parent.get()}, 2, 2};
        case Shape::finaliser:
            return {{self.get()}, 1, 1};
        default:
            return {{self.get(), event.get()}, 2, 2};
    }
}

// Parameter names live as long as the method records.
std::vector<std::unique_ptr<PyObject*[]>>& param_arrays = *new std::vector<std::unique_ptr<PyObject*[]>>;

std::unique_ptr<MethodInfo> make_record(const FormDef& form, const MethodDef& def, int def_line) {
    auto m = std::make_unique<MethodInfo>();
    m->def = &def;
    m->def_line = def_line;
    Params p = params_of(def.shape);
    m->n_params = p.n;
    m->n_required = p.required;
    auto names = std::make_unique<PyObject*[]>(p.n);
    for (Py_ssize_t i = 0; i < p.n; ++i) names[i] = p.names[i];
    m->params = names.get();
    param_arrays.push_back(std::move(names));

    m->name = take(PyUnicode_InternFromString(def.name));
    m->qualname = take(PyUnicode_FromFormat("%s.%s", form.name, def.name));
    m->entry = std::string("oxb_wxctrls.") + form.name + "." + def.name;
    Ref varnames = take(PyTuple_New(p.n + static_cast<Py_ssize_t>(def.locals.size())));
    for (Py_ssize_t i = 0; i < p.n; ++i) PyTuple_SET_ITEM(varnames.get(), i, Py_NewRef(p.names[i]));
    for (std::size_t i = 0; i < def.locals.size(); ++i)
        PyTuple_SET_ITEM(varnames.get(), p.n + static_cast<Py_ssize_t>(i),
                         take(PyUnicode_InternFromString(def.locals[i])).release());
    m->code = take(compat::new_code(static_cast<int>(p.n), varnames.get(), m->name.get(),
                                    m->qualname.get(), process.filename, def_line,
                                    process.empty_bytes, process.empty_tuple));
    if (def.plan) def.plan(m->body);
    return m;
}

struct ByText {
    bool operator()(PyObject* a, PyObject* b) const {
        return std::strcmp(PyUnicode_AsUTF8(a), PyUnicode_AsUTF8(b)) < 0;
    }
};

// The names the class's methods assign on self, sorted, each once, as the compiler collects them
// for a class statement. UTF-8 byte order is code point order.
Ref static_attributes_of(const ClassRecord& rec) {
    std::map<PyObject*, bool, ByText> names;
    for (const auto& m : rec.methods)
        for (const Stmt& s : m->body)
            if (const auto* store = s.target<StoreOnSelf>()) names.emplace(store->attr->get(), true);
    Ref t = take(PyTuple_New(static_cast<Py_ssize_t>(names.size())));
    Py_ssize_t i = 0;
    for (const auto& [name, _] : names) PyTuple_SET_ITEM(t.get(), i++, Py_NewRef(name));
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
        Ref entries = PyType_Check(base) ? Ref() : optional(PyObject_GetAttr(base, wxn::dunder_mro_entries.get()));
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

// A panel constructor's defaults, each expression reading the global wx afresh.
const Int minus_one{-1};

void make_panel_defaults(PyObject* method, PyObject* ns) {
    Ref d[n_defaults];
    d[0] = getattr(load_global(ns, wxn::wx), wxn::ID_ANY);
    d[1] = getattr(load_global(ns, wxn::wx), wxn::DefaultPosition);
    d[2] = call({getattr(load_global(ns, wxn::wx), wxn::Size), minus_one, minus_one});
    d[3] = getattr(load_global(ns, wxn::wx), wxn::TAB_TRAVERSAL);
    d[4] = getattr(load_global(ns, wxn::wx), wxn::EmptyString);
    set_defaults(method, d);
}

}  // namespace

int form_count() { return n_forms; }

void make_method_records() {
    if (!records.empty()) return;
    try {
        std::vector<ClassRecord> made(n_forms);
        int at = line::first_class;
        for (int f = 0; f < n_forms; ++f) {
            const FormDef& form = *forms[f];
            made[f].name = take(PyUnicode_InternFromString(form.name));
            made[f].line = at++;
            for (const MethodDef& def : form.methods) {
                made[f].methods.push_back(make_record(form, def, at));
                at += 1 + made[f].methods.back()->body_lines();
            }
            if constexpr (compat::class_body_stores_first_line)
                made[f].first_line = take(PyLong_FromLong(made[f].line));
            if constexpr (compat::class_body_stores_static_attributes)
                made[f].static_attributes = static_attributes_of(made[f]);
        }
        records = std::move(made);
    } catch (...) {
        param_arrays.clear();
        throw;
    }
}

void create_class(int index, PyObject* ns, int& at) {
    const FormDef& form = *forms[index];
    const ClassRecord& rec = records[index];
    at = rec.line;
    Ref original = take(PyTuple_Pack(1, getattr(load_global(ns, wxn::wx), *form.base).get()));
    bool changed;
    Ref bases = resolve_bases(original, changed);
    Ref meta = most_derived_metaclass(bases);
    Ref prepare = optional(PyObject_GetAttr(meta.get(), wxn::dunder_prepare.get()));
    Ref body = prepare ? call({std::move(prepare), rec.name, bases}) : take(PyDict_New());
    check(PyObject_SetItem(body.get(), wxn::dunder_module.get(), module_name.get()));
    check(PyObject_SetItem(body.get(), wxn::dunder_qualname.get(), rec.name.get()));
    if constexpr (compat::class_body_stores_first_line)
        check(PyObject_SetItem(body.get(), wxn::dunder_firstlineno.get(), rec.first_line.get()));
    if (changed) check(PyObject_SetItem(body.get(), wxn::dunder_orig_bases.get(), original.get()));
    for (const auto& m : rec.methods) {
        at = m->def_line;
        Ref method = new_method(*m, ns);
        if (m->def->shape == Shape::panel_init) make_panel_defaults(method.get(), ns);
        check(PyObject_SetItem(body.get(), m->name.get(), method.get()));
    }
    // Still at the last method's line: the class statement's own store carries it too.
    if constexpr (compat::class_body_stores_static_attributes)
        check(PyObject_SetItem(body.get(), wxn::dunder_static_attributes.get(), rec.static_attributes.get()));
    at = rec.line;
    Ref cls = call({std::move(meta), rec.name, std::move(bases), std::move(body)});
    check(PyDict_SetItem(ns, rec.name.get(), cls.get()));
}

}  // namespace oxb
