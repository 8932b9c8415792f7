"""ImagePanelAssist in real wxPython: the frame it makes, its layout and widget values, labels, constructor arguments and every hook binding."""
import sys

import pytest
import wx

import helpers
from helpers import (EventWitness, SizerEntry, TracebackEntry, command_event, flush, is_within,
                     orientation, process, recording_subclass, sizer_entries, traceback_entries,
                     wait_until, window_at)

STYLE = (wx.CAPTION | wx.CLOSE_BOX | wx.FRAME_FLOAT_ON_PARENT | wx.FRAME_NO_TASKBAR
         | wx.SYSTEM_MENU | wx.TAB_TRAVERSAL)

# The widgets in creation order, which is also the frame's child order.
WIDGETS = [
    ("ui_zoom_mode", wx.Choice), ("ui_zoom_rate", wx.SpinCtrl),
    ("ui_angle", wx.Choice), ("ui_angle_degree", wx.SpinCtrlDouble),
    ("m_staticText1", wx.StaticText), ("ui_x", wx.TextCtrl),
    ("m_staticText2", wx.StaticText), ("ui_y", wx.TextCtrl),
    ("m_staticText4", wx.StaticText), ("ui_width", wx.TextCtrl),
    ("m_staticText5", wx.StaticText), ("ui_height", wx.TextCtrl),
    ("m_staticText3", wx.StaticText), ("ui_rgb", wx.TextCtrl),
    ("ui_checkbox_middle_lines", wx.CheckBox), ("ui_button_middle_line_color", wx.Button),
    ("ui_checkbox_follow_lines", wx.CheckBox), ("ui_button_follow_line_color", wx.Button),
    ("ui_button_load", wx.Button), ("ui_button_save_as", wx.Button),
]
READ_OUTS = ["ui_x", "ui_y", "ui_width", "ui_height", "ui_rgb"]

ZOOM_MODES = ["适配页面", "适配宽度", "适配高度", "100%", "定制比例"]
ANGLES = ["0\u00b0", "顺时针90\u00b0", "180\u00b0", "逆时针90\u00b0", "定制角度"]
CAPTIONS = ["X", "Y", "宽", "高", "RGB"]
# Every text that goes through _, in the order the constructor translates it.
LABELS = (["ImagePanel助理"] + ZOOM_MODES + ANGLES + CAPTIONS
          + ["显示中线", "十字跟随", "加载", "另存为"])

HOOKS = ["on_close", "on_change_zoom_mode", "on_change_rotation", "on_show_middle_lines",
         "on_select_line_color", "on_load_image", "on_save_image"]

ALL_EXPAND = wx.ALL | wx.EXPAND
ALL_MIDDLE = wx.ALL | wx.ALIGN_CENTER_VERTICAL


@pytest.fixture
def Assist(oxb):
    return oxb.ImagePanelAssist


@pytest.fixture
def made(wx_app):
    """Keeps every assist window a test builds and destroys those still alive afterwards."""
    windows = []
    yield windows
    for window in windows:
        if window:
            window.Destroy()
    flush()


@pytest.fixture
def make(made):
    def build(cls, *args, **kwargs):
        window = cls(*args, **kwargs)
        made.append(window)
        return window
    return build


def shown(window):
    window.Show()
    assert wait_until(window.IsShownOnScreen), "the assist window never appeared on screen"
    flush()
    return window


def shown_labels(window):
    """The 20 translated texts as the window shows them, in LABELS order."""
    w = window
    return ([w.GetTitle()] + list(w.ui_zoom_mode.GetItems()) + list(w.ui_angle.GetItems())
            + [getattr(w, name).GetLabel() for name in
               ("m_staticText1", "m_staticText2", "m_staticText4", "m_staticText5", "m_staticText3",
                "ui_checkbox_middle_lines", "ui_checkbox_follow_lines",
                "ui_button_load", "ui_button_save_as")])


# --- the frame it makes -----------------------------------------------------------

PARENT_FORMS = {
    "parent by position": lambda frame: ((frame,), {}),
    "parent by keyword": lambda frame: ((), {"parent": frame}),
    "no parent window": lambda frame: ((None,), {}),
}


