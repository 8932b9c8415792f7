"""The reference: the forms written as plain Python (tests/reference/plain_forms.py).

Both test suites compare the compiled module against it, and the benchmark times the module
against it. The form names and their order come from it, read without importing wx.
"""
import ast
import importlib.util
import os

REFERENCE_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "reference")
REFERENCE_FILE = os.path.join(REFERENCE_DIR, "plain_forms.py")
MODULE_NAME = "plain_forms"


def _classes():
    with open(REFERENCE_FILE, encoding="utf-8") as f:
        tree = ast.parse(f.read(), REFERENCE_FILE)
    return [node for node in tree.body if isinstance(node, ast.ClassDef)]


_CLASS_NODES = {node.name: node for node in _classes()}

# The forms, in the module's order, and those of them that are panels.
FORMS = tuple(_CLASS_NODES)
PANELS = tuple(name for name, node in _CLASS_NODES.items() if ast.unparse(node.bases[0]) == "wx.Panel")


def load(name=MODULE_NAME):
    """A fresh module object made from the reference, with whatever `wx` is importable now."""
    spec = importlib.util.spec_from_file_location(name, REFERENCE_FILE)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def constructor_statements(form):
    """The statements of a form's constructor body, as (first line, last line) in the reference file."""
    init = next(node for node in _CLASS_NODES[form].body
                if isinstance(node, ast.FunctionDef) and node.name == "__init__")
    return [(s.lineno, s.end_lineno) for s in init.body]


def hooks(form):
    """The methods of a form other than its constructor and finaliser, in namespace order."""
    return [node.name for node in _CLASS_NODES[form].body
            if isinstance(node, ast.FunctionDef) and node.name not in ("__init__", "__del__")]


def _init_body(form):
    return next(node for node in _CLASS_NODES[form].body
                if isinstance(node, ast.FunctionDef) and node.name == "__init__").body


def _self_attr(node):
    """`self.NAME` -> "NAME"; `self` -> "self"; anything else -> None."""
    if isinstance(node, ast.Name) and node.id == "self":
        return "self"
    if isinstance(node, ast.Attribute) and isinstance(node.value, ast.Name) and node.value.id == "self":
        return node.attr
    return None


def _dotted(node):
    """`wx.a.B` -> "a.B"."""
    parts = []
    while isinstance(node, ast.Attribute):
        parts.append(node.attr)
        node = node.value
    return ".".join(reversed(parts))


def _text(node):
    """`_(u"TEXT")` -> "TEXT"."""
    return node.args[0].value


def _calls(form):
    """(target, method, call node) for each statement of the constructor that calls a method on self or an attribute."""
    out = []
    for statement in _init_body(form):
        if isinstance(statement, ast.Expr) and isinstance(statement.value, ast.Call):
            func = statement.value.func
            if isinstance(func, ast.Attribute) and _self_attr(func.value):
                out.append((_self_attr(func.value), func.attr, statement.value))
    return out


def bindings(form):
    """Each binding of the constructor, in order: (window attribute or "self", binder name after `wx.`, hook,
    menu item attribute whose id it is bound to or None)."""
    out = []
    for target, method, call in _calls(form):
        if method == "Bind":
            ids = [kw.value.func.value for kw in call.keywords if kw.arg == "id"]
            out.append((target, _dotted(call.args[0]), _self_attr(call.args[1]), _self_attr(ids[0]) if ids else None))
    return out


def menu_items(form):
    """Each menu item the constructor makes: attribute -> (attribute of its menu, label)."""
    out = {}
    for statement in _init_body(form):
        if (isinstance(statement, ast.Assign) and isinstance(statement.value, ast.Call)
                and _dotted(statement.value.func) == "MenuItem"):
            args = statement.value.args
            out[_self_attr(statement.targets[0])] = (_self_attr(args[0]), _text(args[2]))
    return out


def menu_tree(form, menu):
    """A menu's entries in order: (submenu attribute, label, [its entries]), an item's attribute, or None for a separator."""
    out = []
    for target, method, call in _calls(form):
        if target != menu:
            continue
        if method == "AppendSubMenu":
            sub = _self_attr(call.args[0])
            out.append((sub, _text(call.args[1]), menu_tree(form, sub)))
        elif method == "Append":
            out.append(_self_attr(call.args[0]))
        elif method == "AppendSeparator":
            out.append(None)
    return out


def widgets(form):
    """Each widget the constructor stores, in order: (attribute, wx class name)."""
    out = []
    for statement in _init_body(form):
        if (isinstance(statement, ast.Assign) and isinstance(statement.value, ast.Call)
                and _self_attr(statement.targets[0])):
            out.append((_self_attr(statement.targets[0]), _dotted(statement.value.func)))
    return out


def registry():
    """Each form: (its wx base class, its constructor's parameters, the constructor's locals in the order they are
    first bound, its methods in namespace order)."""
    out = {}
    for name, node in _CLASS_NODES.items():
        init = next(n for n in node.body if isinstance(n, ast.FunctionDef) and n.name == "__init__")
        local_names = [s.targets[0].id for s in init.body
                       if isinstance(s, ast.Assign) and isinstance(s.targets[0], ast.Name)]
        out[name] = (_dotted(node.bases[0]), tuple(a.arg for a in init.args.args), tuple(dict.fromkeys(local_names)),
                     [n.name for n in node.body if isinstance(n, ast.FunctionDef)])
    return out


def _lets_the_event_go_on(method):
    """Whether a method's whole body is `event.Skip()`: an event hook, which a subclass overrides."""
    body = method.body
    return (len(body) == 1 and isinstance(body[0], ast.Expr) and isinstance(body[0].value, ast.Call)
            and ast.unparse(body[0].value) == f"{method.args.args[1].arg}.Skip()")


# Methods that are not event hooks: the constructor, the finaliser, and what opens a menu.
NOT_HOOKS = ("__init__", "__del__") + tuple(dict.fromkeys(
    n.name for node in _CLASS_NODES.values() for n in node.body
    if isinstance(n, ast.FunctionDef) and n.name not in ("__init__", "__del__") and not _lets_the_event_go_on(n)))


def class_node(form):
    """The class statement of a form, as `ast` gives it."""
    return _CLASS_NODES[form]


def base_init_keywords(form):
    """The keywords of the constructor's first statement, the base initialiser's call."""
    return [kw.arg for kw in _init_body(form)[0].value.keywords]


def body_length(form, method):
    """The number of statements in the body of one of a form's methods."""
    return len(next(n for n in _CLASS_NODES[form].body if isinstance(n, ast.FunctionDef) and n.name == method).body)


def default_events(form):
    """What evaluating the constructor's defaults does to wx, in order: ("read", NAME) for each name read from
    the module wx, ("call", "A.B") for each call of something read from it."""
    out = []

    def walk(node):
        if isinstance(node, ast.Call):
            walk(node.func)
            for part in [*node.args, *(kw.value for kw in node.keywords)]:
                walk(part)
            out.append(("call", _dotted(node.func)))
        elif isinstance(node, ast.Attribute):
            root = node
            while isinstance(root.value, ast.Attribute):
                root = root.value
            if isinstance(root.value, ast.Name) and root.value.id == "wx":
                out.append(("read", root.attr))
            else:
                walk(node.value)
        elif isinstance(node, (ast.UnaryOp, ast.BinOp)):
            for child in ast.iter_child_nodes(node):
                walk(child)
    init = next(n for n in _CLASS_NODES[form].body if isinstance(n, ast.FunctionDef) and n.name == "__init__")
    for default in init.args.defaults:
        walk(default)
    return out
