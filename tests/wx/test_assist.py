"""ImagePanelAssist in real wxPython: the frame it makes, how it grows, rebinding `_`, constructor arguments and
every hook binding (its widgets, sizers, values and texts, held to the reference: test_layout.py)."""
import sys

import pytest
import wx

import helpers
from common import reference
from common.wxtree import form_tree
from helpers import (EventWitness, TracebackEntry, command_event, flush, is_within, process, recording_subclass,
                     traceback_entries, wait_until, window_at)

READ_OUTS = [attr for attr, cls in reference.widgets("ImagePanelAssist") if cls == "TextCtrl"]
HOOKS = reference.hooks("ImagePanelAssist")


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


# --- the frame it makes -----------------------------------------------------------

PARENT_FORMS = {
    "parent by position": lambda frame: ((frame,), {}),
    "parent by keyword": lambda frame: ((), {"parent": frame}),
    "no parent window": lambda frame: ((None,), {}),
}


@pytest.mark.parametrize("arguments", list(PARENT_FORMS.values()), ids=list(PARENT_FORMS))
def test_a_hidden_fitted_centred_tool_window(Assist, reference, frame, make, arguments):
    args, kwargs = arguments(frame)
    parent = (args or [kwargs.get("parent")])[0]
    window = make(Assist, *args, **kwargs)
    same = make(reference.ImagePanelAssist, *args, **kwargs)
    assert isinstance(window, wx.Frame)
    assert window.GetParent() is parent
    assert not window.IsShown()
    assert window.GetTitle() == same.GetTitle()
    assert window.GetId() < 0  # wx gave it a fresh id for wx.ID_ANY
    plain = make(wx.Frame, parent, style=same.GetWindowStyleFlag())
    assert window.GetWindowStyleFlag() == same.GetWindowStyleFlag()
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


# --- layout ------------------------------------------------------------------

GROW = wx.Size(100, 80)


def moves_on_growing(window):
    """How far each widget moves (x, y) and grows (width, height), and each main-column entry grows in height,
    when the window grows by GROW."""
    widgets = {name: value for name, value in vars(window).items() if isinstance(value, wx.Window)}
    rects = {name: w.GetRect() for name, w in widgets.items()}
    heights = [item.GetRect().height for item in window.GetSizer().GetChildren()]
    window.SetSize(window.GetSize() + GROW)
    window.Layout()
    assert window.GetClientSize() == window.GetSizer().GetMinSize() + GROW
    grown = [item.GetRect().height for item in window.GetSizer().GetChildren()]
    moves = {}
    for name, before in rects.items():
        after = widgets[name].GetRect()
        moves[name] = (after.x - before.x, after.y - before.y,
                       after.width - before.width, after.height - before.height)
    return [new - old for new, old in zip(grown, heights)], moves


def test_a_larger_window_gives_the_room_to_the_read_outs_and_wide_columns(Assist, reference, frame, make):
    rows, moves = moves_on_growing(make(Assist, frame))
    # Only the read-out grid's share of the column grows.
    assert sorted(rows) == [0] * (len(rows) - 1) + [GROW.height]
    assert any(w for _, _, w, _ in moves.values()) and any(y for _, y, _, _ in moves.values())
    assert (rows, moves) == moves_on_growing(make(reference.ImagePanelAssist, frame))


# --- what the widgets hold ---------------------------------------------------------

def test_read_outs_have_the_default_height(Assist, frame, make):
    window = make(Assist, frame)
    plain = wx.TextCtrl(frame, style=wx.TE_CENTER | wx.TE_READONLY)
    assert {getattr(window, name).GetSize().height for name in READ_OUTS} == {
        plain.GetBestSize().height}


# --- labels through _ -------------------------------------------------------------

def test_rebinding_underscore_changes_only_later_windows(oxb, Assist, reference, frame, make, monkeypatch):
    plain = form_tree(make(reference.ImagePanelAssist, frame))
    before = make(Assist, frame)
    assert form_tree(before) == plain
    recorder = helpers.Translations()
    monkeypatch.setattr(oxb, "_", recorder)
    after = make(Assist, frame)
    monkeypatch.setattr(oxb, "_", str.upper)
    mine = helpers.Translations()
    monkeypatch.setattr(reference, "_", mine)
    marked = form_tree(make(reference.ImagePanelAssist, frame))
    assert form_tree(before) == plain
    assert form_tree(after) == marked != plain
    assert recorder.calls == mine.calls


# --- constructor arguments ------------------------------------------------------

WRONG_CALLS = {
    "no argument": (lambda p: ((), {}), "__init__() takes exactly 2 positional arguments (1 given)"),
    "a second argument": (lambda p: ((p, wx.ID_ANY), {}),
                          "__init__() takes exactly 2 positional arguments (3 given)"),
    "id keyword": (lambda p: ((p,), {"id": wx.ID_ANY}),
                   "__init__() got an unexpected keyword argument 'id'"),
    "style keyword": (lambda p: ((p,), {"style": wx.CAPTION}),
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
