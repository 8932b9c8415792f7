"""Shared pieces of the frame suite: paths, the class registry, traceback entries, child interpreters."""
import json
import os
import pathlib
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parents[2]
STANDIN = ROOT / "tests" / "standin"
if str(ROOT / "tests") not in sys.path:
    sys.path.insert(0, str(ROOT / "tests"))  # the helpers both suites share, as `common`

from common import reference  # noqa: E402
from common.tracebacks import entry_globals, file_entries as frames, module_entries as entries  # noqa: E402,F401
_ver = "%d%d" % sys.version_info[:2]
BUILD = pathlib.Path(os.environ.get("OXB_BUILD_DIR", ROOT / "build" / f"py{_ver}"))
# A build for this interpreter that pretends to be compiled for another version (-Dcompiled_for).
VCHECK_BUILD = pathlib.Path(os.environ.get("OXB_VCHECK_BUILD_DIR", ROOT / "build" / f"py{_ver}-vcheck"))
# The forms as plain Python class statements.
PLAIN_FORMS = pathlib.Path(reference.REFERENCE_FILE)


# class: (base attribute of wx, constructor parameters, constructor locals, methods in namespace order),
# read from the reference's source.
REGISTRY = reference.registry()
NOT_HOOKS = set(reference.NOT_HOOKS)
METHODS = [(cls, name) for cls, row in REGISTRY.items() for name in row[3]]
HOOKS = [(cls, name) for cls, name in METHODS if name not in NOT_HOOKS]

# Module-level statement lines: the header, then the imports and the binding of _.
LINE_IMPORT = {"wx": 2, "wx.xrc": 3, "wx.grid": 4, "gettext": 5}
LINE_GETTEXT_BINDING = 6

IMPORT_CALLS = None  # set by conftest: the wx calls the import made
REFERENCE_IMPORT_CALLS = None  # set by conftest: the wx calls the reference's import made


def import_time_defaults(cls_name):
    """What the module's constructor of a form should have as defaults: each default of the reference's
    constructor, where the reference's import made it, the object the module's import made in the same call."""
    made = {id(c.result): k for k, c in enumerate(REFERENCE_IMPORT_CALLS)}
    defaults = reference_class(cls_name).__init__.__defaults__ or ()
    return [IMPORT_CALLS[made[id(d)]].result if id(d) in made else d for d in defaults]


class Event:
    """An event object: counts Skip calls and returns `result` from them."""

    def __init__(self, result=None, raises=None):
        self.skips = 0
        self.result = result
        self.raises = raises

    def Skip(self):
        self.skips += 1
        if self.raises is not None:
            raise self.raises
        return self.result


_PRELUDE = '''
import json, sys
sys.path[:0] = {path!r}
from common.tracebacks import module_entries as entries
sys.path.remove({tests!r})
def failure(e):
    return {{"type": type(e).__name__, "msg": str(e), "entries": [list(e) for e in entries(e.__traceback__)]}}
def emit(result):
    print(json.dumps(result))
'''


def build_option(build, name):
    """The value of a Meson option as the build directory `build` was configured."""
    options = json.loads((pathlib.Path(build) / "meson-info" / "intro-buildoptions.json").read_text())
    return next(o["value"] for o in options if o["name"] == name)


def class_statement_stores():
    """What this interpreter's class statement stores besides __module__, __qualname__ and the
    methods, measured on one compiled here: (the names stored before the first method, the names
    stored after the last)."""
    log = []

    class Logging(dict):
        def __setitem__(self, key, value):
            log.append(key)
            super().__setitem__(key, value)

    class Meta(type):
        @classmethod
        def __prepare__(mcls, name, bases):
            return Logging()

    exec("class Probe(metaclass=Meta):\n    def method(self):\n        self.attr = None\n", {"Meta": Meta})
    at = log.index("method")
    return [k for k in log[:at] if k not in ("__module__", "__qualname__")], log[at + 1:]


def child_source(code, *, build=None, standin=True):
    """The whole program a child interpreter runs for `code`."""
    path = ([str(STANDIN)] if standin else []) + [str(build or BUILD), str(ROOT / "tests")]
    return _PRELUDE.format(path=path, tests=str(ROOT / "tests")) + textwrap.dedent(code)


def child_process(code, *, build=None, standin=True, flags=()):
    """Run code in a fresh interpreter (no site, no environment); return the finished process."""
    return subprocess.run([sys.executable, "-I", "-S", *flags, "-c", child_source(code, build=build, standin=standin)],
                          capture_output=True, text=True, timeout=60)


