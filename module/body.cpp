// body.cpp — global lookup, attribute access and calls for method bodies.
#include "module/body.h"

#include "module/process.h"
#include "module/wxnames.h"

namespace oxb {

// A null result means either a missing key or a failed lookup, so PyErr_Occurred has to tell them
// apart. Builtins are tried only after a clean miss.
Ref load_global(PyObject* globals, const Const& name) {
    PyObject* v = PyDict_GetItemWithError(globals, name.get());
    if (!v && !PyErr_Occurred() && process.builtins)
        v = PyDict_GetItemWithError(process.builtins, name.get());
    if (v) return Ref::borrow(v);
    // NameError is set only when no exception is pending, so that an error raised by the lookup
    // itself reaches the caller unchanged.
    if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.get());
    throw Fail{};
}

Ref getattr(const Ref& obj, const Const& name) {
    return take(PyObject_GetAttr(obj.get(), name.get()));
}

// Items are laid out as callable, positional values, then keyword values. Four items with one
// keyword name give npos = 4 - 1 - 1 = 2. The count is unsigned, so items must hold at least the
// callable and every keyword value.
Ref call(Args&& items, PyObject* kwnames) {
    std::size_t nkw = kwnames ? static_cast<std::size_t>(PyTuple_GET_SIZE(kwnames)) : 0;
    std::size_t npos = items.size() - 1 - nkw;
    // The offset flag lets the callee borrow the slot just before the first argument for the
    // length of the call. Here that slot holds the callable, and the protocol obliges the callee
    // to restore it.
    return take(PyObject_Vectorcall(items[0], items.data() + 1,
                                    npos | PY_VECTORCALL_ARGUMENTS_OFFSET, kwnames));
}

Ref Ctx::wx(const Const& name) const {
    Ref wx = global(wxn::wx);
    // A plain module's attribute is its namespace entry (no name read here is a descriptor of
    // the module type); reading the dict spares the generic lookup on every wx.NAME.
    if (PyModule_CheckExact(wx.get())) {
        // A miss without an error falls through to getattr, which also honours a module-level
        // __getattr__ and raises the usual AttributeError. A lookup error must stop here, or
        // getattr would run with an exception pending.
        PyObject* v = PyDict_GetItemWithError(PyModule_GetDict(wx.get()), name.get());
        if (v) return Ref::borrow(v);
        if (PyErr_Occurred()) throw Fail{};
    }
    return getattr(wx, name);
}

// The braced list looks up _ before taking the text. As this happens on every evaluation, a
// translator installed later is picked up by the next run.
Ref Ctx::tr(const Text& text) const { return call({global(wxn::_), text}); }

Ref Ctx::self_attr(const Const& name) const { return getattr(self(), name); }

void Ctx::store(const Const& name, Ref value) const {
    check(PyObject_SetAttr(params[0], name.get(), value.get()));
}

// The cell keeps only the address of the constant, which must therefore outlive it. The same holds
// for the names and texts in the cells below.
Val Val::k(const Const& c) { Val v(Kind::constant); v.c_ = &c; return v; }
Val Val::truth(bool b) { Val v(Kind::truth); v.i_ = b; return v; }
Val Val::wx(const Name& n) { Val v(Kind::wx_attr); v.c_ = &n; return v; }
Val Val::tr(const Text& t) { Val v(Kind::translated); v.c_ = &t; return v; }
Val Val::make(const Name& cls, std::vector<Val> args) { return make({&cls}, std::move(args)); }
// The path must hold at least one name, because eval reads names_[0] unconditionally; flags has
// the same precondition.
Val Val::make(std::vector<const Name*> path, std::vector<Val> args) {
    Val v(Kind::wx_call);
    v.names_ = std::move(path);
    v.args_ = std::move(args);
    return v;
}
Val Val::list(std::vector<const Text*> texts) {
    Val v(Kind::list);
    v.texts_ = std::move(texts);
    return v;
}
Val Val::flags(std::vector<const Name*> names) {
    Val v(Kind::flags);
    v.names_ = std::move(names);
    return v;
}
Val Val::self() { return Val(Kind::self); }
Val Val::attr(const Name& n) { Val v(Kind::self_attr); v.c_ = &n; return v; }
Val Val::local(int i) { Val v(Kind::local); v.i_ = i; return v; }

