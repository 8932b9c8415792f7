"""Shared pieces of the frame suite: paths, the class registry, traceback entries, child interpreters."""
import json
import os
import pathlib
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parents[2]
STANDIN = ROOT / "tests" / "standin"
_ver = "%d%d" % sys.version_info[:2]
BUILD = pathlib.Path(os.environ.get("OXB_BUILD_DIR", ROOT / "build" / f"py{_ver}"))
# A build for this interpreter that pretends to be compiled for another version (-Dcompiled_for).
VCHECK_BUILD = pathlib.Path(os.environ.get("OXB_VCHECK_BUILD_DIR", ROOT / "build" / f"py{_ver}-vcheck"))
# The four forms as plain Python class statements.
PLAIN_FORMS = ROOT / "bench" / "plain_forms.py"

PANEL_PARAMS = ("self", "parent", "id", "pos", "size", "style", "name")
FRAME_PARAMS = ("self", "parent")

# class: (base attribute of wx, constructor parameters, constructor locals, methods in namespace order)
REGISTRY = {
    "BigEventDashBoard": ("Panel", PANEL_PARAMS, ("bSizer46", "ui_list_alarmChoices"), [
        "__init__", "__del__", "on_show_error_detail"]),
    "ImagePanel": ("Panel", PANEL_PARAMS,
                   ("bSizer1", "ui_sizer_assist", "ui_zoom_modeChoices", "ui_angleChoices", "bSizer2"), [
        "__init__", "__del__", "on_close_assist_bar", "on_change_zoom_mode", "on_change_rotation",
        "on_show_middle_lines", "on_show_following_lines", "on_save_image", "on_load_image",
        "on_start_dragging", "on_mouse_motion", "on_mouse_wheel", "on_mouse_wheel_scroll"]),
    "Image": ("Panel", PANEL_PARAMS, ("bSizer1", "ui_sizer_assist", "bSizer2"), [
        "__init__", "__del__", "on_start_dragging", "on_mouse_motion", "on_mouse_wheel",
        "on_mouse_right_down", "on_mouse_wheel_scroll", "on_zoom_fit_page", "on_zoom_fit_width",
        "on_zoom_fit_height", "on_zoom_none", "on_rotation_none", "on_rotation_cw90", "on_rotation_180",
        "on_rotation_ccw90", "on_load_image", "on_save_current_view", "on_save_grayscale",
        "on_show_middle_lines", "on_hide_middle_lines", "on_show_following_lines",
        "on_hide_following_lines", "ImageOnContextMenu"]),
    "ImagePanelAssist": ("Frame", FRAME_PARAMS,
                         ("bSizer7", "fgSizer2", "ui_zoom_modeChoices", "ui_angleChoices", "fgSizer1",
                          "bSizer8", "fgSizer3"), [
        "__init__", "__del__", "on_close", "on_change_zoom_mode", "on_change_rotation",
        "on_show_middle_lines", "on_select_line_color", "on_load_image", "on_save_image"]),
}
NOT_HOOKS = {"__init__", "__del__", "ImageOnContextMenu"}
METHODS = [(cls, name) for cls, row in REGISTRY.items() for name in row[3]]
HOOKS = [(cls, name) for cls, name in METHODS if name not in NOT_HOOKS]

# Module-level statement lines: the header, then the imports and the binding of _.
LINE_IMPORT = {"wx": 2, "wx.xrc": 3, "wx.grid": 4, "gettext": 5}
LINE_GETTEXT_BINDING = 6

IMPORT_CALLS = None  # set by conftest: the wx calls the import made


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


def entries(tb):
    """The module's traceback entries as (name, line), outermost first."""
    out = []
    while tb is not None:
        code = tb.tb_frame.f_code
        if code.co_filename == "wxctrls":
            out.append((code.co_name, tb.tb_lineno))
        tb = tb.tb_next
    return out


def frames(tb):
    """Every traceback entry as (file, name, line), outermost first."""
    out = []
    while tb is not None:
        code = tb.tb_frame.f_code
        out.append((code.co_filename, code.co_name, tb.tb_lineno))
        tb = tb.tb_next
    return out


