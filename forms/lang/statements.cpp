// statements.cpp — running a body, and the statement forms.
#include "forms/lang/statements.h"

namespace oxb {

// Room for most of what a constructor's plan takes, so that making one seldom moves its lists.
Plan::Plan() {
    stmts_.reserve(64);
    cells_.vals.reserve(256);
    cells_.names.reserve(32);
    cells_.texts.reserve(16);
}

void Plan::run(PyObject* const* params, PyObject* globals, int def_line, Location& at) const {
    Ctx c{params, globals, &cells_, {}};
    for (int k = 0; k < size(); ++k) {
        at.line = line::statement(def_line, k);
        stmts_[k].run(c);
    }
}

void Plan::stored_on_self(std::vector<const Name*>& out) const {
    for (const Stmt& s : stmts_)
        if (s.kind == Stmt::Kind::store) out.push_back(s.attr);
}

void Stmt::run(Ctx& c) const {
    switch (kind) {
        case Kind::expr: value.eval(c); break;
        case Kind::store: c.store(*attr, value.eval(c)); break;
        case Kind::local: c.set_local(local, value.eval(c)); break;
    }
}

Stmt expr_stmt(Val value) { return {Stmt::Kind::expr, nullptr, 0, value}; }

Stmt call_stmt(Val receiver, const Name& method, List<Val> args, List<Kw> kw) {
    return expr_stmt(Val::method(receiver, method, args, kw));
}

Stmt store_stmt(const Name& attr, Val value) { return {Stmt::Kind::store, &attr, 0, value}; }

Stmt local_stmt(int local, Val value) {
    check_local_slot(local);
    return {Stmt::Kind::local, nullptr, local, value};
}

}  // namespace oxb
