"""Writes the files that follow from the forms' reference (tests/reference/plain_forms.py).

    /usr/bin/python3 tools/derive.py           write every derived file that is out of date
    /usr/bin/python3 tools/derive.py --check   write nothing; name each derived file that is out of date and each
                                               label with no English text yet, and exit 1 if there is one

The reference is read with `ast` (no wx needed); the message template is extracted by gettext's own
xgettext, and po/en.po kept in step with it by msgmerge (Debian package gettext). What is derived:

- oxb_wxctrls-stubs/__init__.pyi: the classes, their attributes' wx types (from the constructor's
  statements), their methods, and each hook's event class (from its binder, through EVENT_CLASSES);
- po/oxb_wxctrls.pot and the entries of po/en.po (whose English texts are written by hand);
- docs/hooks.md, between its marker lines: one hook table per form;
- README.md, between its marker lines: the table of forms, each described by the comment line above its
  class statement;
- tests/standin/wx/names.py: what the recording stand-in wx offers;
- examples/forms.py: the forms, for the gallery.
"""
import ast
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from common import reference  # noqa: E402

COMMAND = "/usr/bin/python3 tools/derive.py"
WRITTEN_BY = f"Written by tools/derive.py from tests/reference/plain_forms.py: run `{COMMAND}`, do not edit."

# What wxPython hands a handler bound with each binder (from wxPython's own documentation).
EVENT_CLASSES = {
    "wx.EVT_BUTTON": "wx.CommandEvent", "wx.EVT_CHOICE": "wx.CommandEvent",
    "wx.EVT_CHECKBOX": "wx.CommandEvent", "wx.EVT_MENU": "wx.CommandEvent",
    "wx.EVT_RADIOBOX": "wx.CommandEvent", "wx.EVT_SLIDER": "wx.CommandEvent",
    "wx.EVT_TEXT": "wx.CommandEvent", "wx.EVT_LISTBOX": "wx.CommandEvent",
    "wx.EVT_LEFT_DOWN": "wx.MouseEvent", "wx.EVT_RIGHT_DOWN": "wx.MouseEvent",
    "wx.EVT_MOTION": "wx.MouseEvent", "wx.EVT_MOUSEWHEEL": "wx.MouseEvent",
    "wx.EVT_CLOSE": "wx.CloseEvent", "wx.EVT_SPINCTRL": "wx.SpinEvent",
    "wx.grid.EVT_GRID_CELL_LEFT_DCLICK": "wx.grid.GridEvent",
}

# The types of a constructor's parameters, by name; a top-level window's parent may be None.
PARAMETER_TYPES = {"parent": "wx.Window", "id": "int", "pos": "wx.Point | tuple[int, int]",
                   "size": "wx.Size | tuple[int, int]", "style": "int", "name": "str", "title": "str"}
TOP_LEVEL_BASES = ("wx.Frame", "wx.Dialog")

# Widgets a user acts on: one without a binding is named under its form's hook table.
INPUT_WIDGETS = ("Button", "Choice", "CheckBox", "ListBox", "RadioBox", "Slider", "SpinCtrl", "SpinCtrlDouble",
                 "ComboBox", "ToggleButton")

STUB = "oxb_wxctrls-stubs/__init__.pyi"
TEMPLATE = "po/oxb_wxctrls.pot"
CATALOG = "po/en.po"
HOOKS_DOC = "docs/hooks.md"
STANDIN_NAMES = "tests/standin/wx/names.py"
GALLERY_FORMS = "examples/forms.py"
README = "README.md"
HOOKS_BEGIN, HOOKS_END = "<!-- hook tables: begin -->", "<!-- hook tables: end -->"
FORMS_BEGIN, FORMS_END = "<!-- forms: begin -->", "<!-- forms: end -->"


class Form:
    """One class statement of the reference, read for what the derived files say of it."""

    def __init__(self, node):
        self.name, self.node = node.name, node
        self.base = ast.unparse(node.bases[0])
        self.methods = [n for n in node.body if isinstance(n, ast.FunctionDef)]
        self.init = next(m for m in self.methods if m.name == "__init__")
        self.widgets = reference.widgets(self.name)  # (attribute, class after `wx.`), in store order
        self.bindings = reference.bindings(self.name)
        self.kind = "frame" if self.base in TOP_LEVEL_BASES else "panel"

    def hooks(self):
        """{handler: (binder, [sources])} in binding order; a source is an attribute or "self"."""
        out = {}
        for window, binder, hook, item in self.bindings:
            sources = out.setdefault(hook, ("wx." + binder, []))[1]
            sources.append(item or window)
        return out

    def own_body(self, method):
        """The source of a handler whose body is not only `event.Skip()`, else None."""
        if method.name in ("__init__", "__del__") or method.name not in reference.NOT_HOOKS:
            return None
        return "; ".join(ast.unparse(s) for s in method.body)


