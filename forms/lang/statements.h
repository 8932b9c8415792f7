// statements.h — a body as a list of statements made of cells, and the three statement forms:
// an expression (a call whose value is dropped), `self.ATTR = VALUE` and `LOCAL = VALUE`.
#pragma once
#include <memory>
#include <vector>

#include "forms/lang/cells.h"

namespace oxb {

// One statement: what it does with the value of its cell.
struct Stmt {
    enum class Kind { expr, store, local };
    Kind kind;
    const Name* attr;  // store: self.ATTR
    int local;         // local: the slot
    Val value;

    void run(Ctx& c) const;
};

// The statements of one method body, in order; statement k runs on line::statement(def, k).
class Plan final : public Body {
public:
    Plan();
    void add(Stmt s) { stmts_.push_back(s); }
    CellStore& cells() { return cells_; }
    int size() const noexcept override { return static_cast<int>(stmts_.size()); }
    void run(PyObject* const* params, PyObject* globals, int def_line, Location& at) const override;
    void stored_on_self(std::vector<const Name*>& out) const override;

private:
    std::vector<Stmt> stmts_;
    CellStore cells_;
};

// The engine's make_body for a body planned by `plan`.
template <void (*plan)(Plan&)>
std::unique_ptr<Body> planned() {
    auto p = std::make_unique<Plan>();
    Building b(p->cells());
    plan(*p);
    return p;
}

// `VALUE` as a statement of its own: a call whose result is dropped.
Stmt expr_stmt(Val value);
// `RECEIVER.METHOD(args..., kw=...)`: the receiver, then its method, then the arguments.
Stmt call_stmt(Val receiver, const Name& method, List<Val> args, List<Kw> kw = {});
// `self.ATTR = VALUE`.
Stmt store_stmt(const Name& attr, Val value);
// `LOCAL = VALUE`.
Stmt local_stmt(int local, Val value);

}  // namespace oxb
