// ref.h — the owning reference handle and the module's single error path.
#pragma once
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace oxb {

// Thrown when a CPython call has failed. It carries nothing: the Python error is
// already set. Only the boundary of a method object (or the import) catches it.
struct Fail {};

// Py_XDECREF, with the last reference's destructor called as _Py_Dealloc calls it: on 3.11 and
// 3.12 a release build's _Py_Dealloc does nothing but call the type's tp_dealloc, which the
// interpreter's own inlined copy calls straight too. From 3.13 _Py_Dealloc also reports to a
// reference tracer, so it is called itself; and in debug and statistics builds, which keep
// more books.
inline void release_ref(PyObject* o) noexcept {
#if PY_VERSION_HEX < 0x030D0000 && !defined(Py_REF_DEBUG) && !defined(Py_TRACE_REFS) && !defined(Py_DEBUG) && \
    !defined(Py_STATS)
    if (!o) return;
#if PY_VERSION_HEX >= 0x030C0000
    if (_Py_IsImmortal(o)) return;
#endif
    if (--o->ob_refcnt == 0) Py_TYPE(o)->tp_dealloc(o);
#else
    Py_XDECREF(o);
#endif
}

// Owns one strong reference (or none). Move-only.
class Ref {
public:
    Ref() noexcept = default;
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref&& o) noexcept {
        PyObject* old = std::exchange(p_, std::exchange(o.p_, nullptr));
        release_ref(old);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { release_ref(p_); }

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
