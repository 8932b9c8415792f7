"""The two sides of every comparison — the compiled module and the plain-Python forms — loaded, built and described alike."""
import importlib
import importlib.util
import os
import sys

FORMS = ("BigEventDashBoard", "ImagePanel", "Image", "ImagePanelAssist")
SIDES = ("module", "plain")
MODULE_NAME = {"module": "oxb_wxctrls", "plain": "plain_forms"}
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))


def load(side, path):
    """Imports one side from `path` (the build directory, or where plain_forms lives) and nowhere else."""
    sys.path.insert(0, path)
    try:
        mod = importlib.import_module(MODULE_NAME[side])
    finally:
        sys.path.remove(path)
    where = os.path.dirname(os.path.abspath(mod.__file__))
    if where != os.path.abspath(path):
        raise SystemExit(f"{MODULE_NAME[side]} came from {where}, not {path}")
    return mod


def load_copy(path):
    """A second, separate module object made from the plain forms in `path`."""
    spec = importlib.util.spec_from_file_location("plain_forms_copy", os.path.join(path, "plain_forms.py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def app_and_parent():
    """A wx.App and a shown frame to build the forms in, as an application has."""
    import wx
    app = wx.App(False)
    frame = wx.Frame(None, title="bench", pos=(0, 0), size=(900, 600))
    frame.Show()
    wx.Yield()
    return app, frame


def build_and_destroy(cls, parent):
    """One construction and its teardown. A top-level window is only deleted when wx next
    handles pending deletes, hence the Yield; panels get it too so both kinds leave no
    pending X events behind."""
    import wx
    form = cls(parent)
    form.Destroy()
    wx.Yield()


# --- what a form builds, to hold the baseline to the same widget trees ------

def _sizer(sizer):
    items = []
    for child in sizer.GetChildren():
        if child.IsWindow():
            what = ("window", child.GetWindow().GetName(), type(child.GetWindow()).__name__)
        elif child.IsSizer():
            what = _sizer(child.GetSizer())
        else:
            what = ("spacer",)
        items.append((what, child.GetProportion(), child.GetFlag(), child.GetBorder()))
    kind = type(sizer).__name__
    shape = sizer.GetOrientation() if hasattr(sizer, "GetOrientation") else None
    if hasattr(sizer, "GetCols"):
        shape = (sizer.GetCols(), sizer.GetFlexibleDirection(), sizer.GetNonFlexibleGrowMode(),
                 [sizer.IsColGrowable(i) for i in range(sizer.GetCols())])
    return (kind, shape, items)


def _menu(menu):
    return [(item.GetItemLabel(), item.GetKind(), _menu(item.GetSubMenu()) if item.GetSubMenu() else None)
            for item in menu.GetMenuItems()]


def _window(w):
    import wx
    own = [type(w).__mro__[1].__name__ if type(w).__module__ in MODULE_NAME.values() else type(w).__name__,
           w.GetLabel(), w.GetWindowStyleFlag(), tuple(w.GetMinSize()), tuple(w.GetSize()),
           tuple(w.GetForegroundColour()), tuple(w.GetBackgroundColour())]
    if isinstance(w, (wx.Choice, wx.ListBox)):
        own += [w.GetItems(), w.GetSelection()]
    if isinstance(w, (wx.CheckBox, wx.SpinCtrl, wx.SpinCtrlDouble, wx.TextCtrl)):
        own.append(w.GetValue())
    if isinstance(w, wx.grid.Grid):
        own += [w.GetNumberRows(), w.GetNumberCols(), [w.GetColSize(i) for i in range(w.GetNumberCols())],
                [w.GetColLabelValue(i) for i in range(w.GetNumberCols())], w.GetRowLabelSize(),
                w.IsEditable()]
    sizer = w.GetSizer()
    # A grid's own sub-windows are wx's, not the form's.
    children = [] if isinstance(w, wx.grid.Grid) else w.GetChildren()
    return (own, _sizer(sizer) if sizer else None, [_window(c) for c in children])


def describe(form):
    """The widget tree, sizer tree, menus and instance attributes of a built form, comparable across sides."""
    import wx
    attrs = []
    for name, value in vars(form).items():
        if isinstance(value, wx.Menu):
            attrs.append((name, "Menu", _menu(value)))
        elif isinstance(value, wx.MenuItem):
            attrs.append((name, "MenuItem", value.GetItemLabel()))
        else:
            attrs.append((name, type(value).__name__))
    return (_window(form), attrs)
