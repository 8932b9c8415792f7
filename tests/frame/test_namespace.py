"""What a successful import leaves: the module globals, the four classes and the numbering of their lines."""
import builtins
import ctypes
import gettext
import sys

import pytest
import wx

import frameutil
import oxb_wxctrls
from frameutil import HOOKS, LINE_GETTEXT_BINDING, REGISTRY, describe

m = oxb_wxctrls

NAMESPACE_ROWS = {
    "__name__": lambda v: v == "oxb_wxctrls" == m.__spec__.name,
    "__doc__": lambda v: v is None,
    "__loader__": lambda v: v is m.__spec__.loader and v is not None,
    "__file__": lambda v: v == m.__spec__.origin and v.startswith(str(frameutil.BUILD)),
    "__package__": lambda v: v == m.__spec__.parent == "",
    "__spec__": lambda v: v.name == "oxb_wxctrls" and v.submodule_search_locations is None,
    "__builtins__": lambda v: v is builtins,
    "wx": lambda v: v is sys.modules["wx"],
    "gettext": lambda v: v is sys.modules["gettext"] is gettext,
    "_": lambda v: v is gettext.gettext,
    "__test__": lambda v: type(v) is dict and v == {},
    **{name: (lambda name: lambda v: isinstance(v, type) and v.__name__ == name)(name) for name in REGISTRY},
}


def test_namespace_holds_exactly_the_module_globals():
    assert sorted(vars(m)) == sorted(NAMESPACE_ROWS)


@pytest.mark.parametrize("name", NAMESPACE_ROWS)
def test_namespace_row(name):
    assert NAMESPACE_ROWS[name](vars(m)[name]), (name, vars(m)[name])


@pytest.mark.parametrize("cls_name", REGISTRY)
def test_class_registry_row(cls_name):
    base, _, _, methods = REGISTRY[cls_name]
    cls = getattr(m, cls_name)
    assert (cls.__name__, cls.__qualname__, cls.__module__, cls.__doc__) == (cls_name, cls_name, "oxb_wxctrls", None)
    assert cls.__bases__ == (getattr(wx, base),) and cls.__bases__[0] is getattr(wx, base)
    # the most derived metaclass of the bases, not plain type
    assert type(cls) is wx.WrapperType
    # namespace order: __module__, what this interpreter's class statement stores before the
    # methods, the methods in source order, what it stores after them, then what type() adds
    head, tail = frameutil.class_statement_stores()
    assert list(vars(cls)) == ["__module__", *head, *methods, *tail, "__doc__"]
    assert "__orig_bases__" not in vars(cls)


@pytest.fixture(scope="module")
def plain_forms():
    """The four forms' class statements in plain Python, compiled and run by this interpreter."""
    source = frameutil.PLAIN_FORMS.read_text()
    ns = {"__name__": "oxb_wxctrls"}
    exec(compile(source, str(frameutil.PLAIN_FORMS), "exec"), ns)
    wx.reset()  # the defaults' wx.Size calls
    lines = {line.split("(")[0][len("class "):]: n for n, line in enumerate(source.splitlines(), 1)
             if line.startswith("class ")}
    return {name: (ns[name], lines[name]) for name in REGISTRY}


@pytest.mark.parametrize("cls_name", REGISTRY)
def test_class_namespace_is_what_its_class_statement_gives_on_this_interpreter(cls_name, plain_forms):
    """The same keys in the same order as the plain class statement's; where this interpreter's
    class statement stores its line and the names its methods assign on self, the module's
    class has its own class line and the same names."""
    plain, plain_line = plain_forms[cls_name]
    cls = getattr(m, cls_name)
    assert list(vars(cls)) == list(vars(plain))
    assert vars(cls).get("__static_attributes__") == vars(plain).get("__static_attributes__")
    if "__firstlineno__" in vars(plain):
        assert vars(plain)["__firstlineno__"] == plain_line
        assert vars(cls)["__firstlineno__"] == cls.__init__.__code__.co_firstlineno - 1
        assert cls.__firstlineno__ == vars(cls)["__firstlineno__"]


def test_all_methods_share_one_function_like_type():
    kinds = {type(vars(getattr(m, c))[n]) for c, n in frameutil.METHODS}
    assert len(kinds) == 1
    (kind,) = kinds
    assert kind is not type(lambda: 0)


def test_import_made_one_size_per_panel_constructor_default_and_nothing_else():
    made = describe(frameutil.IMPORT_CALLS, {})
    assert made == [("Size", "#%d" % n, (-1, -1), {}) for n in (1, 2, 3)]
    defaults = [getattr(m, c).__init__.__defaults__[2] for c in ("BigEventDashBoard", "ImagePanel", "Image")]
    assert [id(c.result) for c in frameutil.IMPORT_CALLS] == [id(d) for d in defaults]


def _body_length(cls_name, name):
    if (cls_name, name) in HOOKS or name == "__del__":
        return 1
    if (cls_name, name) == ("BigEventDashBoard", "__init__"):
        return 31  # the statements of the dashboard constructor, see test_dashboard.STATEMENTS
    return None  # not fixed yet: at least one statement


def test_definition_lines_follow_one_numbering_in_source_order():
    """Each class statement takes the line after what precedes it, each def the line after the
    previous body, and each body one line per statement."""
    wrong = []
    end, exact = LINE_GETTEXT_BINDING, True
    for cls_name, (_, _, _, methods) in REGISTRY.items():
        end += 1  # the class statement
        for name in methods:
            line = vars(getattr(m, cls_name))[name].__code__.co_firstlineno
            if (line != end + 1) if exact else (line <= end):
                wrong.append((cls_name, name, line, ("==" if exact else ">"), end + (1 if exact else 0)))
            length = _body_length(cls_name, name)
            end, exact = line + (length or 1), length is not None
    assert wrong == []


def test_both_exported_entries_give_the_definition_of_this_module():
    lib = ctypes.PyDLL(oxb_wxctrls.__file__)
    defs = []
    for entry in ("PyInit_oxb_wxctrls", "PyInit___init__"):
        fn = getattr(lib, entry)
        fn.restype = ctypes.c_void_p
        defs.append(fn())
    get_def = ctypes.pythonapi.PyModule_GetDef
    get_def.restype = ctypes.c_void_p
    get_def.argtypes = [ctypes.py_object]
    assert defs[0] == defs[1] == get_def(m) is not None
