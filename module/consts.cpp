// consts.cpp — the registry of declared constants and their creation at import.
#include "module/consts.h"

namespace oxb {

namespace {
// Constant-initialised, so it is valid before any constant registers itself.
const Const* registered = nullptr;
}  // namespace

Const::Const(Kind kind, const char* text) noexcept : kind_(kind), text_(text), next_(registered) {
    registered = this;
}

void Const::unmade() const {
    PyErr_Format(PyExc_SystemError, "oxb_wxctrls: the constant '%s' is used before it was made", text_);
    throw Fail{};
}

void make_constants() {
    for (const Const* c = registered; c; c = c->next_) {
        if (c->obj_) continue;
        c->obj_ = take(c->kind_ == Const::Kind::interned ? PyUnicode_InternFromString(c->text_)
                                                         : PyUnicode_FromString(c->text_))
                      .release();
    }
}

}  // namespace oxb
