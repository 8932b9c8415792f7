"""Every method object: their attributes, argument binding, error messages, hooks and traceback entries."""
import copy
import functools
import inspect
import pickle
import types
import warnings

import pytest

import frameutil
import oxb_wxctrls
from common import reference
from common.capi import object_call, vectorcall
from frameutil import HOOKS, METHODS, REGISTRY, Event, entries, frames

D = oxb_wxctrls.BigEventDashBoard
P = oxb_wxctrls.ImagePanel
I = oxb_wxctrls.Image
A = oxb_wxctrls.ImagePanelAssist
PANELS = list(reference.PANELS)


def method(cls_name, name):
    return vars(getattr(oxb_wxctrls, cls_name))[name]


def params(cls_name, name):
    if name == "__init__":
        return REGISTRY[cls_name][1]
    return ("self",) if name == "__del__" else ("self", "event")


def bare(cls_name):
    """An instance that skipped its constructor: hooks and finalisers do not use self."""
    cls = getattr(oxb_wxctrls, cls_name)
    return cls.__new__(cls)


@pytest.mark.parametrize("cls_name,name", METHODS)
def test_method_attributes_and_code(cls_name, name):
    f = method(cls_name, name)
    assert (f.__name__, f.__qualname__, f.__module__, f.__doc__) == (name, f"{cls_name}.{name}", "oxb_wxctrls", None)
    assert f.__globals__ is vars(oxb_wxctrls)
    code = f.__code__
    assert f.__code__ is code  # as a function's: one code object, whenever it is read
    local_names = REGISTRY[cls_name][2] if name == "__init__" else ()
    assert (code.co_name, code.co_filename) == (name, "wxctrls")
    assert code.co_argcount == len(params(cls_name, name))
    assert (code.co_posonlyargcount, code.co_kwonlyargcount) == (0, 0)
    assert code.co_varnames == params(cls_name, name) + local_names


@pytest.mark.parametrize("cls_name,name", METHODS)
def test_method_binds_like_a_function(cls_name, name):
    f = method(cls_name, name)
    cls = getattr(oxb_wxctrls, cls_name)
    obj = bare(cls_name)
    assert getattr(cls, name) is f
    bound = getattr(obj, name)
    assert type(bound) is types.MethodType and bound.__func__ is f and bound.__self__ is obj


@pytest.mark.parametrize("cls_name,name", METHODS)
def test_method_copies_and_pickles_as_itself(cls_name, name):
    f = method(cls_name, name)
    assert copy.copy(f) is f and copy.deepcopy(f) is f
    # Qualified names with a dot need pickle protocol 4 or later, as for functions.
    for protocol in range(4, pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(f, protocol)) is f


@pytest.mark.parametrize("cls_name", PANELS)
def test_panel_constructor_defaults_are_the_import_time_objects(cls_name):
    defaults = method(cls_name, "__init__").__defaults__
    assert type(defaults) is tuple
    assert [id(d) for d in defaults] == [id(d) for d in frameutil.import_time_defaults(cls_name)]


@pytest.mark.parametrize("cls_name,name", METHODS)
def test_only_panel_constructors_have_defaults(cls_name, name):
    f = method(cls_name, name)
    assert f.__kwdefaults__ is None
    if not (name == "__init__" and cls_name in PANELS):
        assert f.__defaults__ is None


@pytest.mark.parametrize("attr,value", [("__defaults__", (1, 2, 3, 4, 5)), ("__kwdefaults__", {"id": 9})])
def test_assigning_defaults_changes_nothing_in_calls(attr, value, parent, calls):
    f = D.__init__
    saved, used = getattr(f, attr), f.__defaults__
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        setattr(f, attr, value)
    try:
        assert getattr(f, attr) == value
        D(parent)
    finally:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            setattr(f, attr, saved)
    init = calls[0]
    assert init.func == "Panel.__init__"
    assert [id(v) for v in init.kwargs.values()] == [id(v) for v in used]


def _sig(obj):
    return [(p.name, p.kind, p.default) for p in inspect.signature(obj).parameters.values()]


