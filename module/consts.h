// consts.h — objects made once at import and kept for the process: names, texts, numbers.
#pragma once
#include "module/ref.h"

namespace oxb {

// A constant declared anywhere in the module (as a static object) and made by
// make_constants() during the import. get() is a borrowed reference.
class Const {
public:
    PyObject* get() const noexcept { return obj_; }
    Const(const Const&) = delete;
    Const& operator=(const Const&) = delete;

protected:
    enum class Kind { name, text, real, integer };
    Const(Kind kind, const char* text, double number) noexcept;

private:
    friend void make_constants();
    Kind kind_;
    const char* text_;
    double number_;
    mutable PyObject* obj_ = nullptr;
    const Const* next_;
};

// An interned identifier: attribute, global, keyword or parameter name.
struct Name : Const {
    explicit Name(const char* s) noexcept : Const(Kind::name, s, 0) {}
};
// A label text (UTF-8), handed to the translation function.
struct Text : Const {
    explicit Text(const char* s) noexcept : Const(Kind::text, s, 0) {}
};
struct Int : Const {
    explicit Int(long v) noexcept : Const(Kind::integer, nullptr, static_cast<double>(v)) {}
};
struct Real : Const {
    explicit Real(double v) noexcept : Const(Kind::real, nullptr, v) {}
};

// Makes every declared constant not made yet: names and texts, then reals, then integers.
// Throws Fail; what was made stays made, so a later import picks up where this one stopped.
void make_constants();

}  // namespace oxb