def forms():
    return [Form(reference.class_node(name)) for name in reference.FORMS]


def dotted(cls):
    return "wx." + cls


# --- the stub --------------------------------------------------------------------------------------

def stub_signature(form, method):
    params = []
    args = method.args.args
    first_default = len(args) - len(method.args.defaults)
    for i, arg in enumerate(args):
        if i == 0:
            params.append(arg.arg)
            continue
        if method.name == "__init__":
            if arg.arg not in PARAMETER_TYPES:
                sys.exit(f"derive: no type for the parameter {arg.arg!r} of {form.name}: add it to PARAMETER_TYPES "
                         "in tools/derive.py")
            annotation = PARAMETER_TYPES[arg.arg]
            if arg.arg == "parent" and form.kind == "frame":
                annotation += " | None"
        else:
            binder = form.hooks()[method.name][0]
            if binder not in EVENT_CLASSES:
                sys.exit(f"derive: no event class for {binder}: add it to EVENT_CLASSES in tools/derive.py")
            annotation = EVENT_CLASSES[binder]
        params.append(f"{arg.arg}: {annotation}" + (" = ..." if i >= first_default else ""))
    head = f"    def {method.name}("
    lines, line = [], head
    for k, param in enumerate(params):
        piece = param + (", " if k < len(params) - 1 else ") -> None:")
        if len(line) + len(piece.rstrip()) > 110 and line.strip() != head.strip():
            lines.append(line.rstrip())
            line = " " * len(head)
        line += piece
    return "\n".join(lines + [line])


def source_words(form, sources):
    itself = f"the {form.kind} itself"
    return " and ".join(itself if s == "self" else s for s in sources)


def stub_text():
    all_forms = forms()
    annotations = [dotted(cls) for f in all_forms for _, cls in f.widgets]
    annotations += [EVENT_CLASSES.get(b, "") for f in all_forms for b, _ in f.hooks().values()]
    submodules = sorted({a.split(".")[1] for a in annotations if a.count(".") > 1})
    out = ['"""Type stub of oxb_wxctrls: wxPython form classes to subclass, whose hooks receive the events bound in',
           'their constructors.', "", WRITTEN_BY, '"""',
           "import gettext as gettext", "from typing import Callable", "", "import wx as wx"]
    out += [f"import wx.{m}" for m in submodules]
    out += ["", "# Every label goes through this when its widget is made: rebind it before constructing a form to "
                "translate it.", "_: Callable[[str], str]"]
    for form in all_forms:
        out += ["", f"class {form.name}({form.base}):"]
        submenus = set(_appended(form, "AppendSubMenu"))
        for attr, cls in form.widgets:
            if cls == "Menu" and attr not in submenus:
                out.append(f"    # The menu {attr}, its submenus and its items.")
            out.append(f"    {attr}: {dotted(cls)}")
        hooks = form.hooks()
        for method in form.methods:
            sig = stub_signature(form, method)
            if method.name not in hooks:
                out.append(sig + " ...")
                continue
            binder, sources = hooks[method.name]
            doc = f"{binder} from {source_words(form, sources)}"
            body = form.own_body(method)
            if body:
                doc += f": runs `{body}` and does not skip the event"
            out += [sig, f'        """{doc}."""']
    return "\n".join(out) + "\n"


def _appended(form, method):
    """The attributes the constructor hands to `method` of a menu (AppendSubMenu: its submenus)."""
    return [ast.unparse(s.value.args[0]).removeprefix("self.") for s in form.init.body
            if isinstance(s, ast.Expr) and isinstance(s.value, ast.Call)
            and isinstance(s.value.func, ast.Attribute) and s.value.func.attr == method]


# --- the hook tables ---------------------------------------------------------------------------------

