"""Image construction, its context menu and ImageOnContextMenu on the recording stand-in."""
import pytest
import wx

import oxb_wxctrls
from frameutil import (DEFAULT_SIZE, DSIZE, POS, SELF, STANDIN, A, Body, H, L, New, Result, Size, T,
                       body_labels, describe, entries, entry_globals, frames, mark,
                       overriding_class)

I = oxb_wxctrls.Image
NAME = "oxb_wxctrls.Image.__init__"
FIRST_LINE = I.__init__.__code__.co_firstlineno
SIZE_DEFAULT = I.__init__.__defaults__[2]
OPENER = vars(I)["ImageOnContextMenu"]

ID, TAB, EMPTY = "wx.ID_ANY", "wx.TAB_TRAVERSAL", ""
ALL_CV = "wx.ALL|ALIGN_CENTER_VERTICAL"
FIELD = "wx.TE_CENTER|TE_READONLY"
WRAP = [("Wrap", -1)]

# The information strip, in creation order: attribute, class, label or value, size, style, then.
STRIP = [
    ("m_staticText1", "StaticText", T("X"), DSIZE, 0, WRAP),
    ("ui_x", "TextCtrl", EMPTY, Size(40, -1), FIELD, []),
    ("m_staticText2", "StaticText", T("Y"), DSIZE, 0, WRAP),
    ("ui_y", "TextCtrl", EMPTY, Size(40, -1), FIELD, []),
    ("m_staticText4", "StaticText", T("宽"), DSIZE, 0, WRAP),
    ("ui_width", "TextCtrl", EMPTY, Size(40, -1), FIELD, []),
    ("m_staticText5", "StaticText", T("高"), DSIZE, 0, WRAP),
    ("ui_height", "TextCtrl", EMPTY, Size(40, -1), FIELD, []),
    ("m_staticText3", "StaticText", T("RGB"), DSIZE, 0, WRAP),
    ("ui_rgb", "TextCtrl", EMPTY, Size(90, -1), FIELD, []),
]

# The menu tree under ui_poup_menu, top to bottom: a submenu (attribute, label, its items),
# a separator, or an item of the popup menu itself (attribute, label).
SEPARATOR = None
MENU_TREE = [
    ("ui_zoom", "图像缩放", [("ui_zoom_fit_page", "适合页面"), ("ui_zoom_fit_width", "适合宽度"),
                         ("ui_zoom_fit_height", "适合高度"), ("ui_zoom_none", "100%")]),
    ("ui_rotation", "图像旋转", [("ui_rotation_none", "0°"), ("ui_rotation_cw90", "顺时针90°"),
                             ("ui_rotation_180", "180°"), ("ui_rotation_ccw90", "逆时针90°")]),
    SEPARATOR,
    ("ui_load_image", "加载图片"),
    ("ui_save", "保存当前选择/显示", [("ui_save_current_view", "彩色"), ("ui_save_grayscale", "灰度")]),
    SEPARATOR,
    ("ui_middle_lines", "中线", [("ui_middle_lines_show", "显示"), ("ui_middle_lines_hide", "隐藏")]),
    ("ui_following_lines", "跟随线", [("ui_following_lines_show", "显示"), ("ui_following_lines_hide", "隐藏")]),
]

# Window, binder, handler, in binding order.
MOUSE_BINDINGS = [
    ("ui_image", "wx.EVT_LEFT_DOWN", "on_start_dragging"),
    ("ui_image", "wx.EVT_MOTION", "on_mouse_motion"),
    ("ui_image", "wx.EVT_MOUSEWHEEL", "on_mouse_wheel"),
    ("ui_image", "wx.EVT_RIGHT_DOWN", "on_mouse_right_down"),
    ("ui_scroll_bar_vertical", "wx.EVT_MOUSEWHEEL", "on_mouse_wheel_scroll"),
    ("ui_scroll_bar_horizontal", "wx.EVT_MOUSEWHEEL", "on_mouse_wheel_scroll"),
]

