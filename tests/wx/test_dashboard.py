"""BigEventDashBoard in real wxPython: its layout, widget settings, labels and the grid's double-click hook."""
import pytest
import wx
import wx.grid

from helpers import (EventWitness, SizerEntry, fill, flush, is_within, orientation,
                     recording_subclass, sizer_entries, window_at)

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
