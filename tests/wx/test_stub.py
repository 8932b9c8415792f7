"""The module's types (oxb_wxctrls-stubs) and the hook tables of docs/hooks.md against the module: classes, signatures, attributes a construction sets, and the bindings it makes."""
import ast
import builtins
import re
import sys
from pathlib import Path

import pytest
import wx
import wx.grid

from common import reference

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools"))
import derive  # noqa: E402

STUB = ast.parse((REPO / "oxb_wxctrls-stubs" / "__init__.pyi").read_text(encoding="utf-8"))
HOOKS_PAGE = (REPO / "docs" / "hooks.md").read_text(encoding="utf-8")
FORMS = list(reference.FORMS)
WX = {"wx": wx}

# What wxPython hands a handler bound with each binder: the table the stub is written from.
DELIVERS = {binder: eval(event, WX) for binder, event in derive.EVENT_CLASSES.items()}
BINDER_NAMES = {id(value): f"{module.__name__}.{name}"
                for module in (wx, wx.grid) for name, value in vars(module).items()
                if isinstance(value, wx.PyEventBinder)}


def stub_classes():
    return {node.name: node for node in STUB.body if isinstance(node, ast.ClassDef)}


def stub_methods(name):
    return [node for node in stub_classes()[name].body if isinstance(node, ast.FunctionDef)]


def stub_attributes(name):
    return {node.target.id: ast.unparse(node.annotation)
            for node in stub_classes()[name].body if isinstance(node, ast.AnnAssign)}


def runtime_methods(cls):
    return {name: value for name, value in vars(cls).items() if hasattr(value, "__code__")}


def build(oxb, name, frame):
    return getattr(oxb, name)(frame)


def test_module_names_are_those_of_the_stub(oxb):
    declared = set()
    for node in STUB.body:
        if isinstance(node, (ast.Import, ast.ImportFrom)):
            # Only `import x as x` re-exports a name from a stub.
            declared |= {alias.asname for alias in node.names if alias.asname == alias.name}
        elif isinstance(node, ast.AnnAssign):
            declared.add(node.target.id)
        elif isinstance(node, ast.ClassDef):
            declared.add(node.name)
    assert declared == {name for name in vars(oxb) if not name.startswith("__")}
    for name in declared - set(FORMS):
        assert getattr(oxb, name) is {"wx": wx, "gettext": __import__("gettext"), "_": oxb._}[name]


@pytest.mark.parametrize("name", FORMS)
def test_class_bases_methods_and_parameters(oxb, name):
    cls = getattr(oxb, name)
    bases = [eval(ast.unparse(base), WX) for base in stub_classes()[name].bases]
    assert tuple(bases) == cls.__bases__

    declared = stub_methods(name)
    methods = runtime_methods(cls)
    assert [node.name for node in declared] == list(methods), "methods, in namespace order"
    for node in declared:
        code = methods[node.name].__code__
        assert [arg.arg for arg in node.args.args] == list(code.co_varnames[:code.co_argcount]), node.name
        assert not (node.args.vararg or node.args.kwarg or node.args.kwonlyargs or node.args.posonlyargs)
        assert ast.unparse(node.returns) == "None", node.name
        # Written `...` as stubs write them: which parameters have one is what the stub tells.
        assert all(ast.unparse(default) == "..." for default in node.args.defaults), node.name
        assert len(node.args.defaults) == len(methods[node.name].__defaults__ or ()), node.name


@pytest.mark.parametrize("name", FORMS)
def test_attributes_are_those_a_construction_sets(oxb, frame, name):
    form = build(oxb, name, frame)
    declared = stub_attributes(name)
    assert set(declared) == set(vars(form))
    for attribute, annotation in declared.items():
        value = getattr(form, attribute)
        assert type(value) is eval(annotation, WX), f"{attribute} is a {type(value).__name__}, stub says {annotation}"
    if isinstance(form, wx.Frame):
        form.Destroy()


