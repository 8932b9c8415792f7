// methods.h — a form's method table: signatures, the base-class initialisation, a body's
// locals, and one entry per method.
#pragma once
#include <iterator>
#include <utility>

#include "forms/lang/statements.h"
#include "forms/lang/widgets.h"
#include "forms/lang/wxnames.h"
#include "module/names.h"

namespace oxb {

// One parameter of a signature, as its `def` line writes it: the name and, for a parameter with a
// default, the default's cell. Defaults follow the parameters without one; a default's cell may
// read wx and build values, nothing of the method (it is evaluated in the module namespace, when
// the class is created: its cells are made then, once per process).
struct Param {
    const Name* name;
    Val (*default_cell)() = nullptr;
};

namespace param_rows {
template <std::size_t N>
constexpr int required(const Param (&rows)[N]) {
    int r = 0;
    while (r < static_cast<int>(N) && !rows[r].default_cell) ++r;
    return r;
}
template <std::size_t N>
constexpr bool defaults_last(const Param (&rows)[N]) {
    for (std::size_t i = required(rows); i < N; ++i)
        if (!rows[i].default_cell) return false;
    return true;
}
template <const auto& rows, std::size_t... i>
inline constexpr const Name* names[] = {rows[i].name...};
template <const auto& rows, std::size_t... i>
constexpr const Name* const* names_of(std::index_sequence<i...>) { return names<rows, i...>; }

// The defaults of `rows`, one cell each, made at the first class creation that evaluates them.
struct Cells {
    bool made = false;
    CellStore store;
    Val values[max_defaults];
};
template <const auto& rows>
void evaluate(PyObject* ns, Ref* out) {
    constexpr int n = static_cast<int>(std::size(rows)), r = required(rows);
    static Cells& cells = *new Cells;  // never destroyed: its literals outlive static destructors
    if (!cells.made) {
        Building building(cells.store);
        for (int i = r; i < n; ++i) cells.values[i - r] = rows[i].default_cell();
        cells.made = true;
    }
    const Ctx c{nullptr, ns, &cells.store, {}};
    for (int i = r; i < n; ++i) out[i - r] = cells.values[i - r].eval(c);
}
}  // namespace param_rows

// The signature whose rows are `rows` (a constexpr array of Param).
template <const auto& rows>
constexpr Signature signature() {
    constexpr int n = static_cast<int>(std::size(rows)), r = param_rows::required(rows);
    static_assert(n <= max_params, "more parameters than max_params");
    static_assert(n - r <= max_defaults, "more defaults than max_defaults");
    static_assert(param_rows::defaults_last(rows), "a parameter without a default after one with a default");
    return {param_rows::names_of<rows>(std::make_index_sequence<n>()), n, r,
            r < n ? param_rows::evaluate<rows> : nullptr};
}

namespace sig {
// Parameter positions.
constexpr int parent = 1, event = 1, id = 2, pos = 3, size = 4, style = 5, name = 6;

// (self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
//  style=wx.TAB_TRAVERSAL, name=wx.EmptyString): a panel form's constructor.
extern const Signature panel_init;
// (self, parent): a frame form's constructor.
extern const Signature frame_init;
// (self): __del__.
extern const Signature finaliser;
// (self, event): hooks and handlers.
extern const Signature handler;
}  // namespace sig

// `wx.BASE.__init__(self, parent, KW=VALUE, ...)`: a form's first statement.
Stmt init_base(const Name& base, List<Kw> kw);
// `wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)`.
Stmt init_panel_base();

// A body's locals, their slots and their names from one list:
//   OXB_LOCALS(Local, bSizer1, bSizer2)
// declares enum Local { bSizer1, bSizer2 } and Local_list, the names for the code object.
struct Locals {
    const char* names;
    int size;
};
constexpr int count_names(const char* list) {
    int n = *list ? 1 : 0;
    for (; *list; ++list) n += *list == ',';
    return n;
}
#define OXB_LOCALS(set, ...)                                                              \
    enum set { __VA_ARGS__, set##_count };                                                \
    constexpr Locals set##_list{#__VA_ARGS__, count_names(#__VA_ARGS__)};                 \
    static_assert(set##_list.size == set##_count, "a local name the list cannot split"); \
    static_assert(set##_count <= max_locals, "more locals than max_locals")

// Method-table entries.
template <void (*plan)(Plan&)>
MethodDef init(const Signature& signature, Locals locals) {
    return {&names::dunder_init, MethodKind::body, &signature, planned<plan>, locals.names, locals.size};
}
// A handler with a body of its own.
template <void (*plan)(Plan&)>
MethodDef handler(const Name& name) {
    return {&name, MethodKind::body, &sig::handler, planned<plan>};
}

// What a constructor binds: a table of bindings, or a menu whose items it binds.
struct Bound {
    template <std::size_t N>
    Bound(const Binding (&table)[N]) : bindings(table) {}
    Bound(const std::vector<MenuEntry>& menu) : menu(menu) {}
    List<Binding> bindings;
    List<MenuEntry> menu;
};

// A form's definition, its methods in class-namespace order: the constructor `init`, `__del__`,
// then a hook (`event.Skip()`) for each handler that `bound` names, in the order the constructor
// first binds them, and last the handlers with a body of their own (`own`), wherever they are bound.
FormDef form(const char* name, const Name& base, MethodDef init, std::initializer_list<Bound> bound,
             std::initializer_list<MethodDef> own = {});

}  // namespace oxb
