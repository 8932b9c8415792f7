// lookup.h — a body's global look-ups and its reads of a module global's attributes (wx.NAME), as
// a def body makes them, with what they found kept while the dicts they read stay unchanged.
#pragma once
#include "module/consts.h"

namespace oxb {

// NAME in `globals`, then in the builtins, then NameError.
Ref load_global(PyObject* globals, const Const& name);

// MODULE.ATTR for the global MODULE: an exact module's attribute from its dict, kept as the
// interpreter's specialised LOAD_ATTR on a module keeps it; any other object's through getattr.
Ref load_global_attr(PyObject* globals, const Const& module, const Const& attr);

}  // namespace oxb
