"""Lookups that fail or surprise: globals in a hostile namespace, hostile events and menus, hostile metaclasses and bases."""
import ast
import builtins
import gc
import types
import weakref

import pytest
import wx

import oxb_wxctrls
import frameutil
from common import reference
from common.memory import SANITIZED
from frameutil import HOOKS, REGISTRY, entries, frames, run_child

m = oxb_wxctrls


# --- module globals -------------------------------------------------------------------------------

class Clashing:
    """A namespace key with the hash of `name` whose comparison raises: the dictionary lookup itself fails."""

    def __init__(self, name, exc):
        self.name, self.exc = name, exc

    def __hash__(self):
        return hash(self.name)

    def __eq__(self, other):
        if other is self:
            return True
        raise self.exc


class Named(str):
    pass


def missing_everywhere(monkeypatch, name):
    monkeypatch.delattr(m, name)
    monkeypatch.delattr(builtins, name, raising=False)


def construct(cls_name, parent):
    try:
        getattr(m, cls_name)(parent)
    except Exception as e:
        return e
    return None


@pytest.fixture
def where_missing(parent, calls, monkeypatch):
    """Where a construction fails with the global missing: (its traceback entries, the calls made before)."""
    def find(cls_name, name):
        with monkeypatch.context() as mp:
            missing_everywhere(mp, name)
            wx.reset()
            e = construct(cls_name, parent)
            assert type(e) is NameError and str(e) == f"name '{name}' is not defined"
            return entries(e.__traceback__), [c.func for c in calls]
    return find


HOSTILE_GLOBALS = ["in the module", "in builtins"]


@pytest.mark.parametrize("where", HOSTILE_GLOBALS)
@pytest.mark.parametrize("name", ["wx", "_"])
@pytest.mark.parametrize("cls_name", REGISTRY)
def test_a_failing_namespace_lookup_propagates_where_a_missing_global_would_fail(
        cls_name, name, where, parent, calls, monkeypatch, where_missing):
    expected_entries, made_before = where_missing(cls_name, name)
    exc = LookupError(f"comparing with {name}")
    missing_everywhere(monkeypatch, name)
    namespace = vars(m) if where == "in the module" else vars(builtins)
    key = Clashing(name, exc)
    namespace[key] = None
    try:
        wx.reset()
        e = construct(cls_name, parent)
    finally:
        del namespace[key]
    assert e is exc
    assert entries(e.__traceback__) == expected_entries and [c.func for c in calls] == made_before


REPLACED = {
    "_": (5, TypeError, lambda cls_name: "'int' object is not callable"),
    "wx": (object(), AttributeError,
           lambda cls_name: f"'object' object has no attribute '{REGISTRY[cls_name][0]}'"),
}


@pytest.mark.parametrize("name", REPLACED)
@pytest.mark.parametrize("cls_name", REGISTRY)
def test_a_global_replaced_by_something_unusable_fails_at_its_first_use(
        cls_name, name, parent, calls, monkeypatch, where_missing):
    expected_entries, made_before = where_missing(cls_name, name)
    value, kind, message = REPLACED[name]
    monkeypatch.setattr(m, name, value)
    wx.reset()
    e = construct(cls_name, parent)
    assert type(e) is kind and str(e) == message(cls_name)
    assert entries(e.__traceback__) == expected_entries and [c.func for c in calls] == made_before


@pytest.mark.parametrize("name", ["wx", "_"])
@pytest.mark.parametrize("cls_name", REGISTRY)
def test_a_str_subclass_key_still_names_the_global(cls_name, name, parent, calls, monkeypatch):
    wx.reset()
    getattr(m, cls_name)(parent)
    normal = [c.func for c in calls]
    value = vars(m)[name]
    monkeypatch.delattr(m, name)
    key = Named(name)
    vars(m)[key] = value
    try:
        wx.reset()
        getattr(m, cls_name)(parent)
    finally:
        del vars(m)[key]
    assert [c.func for c in calls] == normal


@pytest.mark.parametrize("name", ["wx", "_"])
def test_the_fallback_is_the_builtins_module_not_the_modules_builtins_entry(name, parent, calls, monkeypatch):
    value = vars(m)[name]
    missing_everywhere(monkeypatch, name)
    monkeypatch.setattr(m, "__builtins__", {name: value})
    e = construct(FIRST, parent)
    assert type(e) is NameError and str(e) == f"name '{name}' is not defined"
    monkeypatch.setattr(builtins, name, value, raising=False)
    assert construct(FIRST, parent) is None


