"""BigEventDashBoard in real wxPython: its layout, widget settings, labels, constructor arguments and the grid's double-click hook."""
import sys

import pytest
import wx
import wx.grid

from helpers import (EventWitness, SizerEntry, TracebackEntry, fill, flush, is_within, orientation,
                     recording_subclass, sizer_entries, traceback_entries, window_at)

COLUMN_LABELS = ["级别", "时间戳", "消息"]
COLUMN_WIDTHS = [70, 130, 250]


@pytest.fixture
def Dash(oxb):
    return oxb.BigEventDashBoard


def build(frame, cls, *args, **kwargs):
    panel = cls(frame, *args, **kwargs)
    fill(frame, panel)
    return panel


def cell(grid, row, col):
    """Pointer target: the centre of a grid cell, on screen."""
    def point():
        rect = grid.CellToRect(row, col)
        x, y = grid.CalcScrolledPosition(rect.x + rect.width // 2, rect.y + rect.height // 2)
        return grid.GetGridWindow().ClientToScreen(wx.Point(x, y))
    return point


def with_rows(panel, rows=3):
    """The panel starts without rows; give the grid cells to click on."""
    panel.ui_grid_error_history.AppendRows(rows)
    flush()
    return panel.ui_grid_error_history


# --- what the panel shows ---------------------------------------------------------

def test_list_then_grid_side_by_side(Dash, frame):
    panel = build(frame, Dash)
    sizer = panel.GetSizer()
    assert isinstance(sizer, wx.BoxSizer)
    assert orientation(sizer) == wx.HORIZONTAL
    assert sizer_entries(sizer) == [
        SizerEntry(panel.ui_list_alarm, 0, wx.ALL | wx.EXPAND, 5),
        SizerEntry(panel.ui_grid_error_history, 1, wx.ALL | wx.EXPAND, 5),
    ]
    assert panel.ui_list_alarm.GetParent() is panel
    assert panel.ui_grid_error_history.GetParent() is panel
    # The grid takes the width the list leaves; both fill the height inside the border.
    lst, grid = panel.ui_list_alarm.GetRect(), panel.ui_grid_error_history.GetRect()
    client = panel.GetClientSize()
    assert (lst.x, lst.y, lst.height) == (5, 5, client.height - 10)
    assert lst.width == 120
    assert (grid.x, grid.y, grid.height) == (lst.right + 11, 5, client.height - 10)
    assert grid.right == client.width - 6


def test_alarm_list(Dash, frame):
    alarms = build(frame, Dash).ui_list_alarm
    assert isinstance(alarms, wx.ListBox)
    assert alarms.GetForegroundColour() == wx.Colour(255, 0, 0)
    assert alarms.GetMinSize() == wx.Size(120, 100)
    assert alarms.GetCount() == 0
    style = alarms.GetWindowStyleFlag()
    assert style & wx.LB_SINGLE
    assert not style & (wx.LB_MULTIPLE | wx.LB_EXTENDED)
    # wx.LB_NEEDED_SB is 0: "only when needed" shows as neither of the other two scroll-bar modes.
    assert not style & (wx.LB_ALWAYS_SB | wx.LB_NO_SB)
    alarms.Append(["first", "second"])
    alarms.SetSelection(0)
    alarms.SetSelection(1)
    assert alarms.GetSelections() == [1]


GRID_SETTINGS = [
    ("rows", lambda g: g.GetNumberRows(), 0),
    ("columns", lambda g: g.GetNumberCols(), 3),
    ("column widths", lambda g: [g.GetColSize(c) for c in range(3)], COLUMN_WIDTHS),
    ("row-label width", lambda g: g.GetRowLabelSize(), 30),
    ("column labels", lambda g: [g.GetColLabelValue(c) for c in range(3)], COLUMN_LABELS),
    ("column-label alignment", lambda g: g.GetColLabelAlignment(), (wx.ALIGN_CENTER, wx.ALIGN_CENTER)),
    ("row-label alignment", lambda g: g.GetRowLabelAlignment(), (wx.ALIGN_CENTER, wx.ALIGN_CENTER)),
    ("default cell alignment", lambda g: g.GetDefaultCellAlignment(), (wx.ALIGN_LEFT, wx.ALIGN_TOP)),
    ("editable", lambda g: g.IsEditable(), False),
    ("grid lines", lambda g: g.GridLinesEnabled(), True),
    ("columns resizable", lambda g: [g.CanDragColSize(c) for c in range(3)], [True] * 3),
    ("columns movable", lambda g: g.CanDragColMove(), False),
    ("rows resizable", lambda g: g.CanDragRowSize(0), True),
    ("grid drag-resizable", lambda g: g.CanDragGridSize(), False),
]


@pytest.mark.parametrize("read, expected", [case[1:] for case in GRID_SETTINGS],
                         ids=[case[0] for case in GRID_SETTINGS])
def test_error_history_grid(Dash, frame, read, expected):
    grid = build(frame, Dash).ui_grid_error_history
    assert isinstance(grid, wx.grid.Grid)
    assert read(grid) == expected


def test_grid_has_no_margins(Dash, frame):
    # Margins would add scrollable space past the last column and row.
    frame.SetSize((400, 300))
    grid = with_rows(build(frame, Dash), 20)
    window = grid.GetGridWindow()
    content = wx.Size(sum(grid.GetColSize(c) for c in range(3)),
                      sum(grid.GetRowSize(r) for r in range(20)))
    client = window.GetClientSize()
    assert client.width < content.width and client.height < content.height
    assert window.GetVirtualSize() == content


# --- labels through _ -------------------------------------------------------------

def test_column_labels_go_through_underscore(Dash, frame, translations):
    grid = build(frame, Dash).ui_grid_error_history
    assert translations.calls == COLUMN_LABELS
    assert [grid.GetColLabelValue(c) for c in range(3)] == [translations.mark(t) for t in COLUMN_LABELS]


# --- constructor arguments ------------------------------------------------------

def capturing(cls):
    """A subclass that notes what the panel was made with just before the sizer is set (Fit resizes it afterwards)."""
    class Capturing(cls):
        def SetSizer(self, sizer, *rest):
            self.made_with = dict(id=self.GetId(), pos=self.GetPosition(), size=self.GetSize(),
                                  style=self.GetWindowStyle(), name=self.GetName())
            return super().SetSizer(sizer, *rest)
    return Capturing


EXPLICIT = dict(id=1234, pos=wx.Point(7, 9), size=wx.Size(300, 200),
                style=wx.BORDER_SIMPLE | wx.WANTS_CHARS, name="dashboard")
ARGUMENT_FORMS = {
    "positional": (tuple(EXPLICIT.values()), {}),
    "keyword": ((), EXPLICIT),
    "mixed, pos as a tuple": ((1234, (7, 9)), dict(name="dashboard", style=EXPLICIT["style"],
                                                    size=EXPLICIT["size"])),
}


# wx itself turns wx.TAB_TRAVERSAL on once a panel holds children that take the focus.
def own_style(window):
    return window.GetWindowStyle() & ~wx.TAB_TRAVERSAL


@pytest.mark.parametrize("args, kwargs", list(ARGUMENT_FORMS.values()), ids=list(ARGUMENT_FORMS))
def test_explicit_arguments_reach_the_panel(Dash, frame, args, kwargs):
    host = fill(frame, wx.Panel(frame))  # a sizer-less host keeps the panel where it was put
    panel = capturing(Dash)(host, *args, **kwargs)
    plain = wx.Panel(host, style=EXPLICIT["style"])
    made = panel.made_with
    assert made["style"] & ~wx.TAB_TRAVERSAL == own_style(plain)
    assert made["style"] & wx.BORDER_MASK == wx.BORDER_SIMPLE
    assert {k: made[k] for k in ("id", "pos", "size", "name")} == dict(
        id=1234, pos=wx.Point(7, 9), size=wx.Size(300, 200), name="dashboard")
    # Fit resizes the panel to its contents; the rest stays as given.
    assert (panel.GetId(), panel.GetPosition(), panel.GetName()) == (1234, wx.Point(7, 9), "dashboard")
    assert own_style(panel) == own_style(plain)


def test_defaults_are_made_once_at_import(Dash):
    defaults = Dash.__init__.__defaults__
    assert len(defaults) == 5
    id_, pos, size, style, name = defaults
    assert (id_, pos, style, name) == (wx.ID_ANY, wx.DefaultPosition, wx.TAB_TRAVERSAL, "")
    assert type(size) is wx.Size and size == wx.Size(-1, -1) and size is not wx.DefaultSize
    assert Dash.__init__.__defaults__[2] is size


def test_omitted_arguments_pass_the_default_objects(Dash, frame, monkeypatch):
    # Only the objects handed to the real base initialiser show identity; wx copies a size.
    real_init = wx.Panel.__init__
    received = []

    def spy(self, *args, **kwargs):
        received.append((self, args, kwargs))
        return real_init(self, *args, **kwargs)

    monkeypatch.setattr(wx.Panel, "__init__", spy)
    explicit_size = wx.Size(50, 60)
    panels = [Dash(frame), Dash(frame, name="second"), Dash(frame, size=explicit_size)]
    monkeypatch.undo()

    keywords = ["id", "pos", "size", "style", "name"]
    assert [(call[0], call[1], list(call[2])) for call in received] == [
        (panel, (frame,), keywords) for panel in panels]
    defaults = Dash.__init__.__defaults__
    assert all(received[0][2][k] is v for k, v in zip(keywords, defaults))
    assert received[1][2]["size"] is defaults[2]
    assert received[2][2]["size"] is explicit_size


def test_omitted_arguments_make_a_default_panel(Dash, frame):
    host = fill(frame, wx.Panel(frame))
    made = capturing(Dash)(host).made_with
    plain = wx.Panel(host, wx.ID_ANY, wx.DefaultPosition, wx.Size(-1, -1), wx.TAB_TRAVERSAL, "")
    assert made["id"] < 0  # wx gave it a fresh id for wx.ID_ANY
    assert (made["pos"], made["size"], made["style"] & ~wx.TAB_TRAVERSAL, made["name"]) == (
        plain.GetPosition(), plain.GetSize(), own_style(plain), plain.GetName())


PARENTS_THAT_ARE_NOT_WINDOWS = {"int": 42, "str": "frame", "wx.Point": wx.Point(1, 2)}


@pytest.mark.parametrize("parent", list(PARENTS_THAT_ARE_NOT_WINDOWS.values()),
                         ids=list(PARENTS_THAT_ARE_NOT_WINDOWS))
def test_parent_that_is_not_a_window(Dash, parent):
    class PlainPanel(wx.Panel):  # what wx itself says about the same base call
        def __init__(self, parent, id=wx.ID_ANY, pos=wx.DefaultPosition, size=wx.Size(-1, -1),
                     style=wx.TAB_TRAVERSAL, name=wx.EmptyString):
            wx.Panel.__init__(self, parent, id=id, pos=pos, size=size, style=style, name=name)

    with pytest.raises(TypeError) as from_wx:
        PlainPanel(parent)
    with pytest.raises(TypeError) as raised:
        Dash(parent)
    assert str(raised.value) == str(from_wx.value)
    here = sys._getframe().f_code
    assert traceback_entries(raised.value, after=here) == [
        TracebackEntry("oxb_wxctrls.BigEventDashBoard.__init__", "wxctrls",
                       Dash.__init__.__code__.co_firstlineno + 1)]

    panel = Dash.__new__(Dash)
    with pytest.raises(TypeError):
        Dash.__init__(panel, parent)
    assert [n for n in dir(panel) if n.startswith("ui_")] == []


# --- real pointer input -------------------------------------------------------------

DCLICK = wx.grid.EVT_GRID_CELL_LEFT_DCLICK.typeId


def test_double_click_on_a_cell_reaches_the_override(Dash, frame, pointer):
    log = []
    panel = build(frame, recording_subclass(Dash, log))
    grid = with_rows(panel)
    assert is_within(window_at(cell(grid, 1, 2)), grid)
    pointer.double_click(cell(grid, 1, 2))
    assert len(log) == 1
    call = log[0]
    assert (call.hook, call.event_type, call.source, call.details, call.error) == (
        "on_show_error_detail", DCLICK, grid, {"row": 1, "col": 2}, None)
    assert issubclass(call.event_class, wx.grid.GridEvent)
    assert call.skipped, "the base hook did not skip the event"


def test_base_hook_lets_the_double_click_go_on(Dash, frame, pointer):
    # The grid event is a command event: once the hook skips it, it travels on up to the frame.
    panel = build(frame, Dash)
    grid = with_rows(panel)
    beyond = EventWitness(frame, wx.grid.EVT_GRID_CELL_LEFT_DCLICK)
    pointer.double_click(cell(grid, 2, 0))
    assert beyond.seen == [{"row": 2, "col": 0}]


def test_rebinding_the_hook_on_the_instance_changes_nothing(Dash, frame, pointer):
    log, late = [], []
    panel = build(frame, recording_subclass(Dash, log))
    panel.on_show_error_detail = lambda event: late.append(event)
    grid = with_rows(panel)
    pointer.double_click(cell(grid, 0, 1))
    assert [(c.hook, c.details) for c in log] == [("on_show_error_detail", {"row": 0, "col": 1})]
    assert late == []


def _single_click_on_a_cell(panel, pointer, frame):
    grid = with_rows(panel)
    witness = EventWitness(frame, wx.grid.EVT_GRID_CELL_LEFT_CLICK)
    pointer.click(cell(grid, 1, 1))
    return witness.seen, [{"row": 1, "col": 1}]


def _double_click_on_the_list(panel, pointer, frame):
    alarms = panel.ui_list_alarm
    alarms.Append(["over temperature"])
    flush()
    item = (alarms, (alarms.GetClientSize().width // 2, 8))
    assert alarms.HitTest(wx.Point(*item[1])) == 0
    witness = EventWitness(frame, wx.EVT_LISTBOX_DCLICK)
    pointer.double_click(item)
    return [seen["int"] for seen in witness.seen], [0]


@pytest.mark.parametrize("gesture", [_single_click_on_a_cell, _double_click_on_the_list],
                         ids=["single click on a cell", "double click on the list"])
def test_other_clicks_reach_no_hook(Dash, frame, pointer, gesture):
    log = []
    panel = build(frame, recording_subclass(Dash, log))
    arrived, expected = gesture(panel, pointer, frame)
    assert arrived == expected, "the gesture did not arrive where it was aimed"
    assert log == []
