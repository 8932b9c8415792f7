// consts.h — objects made once at import and kept for the process: names and strings.
#pragma once
#include <cstdint>

#include "module/ref.h"

namespace oxb {

// A constant declared anywhere in the module as a static object and made by
// make_constants() during the import.
class Const {
public:
    Const(const Const&) = delete;
    Const& operator=(const Const&) = delete;

    // A borrowed reference. A constant that did not exist when the import made the constants
    // (a function-local static, say) has no object: using it fails with SystemError.
    PyObject* get() const {
        if (!obj_) unmade();
        return obj_;
    }
    // The object itself, for code that runs only after a successful import made it.
    PyObject* ready() const noexcept { return obj_; }
    const char* text() const noexcept { return text_; }

    // What the last look-up of this name as a global, or as an attribute of a module, found, and
    // the versions of the dicts it read (module/lookup.cpp).
    struct Found {
        std::uint64_t versions[2] = {};
        PyObject* value = nullptr;    // borrowed: the dicts read hold it while their versions stand
        PyObject* through = nullptr;  // compared only: the module it is an attribute of; nullptr for a global
        PyObject* dict = nullptr;     // the dict looked in first: the globals, or that module's
    };
    mutable Found found;

protected:
    enum class Kind { interned, plain };
    Const(Kind kind, const char* text) noexcept;

private:
    friend void make_constants();
    [[noreturn]] void unmade() const;
    Kind kind_;
    const char* text_;
    mutable PyObject* obj_ = nullptr;
    const Const* next_;
};

// An interned identifier: attribute, global, keyword, parameter or method name.
struct Name : Const {
    explicit Name(const char* s) noexcept : Const(Kind::interned, s) {}
};
// A plain string the module uses as it is: its own name, say.
struct Str : Const {
    explicit Str(const char* s) noexcept : Const(Kind::plain, s) {}
};
// A label (UTF-8): what a form hands to the translation function `_`.
struct Text : Const {
    explicit Text(const char* s) noexcept : Const(Kind::plain, s) {}
};

// Makes every declared constant not made yet. Throws Fail; what was made stays made, so a
// later import picks up where this one stopped.
void make_constants();

}  // namespace oxb