# --- hooks and the context-menu opener, against the same bodies written in Python ---------------

LOG = []


class Own(Exception):
    pass


class Halt(BaseException):
    """Not an Exception: nothing may treat it differently."""


OWN, HALT = Own("from the event"), Halt("halt")


def logged(tag):
    def f(*args):
        LOG.append((tag, len(args)))
        return "ignored"
    return f


def event_class(**attrs):
    return type("Event", (), attrs)


class GetAttrEvent:
    def __getattr__(self, name):
        if name == "Skip":
            return logged("__getattr__ Skip")
        raise AttributeError(name)


class RaisingEvent:
    def __getattribute__(self, name):
        raise OWN


class OwnAttributeError:
    def __getattribute__(self, name):
        raise AttributeError(f"no {name} here")


class RaisingDescriptor:
    def __get__(self, obj, owner=None):
        raise OWN


class SkipClass:
    def __init__(self):
        LOG.append(("constructed", 0))


class ListEvent(list):
    Skip = list.clear  # a method descriptor, as sip's methods are


class AppendingEvent(list):
    Skip = list.append


def in_instance():
    e = event_class(Skip=logged("class Skip"))()
    e.Skip = logged("instance Skip")
    return e


def module_event():
    e = types.ModuleType("event")
    e.Skip = logged("module Skip")
    return e


def reentering():
    """Skip calls a hook again, three levels deep."""
    depth = []

    def skip():
        depth.append(1)
        LOG.append(("depth", len(depth)))
        if len(depth) < 3:
            vars(m.Image)["on_mouse_motion"](None, e)
    e = event_class()()
    e.Skip = skip
    return e


EVENTS = {
    "Skip not callable": lambda: event_class(Skip=5)(),
    "Skip is None": lambda: event_class(Skip=None)(),
    "Skip a property that raises": lambda: event_class(Skip=property(lambda self: (_ for _ in ()).throw(OWN)))(),
    "Skip a property giving a function": lambda: event_class(Skip=property(lambda self: logged("property")))(),
    "Skip from __getattr__": GetAttrEvent,
    "every attribute read raises": RaisingEvent,
    "an AttributeError of the event's own": OwnAttributeError,
    "Skip a descriptor whose __get__ raises": lambda: event_class(Skip=RaisingDescriptor())(),
    "Skip a staticmethod": lambda: event_class(Skip=staticmethod(logged("static")))(),
    "Skip a classmethod": lambda: event_class(Skip=classmethod(logged("class method")))(),
    "Skip needs an argument": lambda: event_class(Skip=lambda self, x: None)(),
    "Skip in the instance dict shadows the class's": in_instance,
    "Skip a method descriptor": lambda: ListEvent([1, 2]),
    "Skip a method descriptor that needs an argument": lambda: AppendingEvent(),
    "Skip a class": lambda: event_class(Skip=SkipClass)(),
    "the event is a class": lambda: event_class(Skip=logged("function")),
    "the event is a module": module_event,
    "the event is None": lambda: None,
    "Skip raises a BaseException": lambda: event_class(Skip=lambda self: (_ for _ in ()).throw(HALT))(),
    "Skip re-enters a hook": reentering,
}


def python_hook(self, event):
    event.Skip()


def outcome(f, *args):
    """What a call did: its result or exception, what it logged, and the frames below the callee."""
    LOG.clear()
    try:
        result = f(*args)
    except BaseException as e:
        tb = frames(e.__traceback__)
        below = [f[1:] for f in tb[2:]]  # under this function and the callee's own frame or entry
        own = e if e in (OWN, HALT) else None
        mine = entries(e.__traceback__)
        e.__traceback__ = None  # OWN and HALT are raised again by later cases
        return ("raised", type(e).__name__, str(e), own, LOG[:], below, mine)
    return ("returned", result, LOG[:])


