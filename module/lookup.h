// lookup.h — a body's global look-ups and its reads of a module global's attributes (wx.NAME), as
// a def body makes them, with what they found kept while the dicts they read stay unchanged.
#pragma once
#include "module/compat.h"
#include "module/consts.h"
#include "module/process.h"

namespace oxb {

// The look-ups in full, keeping what they find where they may (module/lookup.cpp).
Ref find_global(PyObject* globals, const Const& name);
Ref find_global_attr(Ref module, const Const& attr);

// NAME in `globals`, then in the builtins, then NameError.
inline Ref load_global(PyObject* globals, const Const& name) {
    const Const::Found& f = name.found;
    if (f.dict == globals && !f.through && f.versions[0] == compat::dict_version(globals) &&
        f.versions[1] == compat::dict_version(process.builtins))
        return Ref::borrow(f.value);
    return find_global(globals, name);
}

// MODULE.ATTR for the global MODULE: an exact module's attribute from its dict, kept as the
// interpreter's specialised LOAD_ATTR on a module keeps it; any other object's through getattr.
inline Ref load_global_attr(PyObject* globals, const Const& module, const Const& attr) {
    Ref m = load_global(globals, module);
    const Const::Found& f = attr.found;
    // A module's dict is its own for life: the same exact module object with the dict the attribute
    // was found in is the module it was found through, not another at its address, and that dict
    // is alive, the module at hand holding it.
    if (f.through == m.get() && PyModule_CheckExact(f.through) &&
        compat::module_dict(f.through) == f.dict &&
        f.versions[0] == compat::dict_version(f.dict))
        return Ref::borrow(f.value);
    return find_global_attr(std::move(m), attr);
}

}  // namespace oxb
