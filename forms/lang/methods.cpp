// methods.cpp — the signatures forms share, and the base-class initialisation.
#include "forms/lang/methods.h"

namespace oxb {

namespace {

using namespace wxn;
using names::event;
using names::self;

// A panel constructor's defaults, each expression reading the global wx afresh.
void panel_defaults(PyObject* ns, Ref* d) {
    // One int object serves as both width and height; each use in the call below takes its own
    // reference.
    Ref minus_one = take(PyLong_FromLong(-1));
    // Slots of d follow the parameters without a default: with two required, d[0] is id and d[4]
    // is name. Swapping two lines would give a parameter its neighbour's default.
    d[0] = getattr(load_global(ns, names::wx), ID_ANY);
    d[1] = getattr(load_global(ns, names::wx), DefaultPosition);
    d[2] = call({getattr(load_global(ns, names::wx), Size), minus_one, minus_one});
    d[3] = getattr(load_global(ns, names::wx), TAB_TRAVERSAL);
    d[4] = getattr(load_global(ns, names::wx), EmptyString);
}

// The order must match the positions in sig: self is 0, parent 1, and so on up to name at 6, since
// cells fetch parameters by those numbers.
const Name* const panel_params[] = {&self, &parent, &id, &pos, &size, &style, &name};
const Name* const frame_params[] = {&self, &parent};
const Name* const self_only[] = {&self};
const Name* const handler_params[] = {&self, &event};

// The first `required` of `params` have no default.
template <int required, int N>
constexpr Signature signature(const Name* const (&params)[N], void (*defaults)(PyObject*, Ref*) = nullptr) {
    static_assert(N <= max_params, "more parameters than max_params");
    // For panel_init, N is 7 and required is 2, so five defaults must fit.
    static_assert(N - required <= max_defaults, "more defaults than max_defaults");
    return {params, N, required, defaults};
}

}  // namespace

namespace sig {
const Signature panel_init = signature<2>(panel_params, panel_defaults);
const Signature frame_init = signature<2>(frame_params);
const Signature finaliser = signature<1>(self_only);
const Signature handler = signature<2>(handler_params);
}  // namespace sig

// __init__ is read from the class, not from an instance, so self has to be passed explicitly as
// the first argument.
Stmt init_base(const Name& base, List<Kw> kw) {
    return expr_stmt(Val::call(Val::wx({&base, &names::dunder_init}), {Val::self(), Val::param(sig::parent)}, kw));
}

Stmt init_panel_base() {
    using V = Val;
    return init_base(Panel, {{&id, V::param(sig::id)}, {&pos, V::param(sig::pos)}, {&size, V::param(sig::size)},
                             {&style, V::param(sig::style)}, {&name, V::param(sig::name)}});
}

}  // namespace oxb
