"""A failure at every call and attribute read the import makes on the stand-in, each in a fresh interpreter; repeated failed imports leak nothing."""
import concurrent.futures
import os
import subprocess
import sys

import pytest

from common import memory, reference
from frameutil import REGISTRY, child_process, child_source, emitted, run_child
from test_memory import LIMITS, grown

CLASSES = list(REGISTRY)

# Everything the import does to the stand-in, in order, as (statement, object, what):
# attribute reads on the modules wx, wx.xrc, wx.grid and gettext and on their import specs,
# the truth of each spec's _initializing, the metaclass's __prepare__ and its call (__new__),
# and the stand-in calls. A statement is a module-level line, ("class", C) or ("def", C).
# Lines 3 and 4 are the interpreter's own `import wx.xrc` and `import wx.grid`: it checks the
# submodule, then the package, for an import still running.
EVENTS = [
    (2, "wx", "__spec__"), (2, "wx spec", "_initializing"), (2, "wx spec", "bool"),
    *[(line, obj, what) for line, sub in [(3, "xrc"), (4, "grid")] for obj, what in [
        (sub, "__spec__"), (sub + " spec", "_initializing"), (sub + " spec", "bool"),
        ("wx", "__spec__"), ("wx spec", "_initializing"), ("wx spec", "bool")]],
    (5, "gettext", "__spec__"), (5, "gettext spec", "_initializing"), (5, "gettext spec", "bool"),
    (6, "gettext", "gettext"),
    *[event for cls in CLASSES for event in [
        (("class", cls), "wx", REGISTRY[cls][0]),
        (("class", cls), "meta", "__prepare__ " + cls),
        *[(("def", cls), "wx" if kind == "read" else "wx call", name) for kind, name in reference.default_events(cls)],
        (("class", cls), "meta", "__new__ " + cls)]],
]
# What each statement binds, in order: a failure leaves the bindings of the statements before it.
BINDS = [(2, "wx"), (3, "wx"), (4, "wx"), (5, "gettext"), (6, "_"), *((("class", c), c) for c in CLASSES)]


def statement_index(statement):
    if isinstance(statement, tuple):
        statement = ("class", statement[1])
    return [s for s, _ in BINDS].index(statement)


def bound_before(statement):
    return sorted({name for _, name in BINDS[:statement_index(statement)]})


# Lines 3 and 4 make exactly the call Python's own `import wx.xrc` and `import wx.grid` make, and
# lines 2 and 5 check a loaded module as Python's own `import wx` and `import gettext` do, so what a
# failure there does is the interpreter's own behaviour: which errors its check for a module still
# initialising lets through differs between versions.
PLAIN_IMPORTS = {2: "import wx", 3: "import wx.xrc", 4: "import wx.grid", 5: "import gettext"}


def goes_on(statement, obj, what, kind, plain):
    """Whether the import carries on past a failure here instead of failing with it."""
    if statement in PLAIN_IMPORTS:
        # as far as Python's own import statement carries on past the same failure
        return plain[(statement, obj, what, kind)]["failed"] is False
    return False


CHILD = '''
import gc, os, tracemalloc, types
import wx, wx.xrc, wx.grid, gettext
calls, reset, fail_at, quiet, Frame, WrapperType = wx.calls, wx.reset, wx.fail_at, wx.quiet, wx.Frame, wx.WrapperType

class Injected(Exception):
    pass

log, state = [], dict(n=0, k=None, exc=None, seen=0)

def event(obj, what):
    if len(calls) > state["seen"]:  # stand-in calls made since the last event
        log.extend(["wx call", c.func] for c in calls[state["seen"]:])
        state["seen"] = len(calls)
    log.append([obj, what])
    state["n"] += 1
    if state["n"] == state["k"]:
        raise state["exc"]

class Falsy:
    def __init__(self, obj):
        self.obj = obj
    def __bool__(self):
        event(self.obj, "bool")
        return False

def counted(module, obj):
    spec = module.__spec__
    spec._initializing = Falsy(obj + " spec")
    class Spec(type(spec)):
        def __getattribute__(self, name):
            event(obj + " spec", name)
            return super().__getattribute__(name)
    spec.__class__ = Spec
    class Module(types.ModuleType):
        def __getattribute__(self, name):
            event(obj, name)
            return super().__getattribute__(name)
    module.__class__ = Module

for module, obj in [(wx.xrc, "xrc"), (wx.grid, "grid"), (gettext, "gettext"), (wx, "wx")]:
    counted(module, obj)

def prepare(mcls, name, bases, **kw):
    event("meta", "__prepare__ " + name)
    return {{}}

def new(mcls, name, bases, ns, **kw):
    event("meta", "__new__ " + name)
    return type.__new__(mcls, name, bases, ns, **kw)

WrapperType.__prepare__ = classmethod(prepare)
WrapperType.__new__ = new

def arm(plan, exc):
    """Make the event (or the stand-in call) numbered plan[1] raise exc."""
    kind, number = plan
    reset()
    log.clear()
    state.update(n=0, seen=0, exc=exc, k=number if kind == "event" else None)
    if kind == "call":
        fail_at(number, exc)

def disarm():
    reset()
    state.update(k=None, exc=None)

def fired(plan, exc):
    return state["n"] >= plan[1] if plan[0] == "event" else any(c.result is exc for c in calls)

def complete(m):
    """The retried import is whole: every class, __test__, and each form can be built."""
    with quiet():
        parent = Frame(None)
        built = [type(getattr(m, c)(parent)).__name__ for c in {classes!r}]
    return built == {classes!r} and m.__test__ == {{}} and sys.modules["oxb_wxctrls"] is m

{body}
'''

