// form.h — how a form describes its class to the module: base, methods in order, bodies.
#pragma once
#include <functional>
#include <vector>

#include "module/consts.h"

namespace oxb {

struct Ctx;
// One statement of a method body; statements run in order, each on a line of its own.
using Stmt = std::function<void(Ctx&)>;
using Plan = std::vector<Stmt>;

// The parameter list and body kind of a method.
enum class Shape {
    panel_init,  // (self, parent, id, pos, size, style, name), defaults made at import
    frame_init,  // (self, parent)
    finaliser,   // __del__(self): does nothing
    hook,        // (self, event): event.Skip()
    opener,      // (self, event) with a body of its own
};

struct MethodDef {
    const char* name;
    Shape shape;
    void (*plan)(Plan&) = nullptr;  // body statements of an __init__ or opener
    std::vector<const char*> locals = {};  // an __init__'s local names, after its parameters
};

struct FormDef {
    const char* name;
    const Name* base;                // attribute of the module global wx
    std::vector<MethodDef> methods;  // in class-namespace order
};

extern const FormDef big_event_dashboard;
extern const FormDef image_panel;
extern const FormDef image;
extern const FormDef image_panel_assist;

}  // namespace oxb
