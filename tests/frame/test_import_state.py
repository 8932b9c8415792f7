"""Import state: re-import, reload, failed imports, class creation hooks, sub-interpreters, version warning.

Each test runs its import in a fresh interpreter process: the module object exists once per process.
"""
import os
import sys
import sysconfig

import pytest

from common import reference
from frameutil import (LINE_GETTEXT_BINDING, LINE_IMPORT, REGISTRY, STANDIN, VCHECK_BUILD, build_option,
                       class_statement_stores, run_child)

CLASSES = list(REGISTRY)
METHODS = {name: row[3] for name, row in REGISTRY.items()}
BASES = {name: row[0] for name, row in REGISTRY.items()}
PANELS = [name for name in CLASSES if BASES[name] == "Panel"]
FIRST_PANEL = PANELS[0]
OTHER_BASES = {name: base for name, base in BASES.items() if name not in PANELS}
# The forms whose defaults the import evaluates, and the wx calls those make, in import order.
WITH_DEFAULTS = [name for name in CLASSES if reference.default_events(name)]
DEFAULT_CALLS = [(name, what) for name in CLASSES for kind, what in reference.default_events(name) if kind == "call"]


def first_line(cls):
    """The entry line of the class statement of `cls`, as an expression on the imported module `m`."""
    return f"m.{cls}.__init__.__code__.co_firstlineno - 1"


def test_reimport_and_reload_give_the_same_module_and_run_nothing_again():
    r = run_child(f'''
        import importlib, wx
        import oxb_wxctrls as first
        classes = [getattr(first, n) for n in {CLASSES!r}]
        names = dict(vars(first))
        first.__test__ = "marker"
        BODY = set(["wx", "gettext", "_", "__builtins__", "__doc__"] + {CLASSES!r})
        wx.reset()
        del sys.modules["oxb_wxctrls"]
        sys.modules["wx"] = None  # a body that ran again would fail at its first statement
        import oxb_wxctrls as second
        reloaded = importlib.reload(second)
        emit(dict(
            same=[second is first, reloaded is first, sys.modules["oxb_wxctrls"] is first],
            classes=[getattr(first, n) is c for n, c in zip({CLASSES!r}, classes)],
            marker=first.__test__, calls=len(wx.calls),
            # the import system itself refreshes __spec__, __loader__ and __file__ on reload
            changed=sorted(k for k in names if k in BODY and vars(first)[k] is not names[k])))
    ''')
    assert r == dict(same=[True] * 3, classes=[True] * len(CLASSES), marker="marker", calls=0, changed=[])


