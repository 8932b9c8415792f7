"""ImagePanel in real wxPython: its three sizers and window tree, labels, choices, fields, the twelve hook bindings and hooks held weakly."""
import ctypes
import gc
import weakref

import pytest
import wx

from helpers import (EventWitness, SizerEntry, fill, flush, hooks_of, is_within,
                     orientation, recording_subclass, sizer_entries, window_at)

CENTRED = wx.ALL | wx.ALIGN_CENTER_VERTICAL
ANY = (-1, -1)

# The assist bar, left to right: attribute, class, label, minimum size, proportion, flags, border.
BAR = [
    ("m_button7", wx.Button, "x", (20, -1), 0, wx.ALL, 2),
    ("ui_zoom_mode", wx.Choice, None, ANY, 0, CENTRED, 2),
    ("ui_angle", wx.Choice, None, ANY, 0, CENTRED, 2),
    ("m_staticText1", wx.StaticText, "X", ANY, 0, CENTRED, 2),
    ("ui_x", wx.TextCtrl, None, (40, -1), 0, CENTRED, 2),
    ("m_staticText2", wx.StaticText, "Y", ANY, 0, CENTRED, 2),
    ("ui_y", wx.TextCtrl, None, (40, -1), 0, CENTRED, 2),
    ("m_staticText4", wx.StaticText, "宽", ANY, 0, CENTRED, 2),
    ("ui_width", wx.TextCtrl, None, (40, -1), 0, CENTRED, 2),
    ("m_staticText5", wx.StaticText, "高", ANY, 0, CENTRED, 2),
    ("ui_height", wx.TextCtrl, None, (40, -1), 0, CENTRED, 2),
    ("m_staticText3", wx.StaticText, "RGB", ANY, 0, CENTRED, 2),
    ("ui_rgb", wx.TextCtrl, None, (90, -1), 0, CENTRED, 2),
    ("ui_checkbox_middle_lines", wx.CheckBox, "中线", ANY, 0, CENTRED, 5),
    ("ui_checkbox_follow_lines", wx.CheckBox, "十字跟随", ANY, 0, CENTRED, 5),
    ("ui_button_save_as", wx.Button, "另存为", ANY, 0, CENTRED, 2),
    ("ui_button_load", wx.Button, "加载", ANY, 0, CENTRED, 2),
]
BAR_NAMES = [row[0] for row in BAR]
LABELLED = [(row[0], row[2]) for row in BAR if row[2] is not None]
FIELDS = [(row[0], row[3][0]) for row in BAR if row[1] is wx.TextCtrl]

# Widgets of the panel itself, in the order they are made.
PANEL_CHILDREN = [("ui_panel_assist", wx.Panel), ("ui_image", wx.Panel),
                  ("ui_scroll_bar_vertical", wx.ScrollBar), ("ui_scroll_bar_horizontal", wx.ScrollBar)]
ALL_WIDGETS = [PANEL_CHILDREN[0]] + [row[:2] for row in BAR] + PANEL_CHILDREN[1:]

ZOOM_ITEMS = ["适配页面", "适配宽度", "适配高度", "100%", "定制比例"]
ANGLE_ITEMS = ["0\u00b0", "顺时针90\u00b0", "180\u00b0", "逆时针90\u00b0", "定制角度"]
CHOICES = {"ui_zoom_mode": ZOOM_ITEMS, "ui_angle": ANGLE_ITEMS}
TEXTS_IN_ORDER = ["x", *ZOOM_ITEMS, *ANGLE_ITEMS, "X", "Y", "宽", "高", "RGB",
                  "中线", "十字跟随", "另存为", "加载"]


@pytest.fixture
def Panel(oxb):
    return oxb.ImagePanel


def build(frame, cls, *args, **kwargs):
    # The bar needs about 940 pixels; the default frame would cut off its right end.
    frame.SetSize((1000, 420))
    panel = cls(frame, *args, **kwargs)
    fill(frame, panel)
    return panel


# --- real wheel turns ---------------------------------------------------------------

class Wheel:
    """Real wheel input. wx 4.2's UIActionSimulator has no MouseWheel, but the XTest library it
    clicks with (a dependency of wx's GTK build) fakes X buttons 4 and 5, which X reports as the wheel."""

    UP, DOWN = 4, 5

    def __init__(self):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(None)
        assert self.display, "cannot open the X display for wheel input"

    def turn(self, button=DOWN):
        """A Pointer.play step: one notch of the wheel wherever the pointer is."""
        def step():
            self.xtst.XTestFakeButtonEvent(self.display, button, True, 0)
            self.xtst.XTestFakeButtonEvent(self.display, button, False, 0)
            self.xlib.XFlush(self.display)
        return step

    def close(self):
        self.xlib.XCloseDisplay(self.display)


