"""Recording stand-in for wx.grid: the grid window and its cell events (see the wx package docstring)."""
from wx import PyEventBinder, Window, _class

Grid = _class("grid.Grid", Window, [
    "CreateGrid", "EnableEditing", "EnableGridLines", "EnableDragGridSize", "SetMargins",
    "SetColSize", "EnableDragColMove", "EnableDragColSize", "SetColLabelValue",
    "SetColLabelAlignment", "EnableDragRowSize", "SetRowLabelSize", "SetRowLabelAlignment",
    "SetDefaultCellAlignment",
], module=__name__)

EVT_GRID_CELL_LEFT_DCLICK = PyEventBinder("grid.EVT_GRID_CELL_LEFT_DCLICK")