@pytest.fixture
def bindings(monkeypatch):
    """Records every Bind call made while the fixture is active: (window, binder name, handler name, id)."""
    made = []
    original = wx.EvtHandler.Bind

    def record(window, binder, handler, source=None, id=wx.ID_ANY, id2=wx.ID_ANY):
        made.append((window, BINDER_NAMES.get(builtins.id(binder), repr(binder)), handler.__name__, id))
        return original(window, binder, handler, source, id, id2)

    monkeypatch.setattr(wx.EvtHandler, "Bind", record)
    return made


def bound_hooks(form, made):
    """{handler name: (binder name, [source attribute names, 'self' for the form itself])} of a construction."""
    names = {id(value): attribute for attribute, value in vars(form).items()}
    item_ids = {value.GetId(): attribute for attribute, value in vars(form).items() if isinstance(value, wx.MenuItem)}
    hooks = {}
    for window, binder, handler, item_id in made:
        source = item_ids[item_id] if item_id != wx.ID_ANY else "self" if window is form else names[id(window)]
        previous, sources = hooks.setdefault(handler, (binder, []))
        assert previous == binder, f"{handler} bound with {previous} and {binder}"
        sources.append(source)
    return hooks


def documented_hooks(name):
    """The stub's docstrings: "BINDER from SOURCE[ and SOURCE][: remark]." per handler."""
    hooks = {}
    for node in stub_methods(name):
        doc = ast.get_docstring(node)
        if not doc:
            continue
        match = re.fullmatch(r"(wx\.[\w.]+) from (.+?)(?::.*)?\.", doc, re.S)
        assert match, f"{name}.{node.name}: {doc!r}"
        sources = ["self" if part.endswith(" itself") else part for part in match[2].split(" and ")]
        hooks[node.name] = (match[1], sources)
    return hooks


def documented_hook_table(name):
    """docs/hooks.md's table of one class: | `hook` | `BINDER` → `EventClass` | `source`, `source` |."""
    tables = re.search(r"^<!-- hook tables: begin -->\n(.*?)^<!-- hook tables: end -->", HOOKS_PAGE, re.M | re.S)
    assert tables, "docs/hooks.md has no hook tables between their marker lines"
    section = re.search(rf"^#### `{name}`\n(.*?)(?=^#|\Z)", tables[1], re.M | re.S)
    assert section, f"docs/hooks.md has no hook table for {name}"
    hooks = {}
    for line in section[1].splitlines():
        cells = [re.findall(r"`([^`]+)`", cell) for cell in line.strip().strip("|").split("|")]
        if len(cells) == 3 and cells[0]:
            (hook,), (binder, event), sources = cells
            hooks[hook] = (binder, event, sources)
    return hooks


@pytest.mark.parametrize("name", FORMS)
def test_hooks_are_typed_and_documented_as_the_constructor_binds_them(oxb, frame, bindings, name):
    form = build(oxb, name, frame)
    bound = bound_hooks(form, bindings)
    assert bound, "the constructor made no binding"
    documented = documented_hooks(name)
    assert documented == bound
    assert set(documented) == {node.name for node in stub_methods(name)} - {"__init__", "__del__"}

    methods = {node.name: node for node in stub_methods(name)}
    table = documented_hook_table(name)
    assert set(table) == set(bound), "docs/hooks.md's table lists other hooks than the constructor binds"
    for hook, (binder, sources) in bound.items():
        assert binder in DELIVERS, f"{hook}: no event class known for {binder}"
        self_arg, event = methods[hook].args.args
        assert event.arg == "event"
        assert eval(ast.unparse(event.annotation), WX) is DELIVERS[binder], f"{hook} is bound with {binder}"
        assert table[hook] == (binder, ast.unparse(event.annotation), sources), f"docs/hooks.md's row of {hook}"
    if isinstance(form, wx.Frame):
        form.Destroy()

