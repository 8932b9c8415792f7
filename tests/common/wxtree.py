"""What a form built in real wxPython shows, as plain data that compares equal across two builds.

`form_tree` gives the window tree (class, label, style, sizes, colours, values, choices, grid
settings), the sizer trees (kind, orientation or grid shape, item order, proportion, flags,
border), the menus and the instance attributes; `BindRecorder` notes which event each Bind call
sends on which window to which hook. The benchmark holds its plain-Python baseline to the same
trees, and the real-wx suite holds the module to the reference with them.
"""
import contextlib


def wx_class(obj):
    """The nearest wxPython class of an object: a form's base class, or the widget's own class."""
    return next(c for c in type(obj).__mro__ if c.__module__.startswith("wx.")).__name__


def sizer_tree(sizer, names=None):
    """Kind, shape (orientation, or columns, flexible direction, grow mode, growable columns) and items of a sizer.

    A window item is (class, name, attribute) where `names` (id -> attribute) knows it.
    """
    names = names or {}
    items = []
    for child in sizer.GetChildren():
        if child.IsWindow():
            window = child.GetWindow()
            what = ("window", window.GetName(), wx_class(window), names.get(id(window)))
        elif child.IsSizer():
            what = sizer_tree(child.GetSizer(), names)
        else:
            what = ("spacer", tuple(child.GetSpacer()))
        items.append((what, child.GetProportion(), child.GetFlag(), child.GetBorder()))
    shape = sizer.GetOrientation() if hasattr(sizer, "GetOrientation") else None
    if hasattr(sizer, "GetCols"):
        rows = -(-len(items) // sizer.GetCols())
        shape = (sizer.GetCols(), sizer.GetRows(), sizer.GetVGap(), sizer.GetHGap(), sizer.GetFlexibleDirection(),
                 sizer.GetNonFlexibleGrowMode(), [sizer.IsColGrowable(i) for i in range(sizer.GetCols())],
                 [sizer.IsRowGrowable(i) for i in range(rows)])
    return (type(sizer).__name__, shape, items)


def menu_tree(menu):
    """A menu's title and entries: label, kind, help, accelerator, bitmap, state and its submenu's entries."""
    return (menu.GetTitle(), menu.IsAttached(),
            [(item.GetItemLabel(), item.GetKind(), item.GetHelp(), item.IsSeparator(), item.IsCheckable(),
              item.GetAccel() is None, item.GetBitmap().IsOk(), item.IsEnabled(),
              menu_tree(item.GetSubMenu()) if item.GetSubMenu() else None)
             for item in menu.GetMenuItems()])


# State a widget reports through getters without arguments, where its class has them.
STATE_GETTERS = ("GetSelection", "GetValue", "IsEditable", "GetMin", "GetMax", "GetDigits", "GetIncrement",
                 "GetRange", "GetMajorDimension")


def _own(w):
    import wx.grid
    own = [wx_class(w), w.GetName(), w.GetLabel(), w.GetWindowStyleFlag(), tuple(w.GetMinSize()),
           tuple(w.GetMaxSize()), tuple(w.GetForegroundColour()), tuple(w.GetBackgroundColour())]
    if hasattr(w, "GetCount") and hasattr(w, "GetString"):  # the items of a choice, list or radio box
        own.append([w.GetString(i) for i in range(w.GetCount())])
    for getter in STATE_GETTERS:
        if hasattr(w, getter):
            try:
                own.append((getter, getattr(w, getter)()))
            except TypeError:  # one that takes arguments (a text's GetRange(from, to)) reports no state
                pass
    if isinstance(w, wx.grid.Grid):
        cols = range(w.GetNumberCols())
        own += [w.GetNumberRows(), w.GetNumberCols(), [w.GetColSize(i) for i in cols],
                [w.GetColLabelValue(i) for i in cols], w.GetColLabelAlignment(), w.GetRowLabelSize(),
                w.GetRowLabelAlignment(), w.GetDefaultCellAlignment(), w.GridLinesEnabled(),
                w.CanDragGridSize(), w.CanDragColMove(), [w.CanDragColSize(i) for i in cols], w.CanDragRowSize(0)]
    return own


def window_tree(w, names=None, geometry=False):
    """A window (the attribute that holds it, then what it shows), its sizer and its child windows, recursively;
    with geometry, each window's rectangle too."""
    import wx.grid
    names = names or {}
    own = _own(w)
    if geometry:
        own.append(tuple(w.GetRect()))
    sizer = w.GetSizer()
    # A grid's own sub-windows are wx's, not the form's.
    children = [] if isinstance(w, wx.grid.Grid) else w.GetChildren()
    return (names.get(id(w)), own, sizer_tree(sizer, names) if sizer else None,
            [window_tree(c, names, geometry) for c in children])


def attribute_names(form):
    """id -> instance attribute, for everything the form keeps."""
    return {id(value): name for name, value in vars(form).items()}


def form_tree(form, geometry=False):
    """The widget tree, sizer tree, menus and instance attributes of a built form, comparable across two builds."""
    import wx
    names = attribute_names(form)
    attrs = []
    for name, value in vars(form).items():
        if isinstance(value, wx.Menu):
            attrs.append((name, "Menu", menu_tree(value)))
        elif isinstance(value, wx.MenuItem):
            attrs.append((name, "MenuItem", value.GetItemLabel(), value.GetMenu() and names.get(id(value.GetMenu()))))
        else:
            attrs.append((name, type(value).__name__))
    return (window_tree(form, names, geometry), attrs)


class BindRecorder:
    """Notes every wx.EvtHandler.Bind call made while it is active: window, event type, handler, other arguments.

    `bindings(form)` names the windows and menu items by the form's attributes ("self" for the
    form), and each handler by its name and whether it is a method bound to the form.
    """

    def __init__(self):
        self.calls = []

    @contextlib.contextmanager
    def active(self):
        import wx
        bind = wx.EvtHandler.Bind

        def recording(window, event, handler, *args, **kw):
            self.calls.append((window, event, handler, args, kw))
            return bind(window, event, handler, *args, **kw)

        wx.EvtHandler.Bind = recording
        try:
            yield self
        finally:
            wx.EvtHandler.Bind = bind

    def clear(self):
        self.calls.clear()

    def bindings(self, form):
        names = attribute_names(form)
        names[id(form)] = "self"
        ids = {value.GetId(): name for name, value in vars(form).items() if hasattr(value, "GetItemLabel")}

        def name_of(obj):
            return names.get(id(obj), f"<{type(obj).__name__} {getattr(obj, 'GetName', lambda: '')()}>")

        out = []
        for window, event, handler, args, kw in self.calls:
            bound_to_form = getattr(handler, "__self__", None) is form
            out.append((name_of(window), event.typeId, getattr(handler, "__name__", repr(handler)), bound_to_form,
                        tuple(args), {k: ids.get(v, v) if k in ("id", "id2") else v for k, v in kw.items()}))
        return out


def describe_build(build, recorder, geometry=False):
    """Build a form with build() while `recorder` notes its bindings; its trees and bindings, and the form."""
    recorder.clear()
    with recorder.active():
        form = build()
    return (form_tree(form, geometry), recorder.bindings(form)), form


# What the first items of a window's own description are.
OWN_FIELDS = ["class", "name", "label", "style", "min size", "max size", "foreground", "background"]


def first_difference(got, want):
    """Where the module's description (from describe_build) first differs from the reference's, or None: windows
    named by the attribute that holds them (or their wx name) and their level in the tree, every value labelled
    with the side it comes from."""
    (got_tree, got_attrs), got_bindings = got
    (want_tree, want_attrs), want_bindings = want
    return (_window_difference(got_tree, want_tree, 0) or _difference(got_attrs, want_attrs, "attributes")
            or _difference(got_bindings, want_bindings, "bindings"))


def _window_name(node):
    attr, own = node[0], node[1]
    return f"{attr or repr(own[1])} (a {own[0]})"


def _window_difference(got, want, level):
    where = f"{'self' if level == 0 else _window_name(want)} at level {level}"
    (got_attr, got_own, got_sizer, got_children), (want_attr, want_own, want_sizer, want_children) = got, want
    if got_attr != want_attr:
        return f"{where}: held by module {got_attr!r}, reference {want_attr!r}"
    for i, (x, y) in enumerate(zip(got_own, want_own)):
        if x != y:
            field = OWN_FIELDS[i] if i < len(OWN_FIELDS) else f"detail {i}"
            return f"{where}: {field}: module {x!r}, reference {y!r}"
    found = _sizer_difference(got_sizer, want_sizer, f"{where}: its sizer")
    if found:
        return found
    if len(got_children) != len(want_children):
        return (f"{where}: module has children {[_window_name(c) for c in got_children]}, "
                f"reference {[_window_name(c) for c in want_children]}")
    for x, y in zip(got_children, want_children):
        found = _window_difference(x, y, level + 1)
        if found:
            return found
    return None


ITEM_FIELDS = ["proportion", "flag", "border"]


def _sizer_difference(got, want, path):
    """A sizer tree's first difference: its kind and shape, then each item, named by the window it holds (a
    window's attribute or wx name) or by its place, then its proportion, flag and border."""
    if got is None or want is None or got[:2] != want[:2]:
        return _difference(got and got[:2], want and want[:2], path)
    (_, _, got_items), (kind, _, want_items) = got, want
    path = f"{path} ({kind})"
    if len(got_items) != len(want_items):
        return _difference(got_items, want_items, path)
    for i, ((got_what, *got_fields), (want_what, *want_fields)) in enumerate(zip(got_items, want_items)):
        window = want_what[0] == "window"
        where = f"{path} > {want_what[3] or want_what[1] if window else f'item {i}'}"
        nested = not window and want_what[0] != "spacer" and got_what[0] == want_what[0]
        found = (_sizer_difference if nested else _difference)(got_what, want_what, where)
        for field, x, y in zip(ITEM_FIELDS, got_fields, want_fields):
            found = found or (None if x == y else f"{where}: {field}: module {x!r}, reference {y!r}")
        if found:
            return found
    return None


def _difference(got, want, path):
    if type(got) is not type(want) or not isinstance(got, (list, tuple)):
        return None if got == want else f"{path}: module {got!r}, reference {want!r}"
    if len(got) != len(want):
        return f"{path}: module has {len(got)} entries, reference {len(want)}: module {got!r}, reference {want!r}"
    for i, (x, y) in enumerate(zip(got, want)):
        found = _difference(x, y, f"{path}[{i}]")
        if found:
            return found
    return None