# break the import; expected exception type, message, entry line (evaluated after a good import as `m`),
# and the names bound in the abandoned namespace when it failed.
BODY_SO_FAR = ["wx", "gettext", "_"]
FAILURES = {
    "wx not on the path": (
        "sys.path.remove(STANDIN)", "sys.path.insert(0, STANDIN)",
        "ModuleNotFoundError", "No module named 'wx'", LINE_IMPORT["wx"], []),
    "wx is None in sys.modules": (
        "sys.modules['wx'] = None", "del sys.modules['wx']",
        "ModuleNotFoundError", "import of wx halted; None in sys.modules", LINE_IMPORT["wx"], []),
    "wx.xrc is None in sys.modules": (
        "sys.modules['wx.xrc'] = None", "del sys.modules['wx.xrc']",
        "ModuleNotFoundError", "import of wx.xrc halted; None in sys.modules", LINE_IMPORT["wx.xrc"], ["wx"]),
    "wx.grid is None in sys.modules": (
        "sys.modules['wx.grid'] = None", "del sys.modules['wx.grid']",
        "ModuleNotFoundError", "import of wx.grid halted; None in sys.modules", LINE_IMPORT["wx.grid"], ["wx"]),
    "gettext is None in sys.modules": (
        "sys.modules['gettext'] = None", "del sys.modules['gettext']",
        "ModuleNotFoundError", "import of gettext halted; None in sys.modules", LINE_IMPORT["gettext"], ["wx"]),
    "gettext lacks gettext": (
        "sys.modules['gettext'] = types.ModuleType('gettext')", "del sys.modules['gettext']",
        "AttributeError", "module 'gettext' has no attribute 'gettext'", LINE_GETTEXT_BINDING, ["gettext", "wx"]),
    **{f"wx lacks {base}": (
        f"import wx; saved = wx.{base}; del wx.{base}", f"wx.{base} = saved",
        "AttributeError", f"module 'wx' has no attribute '{base}'", first_line(cls), BODY_SO_FAR + CLASSES[:k])
       for base, (k, cls) in {BASES[c]: (k, c) for k, c in reversed(list(enumerate(CLASSES)))}.items()},
    **{f"wx lacks {name}, used in a default": (
        f"import wx; saved = wx.{name}; del wx.{name}", f"wx.{name} = saved",
        "AttributeError", f"module 'wx' has no attribute '{name}'",
        f"m.{WITH_DEFAULTS[0]}.__init__.__code__.co_firstlineno", BODY_SO_FAR + CLASSES[:CLASSES.index(WITH_DEFAULTS[0])])
       for kind, name in reference.default_events(WITH_DEFAULTS[0]) if kind == "read"},
    **{f"the default wx.{what} of {cls} raises": (
        f"import wx; exc = KeyError('no {what}'); wx.fail_at({k}, exc)", "",
        "KeyError", f"'no {what}'", f"m.{cls}.__init__.__code__.co_firstlineno", BODY_SO_FAR + CLASSES[:CLASSES.index(cls)])
       for k, (cls, what) in enumerate(DEFAULT_CALLS, 1)},
    "__mro_entries__ returns a list": (
        "import wx; RealPanel = wx.Panel\n"
        "class Entry:\n"
        "    def __mro_entries__(self, bases): return [RealPanel]\n"
        "wx.Panel = Entry()", "wx.Panel = RealPanel",
        "TypeError", "__mro_entries__ must return a tuple", first_line(FIRST_PANEL), BODY_SO_FAR + CLASSES[:CLASSES.index(FIRST_PANEL)]),
    "__mro_entries__ raises": (
        "import wx; RealPanel = wx.Panel; exc = LookupError('entries')\n"
        "class Entry:\n"
        "    def __mro_entries__(self, bases): raise exc\n"
        "wx.Panel = Entry()", "wx.Panel = RealPanel",
        "LookupError", "entries", first_line(FIRST_PANEL), BODY_SO_FAR + CLASSES[:CLASSES.index(FIRST_PANEL)]),
    "bases with unrelated metaclasses": (
        "import wx; RealPanel = wx.Panel\n"
        "class Other(metaclass=type('OtherMeta', (type,), {})): pass\n"
        "class Entry:\n"
        "    def __mro_entries__(self, bases): return (RealPanel, Other)\n"
        "wx.Panel = Entry()", "wx.Panel = RealPanel",
        "TypeError", "metaclass conflict: the metaclass of a derived class must be a (non-strict) subclass of the "
                     "metaclasses of all its bases",
        first_line(FIRST_PANEL), BODY_SO_FAR + CLASSES[:CLASSES.index(FIRST_PANEL)]),
    "__prepare__ raises": (
        "import wx; RealPanel = wx.Panel; exc = LookupError('prepare'); armed = []\n"
        "class Meta(type(RealPanel)):\n"
        "    @classmethod\n"
        "    def __prepare__(mcls, name, bases):\n"
        "        if armed: raise exc\n"
        "        return {}\n"
        "class Panel(RealPanel, metaclass=Meta): pass\n"
        "armed.append(1); wx.Panel = Panel", "wx.Panel = RealPanel",
        "LookupError", "prepare", first_line(FIRST_PANEL), BODY_SO_FAR + CLASSES[:CLASSES.index(FIRST_PANEL)]),
    **{f"__init_subclass__ raises for {cls}": (
        f"import wx; Real = wx.{base}; exc = LookupError('subclass')\n"
        f"class Base(Real):\n"
        f"    def __init_subclass__(cls):\n"
        f"        if cls.__name__ == {cls!r}: raise exc\n"
        f"wx.{base} = Base", f"wx.{base} = Real",
        "LookupError", "subclass", first_line(cls), BODY_SO_FAR + CLASSES[:k])
       for k, (cls, base) in enumerate([(c, REGISTRY[c][0]) for c in CLASSES])},
}

