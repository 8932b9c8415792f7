"""Image's context menu from the keyboard: the Menu key and Shift+F10."""
from __future__ import annotations

from typing import TYPE_CHECKING

import wx

if TYPE_CHECKING:
    import oxb_wxctrls

    _Image = oxb_wxctrls.Image
else:
    _Image = object


class KeyboardContextMenu(_Image):
    """Opens `ui_poup_menu` for the Menu key and Shift+F10, which wx delivers as `wx.EVT_CONTEXT_MENU`.

    The menu opens at the pointer when the pointer is over the form, else just below the focused
    control (the form itself when the focus is elsewhere). A context-menu event that comes from
    the mouse has a position and goes on as before: the form's own right-press handling stays.
    """

    if not TYPE_CHECKING:
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self.Bind(wx.EVT_CONTEXT_MENU, self._context_menu_event)

    def context_menu_position(self) -> wx.Point:
        """Where, in the form's client coordinates, the keyboard opens the menu."""
        pointer = wx.GetMousePosition()
        under = wx.FindWindowAtPoint(pointer)
        if under is not None and (under is self or self.IsDescendant(under)):
            return self.ScreenToClient(pointer)
        focus = wx.Window.FindFocus()
        shown = focus if focus is not None and self.IsDescendant(focus) else self
        return self.ScreenToClient(shown.GetScreenRect().GetBottomLeft())

    def _context_menu_event(self, event: wx.ContextMenuEvent) -> None:
        if event.GetPosition() != wx.DefaultPosition:
            event.Skip()
            return
        self.PopupMenu(self.ui_poup_menu, self.context_menu_position())
