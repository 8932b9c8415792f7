"""ImagePanel construction on the recording stand-in: call order and arguments (globals at use and failures: test_form_bodies.py)."""
import pytest

import oxb_wxctrls
from frameutil import (DEFAULT_SIZE, DSIZE, POS, SELF, A, Body, H, L, New, Size, T, body_labels, describe, mark,
                       overriding_class)

P = oxb_wxctrls.ImagePanel
NAME = "oxb_wxctrls.ImagePanel.__init__"
FIRST_LINE = P.__init__.__code__.co_firstlineno
SIZE_DEFAULT = P.__init__.__defaults__[2]

ID, TAB, EMPTY = "wx.ID_ANY", "wx.TAB_TRAVERSAL", ""
ALL_CV = "wx.ALL|ALIGN_CENTER_VERTICAL"
FIELD = "wx.TE_CENTER|TE_READONLY"

ZOOM_MODES = ["适配页面", "适配宽度", "适配高度", "100%", "定制比例"]
ANGLES = ["0°", "顺时针90°", "180°", "逆时针90°", "定制角度"]
CHOICE_LISTS = {"ui_zoom_mode": ("ui_zoom_modeChoices", ZOOM_MODES), "ui_angle": ("ui_angleChoices", ANGLES)}

# The assist bar, in creation order: attribute, class, label or value, size, style, settings,
# proportion, flags, border.  A choice's "label" is its item list.
ASSIST_BAR = [
    ("m_button7", "Button", T("x"), Size(20, -1), 0, [], 0, "wx.ALL", 2),
    ("ui_zoom_mode", "Choice", L("ui_zoom_modeChoices"), Size(-1, -1), 0, [("SetSelection", 0)], 0, ALL_CV, 2),
    ("ui_angle", "Choice", L("ui_angleChoices"), Size(-1, -1), 0, [("SetSelection", 0)], 0, ALL_CV, 2),
    ("m_staticText1", "StaticText", T("X"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_x", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText2", "StaticText", T("Y"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_y", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText4", "StaticText", T("宽"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_width", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText5", "StaticText", T("高"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_height", "TextCtrl", EMPTY, Size(40, -1), FIELD, [], 0, ALL_CV, 2),
    ("m_staticText3", "StaticText", T("RGB"), DSIZE, 0, [("Wrap", -1)], 0, ALL_CV, 2),
    ("ui_rgb", "TextCtrl", EMPTY, Size(90, -1), FIELD, [], 0, ALL_CV, 2),
    ("ui_checkbox_middle_lines", "CheckBox", T("中线"), DSIZE, 0, [("SetValue", True)], 0, ALL_CV, 5),
    ("ui_checkbox_follow_lines", "CheckBox", T("十字跟随"), DSIZE, 0, [], 0, ALL_CV, 5),
    ("ui_button_save_as", "Button", T("另存为"), Size(-1, -1), 0, [], 0, ALL_CV, 2),
    ("ui_button_load", "Button", T("加载"), Size(-1, -1), 0, [], 0, ALL_CV, 2),
]

# The image row: item, class, constructor arguments (None: the sizer itself), added to, proportion, flags, border.
IMAGE_ROW = [
    ("ui_image", "Panel", (SELF, ID, POS, DSIZE, TAB), "bSizer2", 1, "wx.EXPAND|ALL", 0),
    ("ui_scroll_bar_vertical", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_VERTICAL"), "bSizer2", 0, "wx.ALL|EXPAND", 0),
    ("bSizer2", None, None, "bSizer1", 1, "wx.EXPAND", 5),
    ("ui_scroll_bar_horizontal", "ScrollBar", (SELF, ID, POS, DSIZE, "wx.SB_HORIZONTAL"), "bSizer1", 0,
     "wx.ALL|EXPAND", 0),
]

# Hook, binder, source widgets, in binding order.
BINDINGS = [
    ("on_close_assist_bar", "wx.EVT_BUTTON", ["m_button7"]),
    ("on_change_zoom_mode", "wx.EVT_CHOICE", ["ui_zoom_mode"]),
    ("on_change_rotation", "wx.EVT_CHOICE", ["ui_angle"]),
    ("on_show_middle_lines", "wx.EVT_CHECKBOX", ["ui_checkbox_middle_lines"]),
    ("on_show_following_lines", "wx.EVT_CHECKBOX", ["ui_checkbox_follow_lines"]),
    ("on_save_image", "wx.EVT_BUTTON", ["ui_button_save_as"]),
    ("on_load_image", "wx.EVT_BUTTON", ["ui_button_load"]),
    ("on_start_dragging", "wx.EVT_LEFT_DOWN", ["ui_image"]),
    ("on_mouse_motion", "wx.EVT_MOTION", ["ui_image"]),
    ("on_mouse_wheel", "wx.EVT_MOUSEWHEEL", ["ui_image"]),
    ("on_mouse_wheel_scroll", "wx.EVT_MOUSEWHEEL", ["ui_scroll_bar_vertical", "ui_scroll_bar_horizontal"]),
]
HOOKS = [hook for hook, _, _ in BINDINGS]


def body(owner="ImagePanel", tr=mark):
    b = Body(owner, tr)
    b.base("Panel", id=ID, pos=POS, size=DEFAULT_SIZE, style=TAB, name=EMPTY)
    b.local("bSizer1", New("BoxSizer", "wx.VERTICAL"))
    b.attr("ui_panel_assist", New("Panel", SELF, ID, POS, DSIZE, TAB))
    b.local("ui_sizer_assist", New("BoxSizer", "wx.HORIZONTAL"))
    bar = A("ui_panel_assist")
    for attr, cls, label, size, style, settings, *add in ASSIST_BAR:
        if attr in CHOICE_LISTS:
            items_name, items = CHOICE_LISTS[attr]
            b.local(items_name, [T(item) for item in items])
            args = (bar, ID, POS, size, label, style)
        else:
            args = (bar, ID, label, POS, size, style)
        b.widget("ui_sizer_assist", attr, cls, args, settings, add)
    b.call(bar, "SetSizer", L("ui_sizer_assist"))
    b.call(bar, "Layout")
    b.call(L("ui_sizer_assist"), "Fit", bar)
    b.call(L("bSizer1"), "Add", bar, 0, "wx.ALL|EXPAND", 5)
    b.local("bSizer2", New("BoxSizer", "wx.HORIZONTAL"))
    for item, cls, args, sizer, *add in IMAGE_ROW:
        if cls is None:
            b.call(L(sizer), "Add", L(item), *add)
        else:
            b.widget(sizer, item, cls, args, (), add)
    b.call(SELF, "SetSizer", L("bSizer1"))
    b.call(SELF, "Layout")
    b.call(L("bSizer1"), "Fit", SELF)
    for hook, binder, sources in BINDINGS:
        for source in sources:
            b.call(A(source), "Bind", binder, H(hook))
    return b


BODY = body()
RECORDS = BODY.records()
STORED = BODY.stored()


def labels(form, parent, calls):
    return body_labels(form, parent, calls, SIZE_DEFAULT)


def test_body_has_one_line_per_statement():
    assert len(BODY.statements) == 75
    assert P.__del__.__code__.co_firstlineno == FIRST_LINE + len(BODY.statements) + 1


@pytest.mark.parametrize("kind", ["base hooks", "subclass overrides"])
def test_each_hook_is_bound_as_a_method_of_the_instance(kind, parent, calls, marked):
    cls = P if kind == "base hooks" else overriding_class(P, HOOKS)
    form = cls(parent)
    assert describe(calls, labels(form, parent, calls)) == [r for _, r in body(cls.__name__).records()]
    handlers = [c.args[1] for c in calls if c.func == "Bind"]
    assert [h.__func__ for h in handlers] == [getattr(cls, hook) for hook, _, sources in BINDINGS for _ in sources]
    assert all(h.__self__ is form for h in handlers)


def test_each_construction_builds_its_own_choice_lists(parent, calls):
    P(parent)
    P(parent)
    lists = [c.args[4] for c in calls if c.func == "Choice"]
    assert [type(x) for x in lists] == [list] * 4 and lists == [ZOOM_MODES, ANGLES] * 2
    assert len({id(x) for x in lists}) == 4