# The same failures under Python's own import statement, in this interpreter with the stand-in.
PLAIN = '''
statements, kinds = {statements!r}, {kinds!r}
logs, out = {{}}, []
for line, source in statements.items():
    code = compile(source, "plain", "exec")
    disarm()
    log.clear()
    exec(code, {{}})
    logs[line] = [list(e) for e in log]
    for k, (obj, what) in enumerate(logs[line], 1):
        for kind in kinds:
            exc = (AttributeError if kind == "AttributeError" else Injected)("injected")
            arm(("event", k), exc)
            try:
                exec(code, {{}})
                r = dict(failed=False)
            except Exception as e:
                r = dict(failed=True, same=e is exc)
                del e
            r.update(fired=fired(("event", k), exc), line=line, obj=obj, what=what, kind=kind)
            exc.__traceback__ = None
            disarm()
            out.append(r)
emit(dict(logs=logs, out=out))
'''

LOG = '''
import oxb_wxctrls as m
event("end", "")
emit(dict(log=log[:-1], lines={{c: getattr(m, c).__init__.__code__.co_firstlineno for c in {classes!r}}}))
'''

ONE = '''
plan, kind = {plan!r}, {kind!r}
exc = (AttributeError if kind == "AttributeError" else Injected)("injected")
arm(plan, exc)
try:
    import oxb_wxctrls
    r = dict(failed=False, fired=fired(plan, exc))
except Exception as e:
    tb = e.__traceback__
    while tb is not None and tb.tb_frame.f_code.co_filename != "wxctrls":
        tb = tb.tb_next
    r = dict(failed=True, fired=fired(plan, exc), same=e is exc, entries=entries(e.__traceback__),
             bound=sorted(k for k in (tb.tb_frame.f_globals if tb else {{}}) if not k.startswith("__")),
             registered="oxb_wxctrls" in sys.modules)
    del e, tb
    exc.__traceback__ = None
    disarm()
    import oxb_wxctrls
r["complete"] = complete(oxb_wxctrls)
emit(r)
'''