@pytest.mark.parametrize("cls_name,name", METHODS)
def test_signature(cls_name, name):
    f = method(cls_name, name)
    names = params(cls_name, name)
    defaults = f.__defaults__ or ()
    expected = [(p, inspect.Parameter.POSITIONAL_OR_KEYWORD, inspect.Parameter.empty) for p in names]
    for i, d in enumerate(defaults, len(names) - len(defaults)):
        expected[i] = (names[i], inspect.Parameter.POSITIONAL_OR_KEYWORD, d)
    sig = _sig(f)
    assert sig == expected
    assert all(a[2] is b[2] for a, b in zip(sig, expected))
    assert _sig(getattr(bare(cls_name), name)) == expected[1:]
    if name == "__init__":
        assert _sig(getattr(oxb_wxctrls, cls_name)) == expected[1:]


def count(name, word, n, given):
    return f"{name}() takes {word} {n} positional argument{'' if n == 1 else 's'} ({given} given)"


def dup(name, kw):
    return f"{name}() got multiple values for keyword argument '{kw}'"


def unexpected(name, kw):
    return f"{name}() got an unexpected keyword argument '{kw}'"


H = "on_show_error_detail"
HQ = "BigEventDashBoard.on_show_error_detail"
IQ = "BigEventDashBoard.__init__"
DQ = "BigEventDashBoard.__del__"
AQ = "ImagePanelAssist.__init__"
SKIPPED = "returns None, Skip called once"
NONE = "returns None"

CALLS = [
    ("hook without event", lambda p, par, e: p.on_show_error_detail(), HQ, count(H, "exactly", 2, 1)),
    ("hook with two events", lambda p, par, e: p.on_show_error_detail(e, e), HQ, count(H, "exactly", 2, 3)),
    ("hook event by keyword", lambda p, par, e: p.on_show_error_detail(event=e), HQ, SKIPPED),
    ("hook self and event by keyword", lambda p, par, e: D.on_show_error_detail(self=p, event=e), HQ, SKIPPED),
    ("hook through class, event only", lambda p, par, e: D.on_show_error_detail(event=e), HQ,
     count(H, "exactly", 2, 0)),
    ("hook through class, self only", lambda p, par, e: D.on_show_error_detail(self=p), HQ,
     count(H, "exactly", 2, 1)),
    ("hook event twice", lambda p, par, e: p.on_show_error_detail(e, event=e), HQ, dup(H, "event")),
    ("hook unknown keyword", lambda p, par, e: p.on_show_error_detail(e, evt=e), HQ, unexpected(H, "evt")),
    ("constructor without parent", lambda p, par, e: D(), IQ, count("__init__", "at least", 2, 1)),
    ("constructor with id only", lambda p, par, e: D(id=5), IQ, count("__init__", "at least", 2, 1)),
    ("constructor unbound, no self", lambda p, par, e: D.__init__(id=5), IQ, count("__init__", "at least", 2, 0)),
    ("constructor with 8 positional", lambda p, par, e: D(par, 1, 2, 3, 4, 5, 6), IQ,
     count("__init__", "at most", 7, 8)),
    ("8 positional beat unknown keyword", lambda p, par, e: D(par, 1, 2, 3, 4, 5, 6, colour=1), IQ,
     count("__init__", "at most", 7, 8)),
    ("parent twice", lambda p, par, e: D(par, parent=par), IQ, dup("__init__", "parent")),
    ("id twice", lambda p, par, e: D(par, 1, id=2), IQ, dup("__init__", "id")),
    ("unknown keyword", lambda p, par, e: D(par, colour=1), IQ, unexpected("__init__", "colour")),
    ("missing parent beats unknown keyword", lambda p, par, e: D(colour=1), IQ, count("__init__", "at least", 2, 1)),
    ("parent by keyword, unknown keyword", lambda p, par, e: D(parent=par, colour=1), IQ,
     unexpected("__init__", "colour")),
    ("first unused keyword decides: unknown", lambda p, par, e: D(par, colour=1, parent=par), IQ,
     unexpected("__init__", "colour")),
    ("first unused keyword decides: duplicate", lambda p, par, e: D(par, parent=par, colour=1), IQ,
     dup("__init__", "parent")),
    ("frame constructor without parent", lambda p, par, e: A(), AQ, count("__init__", "exactly", 2, 1)),
    ("frame constructor with id only", lambda p, par, e: A(id=1), AQ, count("__init__", "exactly", 2, 1)),
    ("frame constructor with 2 arguments", lambda p, par, e: A(par, par), AQ, count("__init__", "exactly", 2, 3)),
    ("frame constructor with style", lambda p, par, e: A(par, style=1), AQ, unexpected("__init__", "style")),
    ("frame constructor with a second argument", lambda p, par, e: A(par, 5), AQ, count("__init__", "exactly", 2, 3)),
    ("frame constructor with id", lambda p, par, e: A(par, id=5), AQ, unexpected("__init__", "id")),
    ("frame constructor, parent by keyword, with style", lambda p, par, e: A(parent=par, style=0), AQ,
     unexpected("__init__", "style")),
    ("frame constructor with size only", lambda p, par, e: A(size=None), AQ, count("__init__", "exactly", 2, 1)),
    ("frame constructor, parent twice", lambda p, par, e: A(par, parent=par), AQ, dup("__init__", "parent")),
    ("frame constructor unbound, self only", lambda p, par, e: A.__init__(bare("ImagePanelAssist")), AQ,
     count("__init__", "exactly", 2, 1)),
    ("ImagePanel constructor unbound, self only", lambda p, par, e: P.__init__(bare("ImagePanel")),
     "ImagePanel.__init__", count("__init__", "at least", 2, 1)),
    ("ImagePanel constructor with 8 positional", lambda p, par, e: P.__init__(bare("ImagePanel"), par, 1, 2, 3, 4, 5, 6),
     "ImagePanel.__init__", count("__init__", "at most", 7, 8)),
    ("Image constructor unbound, self only", lambda p, par, e: I.__init__(bare("Image")),
     "Image.__init__", count("__init__", "at least", 2, 1)),
    ("Image constructor with 8 positional", lambda p, par, e: I.__init__(bare("Image"), par, 1, 2, 3, 4, 5, 6),
     "Image.__init__", count("__init__", "at most", 7, 8)),
    ("context-menu opener without event", lambda p, par, e: I.ImageOnContextMenu(bare("Image")),
     "Image.ImageOnContextMenu", count("ImageOnContextMenu", "exactly", 2, 1)),
    ("context-menu opener with two events", lambda p, par, e: I.ImageOnContextMenu(bare("Image"), 1, 2),
     "Image.ImageOnContextMenu", count("ImageOnContextMenu", "exactly", 2, 3)),
    ("finaliser", lambda p, par, e: p.__del__(), DQ, NONE),
    ("finaliser with argument", lambda p, par, e: p.__del__(1), DQ, count("__del__", "exactly", 1, 2)),
    ("finaliser through class, no self", lambda p, par, e: D.__del__(), DQ, count("__del__", "exactly", 1, 0)),
    ("finaliser self twice", lambda p, par, e: p.__del__(self=p), DQ, dup("__del__", "self")),
]


