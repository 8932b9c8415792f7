// skip.h — a hook's body: event.Skip(), found as a def body finds it.
#pragma once
#include "module/ref.h"

namespace oxb {

// Calls `event.Skip()`: the Skip a def body's `event.Skip()` finds — a data descriptor on the
// event's type first, then the event's own attribute, then the type's — with the same errors.
// Returns what the call returned (a new reference), or nullptr with an exception set. Called
// only inside a method object's entry, whose recursion guard counts the call.
PyObject* call_skip(PyObject* event) noexcept;

}  // namespace oxb
