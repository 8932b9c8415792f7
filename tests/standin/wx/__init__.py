"""Recording stand-in for the wxPython package, used by the frame tests.

Put ``tests/standin`` first on ``sys.path`` and ``import wx`` (with ``wx.grid``
and ``wx.xrc``) finds this package.  It offers the wx names the forms' reference
uses (``names.py``, which tools/derive.py writes from it), draws nothing, and
records every call made into it.

Recording API
-------------
``wx.calls``
    The list of ``wx.Call`` records, in the order the calls were made.
``wx.Call``: ``func``, ``target``, ``args``, ``kwargs``, ``result``
    ``func``    what was called: a class name such as ``"Panel"`` or
                ``"grid.Grid"`` for creating an object; ``"Panel.__init__"`` for
                an explicit base initialiser call ``wx.Panel.__init__(self, ...)``;
                the bare method name (``"SetSizer"``) for a method;
                ``"SystemSettings.GetColour"``; or the name given to
                ``wx.recorded``.
    ``target``  the object created, the ``self`` of an initialiser or method,
                or None for plain functions.
    ``args``    the positional arguments as passed, without ``self`` (the very
                objects, so identity can be checked).
    ``kwargs``  the keyword arguments as passed, in call order.
    ``result``  what the call returned (the object, for a creation); the
                injected exception when the call was failed on purpose.
``wx.reset()``
    Forget all records and any pending injected failure.
``wx.fail_at(k, exc)``
    The k-th call recorded from now on (1-based) raises ``exc`` itself instead
    of doing its work; it is still recorded, as the last record.
``wx.recorded(name, func)``
    Wrap a plain function (a stand-in ``_``, say) so that its calls are
    recorded, and can be failed, in the same sequence as the wx calls.
``wx.quiet()``
    Context manager: what is made or called inside it is not recorded (for
    parents and other test fixtures).

Other behaviour
---------------
- Every class has the metaclass ``wx.WrapperType``, as every wxPython class has
  sip's ``wrappertype``, so a subclass of ``wx.Panel`` gets it too.
- Constants are ``wx.Flag`` ints, each its own bit, that remember the expression
  they came from: ``(wx.ALL | wx.EXPAND).expr == "ALL|EXPAND"``; but
  ``wx.EmptyString`` is ``""`` and ``wx.DefaultPosition`` and ``wx.DefaultSize``
  are a ``wx.Point`` and a ``wx.Size``, made unrecorded.
- ``MenuItem.GetId()`` returns a distinct id per item created with ``wx.ID_ANY``.
- A static method (``wx.SystemSettings.GetColour``) returns a new object.
- Event binders are ``wx.PyEventBinder`` objects that know their name.
- Other methods return None.
"""
import contextlib
import dataclasses
import itertools

from . import names


@dataclasses.dataclass(eq=False)
class Call:
    func: str
    target: object
    args: tuple
    kwargs: dict
    result: object = None


calls = []
_failure = None  # (number of the record that fails, exception)
_quiet = 0


def reset():
    global _failure
    calls.clear()
    _failure = None


def fail_at(k, exc):
    global _failure
    if k < 1:
        raise ValueError("calls are counted from 1")
    _failure = (len(calls) + k, exc)


@contextlib.contextmanager
def quiet():
    global _quiet
    _quiet += 1
    try:
        yield
    finally:
        _quiet -= 1


def _record(func, target, args, kwargs):
    global _failure
    call = Call(func, target, tuple(args), dict(kwargs))
    calls.append(call)
    if _failure is not None and _failure[0] == len(calls):
        exc, _failure = _failure[1], None
        call.result = exc
        raise exc
    return call


def _call(func, target, args, kwargs, work=None):
    """Record one call, then do its work (unrecorded) and keep the result."""
    if _quiet:
        return work() if work else None
    call = _record(func, target, args, kwargs)
    if work:
        with quiet():
            call.result = work()
    return call.result


def recorded(name, func):
    def wrapper(*args, **kwargs):
        return _call(name, None, args, kwargs, lambda: func(*args, **kwargs))
    wrapper.__name__ = wrapper.__qualname__ = name
    return wrapper