@pytest.mark.parametrize("arguments", list(PARENT_FORMS.values()), ids=list(PARENT_FORMS))
def test_a_hidden_fitted_centred_tool_window(Assist, frame, make, arguments):
    args, kwargs = arguments(frame)
    parent = (args or [kwargs.get("parent")])[0]
    window = make(Assist, *args, **kwargs)
    assert isinstance(window, wx.Frame)
    assert window.GetParent() is parent
    assert not window.IsShown()
    assert window.GetTitle() == "ImagePanel助理"
    assert window.GetId() < 0  # wx gave it a fresh id for wx.ID_ANY
    # wx may add bits of its own to a frame's style: a plain frame shows which.
    plain = make(wx.Frame, parent, style=STYLE)
    assert window.GetWindowStyleFlag() == plain.GetWindowStyleFlag()
    assert not window.GetWindowStyleFlag() & (wx.RESIZE_BORDER | wx.MINIMIZE_BOX | wx.MAXIMIZE_BOX)
    # Fitted to what its sizer needs, with no size limits of its own.
    assert window.GetClientSize() == window.GetSizer().GetMinSize()
    assert window.GetSize() == window.ClientToWindowSize(window.GetSizer().GetMinSize())
    assert (window.GetMinSize(), window.GetMaxSize()) == (wx.DefaultSize, wx.DefaultSize)
    # Centred at that fitted size.
    plain.SetSize(window.GetSize())
    plain.Centre(wx.BOTH)
    assert window.GetPosition() == plain.GetPosition()
    assert (window.GetMenuBar(), window.GetStatusBar()) == (None, None)


def test_centred_on_the_screen_without_a_parent(Assist, make):
    window = make(Assist, None)
    area = wx.Display(wx.Display.GetFromWindow(window)).GetClientArea()
    rect = window.GetRect()
    assert abs((rect.x - area.x) - (area.right - rect.right)) <= 1
    assert abs((rect.y - area.y) - (area.bottom - rect.bottom)) <= 1


def test_twenty_widgets_are_direct_children_in_order(Assist, frame, make):
    window = make(Assist, frame)
    children = list(window.GetChildren())
    assert children == [getattr(window, name) for name, _ in WIDGETS]
    assert [type(child) for child in children] == [cls for _, cls in WIDGETS]


# --- layout ------------------------------------------------------------------

def grid_of(rows, columns, growable):
    return dict(rows=rows, columns=columns, growable=growable)


# bSizer7 from top to bottom: what each entry holds, proportion, flags, border.
MAIN_ENTRIES = [
    ("fgSizer2", 0, wx.EXPAND, 5),
    ("fgSizer1", 1, wx.EXPAND, 5),
    ("bSizer8", 0, wx.EXPAND, 5),
    ("fgSizer3", 0, wx.EXPAND, 5),
    ("ui_button_load", 0, ALL_EXPAND, 5),
    ("ui_button_save_as", 0, ALL_EXPAND, 5),
]
GRIDS = {
    "fgSizer2": (2, [0], [("ui_zoom_mode", ALL_EXPAND), ("ui_zoom_rate", ALL_EXPAND),
                          ("ui_angle", ALL_EXPAND), ("ui_angle_degree", ALL_EXPAND)]),
    "fgSizer1": (4, [1, 3], [("m_staticText1", ALL_MIDDLE), ("ui_x", ALL_EXPAND),
                             ("m_staticText2", ALL_MIDDLE), ("ui_y", ALL_EXPAND),
                             ("m_staticText4", ALL_MIDDLE), ("ui_width", ALL_EXPAND),
                             ("m_staticText5", ALL_MIDDLE), ("ui_height", ALL_EXPAND)]),
    "fgSizer3": (2, [1], [("ui_checkbox_middle_lines", ALL_EXPAND),
                          ("ui_button_middle_line_color", ALL_EXPAND),
                          ("ui_checkbox_follow_lines", ALL_EXPAND),
                          ("ui_button_follow_line_color", ALL_EXPAND)]),
}


def sub_sizer(window, name):
    index = [entry[0] for entry in MAIN_ENTRIES].index(name)
    return sizer_entries(window.GetSizer())[index].item


