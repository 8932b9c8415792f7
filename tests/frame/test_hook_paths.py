"""Every road a hook's call can take, each with the events whose Skip the hook can find each way: what the
call gives back and what it keeps. A reference kept to what Skip returns, or to an event's own Skip, shows in
objects that stay alive; an exception that Skip raises leaves the hook, whichever road it came by."""
import functools

import _testcapi
import pytest

import oxb_wxctrls
import frameutil
from common import capi, reference
from common.memory import refcounts
from common.tracebacks import module_entries
from frameutil import HOOKS

CLS, NAME = HOOKS[0]
FORM = getattr(oxb_wxctrls, CLS)
HOOK = vars(FORM)[NAME]
ENTRY = f"oxb_wxctrls.{CLS}.{NAME}"


class Fresh:
    """What a Skip returns: a new object every call, counted while it lives."""
    alive = 0

    def __init__(self):
        Fresh.alive += 1

    def __del__(self):
        Fresh.alive -= 1


class Failure(Exception):
    pass


def fresh(self=None):
    return Fresh()


def failing(self=None):
    raise Failure()


# (base, Skip on the class, Skip of the event's own): each found by a different road of the look-up.
LAYOUTS = {"managed dict": object, "dict in the object": Exception, "no dict": None}


def events(behaviour):
    """Events whose Skip does `behaviour` (fresh or failing), found each way the hook can find it: a def, a C
    method (called straight), a staticmethod (bound first), and the event's own attribute."""
    out = {}
    for layout, base in LAYOUTS.items():
        body = {"__slots__": ()} if base is None else {}
        out[f"def Skip, {layout}"] = type("Ev", (base or object,), {**body, "Skip": behaviour})()
        c_method = type("Ev", (base or object,), dict(body))
        if behaviour is failing:  # a C function cannot raise through ctypes: one that raises MemoryError
            capi.c_method_of_builtin(c_method, "Skip", _testcapi.raise_memoryerror)
        else:
            capi.c_method(c_method, "Skip", behaviour)
        out[f"C method Skip, {layout}"] = c_method()
        out[f"staticmethod Skip, {layout}"] = type("Ev", (base or object,), {**body, "Skip": staticmethod(behaviour)})()
        if base is not None:
            own = type("Ev", (base,), {"Skip": lambda self: None})()
            vars(own)["Skip"] = functools.partial(behaviour, None)
            out[f"own Skip, {layout}"] = own
    return out


# Each road a call of the hook can take into the module: wx's (positional, from C), an application's
# keyword call, a call that binds in full, the call protocol with a dict, and functools.partial.
ROADS = {
    "positional": lambda form, e: HOOK(form, e),
    "bound": lambda form, e: getattr(form, NAME)(e),
    "keyword": lambda form, e: HOOK(form, event=e),
    "all by keyword": lambda form, e: HOOK(self=form, event=e),
    "dict of keywords": lambda form, e: type(HOOK).__call__(HOOK, form, **{"event": e}),
    "partial": lambda form, e: functools.partial(HOOK, form)(e),
}


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("kind", events(fresh))
def test_a_hook_keeps_nothing_of_what_skip_returns_nor_of_the_event(kind, road):
    event = events(fresh)[kind]
    form = FORM.__new__(FORM)
    own = vars(event).get("Skip") if hasattr(event, "__dict__") else None
    watched = [o for o in (event, type(event), own, form, HOOK) if o is not None]
    call = ROADS[road]
    assert call(form, event) is None
    before, alive = refcounts(watched), Fresh.alive
    for _ in range(1000):
        call(form, event)
    assert (refcounts(watched), Fresh.alive) == (before, alive)


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("kind", events(failing))
def test_an_exception_skip_raises_leaves_the_hook_on_every_road(kind, road):
    event = events(failing)[kind]
    form = FORM.__new__(FORM)
    with pytest.raises(Exception) as direct:
        event.Skip()
    for _ in range(3):  # the first call fills the look-up cache; the others use it
        with pytest.raises(type(direct.value)) as info:
            ROADS[road](form, event)
        assert [name for name, _ in module_entries(info.value.__traceback__)] == [ENTRY]
        info = None


DEFAULTS_READ_AND_REPLACED = """
import gc, sys, oxb_wxctrls
out = {}
for name in PANELS:
    init = getattr(oxb_wxctrls, name).__init__
    # What calls use, reached without reading __defaults__: the collector sees them through the method.
    used = [o for o in gc.get_referents(init) if o is not vars(oxb_wxctrls) and not isinstance(o, type)]
    before = [sys.getrefcount(o) for o in used]
    reported = init.__defaults__  # made now, on the first read
    same = len(reported) == len(used) and all(a is b for a, b in zip(reported, used))
    init.__defaults__ = None
    del reported
    out[name] = [same, [sys.getrefcount(o) for o in used] == before]
emit(out)
"""


def test_defaults_read_and_replaced_keep_every_reference():
    """The tuple a first read of __defaults__ makes holds a reference of its own to each default, given back
    when an assignment replaces it."""
    out = frameutil.run_child(f"PANELS = {list(reference.PANELS)!r}\n" + DEFAULTS_READ_AND_REPLACED)
    assert out == {name: [True, True] for name in reference.PANELS}