FAILING_IMPORT = '''
import types
STANDIN = {standin!r}
{setup}
try:
    import oxb_wxctrls
    raise SystemExit("imported")
except Exception as e:
    r = failure(e)
    r["same"] = e is globals().get("exc", e)
    tb = e.__traceback__
    while tb is not None and tb.tb_frame.f_code.co_filename != "wxctrls":
        tb = tb.tb_next
    abandoned = tb.tb_frame.f_globals if tb else {{}}
r["bound"] = sorted(k for k in abandoned if not k.startswith("__"))
r["registered"] = "oxb_wxctrls" in sys.modules
{restore}
import oxb_wxctrls as m
r["fresh"] = vars(m) is not abandoned and all(hasattr(m, n) for n in {classes!r}) and m.__test__ == {{}}
r["line"] = {line}
emit(r)
'''


@pytest.mark.parametrize("case", FAILURES)
def test_failed_import_leaves_an_entry_at_its_statement_and_a_later_import_starts_afresh(case):
    setup, restore, kind, message, line, bound = FAILURES[case]
    r = run_child(FAILING_IMPORT.format(setup=setup, restore=restore, line=line, standin=str(STANDIN),
                                        classes=CLASSES))
    assert (r["type"], r["msg"], r["same"]) == (kind, message, True)
    assert r["entries"] == [["init oxb_wxctrls", r["line"]]]
    assert r["bound"] == sorted(bound)
    assert r["registered"] is False and r["fresh"] is True


def test_import_reads_each_wx_name_when_its_statement_runs():
    r = run_child('''
        import types, wx, wx.grid, wx.xrc
        class Logging(types.ModuleType):
            def __getattribute__(self, name):
                if not name.startswith("__"):
                    reads.append(name)
                return super().__getattribute__(name)
        reads = []
        wx.__class__ = Logging
        import oxb_wxctrls
        emit(reads)
    ''')
    assert r == [name for cls in CLASSES for name in [BASES[cls]] + [
        what for kind, what in reference.default_events(cls) if kind == "read"]]


@pytest.mark.parametrize("sub", ["wx.xrc", "wx.grid"])
def test_global_wx_is_what_each_import_statement_returns(sub):
    r = run_child(f'''
        import importlib.abc, importlib.util, types, wx
        replacement = types.ModuleType("wx")
        vars(replacement).update({{k: v for k, v in vars(wx).items() if not k.startswith("__")}})
        replacement.__path__ = wx.__path__
        replacement.Panel = type("Panel", (wx.Panel,), {{}})
        class Finder(importlib.abc.MetaPathFinder, importlib.abc.Loader):
            def find_spec(self, name, path, target=None):
                return importlib.util.spec_from_loader(name, self) if name == {sub!r} else None
            def create_module(self, spec):
                return None
            def exec_module(self, module):
                sys.modules["wx"] = replacement
        sys.meta_path.insert(0, Finder())
        import oxb_wxctrls
        emit([oxb_wxctrls.wx is replacement, oxb_wxctrls.{FIRST_PANEL}.__bases__[0] is replacement.Panel])
    ''')
    assert r == [True, True]


def test_module_globals_are_the_modules_found_in_sys_modules():
    r = run_child('''
        import types
        fake = types.ModuleType("gettext")
        fake.gettext = lambda text: text
        sys.modules["gettext"] = fake
        import wx, oxb_wxctrls
        emit([oxb_wxctrls.gettext is fake, oxb_wxctrls._ is fake.gettext, oxb_wxctrls.wx is wx])
    ''')
    assert r == [True, True, True]


def test_mro_entries_are_resolved_and_the_original_bases_kept():
    r = run_child(f'''
        import wx
        RealPanel = wx.Panel
        seen = []
        class Entry:
            def __mro_entries__(self, bases):
                seen.append(bases)
                return (RealPanel,)
        entry = Entry()
        wx.Panel = entry
        import oxb_wxctrls as m
        panels = [getattr(m, n) for n in {PANELS!r}]
        emit(dict(
            orig=[vars(c)["__orig_bases__"] == (entry,) for c in panels],
            bases=[c.__bases__ == (RealPanel,) for c in panels],
            seen=[b == (entry,) for b in seen],
            keys=list(vars(m.{FIRST_PANEL})),
            others=[n for n in {CLASSES!r} if "__orig_bases__" in vars(getattr(m, n)) and n not in {PANELS!r}]))
    ''')
    head, tail = class_statement_stores()
    assert r == dict(orig=[True] * len(PANELS), bases=[True] * len(PANELS), seen=[True] * len(PANELS), others=[],
                     keys=["__module__", *head, "__orig_bases__", *METHODS[FIRST_PANEL], *tail, "__doc__"])


