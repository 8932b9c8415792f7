"""What a successful import leaves: the module globals, the form classes and the numbering of their lines."""
import builtins
import ctypes
import gettext
import sys

import pytest
import wx

import frameutil
import oxb_wxctrls
from common import reference
from frameutil import LINE_GETTEXT_BINDING, REGISTRY, describe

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
    """The forms' class statements in plain Python, compiled and run by this interpreter."""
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


def test_import_calls_in_wx_what_the_reference_calls_and_the_defaults_are_what_it_made():
    """The import makes, in the same order, the objects the reference's class statements make for their
    constructors' defaults, and nothing else."""
    assert describe(frameutil.IMPORT_CALLS, {}) == describe(frameutil.REFERENCE_IMPORT_CALLS, {})
    made = [c.result for c in frameutil.IMPORT_CALLS]
    used = [d for c in REGISTRY for d in getattr(m, c).__init__.__defaults__ or () if any(d is x for x in made)]
    assert [id(d) for d in used] == [id(x) for x in made]
    for c in REGISTRY:
        assert [id(d) for d in getattr(m, c).__init__.__defaults__ or ()] == [
            id(d) for d in frameutil.import_time_defaults(c)], c


def test_definition_lines_follow_one_numbering_in_source_order():
    """Each class statement takes the line after what precedes it, each def the line after the
    previous body, and each body one line per statement."""
    wrong = []
    end = LINE_GETTEXT_BINDING
    for cls_name, (_, _, _, methods) in REGISTRY.items():
        end += 1  # the class statement
        for name in methods:
            line = vars(getattr(m, cls_name))[name].__code__.co_firstlineno
            if line != end + 1:
                wrong.append((cls_name, name, line, "!=", end + 1))
            end = line + reference.body_length(cls_name, name)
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
