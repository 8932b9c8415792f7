"""ImagePanelAssist construction on the recording stand-in: call order and arguments (globals at use and failures: test_form_bodies.py)."""
import pytest
import wx

import oxb_wxctrls
from frameutil import (DSIZE, POS, SELF, A, Body, H, L, New, Result, Size, T, body_labels, describe,
                       entries, mark, overriding_class)

F = oxb_wxctrls.ImagePanelAssist
NAME = "oxb_wxctrls.ImagePanelAssist.__init__"
FIRST_LINE = F.__init__.__code__.co_firstlineno

ID, EMPTY = "wx.ID_ANY", ""
ALL_EXPAND = "wx.ALL|EXPAND"
ALL_CV = "wx.ALL|ALIGN_CENTER_VERTICAL"
FIELD = "wx.TE_CENTER|TE_READONLY"
SPIN = "wx.SP_ARROW_KEYS"
FRAME_STYLE = "wx.CAPTION|CLOSE_BOX|FRAME_FLOAT_ON_PARENT|FRAME_NO_TASKBAR|SYSTEM_MENU|TAB_TRAVERSAL"

ZOOM_MODES = ["适配页面", "适配宽度", "适配高度", "100%", "定制比例"]
ANGLES = ["0°", "顺时针90°", "180°", "逆时针90°", "定制角度"]
CHOICE_LISTS = {"ui_zoom_mode": ("ui_zoom_modeChoices", ZOOM_MODES), "ui_angle": ("ui_angleChoices", ANGLES)}

# Each grid: sizer, its FlexGridSizer arguments, growable columns, and its rows:
# attribute, class, arguments after parent and id, then, flags.  Every row is added with proportion 0, border 5.
SETTINGS_GRID = ("fgSizer2", (0, 2, 0, 0), [0], [
    ("ui_zoom_mode", "Choice", (POS, Size(-1, -1), L("ui_zoom_modeChoices"), 0), [("SetSelection", 0)], ALL_EXPAND),
    ("ui_zoom_rate", "SpinCtrl", ("100", POS, DSIZE, SPIN, 10, 1000, 100), [], ALL_EXPAND),
    ("ui_angle", "Choice", (POS, Size(-1, -1), L("ui_angleChoices"), 0), [("SetSelection", 0)], ALL_EXPAND),
    ("ui_angle_degree", "SpinCtrlDouble", (EMPTY, POS, DSIZE, SPIN, -360, 360, 0.0, 1), [("SetDigits", 1)],
     ALL_EXPAND),
])
READOUT_GRID = ("fgSizer1", (0, 4, 0, 0), [1, 3], [
    ("m_staticText1", "StaticText", (T("X"), POS, DSIZE, 0), [("Wrap", -1)], ALL_CV),
    ("ui_x", "TextCtrl", (EMPTY, POS, Size(40, -1), FIELD), [], ALL_EXPAND),
    ("m_staticText2", "StaticText", (T("Y"), POS, DSIZE, 0), [("Wrap", -1)], ALL_CV),
    ("ui_y", "TextCtrl", (EMPTY, POS, Size(40, -1), FIELD), [], ALL_EXPAND),
    ("m_staticText4", "StaticText", (T("宽"), POS, DSIZE, 0), [("Wrap", -1)], ALL_CV),
    ("ui_width", "TextCtrl", (EMPTY, POS, Size(40, -1), FIELD), [], ALL_EXPAND),
    ("m_staticText5", "StaticText", (T("高"), POS, DSIZE, 0), [("Wrap", -1)], ALL_CV),
    ("ui_height", "TextCtrl", (EMPTY, POS, Size(40, -1), FIELD), [], ALL_EXPAND),
])
LINE_OPTIONS_GRID = ("fgSizer3", (0, 2, 0, 0), [1], [
    ("ui_checkbox_middle_lines", "CheckBox", (T("显示中线"), POS, DSIZE, 0), [("SetValue", True)], ALL_EXPAND),
    ("ui_button_middle_line_color", "Button", (EMPTY, POS, DSIZE, 0),
     [("SetBackgroundColour", Result("SystemSettings.GetColour", None, "wx.SYS_COLOUR_HIGHLIGHT"))], ALL_EXPAND),
    ("ui_checkbox_follow_lines", "CheckBox", (T("十字跟随"), POS, DSIZE, 0), [], ALL_EXPAND),
    ("ui_button_follow_line_color", "Button", (EMPTY, POS, DSIZE, 0),
     [("SetBackgroundColour", New("Colour", 0, 255, 0))], ALL_EXPAND),
])

# The RGB row: its box sizer, orientation and rows (attribute, class, arguments after parent and id, then,
# proportion, flags; border 5); then the two bottom buttons of bSizer7 (proportion 0, wx.ALL|EXPAND, border 5).
RGB_ROW = ("bSizer8", "wx.HORIZONTAL", [
    ("m_staticText3", "StaticText", (T("RGB"), POS, DSIZE, 0), [("Wrap", -1)], 0, ALL_CV),
    ("ui_rgb", "TextCtrl", (EMPTY, POS, Size(90, -1), FIELD), [], 1, "wx.ALL"),
])
BUTTONS = [
    ("ui_button_load", "Button", (T("加载"), POS, Size(-1, -1), 0)),
    ("ui_button_save_as", "Button", (T("另存为"), POS, Size(-1, -1), 0)),
]