def test_the_most_derived_metaclass_of_the_resolved_bases_is_used():
    r = run_child(f'''
        import wx
        RealPanel = wx.Panel
        Derived = type("Derived", (type(RealPanel),), {{}})
        class Mixin(metaclass=Derived):
            pass
        class Entry:
            def __mro_entries__(self, bases):
                return (RealPanel, Mixin)
        wx.Panel = Entry()
        import oxb_wxctrls as m
        emit([[type(getattr(m, n)) is Derived, getattr(m, n).__bases__ == (RealPanel, Mixin)] for n in {PANELS!r}]
             + [type(getattr(m, n)) is type(getattr(wx, n2)) for n, n2 in {list(OTHER_BASES.items())!r}])
    ''')
    assert r == [[True, True]] * len(PANELS) + [True] * len(OTHER_BASES)


def test_prepare_of_the_metaclass_gives_the_namespace_filled_in_order():
    r = run_child(f'''
        import collections.abc, wx
        log = []
        class Namespace(collections.abc.MutableMapping):
            def __init__(self): self.d = {{}}
            def __getitem__(self, k): return self.d[k]
            def __setitem__(self, k, v): log.append(k); self.d[k] = v
            def __delitem__(self, k): del self.d[k]
            def __iter__(self): return iter(self.d)
            def __len__(self): return len(self.d)
        class Meta(type(wx.Panel)):
            @classmethod
            def __prepare__(mcls, name, bases, **kw):
                log.append(("prepare", name, [b.__name__ for b in bases], kw))
                return Namespace()
            def __new__(mcls, name, bases, ns, **kw):
                log.append(("new", type(ns).__name__, ns.get("__module__"), ns.get("__qualname__")))
                return super().__new__(mcls, name, bases, dict(ns))
        class Panel(wx.Panel, metaclass=Meta): pass
        class Frame(wx.Frame, metaclass=Meta): pass
        wx.Panel, wx.Frame = Panel, Frame
        del log[:]
        import oxb_wxctrls as m
        emit(dict(log=log, metaclasses=[type(getattr(m, n)) is Meta for n in {CLASSES!r}]))
    ''')
    expected, (head, tail) = [], class_statement_stores()
    for cls, (base, _, _, methods) in REGISTRY.items():
        expected += [["prepare", cls, [base], {}], "__module__", "__qualname__", *head, *methods, *tail,
                     ["new", "Namespace", "oxb_wxctrls", cls]]
    assert r == dict(log=expected, metaclasses=[True] * len(CLASSES))


SUBINTERPRETER = '''
import os, tempfile
{api_check}
import oxb_wxctrls
fd, out = tempfile.mkstemp()
code = """
import sys
sys.path[:0] = %r
try:
    import oxb_wxctrls
    result = ["imported", ""]
except BaseException as e:
    result = [type(e).__name__, str(e)]
open(%r, "w").write(repr(result))
""" % (sys.path[:2], out)
{run}
result = eval(open(out).read())
os.close(fd); os.remove(out)
emit(dict(available=True, result=result, main=sys.modules["oxb_wxctrls"] is oxb_wxctrls))
'''
SUBINTERPRETER_APIS = {
    # _interpreters from 3.13 on, _xxsubinterpreters before; either with the main interpreter's GIL
    "_interpreters": (
        "import importlib.util; api = __import__(next(n for n in ('_interpreters', '_xxsubinterpreters') "
        "if importlib.util.find_spec(n)))",
        "i = api.create('legacy') if api.__name__ == '_interpreters' else api.create(isolated=False)\n"
        "api.run_string(i, code); api.destroy(i)"),
    "_testcapi.run_in_subinterp": ("import _testcapi as api; api.run_in_subinterp",
                                   "assert api.run_in_subinterp(code) == 0"),
}


@pytest.mark.parametrize("api", SUBINTERPRETER_APIS)
def test_import_in_a_sub_interpreter_after_the_main_one_is_refused(api):
    check, run = SUBINTERPRETER_APIS[api]
    guarded = f"try:\n    {check}\nexcept (ImportError, AttributeError, StopIteration):\n    emit(dict(available=False)); raise SystemExit"
    r = run_child(SUBINTERPRETER.format(api_check=guarded, run=run))
    if not r["available"]:
        pytest.skip(f"{api} is not available on this interpreter")
    assert r == dict(available=True, main=True, result=[
        "ImportError", "Interpreter change detected - this module can only be loaded into one interpreter per process."])