# Every failing plan many times over in one process; after the first round the counts and
# the memory must stay where they are.
REPEATED = '''
plans = {plans!r}
excs = {{kind: (AttributeError if kind == "AttributeError" else Injected)("injected") for kind in ("Injected", "AttributeError")}}
watched = [wx, wx.xrc, wx.grid, gettext, gettext.gettext, wx.Panel, wx.Frame, wx.Size, WrapperType, wx.ID_ANY,
           wx.DefaultPosition, wx.TAB_TRAVERSAL, *excs.values()]
disarm()

import ctypes
class Info(ctypes.Structure):
    _fields_ = [(n, ctypes.c_size_t) for n in "a b c d hblkhd f g uordblks i j".split()]
mallinfo2 = ctypes.CDLL(None).mallinfo2
mallinfo2.restype = Info

def heap():
    i = mallinfo2()
    return i.uordblks + i.hblkhd

def measure(traced):
    # The type attribute cache keeps the last name each of its slots was asked with, and the
    # interpreter's own extension loader asks with fresh strings on every import: drop them.
    sys._clear_type_cache()
    gc.collect()
    if traced:
        return dict(blocks=sys.getallocatedblocks(), traced=tracemalloc.get_traced_memory()[0])
    if {sanitized}:  # freed memory sits in the sanitizer's quarantine: the process measures say nothing
        return dict(blocks=sys.getallocatedblocks())
    rss = int(open("/proc/self/statm").read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
    return dict(blocks=sys.getallocatedblocks(), heap=heap(), rss=rss)

def round_():
    for _ in range({repeats}):
        for plan, kind in plans:
            exc = excs[kind]
            arm(plan, exc)
            try:
                import oxb_wxctrls
                raise SystemExit("imported despite %r %r" % (plan, kind))
            except type(exc) as e:
                if e is not exc or "oxb_wxctrls" in sys.modules:
                    raise SystemExit("unexpected")
            exc.__traceback__ = None
            disarm()

def deltas(rounds, traced):
    round_()
    round_()
    last, out = measure(traced), []
    for _ in range(rounds):
        round_()
        now = measure(traced)
        out.append({{k: now[k] - last[k] for k in now}})
        last = now
    return {{k: [d[k] for d in out] for k in out[0]}}

round_()
gc.collect()
before = [sys.getrefcount(o) for o in watched]
untraced = deltas(4, False)
tracemalloc.start()
traced = deltas(3, True)
tracemalloc.stop()
gc.collect()
after = [sys.getrefcount(o) for o in watched]
import oxb_wxctrls
emit(dict(untraced=untraced, traced=traced, counts=[before, after], complete=complete(oxb_wxctrls)))
'''


def child(body, **fields):
    return run_child(CHILD.format(body=body.format(classes=CLASSES, **fields), classes=CLASSES))


@pytest.fixture(scope="module")
def good_import():
    """The events of an import that succeeds, and the constructors' definition lines."""
    return child(LOG)


def plans(log):
    """For each event: how to make it fail, ("event", n) or, for a stand-in call, ("call", n)."""
    out, n, calls = [], 0, 0
    for obj, _ in log:
        if obj == "wx call":
            calls += 1
            out.append(("call", calls))
        else:
            n += 1
            out.append(("event", n))
    return out


def line_of(statement, lines):
    if not isinstance(statement, tuple):
        return statement
    return lines[statement[1]] - (statement[0] == "class")


def test_the_import_reads_and_calls_exactly_this_in_order(good_import):
    assert [tuple(e) for e in good_import["log"]] == [(obj, what) for _, obj, what in EVENTS]


KINDS = ["Injected", "AttributeError"]


@pytest.fixture(scope="module")
def plain_runs():
    """Each event of Python's own `import wx.xrc` and `import wx.grid` failed with each kind:
    the events each statement makes, and (line, object, what, kind) -> how it ended."""
    r = child(PLAIN, statements=PLAIN_IMPORTS, kinds=KINDS)
    return {int(line): [tuple(e) for e in events] for line, events in r["logs"].items()}, {
        (o["line"], o["obj"], o["what"], o["kind"]): o for o in r["out"]}


@pytest.fixture(scope="module")
def plain(plain_runs):
    return plain_runs[1]


@pytest.mark.parametrize("line", PLAIN_IMPORTS)
def test_python_own_import_statement_makes_the_events_of_that_line(line, plain_runs):
    """The measured expectations above are the module's: Python's own statement reads the
    same, in the same order, and a failure it lets through is the very exception raised."""
    logs, runs = plain_runs
    assert logs[line] == [(obj, what) for statement, obj, what in EVENTS if statement == line]
    for (obj, what) in logs[line]:
        for kind in KINDS:
            r = runs[(line, obj, what, kind)]
            assert r["fired"] is True and r.get("same", True) is True, r


@pytest.fixture(scope="module")
def outcomes():
    """Every event failed in its own interpreter, with each kind of exception; run side by side."""
    jobs = {(i, kind): (plan, kind) for i, plan in enumerate(plans([e[1:] for e in EVENTS])) for kind in KINDS}
    workers = min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        futures = {key: pool.submit(child, ONE, plan=plan, kind=kind) for key, (plan, kind) in jobs.items()}
        return {key: f.result() for key, f in futures.items()}


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("i", range(len(EVENTS)), ids=[f"{i + 1}-{e[1]}.{e[2]}" for i, e in enumerate(EVENTS)])
def test_failure_at_each_event_propagates_unchanged_at_its_statement_and_a_later_import_succeeds(
        i, kind, outcomes, good_import, plain):
    statement, obj, what = EVENTS[i]
    r = outcomes[(i, kind)]
    assert r["fired"] is True and r["complete"] is True
    if goes_on(statement, obj, what, kind, plain):
        assert r["failed"] is False
        return
    assert r["failed"] is True and r["same"] is True
    assert r["entries"] == [["init oxb_wxctrls", line_of(statement, good_import["lines"])]]
    assert r["bound"] == bound_before(statement)
    assert r["registered"] is False


