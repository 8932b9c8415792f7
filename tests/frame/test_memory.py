"""Memory and reference counts on the stand-in: a failure at every constructor call, many constructions, a million hook calls."""
import gc
import weakref

import pytest
import wx

import frameutil
import oxb_wxctrls
from common import memory, reference
from common.memory import refcounts
from frameutil import HOOKS, REGISTRY, entries

PANELS = list(reference.PANELS)

# Growth in a round beyond which a measure counts as grown: the measuring itself makes a few
# blocks, pages come 4 KiB and arenas 1 MiB at a time. A leak grows it in every round.
LIMITS = {"blocks": 4, "traced": 512, "heap": 256, "rss": 1 << 20}


def grown(deltas, limits=LIMITS):
    return memory.grown(deltas, limits)


def assert_steady(step, rounds=4, traced=False, limits=LIMITS):
    memory.assert_steady(step, limits, rounds, traced)


def involved(cls_name, parent):
    """Objects every construction touches; none may keep a reference more or less afterwards."""
    cls = getattr(oxb_wxctrls, cls_name)
    return [parent, cls, cls.__init__, cls.__init__.__code__, oxb_wxctrls._, wx, wx.Panel, wx.Frame, wx.Size,
            wx.BoxSizer, vars(oxb_wxctrls), *frameutil.import_time_defaults(cls_name)]


class Injected(Exception):
    pass


@pytest.fixture
def marked(monkeypatch):
    """`_` recorded, so that its calls are among those that can be made to fail."""
    monkeypatch.setattr(oxb_wxctrls, "_", wx.recorded("_", lambda text: text))


def statements(cls_name):
    """First and last line of the constructor body: the finaliser's definition follows it."""
    cls = getattr(oxb_wxctrls, cls_name)
    first = cls.__init__.__code__.co_firstlineno
    return first + 1, cls.__del__.__code__.co_firstlineno - 1


REPEATS = 10
SWEEPS = 8  # a block lost at one k of the sweep shows up as 8 a round


@pytest.mark.parametrize("cls_name", REGISTRY)
def test_failure_at_every_call_of_a_constructor_keeps_its_exception_and_every_reference_count(
        cls_name, parent, calls, marked):
    cls = getattr(oxb_wxctrls, cls_name)
    whole = cls(parent)
    total = len(calls)
    made = {attr: next(n for n, c in enumerate(calls, 1) if c.result is value and c.target is value)
            for attr, value in vars(whole).items()}
    del whole
    first, last = statements(cls_name)
    entry = f"oxb_wxctrls.{cls_name}.__init__"
    watched = involved(cls_name, parent)
    dead = []

    class Counted(cls):
        def __new__(c, *args, **kwargs):
            obj = super().__new__(c, *args, **kwargs)
            dead.append(weakref.ref(obj))
            return obj

    lines = []
    for k in range(1, total + 1):
        for rep in range(REPEATS):
            form, exc = cls.__new__(cls), Injected(k)
            objs = [form, exc, *watched]
            wx.reset()
            before = refcounts(objs)
            wx.fail_at(k, exc)
            with pytest.raises(Injected) as info:
                cls.__init__(form, parent)
            if rep == 0:
                assert info.value is exc and len(calls) == k and calls[-1].result is exc
                (name, line), = entries(exc.__traceback__)  # one entry in file wxctrls, of the constructor
                assert name == entry and first <= line <= last and line >= (lines[-1] if lines else first)
                lines.append(line)
                # everything stored before the failing call stays stored
                assert sorted(vars(form)) == sorted(a for a, n in made.items() if n < k)
                assert all(vars(form)[a] is calls[n - 1].result for a, n in made.items() if n < k)
            info = None
            exc.__traceback__ = None
            vars(form).clear()  # the widgets it made hold their classes
            wx.reset()
            assert refcounts(objs) == before, (k, rep)
        # the same through a class call: the half-built instance is freed once the error is dropped
        wx.fail_at(k, Injected(k))
        with pytest.raises(Injected):
            Counted(parent)
        wx.reset()
        gc.collect()
        assert dead[-1]() is None, k
    assert (lines[0], lines[-1]) == (first, last)

    def sweeps():
        for _ in range(SWEEPS):
            for k in range(1, total + 1):
                wx.reset()
                wx.fail_at(k, Injected(k))
                try:
                    cls(parent)
                except Injected:
                    pass
        wx.reset()
    assert_steady(sweeps)


# The wx calls a round of constructions makes, whatever the form: a round of any form takes about as long.
CALLS_PER_ROUND = 30_000


