// traceback.cpp — traceback entries from public API: an empty code object with the entry's
// name and line, a frame with the module namespace as globals, PyTraceBack_Here.
#include "module/traceback.h"

#include <frameobject.h>

#include "module/compat.h"

namespace oxb {

void Location::add_entry() const noexcept {
    if (!line) return;
    PyObject* exc = compat::take_exception();
    PyCodeObject* code = PyCode_NewEmpty(file_name, function, line);
    PyFrameObject* frame = code ? PyFrame_New(PyThreadState_Get(), code, globals, nullptr) : nullptr;
    Py_XDECREF(code);
    compat::restore_exception(exc);
    if (frame) {
        PyTraceBack_Here(frame);
        Py_DECREF(frame);
    }
}

}  // namespace oxb
