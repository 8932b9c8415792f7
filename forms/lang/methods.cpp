// methods.cpp — the signatures forms share, and the base-class initialisation.
#include "forms/lang/methods.h"

#include <algorithm>

namespace oxb {

namespace {

using namespace wxn;
using names::event;
using names::self;

using V = Val;

constexpr Param panel_params[] = {
    {&self},
    {&parent},
    {&id, [] { return V::wx(ID_ANY); }},
    {&pos, [] { return V::wx(DefaultPosition); }},
    {&size, [] { return V::make(Size, {num(-1), num(-1)}); }},
    {&style, [] { return V::wx(TAB_TRAVERSAL); }},
    {&name, [] { return V::wx(EmptyString); }},
};
constexpr Param frame_params[] = {{&self}, {&parent}};
constexpr Param self_only[] = {{&self}};
constexpr Param handler_params[] = {{&self}, {&event}};

}  // namespace

namespace sig {
const Signature panel_init = signature<panel_params>();
const Signature frame_init = signature<frame_params>();
const Signature finaliser = signature<self_only>();
const Signature handler = signature<handler_params>();
}  // namespace sig

// __init__ is read from the class, not from an instance, so self has to be passed explicitly as
// the first argument.
Stmt init_base(const Name& base, List<Kw> kw) {
    return expr_stmt(Val::call(Val::wx({&base, &names::dunder_init}), {Val::self(), Val::param(sig::parent)}, kw));
}

Stmt init_panel_base() {
    return init_base(Panel, {{&id, V::param(sig::id)}, {&pos, V::param(sig::pos)}, {&size, V::param(sig::size)},
                             {&style, V::param(sig::style)}, {&name, V::param(sig::name)}});
}

FormDef form(const char* name, const Name& base, MethodDef init, std::initializer_list<Bound> bound,
             std::initializer_list<MethodDef> own) {
    FormDef f{name, &base, {init, {&names::dunder_del, MethodKind::finaliser, &sig::finaliser}}};
    auto named = [](const auto& methods, const Name* hook) {
        return std::any_of(methods.begin(), methods.end(), [&](const MethodDef& m) { return m.name == hook; });
    };
    auto add = [&](const Name& hook) {
        if (!named(own, &hook) && !named(f.methods, &hook))
            f.methods.push_back({&hook, MethodKind::hook, &sig::handler});
    };
    for (const Bound& b : bound) {
        for (const Binding& binding : b.bindings) add(*binding.hook);
        for (const MenuEntry& entry : b.menu) {
            if (entry.own) add(entry.own->hook);
            for (const MenuCommand* item : entry.items) add(item->hook);
        }
    }
    f.methods.insert(f.methods.end(), own);
    return f;
}

}  // namespace oxb