@pytest.mark.parametrize("call,qualname,outcome", [c[1:] for c in CALLS], ids=[c[0] for c in CALLS])
def test_calling_rules(call, qualname, outcome, panel, parent, calls, marked):
    """Every argument error, before anything of the body runs (a translation included)."""
    e = Event(result="ignored")
    if outcome in (SKIPPED, NONE):
        assert call(panel, parent, e) is None
        assert e.skips == (1 if outcome == SKIPPED else 0)
        return
    with pytest.raises(TypeError) as info:
        call(panel, parent, e)
    assert str(info.value) == outcome
    cls_name, name = qualname.split(".")
    assert entries(info.value.__traceback__) == [
        ("oxb_wxctrls." + qualname, method(cls_name, name).__code__.co_firstlineno)]
    assert calls == [] and e.skips == 0, "the body ran"


class Name(str):
    pass


VECTORCALLS = [
    ("non-string keyword", (H, ["p"], [("event", "e"), (1, 2)]), f"{H}() keywords must be strings"),
    ("missing parameter beats non-string keyword", (H, ["p"], [(1, "e")]), count(H, "exactly", 2, 1)),
    ("non-string keyword after unused name", (H, ["p", "e"], [("colour", 1), (1, 2)]), unexpected(H, "colour")),
    ("non-string keyword before unused name", (H, ["p", "e"], [(1, 2), ("colour", 1)]), f"{H}() keywords must be strings"),
    ("non-string keyword before duplicate", ("__init__", ["p", "par"], [(1, 2), ("parent", 1)]),
     "__init__() keywords must be strings"),
    ("duplicate before non-string keyword", ("__init__", ["p", "par"], [("parent", 1), (1, 2)]),
     dup("__init__", "parent")),
    ("equal text, not the same string object", (H, ["p"], [("".join(["ev", "ent"]), "e")]), SKIPPED),
    ("str subclass name", (H, ["p"], [(Name("event"), "e")]), SKIPPED),
    ("positional only", (H, ["p", "e"], []), SKIPPED),
]


