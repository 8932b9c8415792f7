// cells.cpp — evaluating cells, and the pool that owns their literals.
#include "forms/lang/cells.h"

#include <map>
#include <string_view>

#include "forms/lang/wxnames.h"
#include "module/compat.h"
#include "module/names.h"

namespace oxb {

Ref Ctx::wx(const Const& name) const { return load_global_attr(globals, names::wx, name); }

Ref Ctx::tr(const Text& text) const { return call({global(names::_), text}); }

Ref Ctx::self_attr(const Const& name) const { return getattr(self(), name); }

void Ctx::store(const Const& name, Ref value) const {
    check(PyObject_SetAttr(params[0], name.get(), value.get()));
}

namespace {

// Literals and keyword-name tuples of every cell, made once and kept for the process (never
// destroyed: the interpreter may be gone when static destructors run).
template <class Key>
PyObject* pooled(const Key& key, PyObject* (*make)(const Key&)) {
    static std::map<Key, PyObject*>& pool = *new std::map<Key, PyObject*>;
    auto found = pool.find(key);
    if (found != pool.end()) return found->second;
    PyObject* made = take(make(key)).release();
    pool.emplace(key, made);
    return made;
}

PyObject* new_int(const long& v) { return PyLong_FromLong(v); }
PyObject* new_float(const double& v) { return PyFloat_FromDouble(v); }
PyObject* new_str(const std::string_view& s) {
    return PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size()));
}

PyObject* new_kwnames(const std::vector<const Name*>& names) {
    Ref t = take(PyTuple_New(static_cast<Py_ssize_t>(names.size())));
    for (std::size_t i = 0; i < names.size(); ++i)
        PyTuple_SET_ITEM(t.get(), static_cast<Py_ssize_t>(i), Py_NewRef(names[i]->get()));
    return t.release();
}

// The integers every form uses (sizes, borders, proportions, -1): found by their value.
constexpr long small_min = -5, small_max = 256;
PyObject* small_ints[small_max - small_min + 1];

}  // namespace

Val Val::integer(long v) {
    Val c(Kind::constant);
    if (v < small_min || v > small_max) {
        c.obj_ = pooled(v, new_int);
    } else {
        PyObject*& slot = small_ints[v - small_min];
        if (!slot) slot = take(PyLong_FromLong(v)).release();
        c.obj_ = slot;
    }
    return c;
}
Val Val::real(double v) { Val c(Kind::constant); c.obj_ = pooled(v, new_float); return c; }
Val Val::str(const char* utf8) { Val c(Kind::constant); c.obj_ = pooled(std::string_view(utf8), new_str); return c; }
Val Val::truth(bool b) { Val v(Kind::truth); v.i_ = b; return v; }
Val Val::tr(const Text& t) { Val v(Kind::translated); v.c_ = &t; return v; }
Val Val::wx(const Name& n) { Val v(Kind::wx_attr); v.c_ = &n; return v; }

namespace {

void check_capacity(bool fits, const char* what) {
    if (!fits) beyond_capacity(what);
}

CellStore* building = nullptr;

CellStore& store() {
    if (!building) {
        PyErr_SetString(PyExc_SystemError, "oxb_wxctrls: a cell made outside a plan");
        throw Fail{};
    }
    return *building;
}


}  // namespace

// Cells are made once, at import: a table that breaks a capacity fails the import there, with
// SystemError, before any construction could run it.
void beyond_capacity(const char* what) {
    PyErr_Format(PyExc_SystemError, "oxb_wxctrls: %s", what);
    throw Fail{};
}

Building::Building(CellStore& store) : outer_(building) { building = &store; }
Building::~Building() { building = outer_; }

template <class T>
Val Val::listed(Kind kind, std::vector<T>& to, List<T> items) {
    Val v(kind);
    v.first_ = static_cast<std::uint32_t>(to.size());
    v.count_ = static_cast<std::uint32_t>(items.size());
    to.insert(to.end(), items.begin(), items.end());
    return v;
}