@pytest.fixture(scope="module")
def wheel(wx_app):
    device = Wheel()
    yield device
    device.close()


# --- what the panel shows ---------------------------------------------------------

def test_bar_then_image_row_then_horizontal_bar(Panel, frame):
    panel = build(frame, Panel)
    outer = panel.GetSizer()
    assert isinstance(outer, wx.BoxSizer) and orientation(outer) == wx.VERTICAL
    entries = sizer_entries(outer)
    assert len(entries) == 3
    row = entries[1].item
    assert isinstance(row, wx.BoxSizer) and orientation(row) == wx.HORIZONTAL
    assert entries == [
        SizerEntry(panel.ui_panel_assist, 0, wx.ALL | wx.EXPAND, 5),
        SizerEntry(row, 1, wx.EXPAND, 5),
        SizerEntry(panel.ui_scroll_bar_horizontal, 0, wx.ALL | wx.EXPAND, 0),
    ]
    assert sizer_entries(row) == [
        SizerEntry(panel.ui_image, 1, wx.EXPAND | wx.ALL, 0),
        SizerEntry(panel.ui_scroll_bar_vertical, 0, wx.ALL | wx.EXPAND, 0),
    ]


def test_assist_bar_row(Panel, frame):
    panel = build(frame, Panel)
    sizer = panel.ui_panel_assist.GetSizer()
    assert isinstance(sizer, wx.BoxSizer) and orientation(sizer) == wx.HORIZONTAL
    assert sizer_entries(sizer) == [
        SizerEntry(getattr(panel, name), proportion, flags, border)
        for name, _, _, _, proportion, flags, border in BAR]
    assert [(name, tuple(getattr(panel, name).GetMinSize())) for name in BAR_NAMES] == [
        (row[0], row[3]) for row in BAR]
    assert panel.m_button7.GetSize().width == 20


def test_what_the_user_sees_where(Panel, frame):
    panel = build(frame, Panel)
    width, height = panel.GetClientSize()
    bar = panel.ui_panel_assist.GetRect()
    image = panel.ui_image.GetRect()
    vertical = panel.ui_scroll_bar_vertical.GetRect()
    horizontal = panel.ui_scroll_bar_horizontal.GetRect()
    # The bar keeps its fitted height inside a 5-pixel border; the image row has no border at all.
    assert (bar.x, bar.y, bar.width, bar.height) == (
        5, 5, width - 10, panel.ui_panel_assist.GetBestSize().height)
    assert (image.x, image.y) == (0, bar.y + bar.height + 5)
    assert (vertical.x, vertical.y, vertical.height) == (image.x + image.width, image.y, image.height)
    assert vertical.x + vertical.width == width
    assert vertical.width == panel.ui_scroll_bar_vertical.GetBestSize().width
    assert (horizontal.x, horizontal.y, horizontal.width) == (0, image.y + image.height, width)
    assert horizontal.y + horizontal.height == height
    assert horizontal.height == panel.ui_scroll_bar_horizontal.GetBestSize().height
    # In a wide enough window every bar widget is visible, left to right in table order.
    rects = [getattr(panel, name).GetRect() for name in BAR_NAMES]
    assert all(r.width > 0 and r.x >= 0 and r.x + r.width <= bar.width for r in rects)
    assert all(a.x + a.width <= b.x for a, b in zip(rects, rects[1:]))


def parent_name(panel, window):
    parent = window.GetParent()
    return "panel" if parent is panel else next(
        name for name, _ in ALL_WIDGETS if getattr(panel, name) is parent)


def test_window_tree(Panel, frame):
    panel = build(frame, Panel)
    expected = [(name, cls, "ui_panel_assist" if name in BAR_NAMES else "panel")
                for name, cls in ALL_WIDGETS]
    assert [(name, type(getattr(panel, name)), parent_name(panel, getattr(panel, name)))
            for name, _ in ALL_WIDGETS] == expected
    # Children in the order they were made, and nothing beyond the stored widgets.
    assert list(panel.GetChildren()) == [getattr(panel, name) for name, _ in PANEL_CHILDREN]
    assert list(panel.ui_panel_assist.GetChildren()) == [getattr(panel, name) for name in BAR_NAMES]
    assert list(panel.ui_image.GetChildren()) == []
    assert sorted(vars(panel)) == sorted(name for name, _ in ALL_WIDGETS)


