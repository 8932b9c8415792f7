"""What the kit's parts share: the window tree of a form, and laying a form out again after its texts changed."""
from __future__ import annotations

from collections.abc import Iterator
from typing import TYPE_CHECKING

import wx

if TYPE_CHECKING:
    from typing_extensions import override as override

    # What the mixins are mixed into; at run time they are plain classes, before the form in the MRO.
    _Window = wx.Window
else:
    _Window = object

    def override(method):
        """typing.override, for the checkers only: the kit runs where typing_extensions is not installed."""
        return method


def descendants(window: wx.Window) -> Iterator[wx.Window]:
    """The window's children, grandchildren and so on, parents before their children, in creation order."""
    for child in window.GetChildren():
        yield child
        yield from descendants(child)


# Controls whose best size a new label cannot change. wxGTK computes a shown entry's best height
# anew from its allocation, about ten pixels taller than at construction: they keep the size they
# were built with unless their font changed.
ENTRIES = (wx.TextCtrl, wx.SpinCtrl, wx.SpinCtrlDouble)


def relayout(form: wx.Window, fonts_changed: bool = False) -> None:
    """Lays a form out again after some of its controls changed their text, font or minimum size.

    A sizer caches its children's best sizes and lays out only its own window: each window that
    holds a sizer is laid out, parents first, so that a child panel works with its new size.
    """
    for window in [form, *descendants(form)]:
        if fonts_changed or not isinstance(window, ENTRIES):
            window.InvalidateBestSize()
    if isinstance(form, wx.TopLevelWindow):
        # A tool window such as ImagePanelAssist is as big as its contents: fitted again.
        sizer = form.GetSizer()
        if sizer is not None:
            sizer.Fit(form)
    else:
        parent = form.GetParent()
        if parent is not None and parent.GetSizer() is not None:
            parent.Layout()
    for window in [form, *descendants(form)]:
        if window.GetSizer() is not None:
            window.Layout()
    for window in descendants(form):
        # A sizer short of room gives its last items no width at all. wxGTK does not pass an empty
        # size on to GTK, which keeps drawing such a control where it was, over its neighbours; a
        # form built that narrow never showed it. One pixel puts it where the sizer put it.
        rect = window.GetRect()
        if window.IsShown() and (rect.width == 0 or rect.height == 0):
            window.SetSize(rect.x, rect.y, max(rect.width, 1), max(rect.height, 1))
    form.Refresh()


class FormPart(_Window):
    """The base of the kit's mixins: what a form does after the kit changed its texts."""

    def texts_changed(self) -> None:
        relayout(self)