class Flag(int):
    """An integer constant that remembers which constants were or-ed, in order."""

    def __new__(cls, value, expr):
        self = super().__new__(cls, value)
        self.expr = expr
        return self

    def __or__(self, other):
        return Flag(int(self) | int(other), f"{self.expr}|{getattr(other, 'expr', repr(other))}")

    def __ror__(self, other):
        return Flag(int(other) | int(self), f"{getattr(other, 'expr', repr(other))}|{self.expr}")

    def __repr__(self):
        return self.expr


class PyEventBinder:
    def __init__(self, name):
        self.name = name

    def __repr__(self):
        return self.name


class WrapperType(type):
    """Metaclass of every stand-in class, as sip's wrappertype is of wxPython's."""


_own = set()  # the stand-in classes themselves; subclasses made elsewhere are not recorded


class Object(metaclass=WrapperType):
    def __new__(cls, *args, **kwargs):
        self = super().__new__(cls)
        if cls in _own and not _quiet:
            # The creation is recorded here so that __init__ can tell it apart
            # from an explicit base initialiser call such as wx.Panel.__init__(self, ...).
            self.__dict__["_wx_creating"] = True
            _record(cls._wx_name, self, args, kwargs).result = self
        return self


def _class(name, base=Object, methods=(), setup=None, module=__name__):
    """Make a stand-in class whose creation and listed methods are recorded."""

    def __init__(self, *args, **kwargs):
        if not self.__dict__.pop("_wx_creating", False) and not _quiet:
            _record(name + ".__init__", self, args, kwargs)
        if setup:
            setup(self, *args, **kwargs)

    def method(attr):
        def call(self, *args, **kwargs):
            return _call(attr, self, args, kwargs, results.get(attr) and (lambda: results[attr](self)))
        call.__name__ = attr
        return call

    ns = {"__init__": __init__, "__module__": module, "_wx_name": name}
    ns.update((attr, method(attr)) for attr in methods)
    cls = WrapperType(name.rpartition(".")[2], (base,), ns)
    _own.add(cls)
    return cls


results = {"GetId": lambda self: self._wx_id}
_ids = itertools.count(1000)


def _menu_item_setup(self, parentMenu=None, id=-1, *rest, **kwargs):
    self._wx_id = next(_ids) if id is ID_ANY else id


def _static(cls, method):
    name = f"{cls._wx_name}.{method}"

    def call(*args, **kwargs):
        return _call(name, None, args, kwargs, Object)
    call.__name__ = method
    return staticmethod(call)


def _members(prefix):
    """The stand-in's classes, static methods, constants and binders named `prefix`NAME in names.py."""
    out = {}

    def own(path):
        return path.startswith(prefix) and "." not in path[len(prefix):]

    module = __name__ + ("." + prefix.rstrip(".") if prefix else "")
    wanted = dict(names.CLASSES)
    if not prefix:  # what the tests need besides: a frame as parent, the default position's class
        wanted.setdefault("Frame", [])
        wanted.setdefault("Point", [])
        wanted.setdefault("Size", [])
    for path, methods in wanted.items():
        if own(path):
            setup = _menu_item_setup if path == "MenuItem" else None
            out[path[len(prefix):]] = _class(path, methods=methods, setup=setup, module=module)
    for path, methods in names.STATIC.items():
        if own(path):
            cls = out.get(path[len(prefix):]) or _class(path, module=module)
            for method in methods:
                setattr(cls, method, _static(cls, method))
            out[path[len(prefix):]] = cls
    for bit, path in enumerate(names.CONSTANTS):
        if own(path):
            out[path[len(prefix):]] = Flag(1 << bit, path)
    for path in names.BINDERS:
        if own(path):
            out[path[len(prefix):]] = PyEventBinder(path)
    return out


globals().update(_members(""))
EmptyString = ""
with quiet():
    DefaultPosition = Point(-1, -1)
    DefaultSize = Size(-1, -1)