# Menu hook, item, in binding order; each is bound on the panel with the item's id.
MENU_BINDINGS = [
    ("on_zoom_fit_page", "ui_zoom_fit_page"),
    ("on_zoom_fit_width", "ui_zoom_fit_width"),
    ("on_zoom_fit_height", "ui_zoom_fit_height"),
    ("on_zoom_none", "ui_zoom_none"),
    ("on_rotation_none", "ui_rotation_none"),
    ("on_rotation_cw90", "ui_rotation_cw90"),
    ("on_rotation_180", "ui_rotation_180"),
    ("on_rotation_ccw90", "ui_rotation_ccw90"),
    ("on_load_image", "ui_load_image"),
    ("on_save_current_view", "ui_save_current_view"),
    ("on_save_grayscale", "ui_save_grayscale"),
    ("on_show_middle_lines", "ui_middle_lines_show"),
    ("on_hide_middle_lines", "ui_middle_lines_hide"),
    ("on_show_following_lines", "ui_following_lines_show"),
    ("on_hide_following_lines", "ui_following_lines_hide"),
]
HANDLERS = ["ImageOnContextMenu"] + [hook for _, _, hook in MOUSE_BINDINGS] + [hook for hook, _ in MENU_BINDINGS]


def item(b, menu, attr, label):
    """`self.ATTR = wx.MenuItem(MENU, wx.ID_ANY, _(LABEL), wx.EmptyString, wx.ITEM_NORMAL)`, then append it."""
    b.attr(attr, New("MenuItem", A(menu), ID, T(label), EMPTY, "wx.ITEM_NORMAL"))
    b.call(A(menu), "Append", A(attr))


def body(owner="Image", tr=mark):
    b = Body(owner, tr)
    b.base("Panel", id=ID, pos=POS, size=DEFAULT_SIZE, style=TAB, name=EMPTY)
    b.local("bSizer1", New("BoxSizer", "wx.VERTICAL"))
    b.attr("ui_panel_info", New("Panel", SELF, ID, POS, DSIZE, TAB))
    b.local("ui_sizer_assist", New("BoxSizer", "wx.HORIZONTAL"))
    strip = A("ui_panel_info")
    for attr, cls, label, size, style, then in STRIP:
        b.widget("ui_sizer_assist", attr, cls, (strip, ID, label, POS, size, style), then, (0, ALL_CV, 2))
    b.call(strip, "SetSizer", L("ui_sizer_assist"))
    b.call(strip, "Layout")
    b.call(L("ui_sizer_assist"), "Fit", strip)
    b.call(L("bSizer1"), "Add", strip, 0, "wx.ALL", 5)
    b.local("bSizer2", New("BoxSizer", "wx.HORIZONTAL"))
    b.widget("bSizer2", "ui_image", "Panel", (SELF, ID, POS, DSIZE, TAB), (), (1, "wx.EXPAND|ALL", 0))
    b.widget("bSizer2", "ui_scroll_bar_vertical", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_VERTICAL"), (),
             (0, "wx.ALL|EXPAND", 0))
    b.call(L("bSizer1"), "Add", L("bSizer2"), 1, "wx.EXPAND", 5)
    b.widget("bSizer1", "ui_scroll_bar_horizontal", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_HORIZONTAL"), (),
             (0, "wx.ALL|EXPAND", 0))
    b.call(SELF, "SetSizer", L("bSizer1"))
    b.call(SELF, "Layout")
    b.call(L("bSizer1"), "Fit", SELF)
    b.attr("ui_poup_menu", New("Menu"))
    for entry in MENU_TREE:
        if entry is SEPARATOR:
            b.call(A("ui_poup_menu"), "AppendSeparator")
        elif len(entry) == 2:
            item(b, "ui_poup_menu", *entry)
        else:
            submenu, label, items = entry
            b.attr(submenu, New("Menu"))
            for attr, text in items:
                item(b, submenu, attr, text)
            b.call(A("ui_poup_menu"), "AppendSubMenu", A(submenu), T(label))
    b.call(SELF, "Bind", "wx.EVT_RIGHT_DOWN", H("ImageOnContextMenu"))
    for window, binder, handler in MOUSE_BINDINGS:
        b.call(A(window), "Bind", binder, H(handler))
    for hook, attr in MENU_BINDINGS:
        b.call(SELF, "Bind", "wx.EVT_MENU", H(hook), id=Result("GetId", A(attr)))
    return b


BODY = body()
RECORDS = BODY.records()
STORED = BODY.stored()


def labels(form, parent, calls):
    return body_labels(form, parent, calls, SIZE_DEFAULT)


def test_body_has_one_line_per_statement():
    assert len(STORED) == 35
    assert I.__del__.__code__.co_firstlineno == FIRST_LINE + len(BODY.statements) + 1