@pytest.mark.skipif(sys.version_info < (3, 12), reason="interpreters with a GIL of their own came with 3.12")
def test_an_interpreter_with_a_gil_of_its_own_refuses_the_module_for_a_stated_reason():
    """The module relies on the GIL it shares with the main interpreter; an isolated one refuses it before its
    create step runs, even as the first interpreter to import it."""
    r = run_child(SUBINTERPRETER.replace("import oxb_wxctrls\nfd", "fd").replace(
        ', main=sys.modules["oxb_wxctrls"] is oxb_wxctrls', "").format(
        api_check=SUBINTERPRETER_APIS["_interpreters"][0],
        run="i = api.create('isolated') if api.__name__ == '_interpreters' else api.create(isolated=True)\n"
            "api.run_string(i, code); api.destroy(i)"))
    assert r == dict(available=True, result=["ImportError", "module oxb_wxctrls does not support loading in subinterpreters"])


def test_the_module_declares_what_it_needs_of_interpreters_and_the_gil():
    """What a free-threaded build or an isolated interpreter reads from the module definition, which neither
    can be run here: interpreters that share the main one's GIL (3.12 on), and the GIL itself (3.13 on)."""
    r = run_child('''
        import ctypes, oxb_wxctrls
        get_def = ctypes.pythonapi.PyModule_GetDef
        get_def.restype, get_def.argtypes = ctypes.c_void_p, [ctypes.py_object]
        class Slot(ctypes.Structure):
            _fields_ = [("slot", ctypes.c_int), ("value", ctypes.c_void_p)]
        class Definition(ctypes.Structure):  # PyModuleDef: its base (an object head, m_init, m_index, m_copy), then
            _fields_ = [("base", ctypes.c_void_p * 5), ("name", ctypes.c_char_p), ("doc", ctypes.c_char_p),
                        ("size", ctypes.c_ssize_t), ("methods", ctypes.c_void_p), ("slots", ctypes.POINTER(Slot))]
        d = Definition.from_address(get_def(oxb_wxctrls))
        slots, k = {}, 0
        while d.slots[k].slot:
            slots[d.slots[k].slot] = d.slots[k].value or 0
            k += 1
        emit(dict(name=d.name.decode(), size=d.size, slots=sorted(slots.items())))
    ''')
    create, exec_, interpreters, gil = 1, 2, 3, 4  # Py_mod_*; then the values the headers give them
    supported, gil_used = 1, 0  # Py_MOD_MULTIPLE_INTERPRETERS_SUPPORTED, Py_MOD_GIL_USED
    declared = {create, exec_} | ({interpreters} if sys.version_info >= (3, 12) else set()) | \
        ({gil} if sys.version_info >= (3, 13) else set())
    assert r["name"] == "oxb_wxctrls" and r["size"] == 0
    assert [slot for slot, _ in r["slots"]] == sorted(declared)
    values = dict(r["slots"])
    assert values.get(interpreters, supported) == supported and values.get(gil, gil_used) == gil_used


def test_exec_on_a_second_module_object_is_refused_and_the_first_is_kept():
    r = run_child('''
        import _imp, importlib.util
        spec = importlib.util.find_spec("oxb_wxctrls")
        first, second = _imp.create_dynamic(spec), _imp.create_dynamic(spec)
        distinct = first is not second
        _imp.exec_dynamic(first)
        registered = sys.modules.get("oxb_wxctrls") is first
        first.__test__ = "marker"
        try:
            _imp.exec_dynamic(second)
            refused = None
        except Exception as e:
            refused = failure(e)
        again = _imp.create_dynamic(spec)
        _imp.exec_dynamic(again)
        emit(dict(distinct=distinct, registered=registered, refused=refused, again=again is first,
                  marker=first.__test__, second=sorted(k for k in vars(second) if not k.startswith("__"))))
    ''')
    assert r == dict(distinct=True, registered=True, again=True, marker="marker", second=[], refused=dict(
        type="RuntimeError", entries=[],
        msg="Module 'oxb_wxctrls' has already been imported. Re-initialisation is not supported."))


