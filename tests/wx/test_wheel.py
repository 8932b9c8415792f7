"""What docs/hooks.md says of wxGTK's wheel, from real wheel turns: over a scroll bar the hook gets the horizontal axis and the sign reversed."""
import ctypes

import pytest
import wx

from helpers import build, recording_subclass, wait_until

UP, DOWN = 4, 5  # X's buttons for a turn of the wheel


@pytest.fixture(scope="module")
def turn():
    """A real turn of the wheel, through the XTest extension that wx.UIActionSimulator uses for clicks."""
    xtest, xlib = ctypes.CDLL("libXtst.so.6"), ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(xlib.XOpenDisplay(None))

    def step(button):
        def press():
            xtest.XTestFakeButtonEvent(display, button, 1, 0)
            xtest.XTestFakeButtonEvent(display, button, 0, 0)
            xlib.XFlush(display)
        return press

    yield step
    xlib.XCloseDisplay(display)


@pytest.mark.parametrize("form", ["ImagePanel", "Image"])
def test_a_turn_over_a_bar_reports_the_horizontal_axis_and_the_reversed_sign(oxb, frame, pointer, turn, form):
    log = []
    panel = build(frame, recording_subclass(getattr(oxb, form), log, hooks=["on_mouse_wheel", "on_mouse_wheel_scroll"]))
    seen = []
    for window in (panel.ui_image, panel.ui_scroll_bar_vertical, panel.ui_scroll_bar_horizontal):
        window.Bind(wx.EVT_MOUSEWHEEL, lambda event: (seen.append(event.GetWheelAxis()), event.Skip()))
    for window in (panel.ui_image, panel.ui_scroll_bar_vertical, panel.ui_scroll_bar_horizontal):
        for button in (UP, DOWN):
            pointer.play(pointer.at(window, 1), pointer.at(window), turn(button), lambda: None)
    assert wait_until(lambda: len(log) == 6)
    reports = [(call.hook, call.source, call.details["wheel"]) for call in log]
    bars = [panel.ui_scroll_bar_vertical] * 2 + [panel.ui_scroll_bar_horizontal] * 2
    assert reports == [("on_mouse_wheel", panel.ui_image, 120), ("on_mouse_wheel", panel.ui_image, -120)] + [
        ("on_mouse_wheel_scroll", bar, wheel) for bar, wheel in zip(bars, [-120, 120, -120, 120])]
    assert seen == [wx.MOUSE_WHEEL_VERTICAL] * 2 + [wx.MOUSE_WHEEL_HORIZONTAL] * 4