Val Val::wx(List<const Name*> path) {
    return path.size() == 1 ? wx(*path[0]) : listed(Kind::wx_path, store().names, path);
}
Val Val::call(Val callee, List<Val> args, List<Kw> kw) {
    // The callee and every argument take a slot of Args, whose first slot stays free.
    check_capacity(2 + args.size() + kw.size() <= Args::capacity, "a call cell has more arguments than Args::capacity");
    std::vector<Val>& vals = store().vals;
    Val v(Kind::call);
    v.first_ = static_cast<std::uint32_t>(vals.size());
    vals.push_back(callee);
    vals.insert(vals.end(), args.begin(), args.end());
    for (const Kw& k : kw) vals.push_back(k.value);
    v.count_ = static_cast<std::uint32_t>(vals.size()) - v.first_;
    if (!kw.empty()) {
        std::vector<const Name*> names;
        names.reserve(kw.size());
        for (const Kw& k : kw) names.push_back(k.name);
        v.obj_ = pooled(names, new_kwnames);
    }
    return v;
}
Val Val::make(const Name& cls, List<Val> args, List<Kw> kw) { return call(wx(cls), args, kw); }
Val Val::make(List<const Name*> path, List<Val> args, List<Kw> kw) {
    return call(wx(path), args, kw);
}
Val Val::method(Val receiver, const Name& m, List<Val> args, List<Kw> kw) {
    // A call whose callee is `receiver.m`: the attribute is read right after the receiver,
    // before any argument, in the call's own evaluation.
    // The receiver may take a slot of its own, after the method.
    check_capacity(3 + args.size() + kw.size() <= Args::capacity, "a method call cell has more arguments than Args::capacity");
    Val v = call(receiver, args, kw);
    v.kind_ = Kind::method_call;
    v.c_ = &m;
    return v;
}
Val Val::list(List<const Text*> texts) {
    check_capacity(texts.size() <= list_capacity, "a list cell has more items than Val::list_capacity");
    return listed(Kind::list, store().texts, texts);
}
Val Val::flags(List<const Name*> names) { return listed(Kind::flags, store().names, names); }
Val Val::self() { return Val(Kind::self); }
Val Val::param(int i) { Val v(Kind::param); v.i_ = i; return v; }
Val Val::attr(const Name& n) { Val v(Kind::self_attr); v.c_ = &n; return v; }
void check_local_slot(int i) { check_capacity(0 <= i && i < max_locals, "a local slot beyond max_locals"); }

Val Val::local(int i) {
    check_local_slot(i);
    Val v(Kind::local);
    v.i_ = i;
    return v;
}

Ref Val::eval(const Ctx& c) const {
    switch (kind_) {
        case Kind::constant: return Ref::borrow(obj_);
        case Kind::truth: return Ref::borrow(i_ ? Py_True : Py_False);
        case Kind::wx_attr: return c.wx(*c_);
        case Kind::wx_path: {
            const Name* const* path = c.cells->names.data() + first_;
            Ref v = c.wx(*path[0]);
            for (std::uint32_t i = 1; i < count_; ++i) v = getattr(v, *path[i]);
            return v;
        }
        case Kind::translated: return c.tr(static_cast<const Text&>(*c_));
        case Kind::call:
        case Kind::method_call: {
            // The callee first, then the arguments, keyword values last, as Python does.
            const Val* arg = c.cells->vals.data() + first_;
            const Val* const end = arg + count_;
            Args a;
            if (kind_ == Kind::call) {
                a.push(arg->eval(c));
            } else {
                // receiver.m(...) as the interpreter's method call makes it: the same single
                // look-up, and a function found on the type is called with the receiver first
                // rather than bound to it.
                Ref receiver = arg->eval(c);
                PyObject* found = nullptr;
                const int unbound = compat::get_method(receiver.get(), c_->get(), &found);
                a.push(take(found));
                if (unbound) a.push(std::move(receiver));
            }
            for (++arg; arg != end; ++arg) a.push(arg->eval(c));
            return oxb::call(std::move(a), obj_);
        }
        case Kind::list: {
            // The items first, then the list, as the interpreter builds a list display: a list
            // made empty and filled while `_` runs is one that gc.get_objects() hands out with
            // holes in it.
            const Text* const* texts = c.cells->texts.data() + first_;
            Ref items[list_capacity];
            for (std::uint32_t i = 0; i < count_; ++i) items[i] = c.tr(*texts[i]);
            Ref list = take(PyList_New(static_cast<Py_ssize_t>(count_)));
            for (std::uint32_t i = 0; i < count_; ++i)
                PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), items[i].release());
            return list;
        }
        case Kind::flags: {
            const Name* const* names = c.cells->names.data() + first_;
            Ref acc = c.wx(*names[0]);
            for (std::uint32_t i = 1; i < count_; ++i) {
                Ref next = c.wx(*names[i]);
                acc = take(PyNumber_Or(acc.get(), next.get()));
            }
            return acc;
        }
        case Kind::self: return c.self();
        case Kind::param: return c.param(i_);
        case Kind::self_attr: return c.self_attr(*c_);
        case Kind::local: return c.local(i_);
    }
    return Ref();  // not reached: every kind returns above
}

}  // namespace oxb
