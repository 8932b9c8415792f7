"""Hostile situations where the module does by hand what the interpreter does: each row runs against the
module and against the reference's def-written forms, each in a child interpreter of its own, and both must
end alike — the same result, or the same exception (its message too where the interpreter's text is the
point). A crash is a failed row that names its signal.

A row is (setup, run, compare): `setup` runs before the forms are imported (it may change the stand-in
`wx` or the interpreter), `run` is the body of a function of `forms` (the imported module, or the
reference), `compare` is "type" or "message". Rows whose oracle is not the reference say so in EXPECTED.
"""
import signal
import sys
import textwrap

import pytest

import frameutil

HOOK = "forms.BigEventDashBoard.on_show_error_detail"

# Event classes of the three layouts an object's attributes can have: a dict the interpreter manages
# (a plain class), a dict at a fixed place in the object (as sip's wrappers, so wx's events, keep it),
# and none at all.
LAYOUTS = {"managed dict": "object", "dict in the object": "Exception", "no dict": None}


def event_class(layout, name="Ev", body="pass"):
    base = LAYOUTS[layout]
    slots = "__slots__ = ()\n    " if base is None else ""
    return f"class {name}({base or 'object'}):\n    {slots}{body}\n"


# What the hook's event.Skip() looks up and calls, with what it finds changed behind the cache's back.
LOOKUP = {
    "descriptor class loses __get__": ("", """
        log = []
        class D:
            def __get__(self, obj, cls):
                return lambda: log.append("bound")
            def __call__(self):
                log.append("called")
        class E(Ev):
            __slots__ = ()
            Skip = D()
        hook = {hook}
        hook(None, E()); del D.__get__; hook(None, E())
        return log
    """),
    "descriptor class loses __get__ and is not callable": ("", """
        class D:
            def __get__(self, obj, cls):
                return lambda: None
        class E(Ev):
            __slots__ = ()
            Skip = D()
        hook = {hook}
        hook(None, E()); del D.__get__; hook(None, E())
    """),
    "descriptor's class replaced": ("", """
        log = []
        class D1:
            def __get__(self, obj, cls):
                return lambda: log.append("D1")
        class D2:
            def __call__(self):
                log.append("D2 called")
        class E(Ev):
            __slots__ = ()
            Skip = D1()
        hook = {hook}
        hook(None, E()); vars(E)["Skip"].__class__ = D2; hook(None, E())
        return log
    """),
    "staticmethod given another function": ("", """
        log = []
        s = staticmethod(lambda: log.append("first"))
        class E(Ev):
            __slots__ = ()
            Skip = s
        hook = {hook}
        hook(None, E()); s.__init__(lambda: log.append("second")); hook(None, E())
        return log
    """),
    "Skip replaced on the class between every call": ("", """
        log = []
        for i in range(300):
            Ev.Skip = (lambda i: lambda self: log.append(i))(i)
            {hook}(None, Ev())
        return log == list(range(300))
    """),
    "a new event class every call": ("", """
        log = []
        base = Ev
        for i in range(300):
            cls = type("Ev", (base,), {"Skip": (lambda i: lambda self: log.append(i))(i)})
            {hook}(None, cls())
            del cls
            gc.collect()
        return log == list(range(300))
    """),
    "C method whose class is left while the event's dict is searched": ("", """
        from common import capi
        class A(Ev):
            __slots__ = ()
        class B(Ev):
            __slots__ = ()
        capi.c_method(A, "Skip", lambda self: type(self).__name__)
        e = A()
        class Collides:
            def __hash__(self):
                return hash("Skip")
            def __eq__(self, other):
                e.__class__ = B
                return False
        hook = {hook}
        hook(None, A())
        vars(e)[Collides()] = None
        hook(None, e)
    """),
    "C method returning NULL without an exception": ("", """
        from common import capi
        capi.c_method(Ev, "Skip", lambda self: None, null=True)
        {hook}(None, Ev())
    """),
}

