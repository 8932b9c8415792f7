// method.h — the method objects behind every method of the four classes.
#pragma once
#include <string>

#include "module/form.h"
#include "module/ref.h"

namespace oxb {

// What the module knows of one method, made once at import and kept for the process.
struct MethodInfo {
    const MethodDef* def;
    int def_line = 0;          // first line of the code object; body statement k is at def_line + k
    Py_ssize_t n_params = 0;   // P[0] .. P[n-1]
    Py_ssize_t n_required = 0; // the first r have no default
    PyObject* const* params = nullptr;  // interned parameter names
    Ref name;                  // bare method name
    Ref qualname;              // Class.method
    Ref code;
    std::string entry;         // "oxb_wxctrls.Class.method", the traceback entry's name
    Plan body;                 // statements of an __init__ or opener
    int body_lines() const { return def->plan ? static_cast<int>(body.size()) : 1; }
};

// Panel constructors take five defaults.
constexpr int n_defaults = 5;

// Makes the method-object type once per process.
void make_method_type();

// A new method object for `info`, its globals the module namespace `globals`.
Ref new_method(const MethodInfo& info, PyObject* globals);

// Gives a panel constructor's method object the defaults its calls use.
void set_defaults(PyObject* method, Ref (&defaults)[n_defaults]) noexcept;

}  // namespace oxb