def test_main_column(Assist, frame, make):
    window = make(Assist, frame)
    sizer = window.GetSizer()
    assert orientation(sizer) == wx.VERTICAL
    entries = sizer_entries(sizer)
    assert [(e.proportion, e.flag, e.border) for e in entries] == [m[1:] for m in MAIN_ENTRIES]
    assert [e.item for e in entries[4:]] == [window.ui_button_load, window.ui_button_save_as]
    assert [type(e.item) for e in entries[:4]] == [wx.FlexGridSizer, wx.FlexGridSizer, wx.BoxSizer,
                                                  wx.FlexGridSizer]
    # wx.EXPAND without a side flag: the four inner sizers reach both edges of the window.
    width = window.GetClientSize().width
    assert [(item.GetRect().x, item.GetRect().width) for item in sizer.GetChildren()][:4] == [
        (0, width)] * 4
    assert window.ui_zoom_mode.GetPosition() == wx.Point(5, 5)


@pytest.mark.parametrize("name", list(GRIDS))
def test_grid(Assist, frame, make, name):
    columns, growable, items = GRIDS[name]
    window = make(Assist, frame)
    grid = sub_sizer(window, name)
    assert (grid.GetRows(), grid.GetCols(), grid.GetVGap(), grid.GetHGap()) == (0, columns, 0, 0)
    assert [c for c in range(columns) if grid.IsColGrowable(c)] == growable
    assert not any(grid.IsRowGrowable(r) for r in range(len(items) // columns))
    assert grid.GetFlexibleDirection() == wx.BOTH
    assert grid.GetNonFlexibleGrowMode() == wx.FLEX_GROWMODE_SPECIFIED
    assert sizer_entries(grid) == [SizerEntry(getattr(window, attr), 0, flag, 5)
                                   for attr, flag in items]


def test_rgb_row(Assist, frame, make):
    window = make(Assist, frame)
    row = sub_sizer(window, "bSizer8")
    assert orientation(row) == wx.HORIZONTAL
    assert sizer_entries(row) == [SizerEntry(window.m_staticText3, 0, ALL_MIDDLE, 5),
                                  SizerEntry(window.ui_rgb, 1, wx.ALL, 5)]


GROW = wx.Size(100, 80)
W, H, HALF = GROW.width, GROW.height, GROW.width // 2
# How far each widget moves (x, y) and grows (width, height) when the window grows by GROW.
MOVES = {
    "ui_zoom_mode": (0, 0, W, 0), "ui_zoom_rate": (W, 0, 0, 0),
    "ui_angle": (0, 0, W, 0), "ui_angle_degree": (W, 0, 0, 0),
    "m_staticText1": (0, 0, 0, 0), "ui_x": (0, 0, HALF, 0),
    "m_staticText2": (HALF, 0, 0, 0), "ui_y": (HALF, 0, HALF, 0),
    "m_staticText4": (0, 0, 0, 0), "ui_width": (0, 0, HALF, 0),
    "m_staticText5": (HALF, 0, 0, 0), "ui_height": (HALF, 0, HALF, 0),
    "m_staticText3": (0, H, 0, 0), "ui_rgb": (0, H, W, 0),
    "ui_checkbox_middle_lines": (0, H, 0, 0), "ui_button_middle_line_color": (0, H, W, 0),
    "ui_checkbox_follow_lines": (0, H, 0, 0), "ui_button_follow_line_color": (0, H, W, 0),
    "ui_button_load": (0, H, W, 0), "ui_button_save_as": (0, H, W, 0),
}


def test_a_larger_window_gives_the_room_to_the_read_outs_and_wide_columns(Assist, frame, make):
    window = make(Assist, frame)
    rects = {name: getattr(window, name).GetRect() for name, _ in WIDGETS}
    heights = [item.GetRect().height for item in window.GetSizer().GetChildren()]
    window.SetSize(window.GetSize() + GROW)
    window.Layout()
    assert window.GetClientSize() == window.GetSizer().GetMinSize() + GROW

    # Only the read-out grid's share of the column grows.
    grown = [item.GetRect().height for item in window.GetSizer().GetChildren()]
    assert [new - old for new, old in zip(grown, heights)] == [0, H, 0, 0, 0, 0]
    moves = {}
    for name, before in rects.items():
        after = getattr(window, name).GetRect()
        moves[name] = (after.x - before.x, after.y - before.y,
                       after.width - before.width, after.height - before.height)
    assert moves == MOVES


# --- what the widgets hold ---------------------------------------------------------

WIDGET_VALUES = [
    ("zoom modes", lambda w: (w.ui_zoom_mode.GetItems(), w.ui_zoom_mode.GetSelection()),
     (ZOOM_MODES, 0)),
    ("angles", lambda w: (w.ui_angle.GetItems(), w.ui_angle.GetSelection()), (ANGLES, 0)),
    ("zoom rate", lambda w: (w.ui_zoom_rate.GetValue(), w.ui_zoom_rate.GetMin(),
                             w.ui_zoom_rate.GetMax(), w.ui_zoom_rate.GetTextValue()),
     (100, 10, 1000, "100")),
    ("zoom rate arrow keys", lambda w: bool(w.ui_zoom_rate.GetWindowStyleFlag() & wx.SP_ARROW_KEYS),
     True),
    ("angle degree", lambda w: (w.ui_angle_degree.GetValue(), w.ui_angle_degree.GetMin(),
                                w.ui_angle_degree.GetMax(), w.ui_angle_degree.GetIncrement(),
                                w.ui_angle_degree.GetDigits(), w.ui_angle_degree.GetTextValue()),
     (0.0, -360.0, 360.0, 1.0, 1, "0.0")),
    ("angle degree arrow keys",
     lambda w: bool(w.ui_angle_degree.GetWindowStyleFlag() & wx.SP_ARROW_KEYS), True),
    ("captions", lambda w: [getattr(w, "m_staticText%d" % n).GetLabel() for n in (1, 2, 4, 5, 3)],
     CAPTIONS),
    ("read-outs empty", lambda w: [getattr(w, name).GetValue() for name in READ_OUTS], [""] * 5),
    ("read-outs centred and read-only",
     lambda w: [(bool(getattr(w, n).GetWindowStyleFlag() & wx.TE_CENTER), getattr(w, n).IsEditable())
                for n in READ_OUTS], [(True, False)] * 5),
    ("read-out widths", lambda w: [getattr(w, name).GetMinSize() for name in READ_OUTS],
     [wx.Size(40, -1)] * 4 + [wx.Size(90, -1)]),
    ("middle-line swatch",
     lambda w: (w.ui_button_middle_line_color.GetBackgroundColour(),
                w.ui_button_middle_line_color.GetLabel()),
     # wx cannot read system colours before the app exists: looked up in the test.
     lambda: (wx.SystemSettings.GetColour(wx.SYS_COLOUR_HIGHLIGHT), "")),
    ("follow-line swatch",
     lambda w: (w.ui_button_follow_line_color.GetBackgroundColour(),
                w.ui_button_follow_line_color.GetLabel()),
     (wx.Colour(0, 255, 0), "")),
    ("check boxes",
     lambda w: [(c.GetLabel(), c.GetValue()) for c in (w.ui_checkbox_middle_lines,
                                                       w.ui_checkbox_follow_lines)],
     [("显示中线", True), ("十字跟随", False)]),
    ("buttons", lambda w: [w.ui_button_load.GetLabel(), w.ui_button_save_as.GetLabel()],
     ["加载", "另存为"]),
]


@pytest.mark.parametrize("read, expected", [case[1:] for case in WIDGET_VALUES],
                         ids=[case[0] for case in WIDGET_VALUES])
def test_widget_values(Assist, frame, make, read, expected):
    if callable(expected):
        expected = expected()
    assert read(make(Assist, frame)) == expected


def test_read_outs_have_the_default_height(Assist, frame, make):
    window = make(Assist, frame)
    plain = wx.TextCtrl(frame, style=wx.TE_CENTER | wx.TE_READONLY)
    assert {getattr(window, name).GetSize().height for name in READ_OUTS} == {
        plain.GetBestSize().height}


# --- labels through _ -------------------------------------------------------------

def test_every_label_goes_through_underscore(Assist, frame, make, translations):
    window = make(Assist, frame)
    assert translations.calls == LABELS
    assert shown_labels(window) == [translations.mark(text) for text in LABELS]
    # Neither the spin control's value text nor the blank swatches are translated.
    assert window.ui_zoom_rate.GetValue() == 100
    assert [window.ui_button_middle_line_color.GetLabel(),
            window.ui_button_follow_line_color.GetLabel()] == ["", ""]


def test_rebinding_underscore_changes_only_later_windows(oxb, Assist, frame, make, monkeypatch):
    before = make(Assist, frame)
    assert shown_labels(before) == LABELS
    recorder = helpers.Translations()
    monkeypatch.setattr(oxb, "_", recorder)
    after = make(Assist, frame)
    monkeypatch.setattr(oxb, "_", str.upper)
    assert shown_labels(before) == LABELS
    assert shown_labels(after) == [recorder.mark(text) for text in LABELS]
    assert len(recorder.calls) == len(LABELS)


# --- constructor arguments ------------------------------------------------------

WRONG_CALLS = {
    "no argument": (lambda p: ((), {}), "__init__() takes exactly 2 positional arguments (1 given)"),
    "a second argument": (lambda p: ((p, wx.ID_ANY), {}),
                          "__init__() takes exactly 2 positional arguments (3 given)"),
    "id keyword": (lambda p: ((p,), {"id": wx.ID_ANY}),
                   "__init__() got an unexpected keyword argument 'id'"),
    "style keyword": (lambda p: ((p,), {"style": STYLE}),
                      "__init__() got an unexpected keyword argument 'style'"),
    "title beside parent keyword": (lambda p: ((), {"parent": p, "title": "x"}),
                                    "__init__() got an unexpected keyword argument 'title'"),
    "a keyword but no parent": (lambda p: ((), {"id": wx.ID_ANY}),
                                "__init__() takes exactly 2 positional arguments (1 given)"),
    "parent twice": (lambda p: ((p,), {"parent": p}),
                     "__init__() got multiple values for keyword argument 'parent'"),
}


@pytest.mark.parametrize("arguments, message", list(WRONG_CALLS.values()), ids=list(WRONG_CALLS))
def test_wrong_arguments_make_no_window(Assist, frame, made, arguments, message):
    args, kwargs = arguments(frame)
    windows = len(wx.GetTopLevelWindows())
    with pytest.raises(TypeError) as raised:
        made.append(Assist(*args, **kwargs))
    assert str(raised.value) == message
    assert len(wx.GetTopLevelWindows()) == windows
    here = sys._getframe().f_code
    assert traceback_entries(raised.value, after=here) == [
        TracebackEntry("oxb_wxctrls.ImagePanelAssist.__init__", "wxctrls",
                       Assist.__init__.__code__.co_firstlineno)]


# --- bindings -----------------------------------------------------------------------

def recording(Assist, frame, make, log, **options):
    return make(recording_subclass(Assist, log, hooks=HOOKS, **options), frame)


def the_only_call(log, hook, source):
    assert [(call.hook, call.source) for call in log] == [(hook, source)]
    call = log[0]
    assert call.error is None
    assert call.skipped, "the base hook did not skip the event"
    return call


CHOICES = {"zoom mode": ("ui_zoom_mode", "on_change_zoom_mode", 3),
           "rotation": ("ui_angle", "on_change_rotation", 4)}


@pytest.mark.parametrize("attr, hook, index", list(CHOICES.values()), ids=list(CHOICES))
def test_choice_reaches_its_hook(Assist, frame, make, attr, hook, index):
    log = []
    window = recording(Assist, frame, make, log)
    choice = getattr(window, attr)
    choice.SetSelection(index)
    process(choice, command_event(wx.EVT_CHOICE, choice, Int=index, String=choice.GetString(index)))
    call = the_only_call(log, hook, choice)
    assert call.event_type == wx.EVT_CHOICE.typeId
    assert call.details == {"id": choice.GetId(), "int": index, "string": choice.GetString(index)}


CLICKS = {
    "middle-line check box": ("ui_checkbox_middle_lines", "on_show_middle_lines", wx.EVT_CHECKBOX),
    "middle-line swatch": ("ui_button_middle_line_color", "on_select_line_color", wx.EVT_BUTTON),
    "follow-line swatch": ("ui_button_follow_line_color", "on_select_line_color", wx.EVT_BUTTON),
    "load": ("ui_button_load", "on_load_image", wx.EVT_BUTTON),
    "save as": ("ui_button_save_as", "on_save_image", wx.EVT_BUTTON),
}


@pytest.mark.parametrize("attr, hook, binder", list(CLICKS.values()), ids=list(CLICKS))
def test_click_reaches_its_hook(Assist, frame, make, pointer, attr, hook, binder):
    log = []
    window = shown(recording(Assist, frame, make, log))
    target = getattr(window, attr)
    assert is_within(window_at(target), target)
    # The base hook skips the command event, so it goes on up to the frame.
    beyond = EventWitness(window, binder)
    pointer.click(target)
    call = the_only_call(log, hook, target)
    assert call.event_type == binder.typeId
    assert call.details["id"] == target.GetId()
    assert [seen["id"] for seen in beyond.seen] == [target.GetId()]
    if binder is wx.EVT_CHECKBOX:
        assert (call.details["int"], target.GetValue()) == (0, False)


def test_close_reaches_on_close_and_the_window_goes(Assist, frame, make):
    log = []
    window = shown(recording(Assist, frame, make, log))
    window.Close()
    call = the_only_call(log, "on_close", window)
    assert issubclass(call.event_class, wx.CloseEvent)
    assert call.event_type == wx.EVT_CLOSE.typeId
    assert wait_until(lambda: not window), "the closed window was not destroyed"


def test_base_on_close_destroys_the_window(Assist, frame, make):
    window = shown(make(Assist, frame))
    window.Close()
    assert wait_until(lambda: not window), "the closed window was not destroyed"


def test_an_on_close_that_neither_skips_nor_destroys_keeps_it_open(Assist, frame, make):
    log = []
    window = shown(recording(Assist, frame, make, log, call_base=False))
    window.Close()
    assert [call.hook for call in log] == ["on_close"]
    assert not wait_until(lambda: not window, timeout=0.5)
    assert window.IsShown()


def _toggle_the_follow_check_box(window, pointer):
    box = window.ui_checkbox_follow_lines
    witness = EventWitness(window, wx.EVT_CHECKBOX)
    pointer.click(box)
    return [seen["int"] for seen in witness.seen] + [box.GetValue()], [1, True]


def _spin(attr, binder, stepped):
    def gesture(window, pointer):
        spin = getattr(window, attr)
        witness = EventWitness(window, binder)
        # GTK puts the "+" step button at the right end of the control.
        size = spin.GetSize()
        pointer.click((spin, (size.width - 12, size.height // 2)))
        return [len(witness.seen), spin.GetValue()], [1, stepped]
    return gesture


def _type_into_a_read_out(name):
    def gesture(window, pointer):
        read_out = getattr(window, name)
        clicks = EventWitness(read_out, wx.EVT_LEFT_DOWN)
        keys = EventWitness(read_out, wx.EVT_KEY_DOWN)
        pointer.play(pointer.at(read_out, 1), pointer.at(read_out), pointer.press(),
                     pointer.key(ord("7")), pointer.key(ord("a")), pointer.key(wx.WXK_BACK),
                     lambda: None)
        return [len(clicks.seen), len(keys.seen), read_out.GetValue()], [1, 3, ""]
    return gesture


QUIET_INPUT = {
    "follow check box": _toggle_the_follow_check_box,
    "zoom rate": _spin("ui_zoom_rate", wx.EVT_SPINCTRL, 101),
    "angle degree": _spin("ui_angle_degree", wx.EVT_SPINCTRLDOUBLE, 1.0),
    **{"read-out " + name: _type_into_a_read_out(name) for name in READ_OUTS},
}


@pytest.mark.parametrize("gesture", list(QUIET_INPUT.values()), ids=list(QUIET_INPUT))
def test_other_input_reaches_no_hook(Assist, frame, make, pointer, gesture):
    log = []
    window = shown(recording(Assist, frame, make, log))
    arrived, expected = gesture(window, pointer)
    assert arrived == expected, "the input did not arrive where it was aimed"
    assert log == []
