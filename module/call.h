// call.h — calls whose operands are evaluated in Python's left-to-right order, and attribute
// reads.
#pragma once
#include <cstddef>

#include "module/consts.h"
#include "module/lookup.h"
#include "module/process.h"

namespace oxb {

// A short list of new references filled from a braced list. List-initialisation
// evaluates its items left to right, which a plain argument list does not promise;
// so every call, and every `a | b`, takes its operands as one braced Args.
class Args {
public:
    static constexpr std::size_t capacity = 12;

    // Slot 0 stays free for PY_VECTORCALL_ARGUMENTS_OFFSET.
    template <class... T>
    Args(T&&... items) : n_(0) {
        static_assert(sizeof...(T) + 1 <= capacity, "too many items for Args::capacity");
        try {
            ((slots_[n_ + 1] = own(std::forward<T>(items)), ++n_), ...);
        } catch (...) {  // a constant that was never made: give back what was taken
            release();
            throw;
        }
    }
    Args() noexcept : n_(0) {}
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    ~Args() { release(); }

    void push(Ref r) {
        // Table rows are checked against the capacity when they are written; this is the
        // last guard for one built at run time.
        if (n_ + 1 >= capacity) {
            PyErr_SetString(PyExc_SystemError, "oxb_wxctrls: too many call arguments");
            throw Fail{};
        }
        slots_[++n_] = r.release();
    }
    std::size_t size() const noexcept { return n_; }
    PyObject* operator[](std::size_t i) const noexcept { return slots_[i + 1]; }
    PyObject** data() noexcept { return slots_ + 1; }

private:
    void release() noexcept {
        for (std::size_t i = 1; i <= n_; ++i) release_ref(slots_[i]);
    }
    static PyObject* own(Ref&& r) noexcept { return r.release(); }
    static PyObject* own(const Ref& r) noexcept { return Py_NewRef(r.get()); }
    static PyObject* own(const Const& c) { return Py_NewRef(c.get()); }
    static PyObject* own(PyObject* borrowed) noexcept { return Py_NewRef(borrowed); }

    std::size_t n_;
    PyObject* slots_[capacity];  // 1..n_ hold references; slot 0 is the callee's to use
};

// Inline: every statement of a body goes through these, and each is a few loads around one
// CPython call.

inline Ref getattr(const Ref& obj, const Const& name) {
    return take(PyObject_GetAttr(obj.get(), name.get()));
}

// items[0](items[1], ...); the last PyTuple_GET_SIZE(kwnames) items are keyword values.
inline Ref call(Args&& items, PyObject* kwnames = nullptr) {
    std::size_t nkw = kwnames ? static_cast<std::size_t>(PyTuple_GET_SIZE(kwnames)) : 0;
    std::size_t npos = items.size() - 1 - nkw;
    return take(PyObject_Vectorcall(items[0], items.data() + 1,
                                    npos | PY_VECTORCALL_ARGUMENTS_OFFSET, kwnames));
}

}  // namespace oxb