@pytest.mark.parametrize("name, label", LABELLED, ids=[name for name, _ in LABELLED])
def test_labels(Panel, frame, name, label):
    assert getattr(build(frame, Panel), name).GetLabel() == label


@pytest.mark.parametrize("name, items", list(CHOICES.items()), ids=list(CHOICES))
def test_choices_hold_their_items_and_show_the_first(Panel, frame, name, items):
    choice = getattr(build(frame, Panel), name)
    assert choice.GetItems() == items
    assert choice.GetSelection() == 0
    assert choice.GetStringSelection() == items[0]


def test_middle_lines_ticked_following_lines_not(Panel, frame):
    panel = build(frame, Panel)
    assert panel.ui_checkbox_middle_lines.GetValue() is True
    assert panel.ui_checkbox_follow_lines.GetValue() is False


@pytest.mark.parametrize("name, width", FIELDS, ids=[name for name, _ in FIELDS])
def test_fields_start_empty_centred_and_read_only(Panel, frame, name, width):
    field = getattr(build(frame, Panel), name)
    assert field.GetValue() == ""
    style = field.GetWindowStyleFlag()
    assert style & wx.TE_CENTER == wx.TE_CENTER
    assert style & wx.TE_READONLY == wx.TE_READONLY
    assert not field.IsEditable()
    assert field.GetSize().width == width


def test_typing_changes_no_field(Panel, frame, pointer):
    panel = build(frame, Panel)
    fields = [getattr(panel, name) for name, _ in FIELDS]
    keys = [EventWitness(field, wx.EVT_KEY_DOWN) for field in fields]
    focused = []

    def type_into(field):
        return [pointer.at(field, 1), pointer.at(field), pointer.press(),
                lambda: focused.append(wx.Window.FindFocus() is field),
                pointer.key(ord("1")), pointer.key(ord("2"))]

    pointer.play(*[step for field in fields for step in type_into(field)], lambda: None)
    assert focused == [True] * len(fields)
    assert [len(witness.seen) for witness in keys] == [2] * len(fields), "keys did not reach the fields"
    assert [field.GetValue() for field in fields] == [""] * len(fields)
    # The same keys do change a field once it is editable: typing was really tried.
    fields[0].SetEditable(True)
    pointer.play(*type_into(fields[0]), lambda: None)
    assert fields[0].GetValue() == "12"


@pytest.mark.parametrize("name, style, vertical", [
    ("ui_scroll_bar_vertical", wx.SB_VERTICAL, True),
    ("ui_scroll_bar_horizontal", wx.SB_HORIZONTAL, False),
], ids=["vertical", "horizontal"])
def test_scroll_bars_at_wx_defaults(Panel, frame, name, style, vertical):
    bar = getattr(build(frame, Panel), name)
    assert bar.IsVertical() is vertical
    plain = wx.ScrollBar(frame, style=style)
    state = lambda b: (b.GetRange(), b.GetThumbSize(), b.GetThumbPosition(), b.GetPageSize())
    assert state(bar) == state(plain)


# --- texts through _ -------------------------------------------------------------

def test_texts_go_through_underscore(Panel, frame, translations):
    panel = build(frame, Panel)
    assert translations.calls == TEXTS_IN_ORDER
    mark = translations.mark
    assert [getattr(panel, name).GetLabel() for name, _ in LABELLED] == [mark(t) for _, t in LABELLED]
    assert {name: getattr(panel, name).GetItems() for name in CHOICES} == {
        name: [mark(t) for t in items] for name, items in CHOICES.items()}
    assert [getattr(panel, name).GetValue() for name, _ in FIELDS] == [""] * len(FIELDS)


# --- bindings, with real input -------------------------------------------------------

def _click(name):
    def gesture(panel, pointer, wheel, log):
        pointer.click(getattr(panel, name))
    return gesture


def _next_choice_item(name):
    # Keys go to the window under the pointer on a bare X server, so point at the choice first.
    def gesture(panel, pointer, wheel, log):
        choice = getattr(panel, name)
        pointer.move(choice)
        choice.SetFocus()
        flush()
        pointer.play(pointer.key(wx.WXK_DOWN), lambda: None)
    return gesture


def _over(name, *steps):
    """Rest the pointer on a widget, forget the motion that took it there, then act."""
    def gesture(panel, pointer, wheel, log):
        pointer.move(getattr(panel, name))
        log.clear()
        pointer.play(*[step(pointer, wheel) for step in steps], lambda: None)
    return gesture


def _left_press(pointer, wheel):
    return pointer.press()


def _wheel_down(pointer, wheel):
    return wheel.turn(Wheel.DOWN)


