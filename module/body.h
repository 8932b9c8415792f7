// body.h — what a method body works with: its parameters and locals, the module globals,
// and attribute access and calls that evaluate in Python's left-to-right order.
#pragma once
#include <cstddef>
#include <vector>

#include "module/consts.h"
#include "module/form.h"

namespace oxb {

// A short list of new references filled from a braced list. List-initialisation
// evaluates its items left to right, which a plain argument list does not promise;
// so every call, and every `a | b`, takes its operands as one braced Args.
class Args {
public:
    static constexpr std::size_t capacity = 12;

    template <class... T>
    Args(T&&... items) noexcept : n_(sizeof...(T)) {
        static_assert(sizeof...(T) + 1 <= capacity, "too many items");
        std::size_t i = 1;  // slot 0 stays free for PY_VECTORCALL_ARGUMENTS_OFFSET
        ((slots_[i++] = own(std::forward<T>(items))), ...);
    }
    Args() noexcept : n_(0) {}
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    ~Args() {
        for (std::size_t i = 1; i <= n_; ++i) Py_XDECREF(slots_[i]);
    }

    void push(Ref r) {
        // The longest call of any form has ten arguments; a longer table row is a bug here.
        if (n_ + 1 >= capacity) {
            PyErr_SetString(PyExc_SystemError, "oxb_wxctrls: too many call arguments");
            throw Fail{};
        }
        slots_[++n_] = r.release();
    }
    std::size_t size() const noexcept { return n_; }
    PyObject* operator[](std::size_t i) const noexcept { return slots_[i + 1]; }
    PyObject** data() noexcept { return slots_ + 1; }

private:
    static PyObject* own(Ref&& r) noexcept { return r.release(); }
    static PyObject* own(const Ref& r) noexcept { return Py_NewRef(r.get()); }
    static PyObject* own(const Const& c) noexcept { return Py_NewRef(c.get()); }

    std::size_t n_;
    PyObject* slots_[capacity] = {};
};

// Global lookup as a function body does it: `globals`, then builtins, then NameError.
Ref load_global(PyObject* globals, const Const& name);

Ref getattr(const Ref& obj, const Const& name);
// items[0](items[1], ...); the last PyTuple_GET_SIZE(kwnames) items are keyword values.
Ref call(Args&& items, PyObject* kwnames = nullptr);

// The running body: bound parameters (borrowed), the globals of the method, and locals.
struct Ctx {
    static constexpr int max_locals = 8;

    PyObject* const* params;
    PyObject* globals;
    Ref locals[max_locals];

    Ref param(int i) const { return Ref::borrow(params[i]); }
    Ref self() const { return param(0); }
    Ref local(int i) const { return Ref::borrow(locals[i].get()); }
    void set_local(int i, Ref value) { locals[i] = std::move(value); }

    Ref global(const Const& name) const { return load_global(globals, name); }
    Ref wx(const Const& name) const;               // wx.NAME
    Ref tr(const Text& text) const;                // _("text")
    Ref self_attr(const Const& name) const;        // self.NAME
    void store(const Const& name, Ref value) const;  // self.NAME = value
};

// One cell of a statement table: how to produce a value, evaluated when the statement runs.
class Val {
public:
    static Val k(const Const& c);                     // the constant itself
    static Val truth(bool b);                         // True or False
    static Val wx(const Name& n);                     // wx.N
    static Val tr(const Text& t);                     // _("text")
    static Val make(const Name& cls, std::vector<Val> args);  // wx.CLS(args...)
    static Val make(std::vector<const Name*> path, std::vector<Val> args);  // wx.A.B(args...)
    static Val flags(std::vector<const Name*> names);  // wx.A | wx.B | ...
    static Val list(std::vector<const Text*> texts);   // [_("a"), _("b"), ...]
    static Val self();                                // self
    static Val attr(const Name& n);                   // self.N
    static Val local(int i);                          // a local of the body

    Ref eval(const Ctx& c) const;

private:
    enum class Kind { constant, truth, wx_attr, wx_call, translated, flags, list, self, self_attr, local };
    explicit Val(Kind k) : kind_(k) {}
    Kind kind_;
    const Const* c_ = nullptr;
    int i_ = 0;
    std::vector<Val> args_;
    std::vector<const Name*> names_;
    std::vector<const Text*> texts_;
};

// Appends a statement to a plan.
inline void stmt(Plan& plan, Stmt s) { plan.push_back(std::move(s)); }

// `RECEIVER.METHOD(args...)`: the receiver, then its method, then the arguments, in order.
Stmt call_stmt(Val receiver, const Name& method, std::vector<Val> args);
// `self.ATTR = VALUE`, a statement type of its own: class creation reads from a plan which
// names its methods assign on self.
struct StoreOnSelf {
    const Name* attr;
    Val value;
    void operator()(Ctx& c) const { c.store(*attr, value.eval(c)); }
};
Stmt store_stmt(const Name& attr, Val value);
// `LOCAL = VALUE`.
Stmt local_stmt(int local, Val value);
// `wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)`.
Stmt init_panel_base();
// `WINDOW.SetSizer(SIZER)`, `WINDOW.Layout()`, `SIZER.Fit(WINDOW)`.
void set_sizer(Plan& plan, const Val& window, int sizer);

}  // namespace oxb