LOOKUP_DATA = {
    # A descriptor that becomes a data descriptor wins over the event's own Skip, as it does for a def.
    "descriptor class gains __set__": ("", """
        log = []
        class D:
            def __get__(self, obj, cls):
                return lambda: log.append("descriptor")
        class E(Ev):
            __slots__ = ()
            Skip = D()
        e = E()
        vars(e)["Skip"] = lambda: log.append("own")
        hook = {hook}
        hook(None, e); D.__set__ = lambda self, obj, value: None; hook(None, e)
        return log
    """),
    "descriptor's class replaced by a data descriptor": ("", """
        log = []
        class D1:
            def __get__(self, obj, cls):
                return lambda: log.append("D1")
        class D2:
            def __get__(self, obj, cls):
                return lambda: log.append("D2")
            def __set__(self, obj, value):
                pass
        class E(Ev):
            __slots__ = ()
            Skip = D1()
        e = E()
        vars(e)["Skip"] = lambda: log.append("own")
        hook = {hook}
        hook(None, e); vars(E)["Skip"].__class__ = D2; hook(None, e)
        return log
    """),
}


def lookup_rows():
    for layout in LAYOUTS:
        for name, (setup, run) in LOOKUP.items():
            if "dict" in name and layout == "no dict":
                continue
            yield f"{name}, {layout}", (event_class(layout) + setup, run, "message")
        if layout != "no dict":
            for name, (setup, run) in LOOKUP_DATA.items():
                yield f"{name}, {layout}", (event_class(layout) + setup, run, "message")


# Every entry of a method object, entered again from C with no Python frame in between.
RECURSION = {
    "hook re-entered by position": "e.Skip = functools.partial({hook}, None, e)",
    "hook re-entered by keyword": "e.Skip = functools.partial({hook}, None, event=e)",
    "hook re-entered through tp_call with a dict": "e.Skip = functools.partial(type({hook}).__call__, {hook}, None, e)",
    "hook re-entered as a bound method": "e.Skip = functools.partial(types.MethodType({hook}, None), e)",
}


def recursion_rows():
    for name, setter in RECURSION.items():
        yield name, ("", f"""
            class Ev:
                pass
            e = Ev()
            {setter}
            {{hook}}(None, e)
        """, "type")
    yield "constructor re-entered through wx.Panel.__init__", ("", """
        wx.Panel.__init__ = functools.partial(forms.ImagePanel.__init__)
        forms.ImagePanel(wx.Frame(None))
    """, "type")