@pytest.mark.parametrize("kind", EVENTS)
def test_a_hook_does_what_event_skip_does_in_python(kind):
    expected = outcome(python_hook, None, EVENTS[kind]())
    for cls_name, name in HOOKS:
        hook = vars(getattr(m, cls_name))[name]
        got = outcome(hook, None, EVENTS[kind]())
        if expected[0] == "raised":
            # the same exception, and below the hook's one entry the frames Python's call made
            assert got[:6] == expected[:6], (cls_name, name)
            assert got[6] == [(f"oxb_wxctrls.{cls_name}.{name}", hook.__code__.co_firstlineno + 1)]
        else:
            assert got == (expected[0], None, expected[2]), (cls_name, name)


def python_opener(self, event):
    self.PopupMenu(self.ui_poup_menu, event.GetPosition())


class Menu:
    pass


MENU = Menu()


def form(**attrs):
    cls = type("Form", (m.Image,), {"ui_poup_menu": MENU, "PopupMenu": logged("PopupMenu"), **attrs})
    return cls.__new__(cls)


def press(**attrs):
    return event_class(**{"GetPosition": logged("GetPosition"), **attrs})()


OPENERS = {
    "PopupMenu not callable": lambda: (form(PopupMenu=5), press()),
    "PopupMenu a property that raises": lambda: (
        form(PopupMenu=property(lambda self: (_ for _ in ()).throw(OWN))), press()),
    "the menu a property that raises": lambda: (
        form(ui_poup_menu=property(lambda self: (_ for _ in ()).throw(OWN))), press()),
    "GetPosition not callable": lambda: (form(), press(GetPosition="here")),
    "GetPosition needs an argument": lambda: (form(), press(GetPosition=lambda self, x: x)),
    "every read of the event raises": lambda: (form(), RaisingEvent()),
    "PopupMenu takes the wrong arguments": lambda: (form(PopupMenu=lambda self: None), press()),
    "all of it from __getattr__": lambda: (getattr_form(), GetAttrPress()),
}


def getattr_form():
    cls = type("Form", (m.Image,), {"__getattr__": lambda self, n: MENU if n == "ui_poup_menu" else logged(n)})
    return cls.__new__(cls)


class GetAttrPress:
    def __getattr__(self, name):
        return logged("__getattr__ " + name)


@pytest.mark.parametrize("kind", OPENERS)
def test_the_context_menu_opener_does_what_its_python_statement_does(kind):
    opener = vars(m.Image)["ImageOnContextMenu"]
    expected = outcome(python_opener, *OPENERS[kind]())
    got = outcome(opener, *OPENERS[kind]())
    if expected[0] == "raised":
        assert got[:6] == expected[:6]
        assert got[6] == [("oxb_wxctrls.Image.ImageOnContextMenu", opener.__code__.co_firstlineno + 1)]
    else:
        assert got == (expected[0], None, expected[2])


# --- class creation with hostile metaclasses and bases, each in a fresh interpreter ---------------

# The first panel form's class statement, as the reference writes it: what the module's class creation must match.
FIRST = next(name for name, row in REGISTRY.items() if row[0] == "Panel")
CLASS_STATEMENT = ast.get_source_segment(frameutil.PLAIN_FORMS.read_text(encoding="utf-8"), reference.class_node(FIRST))
PANEL_CLASSES = sum(row[0] == "Panel" for row in REGISTRY.values())

CREATION = '''
import collections, types, wx
RealPanel = wx.Panel
class Own(Exception):
    pass
OWN = Own("own")
{setup}
def shape(make):
    try:
        cls = make()
    except Exception as e:
        tb, at = e.__traceback__, []
        while tb is not None:  # the lines of the Python class statement's own frames
            at += [tb.tb_lineno] if tb.tb_frame.f_code.co_filename == "<class statement>" else []
            tb = tb.tb_next
        return dict(raised=[type(e).__name__, str(e)], own=e is OWN, entries=entries(e.__traceback__),
                    at=at[-1:])
    return dict(type=type(cls).__name__, bases=[b.__name__ for b in cls.__bases__],
                mro=[c.__name__ for c in cls.__mro__], orig="__orig_bases__" in vars(cls))
def python():
    ns = dict(wx=wx, _=lambda text: text)
    exec(compile({statement!r}, "<class statement>", "exec"), ns)
    return ns[{first!r}]
def module():
    import oxb_wxctrls
    return getattr(oxb_wxctrls, {first!r})
r = dict(python=shape(python), module=shape(module), calls=getattr(wx.Panel, "calls", None))
{restore}
import oxb_wxctrls as good
lines = {{n: vars(getattr(good, {first!r}))[n].__code__.co_firstlineno for n in {methods!r}}}
r["lines"] = dict(lines, **{{"class": lines["__init__"] - 1}})
emit(r)
'''

