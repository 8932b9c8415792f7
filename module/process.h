// process.h — the state the module keeps for the whole process.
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
    PyObject* empty_str = nullptr;
    PyObject* filename = nullptr;  // "wxctrls", the file of every traceback entry
};

inline Process process;

// Adds the traceback entry `function` at `line` in file wxctrls, with `globals` as the
// frame's globals, on top of the pending exception's traceback.
void add_entry(const char* function, int line, PyObject* globals) noexcept;

}  // namespace oxb