@pytest.mark.parametrize("traced", [False, True], ids=["process", "tracemalloc"])
@pytest.mark.parametrize("cls_name", REGISTRY)
def test_constructing_a_form_many_times_grows_nothing(cls_name, traced, parent, calls):
    cls = getattr(oxb_wxctrls, cls_name)
    made = len(frameutil.ReferenceRun(frameutil.reference_class(cls_name), parent).calls)
    n = CALLS_PER_ROUND // made // (3 if traced else 1)
    watched = involved(cls_name, parent)

    def build():
        for _ in range(n):
            wx.reset()
            cls(parent)
        wx.reset()
    build()
    gc.collect()
    before = refcounts(watched)
    assert_steady(build, traced=traced)
    gc.collect()
    assert refcounts(watched) == before


class Event:
    def Skip(self):
        pass


class Raising:
    def __init__(self, exc):
        self.exc = exc

    def Skip(self):
        raise self.exc


EVENTS = {
    "Skip a Python method": (lambda: Event(), None),
    "Skip a builtin method": (lambda: type("E", (), {"Skip": [].clear})(), None),
    "Skip raising": (lambda: Raising(LookupError("skip")), LookupError),
    "no Skip": (lambda: object(), AttributeError),
    "binding refused": (lambda: None, TypeError),
}
CALLS = {"Skip a Python method": 1_000_000, "Skip a builtin method": 1_000_000, "Skip raising": 200_000,
         "no Skip": 200_000, "binding refused": 200_000}


def hook_calls(instances, event, with_event=True):
    """Every hook called each way an application or wx does: `inst.hook(e)`, a bound method, `Class.hook(inst, e)`."""
    out = []
    for cls_name, name in HOOKS:
        env = {"i": instances[cls_name], "C": type(instances[cls_name]), "e": event,
               "b": getattr(instances[cls_name], name)}
        for call in [f"i.{name}(e)", "b(e)", f"C.{name}(i, e)"]:
            out.append(eval("lambda: " + (call if with_event else call.replace("e)", ")")), env))
    return out


@pytest.mark.parametrize("kind", EVENTS)
def test_hooks_called_a_million_times_grow_nothing(kind):
    make, error = EVENTS[kind]
    event = make()
    instances = {c: getattr(oxb_wxctrls, c).__new__(getattr(oxb_wxctrls, c)) for c in REGISTRY}
    hooks = [vars(getattr(oxb_wxctrls, c))[name] for c, name in HOOKS]
    watched = [event, vars(type(event)).get("Skip"), getattr(event, "exc", None), *instances.values(), *hooks,
               *(f.__code__ for f in hooks), vars(oxb_wxctrls)]
    watched = [o for o in watched if o is not None]  # None's count moves with everything on 3.11
    calls = hook_calls(instances, event, with_event=error is not TypeError)
    per_round = CALLS[kind] // 4

    def step(n=per_round):
        for _ in range(n // len(calls)):
            for call in calls:
                try:
                    call()
                except Exception as e:
                    if type(e) is not error:
                        raise
                    e.__traceback__ = None
    step()
    gc.collect()
    before = refcounts(watched)
    assert_steady(step)  # a warm-up round and four measured ones: the million calls
    gc.collect()
    assert refcounts(watched) == before
    assert_steady(lambda: step(per_round // 20), traced=True)


DEFAULTS_WITHOUT_MEMORY = '''
try:
    import _testcapi
except ImportError:
    emit(None)
    raise SystemExit
import wx, oxb_wxctrls
made = [c.result for c in wx.calls]  # what the defaults were made of at import, in class order
out = {{}}
for name in {panels!r}:
    f = getattr(oxb_wxctrls, name).__init__
    _testcapi.set_nomemory(0, 1)  # the next allocation fails: the tuple __defaults__ is made into
    try:
        f.__defaults__
        out[name] = None
    except MemoryError as e:
        _testcapi.remove_mem_hooks()
        tb = e.__traceback__
        while tb.tb_next is not None:
            tb = tb.tb_next
        out[name] = [entries(e.__traceback__), tb.tb_frame.f_globals is vars(oxb_wxctrls), f.__code__.co_firstlineno]
        del e, tb
    _testcapi.remove_mem_hooks()
kept = [d for name in {panels!r} for d in getattr(oxb_wxctrls, name).__init__.__defaults__ if any(d is x for x in made)]
emit(dict(out=out, kept=[id(d) for d in kept] == [id(x) for x in made]))
'''


def test_defaults_read_when_memory_runs_out_raise_memory_error_with_their_entry():
    """The first read of a panel constructor's __defaults__ makes its tuple: without memory, the entry is __defaults__'s."""
    r = frameutil.run_child(DEFAULTS_WITHOUT_MEMORY.format(panels=PANELS))
    if r is None:
        pytest.skip("_testcapi is not available on this interpreter")
    for name in PANELS:
        mine, module_globals, line = r["out"][name]
        assert mine == [["oxb_wxctrls.__defaults__", line]] and module_globals, name
    assert r["kept"], "the defaults read afterwards are not the objects the import made"
