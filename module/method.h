// method.h — the method objects behind every method of the form classes.
#pragma once
#include <memory>

#include "module/form.h"
#include "module/ref.h"

namespace oxb {

// What the module knows of one method, made once at import and kept for the process.
struct MethodInfo {
    const MethodDef* def;
    const Signature* sig;
    int def_line = 0;             // first line of the code object
    Ref name;                     // bare method name
    Ref qualname;                 // Class.method
    mutable Ref code;             // made when __code__ is first read: code_of()
    char entry[128] = {};         // "oxb_wxctrls.Class.method", the traceback entry's name
    std::unique_ptr<Body> body;   // MethodKind::body only
    // Lines its body takes: a hook's and a finaliser's take one.
    int body_lines() const { return body ? body->size() : 1; }
};

// The method's code object (a new reference), made the first time it is asked for; nullptr with an
// error set. Only introspection reads it: a method object runs without one.
PyObject* code_of(const MethodInfo& m) noexcept;

// Makes the method-object type once per process.
void make_method_type();

// A new method object for `info`, its globals the module namespace `globals`. The collector does
// not see it until track(): code that runs while its defaults are made (they are Python calls)
// could otherwise find it through gc and call it without them, as it can never find a def's
// function before its defaults exist.
Ref new_method(const MethodInfo& info, PyObject* globals);

// Gives a method object the defaults its calls use: sig->n_defaults() of them.
void set_defaults(PyObject* method, Ref* defaults) noexcept;

// Hands a complete method object to the collector.
void track(PyObject* method) noexcept;

}  // namespace oxb
