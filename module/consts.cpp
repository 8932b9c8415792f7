// consts.cpp — the registry of declared constants and their creation at import.
#include "module/consts.h"

namespace oxb {

namespace {
// Constant-initialised, so it is valid before any constant registers itself.
const Const* registered = nullptr;
}  // namespace

Const::Const(Kind kind, const char* text, double number) noexcept
    : kind_(kind), text_(text), number_(number), next_(registered) {
    registered = this;
}

void make_constants() {
    using Kind = Const::Kind;
    for (Kind pass : {Kind::name, Kind::real, Kind::integer}) {
        for (const Const* c = registered; c; c = c->next_) {
            Kind k = c->kind_ == Kind::text ? Kind::name : c->kind_;
            if (k != pass || c->obj_) continue;
            switch (c->kind_) {
                case Kind::name: c->obj_ = take(PyUnicode_InternFromString(c->text_)).release(); break;
                case Kind::text: c->obj_ = take(PyUnicode_FromString(c->text_)).release(); break;
                case Kind::real: c->obj_ = take(PyFloat_FromDouble(c->number_)).release(); break;
                case Kind::integer:
                    c->obj_ = take(PyLong_FromLong(static_cast<long>(c->number_))).release();
                    break;
            }
        }
    }
}

}  // namespace oxb
