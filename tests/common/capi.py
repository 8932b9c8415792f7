"""Calls through the C API routes Python syntax cannot take: keyword names that are not strings, repeated names."""
import ctypes

_vectorcall = ctypes.pythonapi.PyObject_Vectorcall
_vectorcall.restype = ctypes.py_object
_vectorcall.argtypes = [ctypes.py_object, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]
_call = ctypes.pythonapi.PyObject_Call
_call.restype = ctypes.py_object
_call.argtypes = [ctypes.py_object, ctypes.py_object, ctypes.py_object]


def vectorcall(func, args, keywords=()):
    """PyObject_Vectorcall with a kwnames tuple of the keywords' names: names may be anything, even repeated."""
    values = [*args, *(v for _, v in keywords)]
    array = (ctypes.py_object * max(len(values), 1))(*values)
    kwnames = tuple(k for k, _ in keywords) or None
    return _vectorcall(func, ctypes.addressof(array), len(args), None if kwnames is None else id(kwnames))


def object_call(func, args, kwargs):
    """PyObject_Call with the very tuple and dict given."""
    return _call(func, args, kwargs)