namespace {
// f(args...) with f already evaluated: the arguments follow it, left to right.
Ref call_with(const Ctx& c, Ref f, const std::vector<Val>& args) {
    // The callable takes the first place and leaves room for ten arguments; an eleventh makes push
    // raise SystemError. If a cell throws midway, the destructor of Args drops the references
    // gathered so far.
    Args a;
    a.push(std::move(f));
    for (const Val& v : args) a.push(v.eval(c));
    return call(std::move(a));
}
}  // namespace

Ref Val::eval(const Ctx& c) const {
    switch (kind_) {
        case Kind::constant: return Ref::borrow(c_->get());
        case Kind::truth: return Ref::borrow(i_ ? Py_True : Py_False);
        case Kind::wx_attr: return c.wx(*c_);
        // The downcast holds because only Val::tr makes this kind, and it stores the address of a
        // Text.
        case Kind::translated: return c.tr(static_cast<const Text&>(*c_));
        case Kind::wx_call: {
            // Only the first name is read from wx; each later one is an attribute of the previous
            // result, so {A, B} gives wx.A and then its B.
            Ref f = c.wx(*names_[0]);
            for (std::size_t i = 1; i < names_.size(); ++i) f = getattr(f, *names_[i]);
            return call_with(c, std::move(f), args_);
        }
        case Kind::list: {
            // The list starts with null slots, which PyList_SET_ITEM fills while taking over the
            // reference, hence release(). If a translation throws, items frees the partly filled
            // list.
            Ref items = take(PyList_New(static_cast<Py_ssize_t>(texts_.size())));
            for (std::size_t i = 0; i < texts_.size(); ++i)
                PyList_SET_ITEM(items.get(), static_cast<Py_ssize_t>(i), c.tr(*texts_[i]).release());
            return items;
        }
        case Kind::flags: {
            // Folds from the left, so three names give (a | b) | c, and a single name is returned
            // without any or.
            Ref acc = c.wx(*names_[0]);
            for (std::size_t i = 1; i < names_.size(); ++i) {
                Ref next = c.wx(*names_[i]);
                acc = take(PyNumber_Or(acc.get(), next.get()));
            }
            return acc;
        }
        case Kind::self: return c.self();
        case Kind::self_attr: return c.self_attr(*c_);
        case Kind::local: return c.local(i_);
    }
    return Ref();  // not reached: every kind returns above
}

// The lambda owns the receiver and argument cells but refers to method, so that name must outlive
// the statement.
Stmt call_stmt(Val receiver, const Name& method, std::vector<Val> args) {
    return [receiver = std::move(receiver), &method, args = std::move(args)](Ctx& c) {
        // The receiver and its method are resolved before call_with is entered, and only then are
        // the arguments evaluated. The result is dropped.
        call_with(c, getattr(receiver.eval(c), method), args);
    };
}

Stmt store_stmt(const Name& attr, Val value) {
    return StoreOnSelf{&attr, std::move(value)};
}

// The slot is used as an index into Ctx::locals, so it must lie between 0 and 7.
Stmt local_stmt(int local, Val value) {
    return [local, value = std::move(value)](Ctx& c) { c.set_local(local, value.eval(c)); };
}

Stmt init_panel_base() {
    using namespace wxn;
    // Built once, when the statement is made, and shared by its runs. It is released from its Ref
    // because the lambda keeps a bare pointer that must stay valid after this function returns.
    PyObject* kwnames = take(PyTuple_Pack(5, id.get(), pos.get(), size.get(), style.get(), name.get())).release();
    return [kwnames](Ctx& c) {
        // Eight items with five keyword names leave two positional values, self and parent.
        // Parameters 2 to 6 must stay in the order of kwnames, as values and names are paired by
        // position.
        call({getattr(c.wx(Panel), dunder_init), c.self(), c.param(1), c.param(2), c.param(3),
              c.param(4), c.param(5), c.param(6)},
             kwnames);
    };
}

void set_sizer(Plan& plan, const Val& window, int sizer) {
    // The window gets its sizer first, so that Layout has one to apply; Fit then sizes the window
    // to the sizer's content.
    stmt(plan, call_stmt(window, wxn::SetSizer, {Val::local(sizer)}));
    stmt(plan, call_stmt(window, wxn::Layout, {}));
    stmt(plan, call_stmt(Val::local(sizer), wxn::Fit, {window}));
}

}  // namespace oxb
