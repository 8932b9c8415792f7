"""ImagePanel in real wxPython: what the user sees where, fields that refuse typing, scroll bars, the twelve
hook bindings under real input and hooks held weakly (its sizers, window tree, labels, choices and texts,
held to the reference: test_layout.py)."""
import ctypes
import gc
import weakref

import pytest
import wx

from helpers import EventWitness, fill, flush, hooks_of, is_within, recording_subclass, window_at


def bar_widgets(panel):
    """The assist bar's widgets, left to right."""
    return list(panel.ui_panel_assist.GetChildren())


def bar_fields(panel):
    """The bar's read-only fields, left to right."""
    return [w for w in bar_widgets(panel) if isinstance(w, wx.TextCtrl)]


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
    # In a wide enough window every bar widget is visible, left to right in the order they were made.
    rects = [widget.GetRect() for widget in bar_widgets(panel)]
    assert all(r.width > 0 and r.x >= 0 and r.x + r.width <= bar.width for r in rects)
    assert all(a.x + a.width <= b.x for a, b in zip(rects, rects[1:]))


def test_typing_changes_no_field(Panel, frame, pointer):
    panel = build(frame, Panel)
    fields = bar_fields(panel)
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


def _choice_item(index):
    """The choice's item `index` chosen: the event carries its index and its text."""
    return lambda panel, source, details: details == {"id": source.GetId(), "int": index,
                                                      "string": source.GetString(index)}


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
     _next_choice_item("ui_zoom_mode"), _choice_item(1)),
    ("rotation", "ui_angle", "on_change_rotation", wx.EVT_CHOICE,
     _next_choice_item("ui_angle"), _choice_item(1)),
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


def test_every_binding_case_is_a_hook(Panel):
    """The cases drive hooks the form has (test_layout.py delivers an event to every hook it binds)."""
    assert {row[2] for row in BINDINGS} <= set(hooks_of(Panel))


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
