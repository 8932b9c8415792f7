// process.h — the state the module keeps for the whole process.
//
// The module object can be made only once per process and is never freed, so what it needs
// lives here rather than in per-module state: a second interpreter or a second module object
// is refused at import, and nothing here is ever released.
#pragma once
#include <cstdint>

#include "module/ref.h"

namespace oxb {

struct Process {
    int64_t interpreter = -1;    // first interpreter that created the module
    PyObject* module = nullptr;  // strong; the process's single module object
    PyObject* builtins = nullptr;  // strong; the builtins module's namespace, fallback for globals
    PyObject* empty_tuple = nullptr;
    PyObject* empty_bytes = nullptr;
    PyObject* filename = nullptr;  // file_name as a string: the co_filename of every method
    PyObject* code_body = nullptr;   // co_code of every method's code object
    PyObject* code_lines = nullptr;  // and its co_linetable
};

inline Process process;

}  // namespace oxb
