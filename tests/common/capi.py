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


class _MethodDef(ctypes.Structure):
    _fields_ = [("ml_name", ctypes.c_char_p), ("ml_meth", ctypes.c_void_p), ("ml_flags", ctypes.c_int),
                ("ml_doc", ctypes.c_char_p)]


_METH_NOARGS = 0x0004
_new_method_descriptor = ctypes.pythonapi.PyDescr_NewMethod
_new_method_descriptor.restype = ctypes.py_object
_new_method_descriptor.argtypes = [ctypes.py_object, ctypes.c_void_p]
_kept = []  # each descriptor's method record and function, alive as long as the process


def _descriptor(cls, name, c_function, keep):
    record = _MethodDef(name.encode(), ctypes.cast(c_function, ctypes.c_void_p), _METH_NOARGS, None)
    _kept.append((record, keep))
    descriptor = _new_method_descriptor(cls, ctypes.addressof(record))
    setattr(cls, name, descriptor)
    return descriptor


def c_method(cls, name, function, *, null=False):
    """A C method without parameters of `cls` (a method_descriptor, as list.clear is one of list), set on
    `cls` as `name`: it calls function(self) and returns what that returns; with `null`, it returns NULL
    whatever function returns, without setting an exception, as a misbehaving C method can."""
    if null:
        def body(self, _):
            function(self)
            return None
        c_function = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.py_object, ctypes.c_void_p)(body)
    else:
        c_function = ctypes.CFUNCTYPE(ctypes.py_object, ctypes.py_object, ctypes.c_void_p)(
            lambda self, _: function(self))
    return _descriptor(cls, name, c_function, c_function)


def c_method_of_builtin(cls, name, builtin):
    """A C method without parameters of `cls`, set on it as `name`, whose C function is that of `builtin`, a
    builtin function without parameters (its module's place taken by the instance): a C method that raises
    as `builtin` does, _testcapi.raise_memoryerror say, which a function written in Python cannot make."""
    # A builtin function object: the object header, then its PyMethodDef*.
    definition = ctypes.cast(ctypes.c_void_p.from_address(id(builtin) + 2 * ctypes.sizeof(ctypes.c_void_p)).value,
                             ctypes.POINTER(_MethodDef)).contents
    assert definition.ml_flags == _METH_NOARGS, "a builtin function without parameters"
    return _descriptor(cls, name, definition.ml_meth, builtin)
