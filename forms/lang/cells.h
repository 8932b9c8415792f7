// cells.h — the context of a running body and the cells its statements are made of: each
// cell says how to produce one value, and evaluates in Python's left-to-right order.
#pragma once
#include <vector>

#include "module/call.h"
#include "module/form.h"

namespace oxb {

// The running body: bound parameters (borrowed), the globals of the method, and locals.
struct Ctx {
    PyObject* const* params;
    PyObject* globals;
    Ref locals[max_locals];

    Ref param(int i) const { return Ref::borrow(params[i]); }
    Ref self() const { return param(0); }
    Ref local(int i) const { return Ref::borrow(locals[i].get()); }
    void set_local(int i, Ref value) { locals[i] = std::move(value); }

    Ref global(const Const& name) const { return load_global(globals, name); }
    Ref wx(const Const& name) const;                 // wx.NAME
    Ref tr(const Text& text) const;                  // _("text")
    Ref self_attr(const Const& name) const;          // self.NAME
    void store(const Const& name, Ref value) const;  // self.NAME = value
};

class Val;
// A keyword argument of a call cell: NAME=VALUE.
struct Kw;

// One cell: how to produce a value when the statement that holds it runs. Literals and
// keyword-name tuples are made when the cell is (once, at import) and shared by equal
// ones, as a code object's constants are.
class Val {
public:
    static Val integer(long v);                         // 20, -1
    static Val real(double v);                          // 0.0
    static Val str(const char* utf8);                   // "100", untranslated
    static Val truth(bool b);                           // True or False
    static Val tr(const Text& t);                       // _("text")
    static Val wx(const Name& n);                       // wx.N
    static Val wx(std::vector<const Name*> path);       // wx.A.B, not called
    static Val make(const Name& cls, std::vector<Val> args, std::vector<Kw> kw = {});  // wx.CLS(...)
    static Val make(std::vector<const Name*> path, std::vector<Val> args, std::vector<Kw> kw = {});
    static Val method(Val receiver, const Name& m, std::vector<Val> args, std::vector<Kw> kw = {});
    static Val call(Val callee, std::vector<Val> args, std::vector<Kw> kw = {});  // CALLEE(...)
    static Val flags(std::vector<const Name*> names);   // wx.A | wx.B | ...
    static Val list(std::vector<const Text*> texts);    // [_("a"), _("b"), ...]
    static Val self();                                  // self
    static Val param(int i);                            // a parameter: 1 is parent or event
    static Val attr(const Name& n);                     // self.N
    static Val local(int i);                            // a local of the body

    Ref eval(const Ctx& c) const;

private:
    enum class Kind { constant, truth, wx_attr, wx_path, call, method_call, translated, flags, list, self,
                      param, self_attr, local };
    explicit Val(Kind k) : kind_(k) {}
    Kind kind_;
    const Const* c_ = nullptr;
    PyObject* obj_ = nullptr;      // a literal, or a call's keyword names; owned by the pool
    int i_ = 0;
    std::vector<Val> args_;        // a call: callee (or receiver), positional values, keyword values
    std::vector<const Name*> names_;
    std::vector<const Text*> texts_;
};

struct Kw {
    const Name* name;
    Val value;
};

// Fails the import with SystemError unless `i` is a slot of Ctx::locals.
void check_local_slot(int i);

// An integer literal, the commonest cell of a form.
inline Val num(long v) { return Val::integer(v); }

}  // namespace oxb
