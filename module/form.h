// form.h — what a form tells the engine: its class and base, and its methods in namespace
// order, each with its signature and body. The form language (forms/lang/) fills these in;
// the engine only reads them.
#pragma once
#include <memory>
#include <vector>

#include "module/consts.h"
#include "module/traceback.h"

namespace oxb {

// Fixed capacities of the engine; the form language checks its tables against them when
// they are compiled.
constexpr int max_params = 7;    // the longest signature, a panel constructor's
constexpr int max_defaults = 5;  // its defaults
constexpr int max_locals = 8;    // the most locals of one body

// A method's parameters; the first n_required have none of the defaults that
// make_defaults computes, in the module namespace, when the class is created.
struct Signature {
    const Name* const* params;
    int n_params;
    int n_required;
    void (*make_defaults)(PyObject* ns, Ref* out) = nullptr;  // n_params - n_required values

    int n_defaults() const noexcept { return n_params - n_required; }
};

// A body of statements, run in order, each on a line of its own.
class Body {
public:
    virtual ~Body() = default;
    virtual int size() const noexcept = 0;
    // Runs the statements with the bound parameters; at.line follows the running statement.
    virtual void run(PyObject* const* params, PyObject* globals, int def_line, Location& at) const = 0;
    // Appends the names its statements assign on self (`self.NAME = ...`), in order.
    virtual void stored_on_self(std::vector<const Name*>& out) const = 0;
};

enum class MethodKind {
    body,       // its own statements
    finaliser,  // does nothing
    hook,       // event.Skip()
};

struct MethodDef {
    const Name* name;
    MethodKind kind;
    const Signature* signature;
    std::unique_ptr<Body> (*make_body)() = nullptr;  // MethodKind::body; made once per process
    const char* locals = "";  // the body's local names after its parameters, comma-separated
    int n_locals = 0;
};

struct FormDef {
    const char* name;
    const Name* base;  // attribute of the module global wx
    std::vector<MethodDef> methods;
};

// The forms, in the order their classes are created (forms/registry.cpp).
struct FormList {
    const FormDef* const* forms;
    int size;
};
FormList registered_forms();

}  // namespace oxb