def test_create_copies_loader_origin_parent_and_search_locations():
    r = run_child(f'''
        import _imp, importlib.util
        found = importlib.util.find_spec("oxb_wxctrls")
        locations = ["somewhere"]
        spec = importlib.util.spec_from_file_location("oxb_wxctrls", found.origin,
                                                      submodule_search_locations=locations)
        m = _imp.create_dynamic(spec)
        copied = [m.__name__ == "oxb_wxctrls", m.__loader__ is spec.loader, m.__file__ == spec.origin,
                  m.__package__ == spec.parent, m.__path__ is locations]
        _imp.exec_dynamic(m)
        emit(copied + [m.__doc__ is None, hasattr(m, {CLASSES[-1]!r})])
    ''')
    assert r == [True] * 7


def test_create_skips_missing_attributes_of_the_import_spec_and_fails_on_other_errors():
    r = run_child('''
        import _imp, importlib.util
        found = importlib.util.find_spec("oxb_wxctrls")
        exc = LookupError("parent")
        class Spec:
            name, origin = "oxb_wxctrls", found.origin
            def __init__(self, fail): self.fail = fail
            loader = property(lambda self: found.loader)
            @property
            def parent(self):
                if self.fail == "parent": raise exc
                return ""
            @property
            def submodule_search_locations(self):
                raise AttributeError("none")
        try:
            _imp.create_dynamic(Spec("parent"))
            refused = None
        except LookupError as e:
            refused = [e is exc, entries(e.__traceback__)]
        m = _imp.create_dynamic(Spec(None))
        emit(dict(refused=refused, path=hasattr(m, "__path__"), loader=m.__loader__ is found.loader))
    ''')
    assert r == dict(refused=[True, []], path=False, loader=True)


@pytest.mark.parametrize("held", [False, True])
def test_exec_registers_the_module_unless_the_name_is_taken(held):
    r = run_child(f'''
        import _imp, importlib.util
        spec, placeholder = importlib.util.find_spec("oxb_wxctrls"), object()
        if {held!r}:
            sys.modules["oxb_wxctrls"] = placeholder
        m = _imp.create_dynamic(spec)
        _imp.exec_dynamic(m)
        emit(sys.modules["oxb_wxctrls"] is (placeholder if {held!r} else m))
    ''')
    assert r is True


@pytest.fixture(scope="module")
def pretended():
    """The version the version-check build of this interpreter pretends to be compiled for, as
    the build was configured."""
    if not (VCHECK_BUILD / "meson-info").is_dir():
        message = f"no version-check build in {VCHECK_BUILD} (scripts/test makes it)"
        if os.environ.get("CI"):
            pytest.fail(message)
        pytest.skip(message)
    version = build_option(VCHECK_BUILD, "compiled_for")
    assert version not in ("", "%d.%d" % sys.version_info[:2]), f"{VCHECK_BUILD} pretends nothing"
    assert (VCHECK_BUILD / ("oxb_wxctrls" + sysconfig.get_config_var("EXT_SUFFIX"))).is_file(), \
        f"{VCHECK_BUILD} is not a build for this interpreter"
    return version


def warning(pretended):
    running = "%d.%d" % sys.version_info[:2]
    return f"compile time Python version {pretended} of module 'oxb_wxctrls' does not match runtime version {running}"


WARNING_IMPORT = '''
import warnings
with warnings.catch_warnings(record=True) as seen:
    warnings.simplefilter("always")
    import oxb_wxctrls
emit([[w.category.__name__, str(w.message)] for w in seen])
'''
WARNING_AS_ERROR = '''
try:
    import oxb_wxctrls
    r = {"imported": True}
except BaseException as e:
    r = failure(e)
r["registered"] = "oxb_wxctrls" in sys.modules
import warnings
warnings.simplefilter("ignore")
import oxb_wxctrls
r["later"] = sys.modules.get("oxb_wxctrls") is oxb_wxctrls
emit(r)
'''


def test_version_mismatch_warns_with_the_exact_text_and_goes_on(pretended):
    assert run_child(WARNING_IMPORT, build=VCHECK_BUILD) == [["RuntimeWarning", warning(pretended)]]


def test_version_warning_as_error_fails_the_import_without_an_entry(pretended):
    r = run_child(WARNING_AS_ERROR, build=VCHECK_BUILD, flags=["-W", "error::RuntimeWarning"])
    assert r == dict(type="RuntimeWarning", msg=warning(pretended), entries=[], registered=False, later=True)


def test_matching_version_gives_no_warning():
    assert run_child(WARNING_IMPORT) == []
