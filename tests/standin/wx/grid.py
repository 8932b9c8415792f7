"""Recording stand-in for wx.grid: the grid window and its cell events (see the wx package docstring)."""
import wx

globals().update(wx._members("grid."))
