// methods.h — a form's method table: signatures, the base-class initialisation, a body's
// locals, and one entry per method.
#pragma once
#include "forms/lang/statements.h"
#include "forms/lang/wxnames.h"
#include "module/names.h"

namespace oxb {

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

// Method-table entries, in class-namespace order.
template <void (*plan)(Plan&)>
MethodDef init(const Signature& signature, Locals locals) {
    return {&names::dunder_init, MethodKind::body, &signature, planned<plan>, locals.names, locals.size};
}
inline MethodDef finaliser() { return {&names::dunder_del, MethodKind::finaliser, &sig::finaliser}; }
inline MethodDef hook(const Name& name) { return {&name, MethodKind::hook, &sig::handler}; }
// A handler with a body of its own.
template <void (*plan)(Plan&)>
MethodDef handler(const Name& name) {
    return {&name, MethodKind::body, &sig::handler, planned<plan>};
}

}  // namespace oxb