_PRELUDE = '''
import json, sys
sys.path[:0] = {path!r}
def entries(tb):
    out = []
    while tb is not None:
        if tb.tb_frame.f_code.co_filename == "wxctrls":
            out.append([tb.tb_frame.f_code.co_name, tb.tb_lineno])
        tb = tb.tb_next
    return out
def failure(e):
    return {{"type": type(e).__name__, "msg": str(e), "entries": entries(e.__traceback__)}}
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
    path = ([str(STANDIN)] if standin else []) + [str(build or BUILD)]
    return _PRELUDE.format(path=path) + textwrap.dedent(code)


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


def describe(calls, labels):
    """Render records as comparable tuples (func, target, args, kwargs).

    Objects in `labels` (id -> text) become that text, an object made by an
    earlier record becomes "#n" (its 1-based record number), constants become
    "wx.NAME" or their or-expression, event binders "wx.EVT_...", bound
    methods "bound Class.method", bools "True"/"False"; strings, numbers and
    lists are kept as they are.
    """
    made = {}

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
            made[id(c.target)] = "#%d" % n
        target = None if c.target is None else d(c.target)
        out.append((c.func, target, tuple(d(a) for a in c.args), {k: d(v) for k, v in c.kwargs.items()}))
    return out


# Expected constructor bodies, written statement by statement in describe()'s terms.
SELF, PARENT = "<self>", "<parent>"
POS, DSIZE, DEFAULT_SIZE = "<DefaultPosition>", "<DefaultSize>", "<default size>"
RESULT_FUNCS = ("GetId", "SystemSettings.GetColour")  # calls whose result is passed on as an argument


def mark(text):
    return f"«{text}»"


class A(str):
    """`self.NAME`: an attribute read back from the instance."""


class L(str):
    """A constructor local."""


class T(str):
    """`_("TEXT")`."""


class H(str):
    """`self.HOOK`: a handler read from the instance when it is bound."""


class New:
    """`wx.CLS(*args)` made inside a statement."""

    def __init__(self, cls, *args):
        self.cls, self.args = cls, args


def Size(width, height):
    return New("Size", width, height)


class Result:
    """`TARGET.FUNC(*args)` inside a statement; its result is passed on (described as "=#n")."""

    def __init__(self, func, target, *args):
        self.func, self.target, self.args = func, target, args


class Body:
    """The statements of a constructor body and what each does, in Python's evaluation order.

    A statement is a list of steps: ("get", name) / ("set", name) on the instance and
    ("call", record) for each recorded call, the record as describe() renders it.
    Hooks are described as bound methods of `owner`; `tr` renders what `_` returns.
    """

    def __init__(self, owner, tr=mark):
        self.owner, self.tr = owner, tr
        self.statements = []
        self.made = {}  # attribute or local -> its description
        self.count = 0

    def _record(self, steps, func, target, args=(), kwargs=None):
        self.count += 1
        steps.append(("call", (func, target, tuple(args), dict(kwargs or {}))))
        return "#%d" % self.count

    def _eval(self, value, steps):
        if isinstance(value, A):
            steps.append(("get", str(value)))
            return self.made[value]
        if isinstance(value, L):
            return self.made[value]
        if isinstance(value, T):
            self._record(steps, "_", None, (str(value),))
            return self.tr(str(value))
        if isinstance(value, H):
            steps.append(("get", str(value)))
            return f"bound {self.owner}.{value} of {SELF}"
        if isinstance(value, New):
            args = [self._eval(a, steps) for a in value.args]
            return self._record(steps, value.cls, "#%d" % (self.count + 1), args)
        if isinstance(value, Result):
            target = self._eval(value.target, steps)
            return "=" + self._record(steps, value.func, target, [self._eval(a, steps) for a in value.args])
        if isinstance(value, list):
            return [self._eval(v, steps) for v in value]
        if isinstance(value, bool):
            return str(value)  # as describe() renders it
        return value

    def base(self, cls, **kwargs):
        """`wx.CLS.__init__(self, parent, **kwargs)`"""
        steps = []
        self._record(steps, cls + ".__init__", SELF, (PARENT,), {k: self._eval(v, steps) for k, v in kwargs.items()})
        self.statements.append(steps)

    def local(self, name, value):
        """`NAME = VALUE`"""
        steps = []
        self.made[name] = self._eval(value, steps)
        self.statements.append(steps)

    def attr(self, name, value):
        """`self.NAME = VALUE`"""
        steps = []
        self.made[name] = self._eval(value, steps)
        self.statements.append(steps + [("set", name)])

    def call(self, target, method, *args, **kwargs):
        """`TARGET.METHOD(*args, **kwargs)`"""
        steps = []
        target = self._eval(target, steps)
        args = [self._eval(a, steps) for a in args]
        self._record(steps, method, target, args, {k: self._eval(v, steps) for k, v in kwargs.items()})
        self.statements.append(steps)

    def widget(self, sizer, attr, cls, args, settings=(), add=()):
        """`self.ATTR = wx.CLS(*args)`, each `self.ATTR.SETTING(...)`, then `SIZER.Add(self.ATTR, *add)`."""
        self.attr(attr, New(cls, *args))
        for method, *margs in settings:
            self.call(A(attr), method, *margs)
        self.call(L(sizer), "Add", A(attr), *add)

    def records(self):
        """(statement number, record) for every recorded call, in order."""
        return [(s, step[1]) for s, steps in enumerate(self.statements, 1) for step in steps if step[0] == "call"]

    def accesses(self):
        """Each instance attribute access as (op, name, number of records made before it)."""
        return [access for _, access in self.statement_accesses()]

    def statement_accesses(self):
        """(statement number, access) for each instance attribute access, in order."""
        out, n = [], 0
        for s, steps in enumerate(self.statements, 1):
            for op, what in steps:
                if op == "call":
                    n += 1
                else:
                    out.append((s, (op, what, n)))
        return out

    def stored(self):
        """Attribute -> (statement that stores it, number of the record that made it), in store order."""
        return {what: (s, int(self.made[what][1:])) for s, steps in enumerate(self.statements, 1)
                for op, what in steps if op == "set"}


def body_labels(form, parent, calls, default_size=None):
    """describe() labels for a construction: the form, its parent, wx's defaults, passed-on results."""
    import wx
    labels = {id(form): SELF, id(parent): PARENT, id(wx.DefaultPosition): POS, id(wx.DefaultSize): DSIZE}
    if default_size is not None:
        labels[id(default_size)] = DEFAULT_SIZE
    for n, c in enumerate(calls, 1):
        if c.func in RESULT_FUNCS:
            labels[id(c.result)] = "=#%d" % n
    return labels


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
    }


def entry_globals(tb):
    """The globals of each of the module's traceback entries, outermost first."""
    out = []
    while tb is not None:
        if tb.tb_frame.f_code.co_filename == "wxctrls":
            out.append(tb.tb_frame.f_globals)
        tb = tb.tb_next
    return out