# Window (None: the frame), binder, handler, in binding order.
BINDINGS = [
    (None, "wx.EVT_CLOSE", "on_close"),
    ("ui_zoom_mode", "wx.EVT_CHOICE", "on_change_zoom_mode"),
    ("ui_angle", "wx.EVT_CHOICE", "on_change_rotation"),
    ("ui_checkbox_middle_lines", "wx.EVT_CHECKBOX", "on_show_middle_lines"),
    ("ui_button_middle_line_color", "wx.EVT_BUTTON", "on_select_line_color"),
    ("ui_button_follow_line_color", "wx.EVT_BUTTON", "on_select_line_color"),
    ("ui_button_load", "wx.EVT_BUTTON", "on_load_image"),
    ("ui_button_save_as", "wx.EVT_BUTTON", "on_save_image"),
]
HOOKS = sorted({hook for _, _, hook in BINDINGS})


def grid(b, table, proportion):
    """Make a grid sizer with its settings, create and add its rows, then add the grid to bSizer7."""
    sizer, shape, growable, rows = table
    b.local(sizer, New("FlexGridSizer", *shape))
    for col in growable:
        b.call(L(sizer), "AddGrowableCol", col)
    b.call(L(sizer), "SetFlexibleDirection", "wx.BOTH")
    b.call(L(sizer), "SetNonFlexibleGrowMode", "wx.FLEX_GROWMODE_SPECIFIED")
    for attr, cls, args, then, flags in rows:
        if attr in CHOICE_LISTS:
            items_name, items = CHOICE_LISTS[attr]
            b.local(items_name, [T(item) for item in items])
        b.widget(sizer, attr, cls, (SELF, ID, *args), then, (0, flags, 5))
    b.call(L("bSizer7"), "Add", L(sizer), proportion, "wx.EXPAND", 5)


def body(owner="ImagePanelAssist", tr=mark):
    b = Body(owner, tr)
    b.base("Frame", id=ID, title=T("ImagePanel助理"), pos=POS, size=Size(-1, -1), style=FRAME_STYLE)
    b.call(SELF, "SetSizeHints", DSIZE, DSIZE)
    b.local("bSizer7", New("BoxSizer", "wx.VERTICAL"))
    grid(b, SETTINGS_GRID, 0)
    grid(b, READOUT_GRID, 1)
    sizer, orientation, rows = RGB_ROW
    b.local(sizer, New("BoxSizer", orientation))
    for attr, cls, args, then, proportion, flags in rows:
        b.widget(sizer, attr, cls, (SELF, ID, *args), then, (proportion, flags, 5))
    b.call(L("bSizer7"), "Add", L(sizer), 0, "wx.EXPAND", 5)
    grid(b, LINE_OPTIONS_GRID, 0)
    for attr, cls, args in BUTTONS:
        b.widget("bSizer7", attr, cls, (SELF, ID, *args), (), (0, ALL_EXPAND, 5))
    b.call(SELF, "SetSizer", L("bSizer7"))
    b.call(SELF, "Layout")
    b.call(L("bSizer7"), "Fit", SELF)
    b.call(SELF, "Centre", "wx.BOTH")
    for window, binder, hook in BINDINGS:
        b.call(SELF if window is None else A(window), "Bind", binder, H(hook))
    return b


BODY = body()
RECORDS = BODY.records()
STORED = BODY.stored()


def test_body_has_one_line_per_statement():
    assert len(STORED) == 20 and len(BODY.statements) == 86
    assert F.__del__.__code__.co_firstlineno == FIRST_LINE + len(BODY.statements) + 1


def test_each_construction_makes_its_own_frame_size_and_choice_lists(parent, calls):
    F(parent)
    F(parent)
    sizes = [c.kwargs["size"] for c in calls if c.func == "Frame.__init__"]
    made = [c.result for c in calls if c.func == "Size" and c.args == (-1, -1)]
    assert sizes[0] is made[0] and sizes[1] is made[len(made) // 2] and sizes[0] is not sizes[1]
    assert wx.DefaultSize not in sizes
    lists = [c.args[4] for c in calls if c.func == "Choice"]
    assert lists == [ZOOM_MODES, ANGLES] * 2 and len({id(x) for x in lists}) == 4


@pytest.mark.parametrize("kind", ["base hooks", "subclass overrides"])
def test_each_hook_is_bound_as_a_method_of_the_instance(kind, parent, calls, marked):
    cls = F if kind == "base hooks" else overriding_class(F, HOOKS)
    form = cls(parent)
    assert describe(calls, body_labels(form, parent, calls)) == [r for _, r in body(cls.__name__).records()]
    handlers = [c.args[1] for c in calls if c.func == "Bind"]
    assert [h.__func__ for h in handlers] == [getattr(cls, hook) for _, _, hook in BINDINGS]
    assert all(h.__self__ is form for h in handlers)


def count(given):
    return f"__init__() takes exactly 2 positional arguments ({given} given)"


ARGUMENT_ERRORS = {
    "no argument": (lambda p: F(), count(1)),
    "a second argument": (lambda p: F(p, 5), count(3)),
    "id keyword": (lambda p: F(p, id=5), "__init__() got an unexpected keyword argument 'id'"),
    "style keyword beside parent by keyword": (lambda p: F(parent=p, style=0),
                                               "__init__() got an unexpected keyword argument 'style'"),
    "only another keyword": (lambda p: F(size=None), count(1)),
    "parent twice": (lambda p: F(p, parent=p), "__init__() got multiple values for keyword argument 'parent'"),
}


@pytest.mark.parametrize("case", ARGUMENT_ERRORS)
def test_argument_error_makes_no_call_at_all(case, parent, calls, marked):
    construct, message = ARGUMENT_ERRORS[case]
    with pytest.raises(TypeError) as info:
        construct(parent)
    assert str(info.value) == message
    assert entries(info.value.__traceback__) == [(NAME, FIRST_LINE)]
    assert calls == []


