"""BigEventDashBoard in real wxPython: the alarm list, the grid's scrolling and its double-click hook (its
layout, settings and labels, held to the reference: test_layout.py)."""
import pytest
import wx
import wx.grid

from helpers import EventWitness, build, flush, is_within, recording_subclass, window_at


@pytest.fixture
def Dash(oxb):
    return oxb.BigEventDashBoard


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

def test_alarm_list(Dash, frame):
    alarms = build(frame, Dash).ui_list_alarm
    assert isinstance(alarms, wx.ListBox)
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


def test_grid_has_no_margins(Dash, frame):
    # Margins would add scrollable space past the last column and row.
    frame.SetSize((400, 300))
    grid = with_rows(build(frame, Dash), 20)
    window = grid.GetGridWindow()
    content = wx.Size(sum(grid.GetColSize(c) for c in range(grid.GetNumberCols())),
                      sum(grid.GetRowSize(r) for r in range(20)))
    client = window.GetClientSize()
    assert client.width < content.width and client.height < content.height
    assert window.GetVirtualSize() == content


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