META = '''
armed = []
class Meta(type(RealPanel)):
    @classmethod
    def __prepare__(mcls, name, bases, **kw):
        return {namespace} if armed else {{}}
{extra}
class Panel(RealPanel, metaclass=Meta):
    pass
armed.append(1)
wx.Panel = Panel
'''

ENTRY = '''
class Entry:
    calls = 0
{body}
entry = Entry()
wx.Panel = entry
'''


def mro_entries(returns):
    return ENTRY.format(body=f"    def __mro_entries__(self, bases):\n        Entry.calls += 1\n        return {returns}")


# setup, and the module's outcome when it may differ from Python's class statement (None: the same)
CREATIONS = {
    "__prepare__ gives a UserDict the metaclass passes on": (
        META.format(namespace="collections.UserDict()", extra=""), None),
    "__prepare__ gives a UserDict the metaclass turns into a dict": (
        META.format(namespace="collections.UserDict()", extra=(
            "    def __new__(mcls, name, bases, ns, **kw):\n"
            "        return super().__new__(mcls, name, bases, dict(ns), **kw)")), None),
    "__prepare__ gives a read-only mapping": (META.format(namespace="types.MappingProxyType({})", extra=""), None),
    "__prepare__ is not callable": (
        META.format(namespace="{}", extra="") + "Meta.__prepare__ = 5\n", None),
    "__prepare__ gives no mapping": (META.format(namespace="5", extra=""), None),
    "__mro_entries__ gives an empty tuple": (mro_entries("()"), None),
    "__mro_entries__ gives a tuple subclass": (
        "class TupleOf(tuple): pass\n" + mro_entries("TupleOf((RealPanel,))"), None),
    "__mro_entries__ gives None": (mro_entries("None"), None),
    "__mro_entries__ gives a string": (mro_entries("'Panel'"), None),
    "__mro_entries__ gives a non-class": (mro_entries("(5,)"), None),
    "__mro_entries__ gives a base twice": (mro_entries("(RealPanel, RealPanel)"), None),
    "__mro_entries__ is not callable": (ENTRY.format(body="    __mro_entries__ = 5"), None),
    "looking up __mro_entries__ raises": (ENTRY.format(body=(
        "    def __getattr__(self, name):\n"
        "        raise OWN")), None),
    "a class with __mro_entries__ is a base as it is": (
        "class Panel(RealPanel):\n"
        "    calls = 0\n"
        "    def __mro_entries__(self, bases):\n"
        "        Panel.calls += 1\n"
        "        return ()\n"
        "wx.Panel = Panel\n", None),
}


@pytest.mark.parametrize("case", CREATIONS)
def test_class_creation_does_what_the_class_statement_does(case):
    setup, differs = CREATIONS[case]
    r = run_child(CREATION.format(setup=setup, statement=CLASS_STATEMENT, restore="wx.Panel = RealPanel", first=FIRST,
                                  methods=REGISTRY[FIRST][3]))
    py, mod = r["python"], r["module"]
    if "calls += 1" in setup:
        # consulted by each class statement that reaches it (the Python one, the module's panels), never on a class
        assert r["calls"] == (0 if case.startswith("a class") else 1 + PANEL_CLASSES if "raised" not in mod else 2)
    if "raised" not in mod:
        assert mod == py
        return
    assert mod["raised"] == (differs or py["raised"])
    assert mod["own"] == py["own"]
    assert mod["entries"] == [["init oxb_wxctrls", r["lines"]["class"]]]


# Every store a class statement makes on some interpreter: the methods, and around them what the
# statement itself stores on this interpreter or another.
STORES = ["__module__", "__qualname__", "__firstlineno__", *REGISTRY[FIRST][3], "__static_attributes__"]
# The statement each line of CLASS_STATEMENT belongs to: the class line, or a method's def.
STATEMENT_AT = {node.lineno: "class" if isinstance(node, ast.ClassDef) else node.name
                for node in ast.walk(ast.parse(CLASS_STATEMENT)) if isinstance(node, (ast.ClassDef, ast.FunctionDef))}