def emitted(proc):
    """What a child emit()ted last, or None."""
    lines = proc.stdout.strip().splitlines()
    return json.loads(lines[-1]) if lines else None


def run_child(code, *, build=None, standin=True, flags=()):
    """Run code in a fresh interpreter (no site, no environment); return what it emit()s."""
    proc = child_process(code, build=build, standin=standin, flags=flags)
    assert proc.returncode == 0, proc.stderr
    lines = proc.stdout.strip().splitlines()
    assert lines, "child emitted nothing; stderr:\n" + proc.stderr
    return json.loads(lines[-1])


def render_records(calls, labels):
    """Render records as comparable tuples (func, target, args, kwargs).

    Objects in `labels` (id -> text) become that text; an object made by an
    earlier record becomes "#n" (its 1-based record number), followed by
    "=self.NAME" where `labels.names` (record number -> attribute) knows it; constants
    become "wx.NAME" or their or-expression, event binders "wx.EVT_...", bound
    methods "bound Class.method", bools "True"/"False"; strings, numbers and
    lists are kept as they are.
    """
    made = {}
    names = getattr(labels, "names", {})

    def d(x):
        if id(x) in labels:
            return labels[id(x)]
        if id(x) in made:
            return made[id(x)]
        if isinstance(x, bool):
            return str(x)
        if type(x).__name__ == "Flag":
            return "wx." + x.expr
        if type(x).__name__ == "PyEventBinder":
            return "wx." + x.name
        if hasattr(x, "__self__") and hasattr(x, "__func__"):
            return "bound " + x.__func__.__qualname__ + " of " + d(x.__self__)
        if isinstance(x, list):
            return [d(i) for i in x]
        if x is None or isinstance(x, (int, float, str)):
            return x
        return "<unknown %s>" % type(x).__name__

    out = []
    for n, c in enumerate(calls, 1):
        if c.target is not None and c.result is c.target:
            made[id(c.target)] = "#%d" % n + ("=self." + names[n] if n in names else "")
        target = None if c.target is None else d(c.target)
        out.append((c.func, target, tuple(d(a) for a in c.args), {k: d(v) for k, v in c.kwargs.items()}))
    return out


describe = render_records  # the name test_namespace.py imports


SELF, PARENT = "<self>", "<parent>"
POS, DSIZE, DEFAULT_SIZE = "<DefaultPosition>", "<DefaultSize>", "<default size>"


class Labels(dict):
    """render_records() labels: id -> text, and in `names` record number -> the attribute that holds what it made."""

    def __init__(self, labels, names):
        super().__init__(labels)
        self.names = names


def mark(text):
    return f"«{text}»"


def body_labels(form, parent, calls, default_size=None, names=None):
    """render_records() labels for a construction: the form, its parent, wx's defaults, what a call returned
    and another is handed (other than what a creation makes and what `_` returns), and the attribute that holds
    what each record made: `names`, or else the form's own."""
    import wx
    labels = {id(form): SELF, id(parent): PARENT, id(wx.DefaultPosition): POS, id(wx.DefaultSize): DSIZE}
    if default_size is not None:
        labels[id(default_size)] = DEFAULT_SIZE
    for n, c in enumerate(calls, 1):
        if c.result is not None and c.result is not c.target and c.func != "_":
            labels[id(c.result)] = "=#%d" % n
    if names is None:
        names = {n: attr for n, c in enumerate(calls, 1) for attr, value in vars(form).items()
                 if c.result is value and c.target is value}
    return Labels(labels, names)


def strict(records):
    """Records as text, so that keyword order and int/float/bool differences count too."""
    return [repr(r) for r in records]


def watched_class(base, names, log, calls, fail=None):
    """A subclass logging (op, name, records so far) for each access to the given attributes and hooks.

    `fail` = (j, exc): the j-th access (1-based) raises exc once it is logged.
    """
    import types

    def watch(name):
        hook = callable(getattr(base, name, None))

        def logged(op):
            log.append((op, name, len(calls)))
            if fail is not None and fail[0] == len(log):
                raise fail[1]

        def get(self):
            logged("get")
            return types.MethodType(getattr(base, name), self) if hook else self.__dict__[name]

        def set(self, value):
            logged("set")
            self.__dict__[name] = value
        return property(get, set)

    return type("Watched", (base,), {name: watch(name) for name in names})


def overriding_class(base, hooks):
    """A subclass overriding each hook with a function of its own, named Override.<hook>."""
    def override(name):
        def hook(self, event):
            pass
        hook.__name__, hook.__qualname__ = name, "Override." + name
        return hook
    return type("Override", (base,), {name: override(name) for name in hooks})


