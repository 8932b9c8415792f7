// empty.cpp — an extension module with nothing in it: what importing any C extension costs.
#include <Python.h>

namespace {

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "oxb_bench_empty", nullptr, 0, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_oxb_bench_empty() { return PyModuleDef_Init(&definition); }