@pytest.mark.parametrize("key", STORES)
def test_a_namespace_refusing_one_store_fails_at_that_statement(key):
    """Where the Python class statement stores the key, the module's class creation fails at the
    line of the statement the Python one failed at; where it does not, neither does the module's."""
    setup = META.format(namespace="Refusing()", extra="").replace("armed = []", (
        "armed = []\n"
        "class Refusing(dict):\n"
        "    def __setitem__(self, k, v):\n"
        f"        if k == {key!r}:\n"
        "            raise OWN\n"
        "        super().__setitem__(k, v)"))
    r = run_child(CREATION.format(setup=setup, statement=CLASS_STATEMENT, restore="wx.Panel = RealPanel", first=FIRST,
                                  methods=REGISTRY[FIRST][3]))
    py, mod = r["python"], r["module"]
    if "raised" not in py:
        assert mod == py
        return
    assert py["raised"] == ["Own", "own"] and py["own"] is True
    (at,) = py["at"]
    assert mod["raised"] == ["Own", "own"] and mod["own"] is True
    assert mod["entries"] == [["init oxb_wxctrls", r["lines"][STATEMENT_AT[at]]]]


KEY_THAT_IS_NO_STRING = """
import wx, oxb_wxctrls
class Collides:
    # hashed as a name a construction looks up, so that looking that name up compares with it
    def __init__(self, name):
        self.name, self.compared = name, 0
    def __hash__(self):
        return hash(self.name)
    def __eq__(self, other):
        self.compared += 1
        return False
frame = wx.Frame(None)
out = {}
for where, name, namespace in [("globals", "wx", vars(oxb_wxctrls)), ("wx", "Size", vars(wx))]:
    oxb_wxctrls.ImagePanel(frame)  # whatever can be kept of the look-ups is kept now
    # The name goes back in after the key, so that looking the name up meets the key first.
    key, value = Collides(name), namespace.pop(name)
    namespace[key] = None
    namespace[name] = value
    key.compared = 0
    counts = []
    for _ in range(3):
        oxb_wxctrls.ImagePanel(frame)
        counts.append(key.compared)
        key.compared = 0
    del namespace[key]
    out[where] = counts
emit(out)
"""


def test_a_namespace_with_a_key_that_is_no_string_is_looked_in_at_every_read():
    """A look-up among keys that are not all strings can run a key's __eq__, so the interpreter keeps nothing
    of look-ups in such a dict; nor does the module, in its globals or in wx's namespace."""
    r = run_child(KEY_THAT_IS_NO_STRING)
    for where, counts in r.items():
        assert counts[0] > 0 and counts == [counts[0]] * 3, (where, counts)



def test_what_wx_names_a_body_reads_comes_from_the_module_at_hand_which_the_module_never_holds():
    """wx.NAME reads keep what they found as the interpreter's do, yet a module put in wx's place is read
    afresh even where it takes a dropped one's address, and once dropped it is released."""
    frame = wx.Frame(None)

    class Marked(wx.BoxSizer):
        made = []
        mark = None

        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            Marked.made.append(self.mark)

    read, released, addresses = [], [], set()
    try:
        build_with_modules_in_wxs_place(Marked, frame, read, released, addresses)
    finally:
        m.wx = wx
    assert all(released), released
    # Some module took a dropped one's address: the case the check of the module's dict is for.
    # Under the sanitizers freed memory is held back and no address comes round again.
    assert SANITIZED or len(addresses) < 40
    assert read == [[i] for i in range(40)]


def build_with_modules_in_wxs_place(Marked, frame, read, released, addresses):
    for i in range(40):
        # A module in wx's place, made and dropped each round: module objects come and go at the same
        # few addresses, each with a dict of its own.
        other = types.ModuleType("wx")
        vars(other).update(vars(wx))
        other.BoxSizer = type("Marked", (Marked,), {"mark": i})
        addresses.add(id(other))
        m.wx = other
        del Marked.made[:]
        m.ImagePanel(frame)
        read.append(sorted(set(Marked.made)))
        gone = weakref.ref(other)
        m.wx = wx
        del other
        gc.collect()
        released.append(gone() is None)