def hook_tables():
    out = []
    for form in forms():
        out += [f"#### `{form.name}`", ""]
        hooks = form.hooks()
        labels = {attr: label for attr, label in _labels(form)}
        kinds = dict(form.widgets)
        if any(item for _, _, _, item in form.bindings):
            out += [f"The menu hooks are bound on the {form.kind} with the id of their item (`wx.EVT_MENU`, "
                    "`id=item.GetId()`)."]
        for method in form.methods:
            body = form.own_body(method)
            if body and method.name in hooks:
                out += [f"`{method.name}` is no plain hook: it runs `{body}` and does not skip the event."]
        bound = {window for window, _, _, _ in form.bindings}
        unbound = [attr for attr, cls in form.widgets if cls in INPUT_WIDGETS and attr not in bound]
        if unbound:
            names = ", ".join(f"`{a}`" for a in unbound[:-1]) + (" and " if len(unbound) > 1 else "")
            verb = "have" if len(unbound) > 1 else "has"
            out += [f"{names}`{unbound[-1]}` {verb} no hook: bind {'them' if len(unbound) > 1 else 'it'} yourself."]
        if out[-1] != "":
            out.append("")
        out += ["| hook | event | source widget |", "|---|---|---|"]
        for hook, (binder, sources) in hooks.items():
            cells = []
            for source in sources:
                cell = f"`{source}`"
                if source.startswith("m_") and source in labels:
                    cell += f' (the "{labels[source]}" {kinds[source].lower()})'
                cells.append(cell)
            out.append(f"| `{hook}` | `{binder}` → `{EVENT_CLASSES.get(binder, '?')}` | {', '.join(cells)} |")
        out.append("")
    return "\n".join(out)


def _labels(form):
    """(attribute, label) of each widget whose constructor passes a text through `_`."""
    for s in form.init.body:
        if isinstance(s, ast.Assign) and isinstance(s.value, ast.Call):
            target = ast.unparse(s.targets[0])
            texts = [a.args[0].value for a in s.value.args if isinstance(a, ast.Call) and ast.unparse(a.func) == "_"]
            if target.startswith("self.") and texts:
                yield target.removeprefix("self."), texts[0]


def between_markers(path, begin, end, text):
    """The file at `path` with `text` between its marker lines `begin` and `end`."""
    current = read(path)
    if begin not in current or end not in current:
        sys.exit(f"derive: {path} has lost its marker lines {begin} and {end}")
    head, rest = current.split(begin, 1)
    _, tail = rest.split(end, 1)
    return f"{head}{begin}\n<!-- {WRITTEN_BY} -->\n\n{text}{end}{tail}"


def form_table():
    lines = ["| class | base | what it shows |", "|---|---|---|"]
    source = read(os.path.relpath(reference.REFERENCE_FILE, ROOT)).splitlines()
    for form in forms():
        above = source[form.node.lineno - 2]
        if not above.startswith("# "):
            sys.exit(f"derive: write what {form.name} shows as a comment line right above its class statement in "
                     "tests/reference/plain_forms.py (the README's table of forms says it)")
        lines.append(f"| `{form.name}` | `{form.base}` | {above[2:]} |")
    return "\n".join(lines) + "\n\n"


# --- the message template and the catalog -----------------------------------------------------------

def gettext_tool(*args):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    run = subprocess.run(args, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        sys.exit(f"derive: {' '.join(args)} failed:\n{run.stderr}")
    return run.stdout


def template_text():
    """xgettext's template of the reference's `_()` texts, without its creation date (which changes each run)."""
    text = gettext_tool("xgettext", "--language=Python", "--from-code=UTF-8", "--no-location",
                        "--package-name=oxb_wxctrls", "--msgid-bugs-address=", "-o", "-", reference.REFERENCE_FILE)
    return "".join(line for line in text.splitlines(keepends=True) if not line.startswith('"POT-Creation-Date:'))


def catalog_text(template):
    """po/en.po merged with the template: every label an entry (a new one with no English yet), none other."""
    with tempfile.TemporaryDirectory() as tmp:
        pot = os.path.join(tmp, "t.pot")
        with open(pot, "w", encoding="utf-8") as f:
            f.write(template)
        merged = gettext_tool("msgmerge", "--quiet", "--no-location", "--no-fuzzy-matching", "-o", "-",
                              os.path.join(ROOT, CATALOG), pot)
        path = os.path.join(tmp, "merged.po")
        with open(path, "w", encoding="utf-8") as f:
            f.write(merged)
        return gettext_tool("msgattrib", "--no-obsolete", "-o", "-", path)


# --- the stand-in's names and the gallery's list ------------------------------------------------------

def wx_names():
    """What the reference uses of wx: classes with the methods called on their objects, classes with static
    methods, constants and event binders, each by its name after `wx.`."""
    classes, static, constants, binders = {}, {}, set(), set()

    def wx_path(node):
        text = ast.unparse(node)
        return text[3:] if text.startswith("wx.") else None

    for form in forms():
        kinds = {"self": wx_path(form.node.bases[0])}  # receiver -> the class of what it holds
        classes.setdefault(kinds["self"], set())
        named = {id(base) for base in form.node.bases}  # nodes that name a class or a method, not a value
        for node in ast.walk(form.node):
            if isinstance(node, ast.Assign) and isinstance(node.value, ast.Call) and wx_path(node.value.func):
                kinds[ast.unparse(node.targets[0]).removeprefix("self.")] = wx_path(node.value.func)
            if isinstance(node, ast.Attribute):
                named.add(id(node.value))
        for node in ast.walk(form.node):
            if not (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute)):
                continue
            named.add(id(node.func))
            receiver, method = node.func.value, node.func.attr
            path = wx_path(receiver)
            if ast.unparse(receiver) == "wx":
                classes.setdefault(method, set())
            elif path is None:
                if ast.unparse(receiver).removeprefix("self.") in kinds:
                    classes[kinds[ast.unparse(receiver).removeprefix("self.")]].add(method)
            elif method == "__init__":
                classes.setdefault(path, set())
            elif path.split(".")[-1][:1].isupper():
                static.setdefault(path, set()).add(method)
            else:  # wx.MODULE.Class(...)
                classes.setdefault(f"{path}.{method}", set())
        for node in ast.walk(form.node):
            path = isinstance(node, ast.Attribute) and id(node) not in named and wx_path(node)
            if path:
                (binders if path.split(".")[-1].startswith("EVT_") else constants).add(path)
    return ({c: sorted(m) for c, m in sorted(classes.items())}, {c: sorted(m) for c, m in sorted(static.items())},
            sorted(constants), sorted(binders))