def test_menu_bindings_carry_the_id_each_item_returned_just_before(parent, calls):
    form = I(parent)
    menu_binds = [n for n, c in enumerate(calls) if c.func == "Bind" and c.kwargs]
    assert len(menu_binds) == len(MENU_BINDINGS)
    for n, (_, attr) in zip(menu_binds, MENU_BINDINGS):
        get_id = calls[n - 1]
        assert (get_id.func, get_id.target, get_id.args) == ("GetId", vars(form)[attr], ())
        assert list(calls[n].kwargs) == ["id"] and calls[n].kwargs["id"] is get_id.result
    assert len({calls[n].kwargs["id"] for n in menu_binds}) == len(MENU_BINDINGS)


@pytest.mark.parametrize("kind", ["base hooks", "subclass overrides"])
def test_each_handler_is_bound_as_a_method_of_the_instance(kind, parent, calls, marked):
    cls = I if kind == "base hooks" else overriding_class(I, HANDLERS)
    form = cls(parent)
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in body(cls.__name__).records()]
    handlers = [c.args[1] for c in calls if c.func == "Bind"]
    assert [h.__func__ for h in handlers] == [getattr(cls, name) for name in HANDLERS]
    assert all(h.__self__ is form for h in handlers)


def failure_checks(exc, name, line):
    """The exception carries one entry of the module, above the stand-in's own frames."""
    assert entries(exc.__traceback__) == [(name, line)]
    tb = frames(exc.__traceback__)
    assert tb[0][0] == __file__ and tb[1][0] == "wxctrls"
    assert [g is vars(oxb_wxctrls) for g in entry_globals(exc.__traceback__)] == [True]
    assert tb[2:] and all(f[0].startswith(str(STANDIN)) for f in tb[2:])


# ImageOnContextMenu: `self.PopupMenu(self.ui_poup_menu, event.GetPosition())`, one statement.
OPENER_LINE = OPENER.__code__.co_firstlineno + 1
OPENER_NAME = "oxb_wxctrls.Image.ImageOnContextMenu"


class Press:
    """A right-button event: GetPosition is recorded among the wx calls; Skip must not be called."""

    def __init__(self):
        self.position = object()
        self.GetPosition = wx.recorded("GetPosition", lambda: self.position)

    def Skip(self):
        raise AssertionError("the context-menu opener skipped its event")


@pytest.fixture
def opened(calls):
    """A bare Image holding a popup menu of its own."""
    form = I.__new__(I)
    with wx.quiet():
        form.ui_poup_menu = wx.Menu()
    return form


def test_opener_pops_the_menu_up_at_the_event_position(opened, calls):
    press = Press()
    assert opened.ImageOnContextMenu(press) is None
    described = describe(calls, {id(opened): SELF, id(opened.ui_poup_menu): "<menu>", id(press.position): "<pos>"})
    assert described == [("GetPosition", None, (), {}), ("PopupMenu", SELF, ("<menu>", "<pos>"), {})]
    assert calls[1].args[0] is opened.ui_poup_menu and calls[1].args[1] is press.position


def test_opener_reads_popup_menu_then_the_menu_then_the_position(calls):
    log = []

    class Watched(I):
        @property
        def PopupMenu(self):
            log.append("read PopupMenu")
            return lambda *args: log.append(("call PopupMenu", len(args)))

        @property
        def ui_poup_menu(self):
            log.append("read ui_poup_menu")
            return "menu"

    press = Press()
    press.GetPosition = lambda: log.append("call GetPosition")
    Watched.__new__(Watched).ImageOnContextMenu(press)
    assert log == ["read PopupMenu", "read ui_poup_menu", "call GetPosition", ("call PopupMenu", 2)]


@pytest.mark.parametrize("k,func", [(1, "GetPosition"), (2, "PopupMenu")])
def test_opener_failure_at_each_call_propagates_unchanged_at_its_line(k, func, opened, calls):
    exc = RuntimeError(f"injected at call {k}")
    wx.fail_at(k, exc)
    with pytest.raises(RuntimeError) as info:
        opened.ImageOnContextMenu(Press())
    assert info.value is exc and [c.func for c in calls] == ["GetPosition", "PopupMenu"][:k]
    failure_checks(exc, OPENER_NAME, OPENER_LINE)
    assert list(vars(opened)) == ["ui_poup_menu"]


@pytest.mark.parametrize("missing", ["ui_poup_menu", "GetPosition"])
def test_opener_with_something_missing_raises_attribute_error_at_its_line(missing, opened, calls):
    press = Press()
    if missing == "ui_poup_menu":
        del opened.ui_poup_menu
    else:
        del press.GetPosition
    with pytest.raises(AttributeError) as info:
        opened.ImageOnContextMenu(press)
    assert missing in str(info.value)
    assert entries(info.value.__traceback__) == [(OPENER_NAME, OPENER_LINE)]
    assert calls == []
