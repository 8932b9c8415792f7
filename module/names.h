// names.h — the names the engine itself reads and writes: module globals, class-statement
// names, the method names every form has, and what a hook body uses.
#pragma once
#include "module/consts.h"

namespace oxb::names {

inline const Str module_name{"oxb_wxctrls"};
// Module globals.
inline const Name wx{"wx"}, _{"_"}, gettext{"gettext"}, dunder_test{"__test__"};
// What the import reads of a loaded module.
inline const Name dunder_spec{"__spec__"}, _initializing{"_initializing"};
// What a class statement reads and stores.
inline const Name dunder_module{"__module__"}, dunder_qualname{"__qualname__"},
    dunder_orig_bases{"__orig_bases__"}, dunder_mro_entries{"__mro_entries__"}, dunder_prepare{"__prepare__"},
    dunder_firstlineno{"__firstlineno__"}, dunder_static_attributes{"__static_attributes__"};
// Methods every form has.
inline const Name dunder_init{"__init__"}, dunder_del{"__del__"};
// A hook: (self, event) with the body event.Skip().
inline const Name self{"self"}, event{"event"}, Skip{"Skip"};

}  // namespace oxb::names