def logged_module(original):
    """A copy of a module that logs the names read from it (in `.reads`), to show when globals are used."""
    import types

    class Logged(types.ModuleType):
        def __getattribute__(self, name):
            if not name.startswith("__") and name != "reads":
                object.__getattribute__(self, "reads").append(name)
            return super().__getattribute__(name)

    logged = Logged(original.__name__)
    vars(logged).update(vars(original))
    logged.reads = []
    return logged


def argument_styles(cls):
    """Ways to call a panel constructor, each with the arguments it gives explicitly (by parameter)."""
    s = {name: object() for name in ("id", "pos", "size", "style", "name")}
    return {
        "parent only": (lambda p: cls(p), {}),
        "all positional": (lambda p: cls(p, s["id"], s["pos"], s["size"], s["style"], s["name"]), s),
        "all by keyword, shuffled": (lambda p: cls(name=s["name"], style=s["style"], parent=p, size=s["size"],
                                                   pos=s["pos"], id=s["id"]), s),
        "mixed": (lambda p: cls(p, s["id"], size=s["size"]), {"id": s["id"], "size": s["size"]}),
        "plain values, unchecked": (lambda p: cls(p, "seven", None, (3, 4), -1.5, 12), {
            "id": "seven", "pos": None, "size": (3, 4), "style": -1.5, "name": 12}),
    }


# --- the reference: the same forms in plain Python, run over the same stand-in --------------

REFERENCE = None  # set by conftest: the reference module, imported over the stand-in


class ReferenceRun:
    """One construction of a reference form over the stand-in: every record, every access of an
    instance attribute or hook, and the constructor statement (1-based) each happened in.

    `tr` is what the reference's `_` returns (recorded as "_"); `construct(cls, parent)` builds;
    `watched` names the attributes and hooks whose reads and stores are logged.
    """

    def __init__(self, ref_cls, parent, tr=mark, construct=None, watched=()):
        import wx
        from common.reference import constructor_statements
        base = next(c for c in ref_cls.__mro__ if c.__module__ == REFERENCE.__name__)  # the form itself
        code = base.__init__.__code__
        # The statement of each line of the body, from the source's own statement spans.
        statement_of = {line: n for n, (first, last) in enumerate(constructor_statements(base.__name__), 1)
                        for line in range(first, last + 1)}
        self.starts = []  # (statement, records made before it), each time the body moves to a statement
        current = [0]
        self.log = []  # (statement, (op, name, records before))

        def local(frame, event, arg):
            if event == "line" and frame.f_lineno in statement_of:
                n = statement_of[frame.f_lineno]
                if n != current[0]:
                    current[0] = n
                    self.starts.append((n, len(wx.calls)))
            return local

        def tracer(frame, event, arg):
            return local if frame.f_code is code else None

        def watch(name):
            hook = callable(getattr(ref_cls, name, None))

            def get(obj):
                self.log.append((current[0], ("get", name, len(wx.calls))))
                return getattr(ref_cls, name).__get__(obj) if hook else obj.__dict__[name]

            def set(obj, value):
                self.log.append((current[0], ("set", name, len(wx.calls))))
                obj.__dict__[name] = value
            return property(get, set)

        cls = type(ref_cls.__name__, (ref_cls,), {name: watch(name) for name in watched}) if watched else ref_cls
        saved, earlier = REFERENCE._, list(wx.calls)  # the records of the test's own calls stay as they are
        REFERENCE._ = wx.recorded("_", tr)
        wx.reset()
        old = sys.gettrace()
        sys.settrace(tracer)
        try:
            self.form = (construct or (lambda c, p: c(p)))(cls, parent)
        finally:
            sys.settrace(old)
            REFERENCE._ = saved
        self.calls = list(wx.calls)
        wx.reset()
        wx.calls.extend(earlier)
        self.default_size = (base.__init__.__defaults__ or (None,) * 3)[2]
        self.records = render_records(self.calls, body_labels(self.form, parent, self.calls, self.default_size))

    def statement_of_record(self, k):
        """The statement that made record k (1-based)."""
        return max(s for s, before in self.starts if before < k)

    def numbered_records(self):
        """(statement, rendered record) for every record, in order."""
        return [(self.statement_of_record(k), r) for k, r in enumerate(self.records, 1)]

    def stored(self):
        """Attribute -> (statement that stores it, number of the record that made it), in store order."""
        out = {}
        for s, (op, name, _) in self.log:
            if op == "set":
                value = vars(self.form)[name]
                out[name] = (s, next(n for n, c in enumerate(self.calls, 1) if c.result is value))
        return out


def reference_class(name):
    """The reference's form of that name."""
    return getattr(REFERENCE, name)
