// ref.h — the owning reference handle and the module's single error path.
#pragma once
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace oxb {

// Thrown when a CPython call has failed. It carries nothing: the Python error is
// already set. Only the boundary of a method object (or the import) catches it.
struct Fail {};

// Owns one strong reference (or none). Move-only.
class Ref {
public:
    Ref() noexcept = default;
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref&& o) noexcept {
        PyObject* old = std::exchange(p_, std::exchange(o.p_, nullptr));
        Py_XDECREF(old);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Py_XDECREF(p_); }

    static Ref steal(PyObject* o) noexcept { Ref r; r.p_ = o; return r; }
    static Ref borrow(PyObject* o) noexcept { Py_XINCREF(o); return steal(o); }

    PyObject* get() const noexcept { return p_; }
    PyObject* release() noexcept { return std::exchange(p_, nullptr); }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    PyObject* p_ = nullptr;
};

// A new reference from a CPython call that returns NULL on failure.
inline Ref take(PyObject* o) {
    if (!o) throw Fail{};
    return Ref::steal(o);
}

// A CPython status code: negative means failure.
inline void check(int rc) {
    if (rc < 0) throw Fail{};
}

}  // namespace oxb