IMPORT_CALL = '''
import importlib.abc
class Injected(Exception):
    pass
names, exc = {names!r}, Injected("no import")
for name in ("wx.grid", "wx.xrc", "wx", "gettext"):
    sys.modules.pop(name, None)
class Refusing(importlib.abc.MetaPathFinder):
    def find_spec(self, name, path, target=None):
        if name == {fail!r} and names:
            names.pop()
            raise exc
        return None
sys.meta_path.insert(0, Refusing())
try:
    import oxb_wxctrls
    r = dict(failed=False)
except Exception as e:
    r = dict(failed=True, same=e is exc, entries=entries(e.__traceback__), loaded=sorted(
        n for n in ("wx", "wx.xrc", "wx.grid", "gettext") if n in sys.modules))
    del e
import oxb_wxctrls
emit(r)
'''


@pytest.mark.parametrize("name,line", [("wx", 2), ("wx.xrc", 3), ("wx.grid", 4), ("gettext", 5)])
def test_import_call_that_raises_propagates_unchanged_at_its_statement(name, line):
    """With nothing loaded beforehand, each import statement makes a real import call; a finder breaks it once."""
    r = run_child(IMPORT_CALL.format(names=[name], fail=name))
    before = {"wx": [], "wx.xrc": ["wx"], "wx.grid": ["wx", "wx.xrc"], "gettext": ["wx", "wx.grid", "wx.xrc"]}
    assert r == dict(failed=True, same=True, entries=[["init oxb_wxctrls", line]], loaded=before[name])


REPEATS = 3


def test_repeated_failed_imports_leak_nothing_and_the_last_import_succeeds(plain):
    failing = [(plan, kind) for (statement, obj, what), plan in zip(EVENTS, plans([e[1:] for e in EVENTS]))
               for kind in KINDS if not goes_on(statement, obj, what, kind, plain)]
    r = child(REPEATED, plans=failing, repeats=REPEATS, sanitized=memory.SANITIZED)
    assert r["complete"] is True
    before, after = r["counts"]
    assert after == before
    # With the type cache cleared before each count, what the import machinery keeps settles
    # within a few blocks a round; a leak is an object for every few of these imports.
    imports = len(failing) * REPEATS
    limits = dict(LIMITS, traced=32 * imports)
    assert grown(r["untraced"], limits) == {} and grown(r["traced"], limits) == {}


OUT_OF_MEMORY = '''
import _imp, importlib.util
import wx, wx.xrc, wx.grid, gettext
try:
    import _testcapi
except ImportError:
    emit(None)
    raise SystemExit
spec = importlib.util.find_spec("oxb_wxctrls")
_testcapi.set_nomemory({n}, {n} + 1)  # one allocation fails: the one after the first {n}
try:
    module = _imp.create_dynamic(spec)
    _imp.exec_dynamic(module)
    _testcapi.remove_mem_hooks()  # before anything here allocates
    r = dict(failed=False)
except BaseException as e:
    _testcapi.remove_mem_hooks()
    r = dict(failed=True, type=type(e).__name__, msg=str(e), entries=entries(e.__traceback__),
             registered="oxb_wxctrls" in sys.modules)
    del e
first = sys.modules.pop("oxb_wxctrls", None)  # as the import system does after a failed import
import oxb_wxctrls
with wx.quiet():
    parent = wx.Frame(None)
    built = [type(getattr(oxb_wxctrls, c)(parent)).__name__ for c in {classes!r}]
r["complete"] = built == {classes!r} and (oxb_wxctrls is not first) == r["failed"]
classes = [getattr(oxb_wxctrls, c) for c in {classes!r}]
r["lines"] = sorted({{c.__init__.__code__.co_firstlineno - 1 for c in classes}} |
                    {{f.__code__.co_firstlineno for c in classes for f in vars(c).values() if hasattr(f, "__code__")}})
emit(r)
'''