def _move_within(name):
    def gesture(panel, pointer, wheel, log):
        target = getattr(panel, name)
        pointer.move(target)
        log.clear()
        pointer.play(pointer.at(target, 9), pointer.at(target), lambda: None)
    return gesture


def _centre(window):
    size = window.GetClientSize()
    return (size.width // 2, size.height // 2)


def _command(int_value=0, string=""):
    return lambda panel, source, details: details == {"id": source.GetId(), "int": int_value,
                                                      "string": string}


def _mouse(button=wx.MOUSE_BTN_NONE, wheel=False, at_centre=True):
    def check(panel, source, details):
        return ((not at_centre or details["pos"] == _centre(source)) and details["button"] == button
                and (details["wheel"] != 0) == wheel)
    return check


BINDINGS = [
    # (case, source, hook, binder, gesture, what the hook must read from the event)
    ("close button", "m_button7", "on_close_assist_bar", wx.EVT_BUTTON,
     _click("m_button7"), _command()),
    ("zoom mode", "ui_zoom_mode", "on_change_zoom_mode", wx.EVT_CHOICE,
     _next_choice_item("ui_zoom_mode"), _command(1, ZOOM_ITEMS[1])),
    ("rotation", "ui_angle", "on_change_rotation", wx.EVT_CHOICE,
     _next_choice_item("ui_angle"), _command(1, ANGLE_ITEMS[1])),
    ("middle lines off", "ui_checkbox_middle_lines", "on_show_middle_lines", wx.EVT_CHECKBOX,
     _click("ui_checkbox_middle_lines"), _command(0)),
    ("following lines on", "ui_checkbox_follow_lines", "on_show_following_lines", wx.EVT_CHECKBOX,
     _click("ui_checkbox_follow_lines"), _command(1)),
    ("save as", "ui_button_save_as", "on_save_image", wx.EVT_BUTTON,
     _click("ui_button_save_as"), _command()),
    ("load", "ui_button_load", "on_load_image", wx.EVT_BUTTON,
     _click("ui_button_load"), _command()),
    ("left press on the image", "ui_image", "on_start_dragging", wx.EVT_LEFT_DOWN,
     _over("ui_image", _left_press), _mouse(button=wx.MOUSE_BTN_LEFT)),
    ("motion over the image", "ui_image", "on_mouse_motion", wx.EVT_MOTION,
     _move_within("ui_image"), _mouse()),
    ("wheel over the image", "ui_image", "on_mouse_wheel", wx.EVT_MOUSEWHEEL,
     _over("ui_image", _wheel_down), _mouse(wheel=True)),
    ("wheel over the vertical bar", "ui_scroll_bar_vertical", "on_mouse_wheel_scroll",
     wx.EVT_MOUSEWHEEL, _over("ui_scroll_bar_vertical", _wheel_down), _mouse(wheel=True)),
    ("wheel over the horizontal bar", "ui_scroll_bar_horizontal", "on_mouse_wheel_scroll",
     wx.EVT_MOUSEWHEEL, _over("ui_scroll_bar_horizontal", _wheel_down), _mouse(wheel=True)),
]


def test_every_hook_has_a_binding_case(Panel):
    assert sorted({row[2] for row in BINDINGS}) == sorted(hooks_of(Panel))


@pytest.mark.parametrize("source, hook, binder, gesture, check", [row[1:] for row in BINDINGS],
                         ids=[row[0] for row in BINDINGS])
def test_input_reaches_its_hook_and_no_other(Panel, frame, pointer, wheel,
                                             source, hook, binder, gesture, check):
    log = []
    panel = build(frame, recording_subclass(Panel, log))
    widget = getattr(panel, source)
    assert is_within(window_at(widget), widget), "the widget is not where the pointer will go"
    gesture(panel, pointer, wheel, log)
    assert [call.hook for call in log] and {call.hook for call in log} == {hook}, (
        f"expected only {hook}, got {[call.hook for call in log]}")
    # Motion comes in one event per step the pointer makes; everything else in exactly one.
    assert len(log) == 1 or binder is wx.EVT_MOTION
    last = log[-1]
    assert (last.event_type, last.source, last.error) == (binder.typeId, widget, None)
    assert check(panel, widget, last.details), last.details
    assert all(call.skipped for call in log), "the base hook did not skip the event"


@pytest.mark.parametrize("source", ["ui_scroll_bar_vertical", "ui_scroll_bar_horizontal"])
def test_left_press_on_a_scroll_bar_reaches_no_hook(Panel, frame, pointer, source):
    log = []
    panel = build(frame, recording_subclass(Panel, log))
    bar = getattr(panel, source)
    # wx reports no mouse buttons of a native scroll bar; with something to scroll, the press
    # shows by moving the thumb, which wx reports as scroll events.
    bar.SetScrollbar(0, 10, 100, 10)
    arrived = EventWitness(bar, wx.EVT_SCROLL)
    pointer.click(bar)
    assert arrived.seen and bar.GetThumbPosition() != 0, "the press did not arrive on the scroll bar"
    assert log == []


# --- what skipping lets wx do --------------------------------------------------------

def swallowing(cls):
    """A subclass whose hooks take every event without skipping it."""
    return type("Swallowing" + cls.__name__, (cls,),
                {name: lambda self, event: None for name in hooks_of(cls)})


def _scrolls(name):
    def observe(panel, frame, pointer, wheel):
        bar = getattr(panel, name)
        bar.SetScrollbar(0, 10, 100, 10)
        pointer.play(pointer.at(bar, 1), pointer.at(bar), wheel.turn(Wheel.DOWN), lambda: None)
        return bar.GetThumbPosition() != 0
    return observe


def _wheel_goes_on_to_the_panel(panel, frame, pointer, wheel):
    beyond = EventWitness(panel, wx.EVT_MOUSEWHEEL)
    pointer.play(pointer.at(panel.ui_image, 1), pointer.at(panel.ui_image), wheel.turn(Wheel.DOWN),
                 lambda: None)
    return len(beyond.seen) == 1


def _press_focuses_the_image(panel, frame, pointer, wheel):
    panel.m_button7.SetFocus()
    flush()
    pointer.click(panel.ui_image)
    return wx.Window.FindFocus() is panel.ui_image


def _reaches_the_frame(binder, name, gesture):
    def observe(panel, frame, pointer, wheel):
        beyond = EventWitness(frame, binder)
        gesture(panel, pointer, wheel, [])
        return [seen["id"] for seen in beyond.seen] == [getattr(panel, name).GetId()]
    return observe


DEFAULT_HANDLING = {
    "wheel scrolls the vertical bar": _scrolls("ui_scroll_bar_vertical"),
    "wheel scrolls the horizontal bar": _scrolls("ui_scroll_bar_horizontal"),
    "wheel over the image goes on to the panel": _wheel_goes_on_to_the_panel,
    "left press focuses the image": _press_focuses_the_image,
    "close button click reaches the frame": _reaches_the_frame(
        wx.EVT_BUTTON, "m_button7", _click("m_button7")),
    "check box toggle reaches the frame": _reaches_the_frame(
        wx.EVT_CHECKBOX, "ui_checkbox_follow_lines", _click("ui_checkbox_follow_lines")),
    "rotation choice reaches the frame": _reaches_the_frame(
        wx.EVT_CHOICE, "ui_angle", _next_choice_item("ui_angle")),
}


@pytest.mark.parametrize("base_hooks", [True, False], ids=["base hooks", "swallowing overrides"])
@pytest.mark.parametrize("observe", list(DEFAULT_HANDLING.values()), ids=list(DEFAULT_HANDLING))
def test_base_hooks_let_wx_go_on(Panel, frame, pointer, wheel, observe, base_hooks):
    # The same input, once with the base hooks and once with hooks that do not skip: only the
    # skip lets wx carry on, so the difference shows the base hook ran and skipped.
    panel = build(frame, Panel if base_hooks else swallowing(Panel))
    assert observe(panel, frame, pointer, wheel) is base_hooks


# --- hooks held weakly ------------------------------------------------------------------

def _overridden_by_a_function(Panel):
    class Overriding(Panel):
        def on_load_image(self, event):
            super().on_load_image(event)
    return Overriding


@pytest.mark.parametrize("make", [lambda Panel: Panel, _overridden_by_a_function], ids=["method object", "def"])
def test_a_weakly_held_hook_answers_a_click_then_dies_with_its_panel(Panel, frame, pointer, make):
    """As libraries that keep handlers weakly hold them: the class's function and the bound hook."""
    cls = make(Panel)
    panel = build(frame, cls)
    died = []
    held = weakref.WeakMethod(panel.on_load_image, died.append)
    function = weakref.ref(vars(cls)["on_load_image"])
    skipped = []

    def relay(event):
        held()(event)
        skipped.append(event.GetSkipped())
    panel.ui_button_load.Bind(wx.EVT_BUTTON, relay)
    pointer.click(panel.ui_button_load)
    assert skipped == [True] and died == []
    panel.Destroy()
    del panel
    flush()
    gc.collect()
    assert held() is None and died == [held]
    assert function() is vars(cls)["on_load_image"]