def standin_names_text():
    classes, static, constants, binders = wx_names()
    lines = ['"""What the recording stand-in wx offers: the names the forms\' reference uses.', "", WRITTEN_BY, '"""',
             "# wx class (its name after `wx.`) -> the methods called on its objects.", "CLASSES = {"]
    lines += [f"    {c!r}: {m!r}," for c, m in classes.items()]
    lines += ["}", "# wx class -> the static methods called on it.", "STATIC = {"]
    lines += [f"    {c!r}: {m!r}," for c, m in static.items()]
    lines += ["}", f"CONSTANTS = {constants!r}", f"BINDERS = {binders!r}"]
    return "\n".join(_wrapped(line) for line in lines) + "\n"


def _wrapped(line, width=110):
    """A list literal broken into lines no wider than `width`."""
    if len(line) <= width or "[" not in line:
        return line
    head, items = line[:line.index("[") + 1], line[line.index("[") + 1:line.rindex("]")].split(", ")
    tail, indent = line[line.rindex("]"):], " " * (len(head) - len(head.lstrip()) + 4)
    rows, row = [], indent
    for item in items:
        if len(row) + len(item) + 2 > width and row.strip():
            rows.append(row.rstrip())
            row = indent
        row += item + ", "
    rows.append(row.rstrip())
    return head + "\n" + "\n".join(rows) + "\n" + " " * (len(head) - len(head.lstrip())) + tail


def gallery_forms_text():
    lines = ['"""The forms of oxb_wxctrls, in the module\'s order, each with its wx base class.', "", WRITTEN_BY, '"""',
             "FORMS = {"]
    lines += [f"    {f.name!r}: {f.base.removeprefix('wx.')!r}," for f in forms()]
    return "\n".join(lines + ["}"]) + "\n"


# --- all of them ----------------------------------------------------------------------------------------

def read(path):
    try:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def derived():
    """{path: what it should hold}, in the order they are written."""
    template = template_text()
    return {
        STUB: stub_text(),
        TEMPLATE: template,
        CATALOG: catalog_text(template),
        HOOKS_DOC: between_markers(HOOKS_DOC, HOOKS_BEGIN, HOOKS_END, hook_tables()),
        README: between_markers(README, FORMS_BEGIN, FORMS_END, form_table()),
        STANDIN_NAMES: standin_names_text(),
        GALLERY_FORMS: gallery_forms_text(),
    }


def main(argv):
    if argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__)
    check = argv[1:] == ["--check"]
    texts = derived()
    out_of_date = [path for path, text in texts.items() if read(path) != text]
    for path in out_of_date:
        if not check:
            with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
                f.write(texts[path])
        print(f"{path}: {'out of date' if check else 'written'}")
    untranslated = re.findall(r'^msgid "(.+)"\nmsgstr ""$', texts[CATALOG], re.M)
    for msgid in untranslated:
        print(f"{CATALOG}: no English text yet for {msgid!r}")
    return 1 if check and (out_of_date or untranslated) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