@pytest.mark.parametrize("name,args,keywords,outcome", [(c[1][0], c[1][1], c[1][2], c[2]) for c in VECTORCALLS],
                         ids=[c[0] for c in VECTORCALLS])
def test_vectorcall_keyword_names(name, args, keywords, outcome, panel, parent, calls):
    e = Event()
    fill = {"p": panel, "par": parent, "e": e}
    args = [fill.get(a, a) if isinstance(a, str) else a for a in args]
    keywords = [(k, fill.get(v, v) if isinstance(v, str) else v) for k, v in keywords]
    f = vars(D)[name]
    if outcome == SKIPPED:
        assert vectorcall(f, args, keywords) is None and e.skips == 1
        return
    with pytest.raises(TypeError) as info:
        vectorcall(f, args, keywords)
    assert str(info.value) == outcome
    assert calls == [] and e.skips == 0


@pytest.mark.parametrize("via", ["functools.partial", "PyObject_Call"])
def test_non_string_keyword_in_a_dict_is_refused(via, panel):
    # The interpreter itself refuses such a dict before a vectorcall method sees it,
    # so the text may be the interpreter's; the hook must not run either way.
    e = Event()
    with pytest.raises(TypeError, match="keywords must be strings$"):
        if via == "functools.partial":
            functools.partial(D.on_show_error_detail, panel, **{1: e})()
        else:
            object_call(D.on_show_error_detail, (panel,), {1: e})
    assert e.skips == 0


EVENTS = {
    "object with a Skip method": lambda: Event(result="ignored"),
    "namespace with a plain Skip function": lambda: _Counter(),
}


class _Counter(types.SimpleNamespace):
    def __init__(self):
        super().__init__(skips=0)
        self.Skip = self._skip

    def _skip(self, *args):
        assert args == ()
        self.skips += 1
        return 7


@pytest.mark.parametrize("kind", EVENTS)
@pytest.mark.parametrize("cls_name,name", HOOKS)
def test_hook_skips_its_event_and_returns_none(cls_name, name, kind):
    e = EVENTS[kind]()
    assert getattr(bare(cls_name), name)(e) is None
    assert method(cls_name, name)(None, e) is None  # self is not used
    assert e.skips == 2


@pytest.mark.parametrize("cls_name,name", HOOKS)
def test_hook_without_skip_raises_attribute_error_at_the_skip_line(cls_name, name):
    with pytest.raises(AttributeError) as info:
        getattr(bare(cls_name), name)(object())
    assert str(info.value) == "'object' object has no attribute 'Skip'"
    line = method(cls_name, name).__code__.co_firstlineno + 1
    assert entries(info.value.__traceback__) == [(f"oxb_wxctrls.{cls_name}.{name}", line)]


@pytest.mark.parametrize("cls_name,name", HOOKS)
def test_exception_from_skip_propagates_unchanged_below_the_hook_entry(cls_name, name):
    exc = LookupError("from Skip")
    with pytest.raises(LookupError) as info:
        getattr(bare(cls_name), name)(Event(raises=exc))
    assert info.value is exc
    tb = frames(exc.__traceback__)
    line = method(cls_name, name).__code__.co_firstlineno + 1
    at = tb.index(("wxctrls", f"oxb_wxctrls.{cls_name}.{name}", line))
    assert tb[at + 1][1] == "Skip" and len(tb) == at + 2


@pytest.mark.parametrize("cls_name", REGISTRY)
def test_finaliser_does_nothing(cls_name, calls):
    obj = bare(cls_name)
    assert obj.__del__() is None
    with pytest.raises(TypeError) as info:
        obj.__del__(1)
    assert str(info.value) == count("__del__", "exactly", 1, 2)
    assert entries(info.value.__traceback__) == [
        (f"oxb_wxctrls.{cls_name}.__del__", method(cls_name, "__del__").__code__.co_firstlineno)]
    assert calls == []