def test_memory_running_out_at_allocations_of_the_import_raises_memory_error_and_a_later_import_succeeds(
        own_class_creation_dies):
    # Every allocation in turn, from the first until a whole batch goes through.
    results, n, batch = {}, 0, 48
    with concurrent.futures.ThreadPoolExecutor(min(8, os.cpu_count() or 1)) as pool:
        while True:
            todo = range(n, n + batch)
            for k, r in zip(todo, pool.map(lambda k: sweep_child(k, own_class_creation_dies), todo)):
                if r is None:
                    pytest.skip("_testcapi is not available on this interpreter")
                results[k] = r
            n += batch
            if not any(results[k]["failed"] for k in todo):
                break
    results = {k: r for k, r in results.items() if not r.get("died in the import")}
    failed = {k: r for k, r in results.items() if r["failed"]}
    for k, r in results.items():
        assert r["complete"] is True, (k, r)
    for k, r in failed.items():
        assert r["type"] == "MemoryError", (k, r)
        # an entry once the constants exist, that is from the registration in sys.modules on
        if r["registered"]:
            (name, line), = r["entries"]
            assert name == "init oxb_wxctrls" and line in {1, 2, 3, 4, 5, 6, *r["lines"]}, (k, r)
        else:
            assert r["entries"] in ([], [["init oxb_wxctrls", 1]]), (k, r)
    assert len(failed) > 50, "memory ran out too seldom to show anything"


# One allocation of a plain class statement fails, then a collection runs. 3.13.0 leaves a new
# type's dict corrupt when memory runs out while it fills it (type_add_getset ->
# PyDict_SetDefaultRef -> dictresize): the process dies at the dict's next resize, within the same
# class creation, or at the next collection that visits it.
CLASS_WITHOUT_MEMORY = '''
import gc, _testcapi
_testcapi.set_nomemory({n}, {n} + 1)
try:
    class Probe:
        pass
    _testcapi.remove_mem_hooks()
    print(False, flush=True)
except MemoryError:
    _testcapi.remove_mem_hooks()
    print(True, flush=True)
gc.collect()
print("collected")
'''


@pytest.fixture(scope="module")
def own_class_creation_dies():
    """Where this interpreter's own class creation kills the process when memory runs out at one
    of its allocations, from the first until none fails: {"creation", "collection"} or a part."""
    def probe(k):
        proc = subprocess.run([sys.executable, "-I", "-S", "-c", CLASS_WITHOUT_MEMORY.format(n=k)],
                              capture_output=True, text=True, timeout=60)
        if "No module named '_testcapi'" in proc.stderr:
            pytest.skip("_testcapi is not available on this interpreter")
        assert proc.returncode <= 0, proc.stderr
        return proc.stdout.split()
    dies, n, batch = set(), 0, 16
    with concurrent.futures.ThreadPoolExecutor(min(8, os.cpu_count() or 1)) as pool:
        while True:
            runs = list(pool.map(probe, range(n, n + batch)))
            n += batch
            dies |= {"creation" for out in runs if not out} | {"collection" for out in runs if len(out) == 1}
            if all(out == ["False", "collected"] for out in runs):
                return dies


# The sweep's child where its own class creation can kill the interpreter: it runs without
# automatic collection; one that dies after emitting its result is accepted (the result is checked
# all the same), and, where the interpreter dies within its own class creation, one that dies
# within the import call itself. Everywhere else every child must exit cleanly.
FRAGILE_SWEEP = "import faulthandler, gc\nfaulthandler.enable()\ngc.disable()\n" + OUT_OF_MEMORY
IMPORT_CALL_LINE = child_source(FRAGILE_SWEEP).splitlines().index("    _imp.exec_dynamic(module)") + 1


def sweep_child(k, dies):
    if not dies:
        return run_child(OUT_OF_MEMORY.format(n=k, classes=CLASSES))
    proc = child_process(FRAGILE_SWEEP.format(n=k, classes=CLASSES))
    r = emitted(proc)
    if proc.returncode == 0 or (proc.returncode < 0 and r is not None):
        return r
    assert proc.returncode < 0 and "creation" in dies, proc.stderr
    assert f'File "<string>", line {IMPORT_CALL_LINE} in <module>' in proc.stderr, proc.stderr
    return {"died in the import": True, "failed": True}