# Half-made objects: nothing the collector can hand out may be incomplete while Python code runs.
GC = {
    "_ looks at every young list while the choices are translated": ("", """
        seen = []
        def _(text):
            seen.extend(len(repr(o)) > 0 for o in gc.get_objects(0) if type(o) is list)
            return text
        forms._ = _
        for name in ("ImagePanel", "ImagePanelAssist"):
            getattr(forms, name)(wx.Frame(None))
        return all(seen)
    """),
    "a default's wx.Size calls every method object the collector knows": ("""
        real_size = wx.Size
        def Size(*args):
            for o in gc.get_objects():
                if type(o).__name__ == "form_method":
                    try:
                        o(object(), object())
                    except Exception:
                        pass
            return real_size(*args)
        wx.Size = Size
    """, """
        wx.Size = real_size
        forms.ImagePanel(wx.Frame(None))
        return sorted(n for n in ("BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist") if hasattr(forms, n))
    """),
    "the class namespace calls each method as it is stored": ("""
        class Namespace(dict):
            def __setitem__(self, key, value):
                if callable(value):
                    value.__defaults__, value.__code__.co_varnames
                    try:
                        value(wx.Frame(None), wx.Frame(None))
                    except Exception:
                        pass
                super().__setitem__(key, value)
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases):
                return Namespace()
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, """
        return sorted(vars(forms.ImagePanel))
    """),
}

# Every CPython call that can fail is checked, and what the import reads is taken as the interpreter takes it.
IMPORT = {
    "sys.modules['builtins'] is no module": ("sys.modules['builtins'] = 5", """
        del forms.wx
        try:
            forms.ImagePanel(wx.Frame(None))
        except NameError as e:
            return str(e)
    """),
    "sys.modules['builtins'] is None": ("sys.modules['builtins'] = None", """
        return type(forms.ImagePanel(wx.Frame(None))).__name__
    """),
    "sys.modules has no builtins": ("del sys.modules['builtins']", """
        return type(forms.ImagePanel(wx.Frame(None))).__name__
    """),
    "wx.__spec__._initializing whose truth raises": ("""
        class Flag:
            def __bool__(self):
                raise ValueError("truth")
        wx.__spec__ = types.SimpleNamespace(_initializing=Flag(), name="wx")
    """, "return forms.wx is wx"),
    "wx.__spec__._initializing that raises": ("""
        class Spec:
            name = "wx"
            @property
            def _initializing(self):
                raise KeyError("initializing")
        wx.__spec__ = Spec()
    """, "return forms.wx is wx"),
    "sys.modules['wx'] is no module": ("""
        sys.modules["wx"] = types.SimpleNamespace(**vars(wx))
    """, "return sorted(n for n in vars(forms) if not n.startswith('__'))"),
    "wx.__spec__ that raises": ("""
        class Module(types.ModuleType):
            @property
            def __spec__(self):
                raise KeyError("spec")
        wx.__class__ = Module
    """, "return forms.wx is wx"),
}

# The globals a body reads, changed while it runs: each statement looks them up again.
GLOBALS = {
    "_ deletes wx while a form is built": ("", """
        def _(text):
            vars(forms).pop("wx", None)
            return text
        forms._ = _
        try:
            forms.ImagePanel(wx.Frame(None))
        except NameError as e:
            return str(e)
    """),
    "_ puts an object in wx's place while a form is built": ("", """
        class Forward:
            def __getattr__(self, name):
                return getattr(wx, name)
        def _(text):
            forms.wx = Forward()
            return text
        forms._ = _
        panel = forms.Image(wx.Frame(None))
        return sorted(vars(panel))
    """),
    "_ replaces a wx class while a form is built": ("", """
        made = []
        real = wx.StaticText
        def counted(*args):
            made.append(args[2])
            return real(*args)
        def _(text):
            wx.StaticText = counted
            return text
        forms._ = _
        forms.Image(wx.Frame(None))
        forms.ImagePanelAssist(wx.Frame(None))
        return made
    """),
    "_ puts another module in wx's place while a form is built": ("", """
        other = types.ModuleType("wx")
        vars(other).update({k: v for k, v in vars(wx).items() if not k.startswith("__")})
        made = []
        other.Size = lambda *args: made.append(args) or wx.Size(*args)
        def _(text):
            forms.wx = other
            return text
        forms._ = _
        forms.ImagePanel(wx.Frame(None))
        return made
    """),
    "_ deletes itself while a form is built": ("", """
        def _(text):
            del forms._
            return text
        forms._ = _
        try:
            forms.ImagePanelAssist(wx.Frame(None))
        except NameError as e:
            return str(e)
    """),
}

# Class creation as a class statement does it, with what the metaclass and the bases hand back.
CLASSES = {
    "__prepare__ returns None": ("""
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases):
                return None
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, "pass"),
    "__prepare__ returns a list": ("""
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases):
                return []
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, "pass"),
    "__prepare__ returns a read-only mapping": ("""
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases):
                return types.MappingProxyType({})
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, "pass"),
    "__prepare__ raises": ("""
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases):
                raise LookupError("prepare")
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, "pass"),
    "__prepare__ is not callable": ("""
        Meta = type("Meta", (type(wx.Panel),), {"__prepare__": 5})
        wx.Panel = Meta("Panel", (wx.Panel,), {})
    """, "pass"),
    "__mro_entries__ returns a list": ("""
        class Entries:
            def __mro_entries__(self, bases):
                return [object]
        wx.Panel = Entries()
    """, "pass"),
    "__mro_entries__ raises": ("""
        class Entries:
            def __mro_entries__(self, bases):
                raise LookupError("entries")
        wx.Panel = Entries()
    """, "pass"),
    "__mro_entries__ gives bases of unrelated metaclasses": ("""
        class M1(type): pass
        class M2(type): pass
        class Entries:
            def __mro_entries__(self, bases):
                return (M1("A", (), {}), M2("B", (), {}))
        wx.Panel = Entries()
    """, "pass"),
    "a base that is neither a class nor has __mro_entries__": ("wx.Panel = 5", "pass"),
    "__init_subclass__ raises": ("""
        class Panel(wx.Panel):
            def __init_subclass__(cls, **kwargs):
                raise LookupError("subclass " + cls.__name__)
        wx.Panel = Panel
    """, "pass"),
}

# Where the reference cannot be the oracle: its __code__ runs its body. A method's code object runs as one
# made by PyCode_NewEmpty does, on every interpreter: it raises AssertionError.
CODE = {
    "a constructor's __code__ run as a function": "types.FunctionType(forms.ImagePanel.__init__.__code__, {})(*[None] * 7)",
    "a hook's __code__ run as a function": f"types.FunctionType({HOOK}.__code__, {{}})(None, None)",
    "a finaliser's __code__ run as a function": "types.FunctionType(forms.Image.__del__.__code__, {})(None)",
    "a __code__ run under a trace function": """
        sys.settrace(lambda *args: None)
        try:
            types.FunctionType(forms.ImagePanelAssist.__init__.__code__, {})(None, None)
        finally:
            sys.settrace(None)
    """,
    "a __code__ run under sys.monitoring": """
        monitoring = sys.monitoring
        code = forms.Image.__init__.__code__
        monitoring.use_tool_id(3, "hostile")
        monitoring.set_local_events(3, code, monitoring.events.PY_START | monitoring.events.LINE)
        monitoring.register_callback(3, monitoring.events.PY_START, lambda *args: None)
        types.FunctionType(code, {})(*[None] * 7)
    """,
}
if sys.version_info < (3, 12):
    del CODE["a __code__ run under sys.monitoring"]
EXPECTED = {name: {"raised": "AssertionError", "msg": ""} for name in CODE}

ROWS = {
    **dict(lookup_rows()),
    **dict(recursion_rows()),
    **{name: (setup, run, "type") for name, (setup, run) in GC.items()},
    **{name: (setup, run, "message") for name, (setup, run) in GLOBALS.items()},
    **{name: (setup, run, "message") for name, (setup, run) in IMPORT.items()},
    **{name: (setup, run, "message") for name, (setup, run) in CLASSES.items()},
    **{name: ("", run, "message") for name, run in CODE.items()},
}

CHILD = '''
import functools, gc, sys, types
import wx
{setup}
def body(forms):
{run}
try:
    if {target!r} == "module":
        import oxb_wxctrls as forms
    else:
        from common import reference
        forms = reference.load()
    outcome = {{"ok": body(forms)}}
except BaseException as e:
    outcome = {{"raised": type(e).__name__, "msg": str(e)}}
emit(outcome)
'''


def outcome(target, setup, run):
    code = CHILD.format(setup=textwrap.dedent(setup), target=target,
                        run=textwrap.indent(textwrap.dedent(run.replace("{hook}", HOOK)), "    "))
    proc = frameutil.child_process(code)
    if proc.returncode < 0:
        pytest.fail(f"{target}: killed by {signal.Signals(-proc.returncode).name}\n{proc.stderr[-3000:]}")
    assert proc.returncode == 0, f"{target}:\n{proc.stderr[-3000:]}"
    return frameutil.emitted(proc)


@pytest.mark.parametrize("name", ROWS)
def test_a_hostile_situation_ends_as_it_does_for_def_written_forms(name):
    setup, run, compare = ROWS[name]
    module = outcome("module", setup, run)
    expected = EXPECTED.get(name) or outcome("reference", setup, run)
    assert expected.get("raised") not in ("NameError", "UnboundLocalError", "SyntaxError"), f"the row is broken: {expected}"
    if compare == "type" and "raised" in expected:
        module, expected = module.get("raised"), expected["raised"]
    assert module == expected, f"module: {module}\nexpected: {expected}"


def test_a_method_code_object_is_what_pycode_newempty_makes_with_the_method_signature():
    import ctypes
    import oxb_wxctrls
    new_empty = ctypes.pythonapi.PyCode_NewEmpty
    new_empty.restype = ctypes.py_object
    new_empty.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
    for cls, name in frameutil.METHODS:
        code = getattr(getattr(oxb_wxctrls, cls), name).__code__
        empty = new_empty(code.co_filename.encode(), name.encode(), code.co_firstlineno)
        assert (code.co_code, code.co_linetable, code.co_exceptiontable, list(code.co_lines())) == \
            (empty.co_code, empty.co_linetable, empty.co_exceptiontable, list(empty.co_lines())), (cls, name)
        assert code.co_stacksize >= empty.co_stacksize
